#pragma once
// Characters for the display-object tests: a stage clip that answers what a
// movie clip answers (root movie, mouse, drag state, and a world-matrix
// update that refreshes its children), and a box definition.

#include "support/swfplayer/AsCoreTestSupport.h"
#include "swfplayer/character.h"
#include "swfplayer/character_def.h"
#include "swfplayer/rect.h"

#include <vector>

namespace swfmovie {

class Stage : public swfplayer::character
{
public:
    Stage(swfplayer::player* owner, Stage* parent, const char* name) : character(owner, parent, -1)
    {
        set_name(name);
        if (parent)
            parent->children.push_back(this);
    }

    character* get_root_movie() override { return get_parent() ? character::get_root_movie() : this; }
    void get_mouse_state(int* x, int* y, int* buttons) override
    {
        if (get_parent())
            return character::get_mouse_state(x, y, buttons);
        *x = mouse_x;
        *y = mouse_y;
        *buttons = 0;
    }
    void get_drag_state(drag_state* state) override
    {
        if (get_parent())
            return character::get_drag_state(state);
        *state = drag;
    }
    void update_world_matrix() override
    {
        character::update_world_matrix();
        for (character* child : children)
            child->update_world_matrix();
    }

    int mouse_x = 0;
    int mouse_y = 0;
    drag_state drag;
    std::vector<character*> children;
};

// 50 x 30 pixels from the origin; draws by counting.
class BoxDef : public swfplayer::character_def
{
public:
    explicit BoxDef(swfplayer::player* owner) : character_def(owner) { }
    void get_bound(swfplayer::rect* bound) override
    {
        bound->m_x_min = 0;
        bound->m_x_max = 1000;
        bound->m_y_min = 0;
        bound->m_y_max = 600;
    }
    bool point_test_local(float x, float y) override { return x >= 0 && x <= 1000 && y >= 0 && y <= 600; }
    void display(swfplayer::character*) override { ++displays; }

    int displays = 0;
};

} // namespace swfmovie
