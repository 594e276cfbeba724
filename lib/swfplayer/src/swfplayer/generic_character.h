#pragma once
// The instance of a definition that has no instance class of its own
// (shapes, static texts, bitmaps, morph shapes): it holds its definition and
// lets it draw and hit-test.

#include "swfplayer/character.h"
#include "swfplayer/character_def.h"
#include "swfplayer/smart_ptr.h"

namespace swfplayer {

class generic_character : public character
{
public:
    generic_character(player* owner, character_def* def, character* parent, int id)
        : character(owner, parent, id), m_def(def)
    {
    }

    // (x, y) in the parent's coordinates.
    character* get_topmost_mouse_entity(float x, float y) override;
    bool hit_test(float x, float y) override { return get_topmost_mouse_entity(x, y) != nullptr; }
    void display() override;
    void prepare_meshes() override { m_def->prepare_meshes(this); }
    character_def* get_character_def() override { return m_def.get_ptr(); }

private:
    smart_ptr<character_def> m_def;
};

} // namespace swfplayer
