// The movie clip on screen: drawing, world transforms, bounds, the search
// for the character under the pointer and hit tests.

#include "swfplayer/sprite_instance.h"

#include "swfplayer/filter_engine.h"
#include "swfplayer/point.h"
#include "swfplayer/rect.h"
#include "swfplayer/render.h"
#include "swfplayer/render_handler.h"
#include "swfplayer/swfplayer_host.h"

#include <algorithm>
#include <cfloat>

namespace swfplayer {

namespace {

// The box is inside out, so the first part replaces its edges in widen: a child from x 10 to 50
// gives min(FLT_MAX, 10) = 10 and max(-FLT_MAX, 50) = 50.
rect empty_box()
{
    rect box;
    box.m_x_min = FLT_MAX;
    box.m_y_min = FLT_MAX;
    box.m_x_max = -FLT_MAX;
    box.m_y_max = -FLT_MAX;
    return box;
}

void widen(rect* box, const rect& part)
{
    box->m_x_min = std::min(box->m_x_min, part.m_x_min);
    box->m_y_min = std::min(box->m_y_min, part.m_y_min);
    box->m_x_max = std::max(box->m_x_max, part.m_x_max);
    box->m_y_max = std::max(box->m_y_max, part.m_y_max);
}

} // namespace

void sprite_instance::display()
{
    if (!get_visible() || !is_visible())
        return;
    // A clip drawn before its first advance gets it here, so its queued actions have run before
    // its children appear.
    if (!m_advanced_once)
        advance(1.0f);
    // An alpha factor of zero hides the children as well. The test follows the advance, so a fully
    // transparent clip is still started.
    if (get_world_cxform().m_[3][0] == 0)
        return;
    render_handler* handler = get_render_handler();
    if (handler)
        handler->set_blend_mode(get_blend_mode());
    filter_engine* filters = filter_engine::s_instance;
    if (get_effect().filters.empty() || !filters || !filters->display_cached(this))
        m_display_list.display();
    do_display_callback();
    // Shapes and texts drawn after this clip take the mode of its parent,
    // not this clip's.
    if (handler && get_parent())
        handler->set_blend_mode(get_parent()->get_blend_mode());
}

void sprite_instance::update_world_matrix()
{
    // The clip's own matrix comes first because the children's are built on it.
    character::update_world_matrix();
    for (int i = 0; i < m_display_list.size(); ++i)
        m_display_list.get_character(i)->update_world_matrix();
}

void sprite_instance::update_world_cxform()
{
    character::update_world_cxform();
    for (int i = 0; i < m_display_list.size(); ++i)
        m_display_list.get_character(i)->update_world_cxform();
}

void sprite_instance::get_bound(rect* bound)
{
    rect box = empty_box();
    for (int i = 0; i < m_display_list.size(); ++i) {
        rect child = empty_box();
        m_display_list.get_character(i)->get_bound(&child);
        // Must come before the transform, which could turn an inverted box into a huge one. A
        // child without width or height is dropped too: a flat line from y 20 to 20 gives 0.
        if (!(child.m_x_max - child.m_x_min > 0) || !(child.m_y_max - child.m_y_min > 0))
            continue;
        get_matrix().transform(&child);
        widen(&box, child);
    }
    *bound = box;
}

// The pointer

character* sprite_instance::get_topmost_mouse_entity(float x, float y)
{
    if (!get_visible())
        return nullptr;
    point local;
    // Children take the point in this clip's coordinates, so it is brought in from the parent's.
    get_matrix().transform_by_inverse(&local, point(x, y));
    character* last_result = nullptr;
    // Set when a child covers the point but takes no mouse events itself; that is enough for a
    // clip that can handle them to be the target.
    bool passive_hit = false;
    for (int i = m_display_list.size() - 1; i >= 0; --i) {
        character* child = m_display_list.get_character(i);
        if (!child->get_visible())
            continue;
        character* hit = child->get_topmost_mouse_entity(local.m_x, local.m_y);
        last_result = hit;
        // The clip takes the event in place of its child when it can handle it, and the first such
        // hit ends the search.
        if (hit && hit->can_handle_mouse_event())
            return can_handle_mouse_event() ? this : hit;
        passive_hit = passive_hit || hit;
        // A hit zone on top limits the clip's sensitive area to its own shape.
        if (child->get_name() == "hitzone")
            break;
    }
    if (!passive_hit)
        return nullptr;
    return can_handle_mouse_event() ? this : last_result;
}

bool sprite_instance::hit_test(float x, float y, bool shape)
{
    if (!shape) {
        rect bound;
        get_bound(&bound);
        // The empty box would turn into the whole plane.
        if (!(bound.m_x_max >= bound.m_x_min) || !(bound.m_y_max >= bound.m_y_min))
            return false;
        // get_bound answers in the parent's coordinates; the parent's world matrix takes the box
        // to the root's, and without a parent it is there already.
        if (character* parent = get_parent())
            parent->get_world_matrix().transform(&bound);
        return bound.point_test(x, y);
    }
    if (!get_visible())
        return false;
    point local;
    get_matrix().transform_by_inverse(&local, point(x, y));
    for (int i = 0; i < m_display_list.size(); ++i) {
        character* child = m_display_list.get_character(i);
        if (child->get_visible() && child->hit_test(local.m_x, local.m_y))
            return true;
    }
    return false;
}

bool sprite_instance::can_handle_mouse_event()
{
    if (!is_enabled())
        return false;
    if (has_mouse_handler())
        return true;
    // With no handler set by script, the host's callback decides.
    return sprite_can_handle_mouse_event_callback(this);
}

bool sprite_instance::is_enabled() const
{
    if (!m_enabled)
        return false;
    // One disabled ancestor is enough to disable the clip, since each clip on the way up asks its
    // own parent in turn.
    character* parent = get_parent();
    return parent ? parent->is_enabled() : true;
}

} // namespace swfplayer
