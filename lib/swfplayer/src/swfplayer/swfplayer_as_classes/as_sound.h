#pragma once
// The script Sound: a sound of the installed sound handler, by the handler's
// id. attachSound takes the id of a sound sample its clip's movie exports
// (no handler needed); loadSound has the handler load a file, and that id is
// the Sound's own, released when it loads another or goes. Playing, stopping,
// the volume and the position need a handler; without one (the game installs
// none) they do nothing. The clip named at construction is known weakly.

#include "swfplayer/as_object.h"
#include "swfplayer/character.h"
#include "swfplayer/weak_ptr.h"

namespace swfplayer {

struct fn_call;

class as_sound : public as_object
{
public:
    as_sound(player* owner, character* target);
    ~as_sound() override;

    bool is(int class_code) const override { return class_code == AS_SOUND || as_object::is(class_code); }

    // The handler's id; negative when the Sound has none.
    int get_sound_id() const { return m_sound_id; }
    bool owns_sound() const { return m_owns_sound; }
    // The clip named at construction; null when none was, or once it is gone.
    character* get_target() const { return m_target.get_ptr(); }

    // Takes the id, releasing an owned one first: one the handler loaded
    // for this Sound is owned, a sound sample's stays the sample's.
    void set_sound(int id, bool owned);

private:
    void release_owned();

    int m_sound_id = -1;
    bool m_owns_sound = false;
    weak_ptr<character> m_target;
};

// Sound([target]): the target is kept when it resolves to a display object.
void as_global_sound_ctor(const fn_call& fn);

} // namespace swfplayer
