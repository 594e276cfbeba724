/*
 * Implements what display characters share whatever their kind: local and world transforms, size,
 * dragging and script properties such as _x and _rotation. Questions about the movie climb the
 * parent chain until an override answers, and a character without a parent gives a neutral answer.
 * The matrix and colour setters mark the matching world cache dirty, and the world getters rebuild
 * it on demand before returning it. Script property writes and mouse drags go through those same
 * setters, so the next world getter sees them.
 */
#include "swfplayer/character.h"

#include "base/finite.h"
#include "swfplayer/character_def.h"
#include "swfplayer/character_own_data.h"
#include "swfplayer/point.h"
#include "swfplayer/rect.h"
#include "swfplayer/render_handler.h"
#include "swfplayer/render.h"
#include "swfplayer/render_state.h"
#include "swfplayer/standard_member.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>

namespace swfplayer {

namespace {

const float RADIANS_TO_DEGREES = 57.295776f;
const float DEGREES_TO_RADIANS = 3.1415927f / 180.0f;

// A script number for a transform: not finite becomes 0.
float finite_number(const as_value& value)
{
    return finite_float(value.to_number());
}

// Widths and heights below the smallest normal float (empty or inverted
// boxes included) read as 0.
float extent(float size)
{
    return size < FLT_MIN ? 0.0f : size;
}

} // namespace

character::character(player* owner, character* parent, int id) : as_object(owner), m_id(id), m_parent(parent) { }

character::~character()
{
    delete m_own_data;
}

character_own_data* character::own_data()
{
    // Allocated on first need and kept until the destructor, so addresses of its fields stay valid
    // for m_matrix, m_cxform and m_effect.
    if (!m_own_data)
        m_own_data = new character_own_data;
    return m_own_data;
}

void character::get_mouse_state(int* x, int* y, int* buttons)
{
    if (character* parent = get_parent()) {
        parent->get_mouse_state(x, y, buttons);
        return;
    }
    *x = 0;
    *y = 0;
    *buttons = 0;
}

movie_definition* character::get_movie_definition()
{
    character* parent = get_parent();
    return parent ? parent->get_movie_definition() : nullptr;
}

character_def* character::find_exported_resource(const tu_string& name)
{
    character* parent = get_parent();
    return parent ? parent->find_exported_resource(name) : nullptr;
}

const char* character::call_method(const char* name, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The list travels as the address of a va_list behind a void*, so an override has to read it
    // as va_list* and finish before returning, since va_end follows.
    const char* result = call_method_args(name, format, &args);
    va_end(args);
    return result;
}

void character::get_drag_state(drag_state* state)
{
    if (character* parent = get_parent())
        parent->get_drag_state(state);
}

character* character::get_root_movie()
{
    character* parent = get_parent();
    return parent ? parent->get_root_movie() : nullptr;
}

// Transforms

void character::set_matrix(const matrix& m)
{
    // own_data() allocates if needed, which lets the next line use m_own_data directly. Only the
    // matrix pointer moves: a character shifted by a script still reads its colour and effect from
    // wherever they pointed before.
    own_data()->m_matrix = m;
    m_matrix = &m_own_data->m_matrix;
    m_world_matrix_dirty = true;
}

void character::set_cxform(const cxform& cx)
{
    own_data()->m_cxform = cx;
    m_cxform = &m_own_data->m_cxform;
    m_world_cxform_dirty = true;
}

void character::set_effect(const effect& e)
{
    own_data()->m_effect = e;
    // No dirty flag is needed, because effects have no world cache: get_blend_mode walks the
    // parents on each call.
    m_effect = &m_own_data->m_effect;
}

bool character::has_own_matrix() const
{
    // Own data alone proves nothing, since a colour change or a display callback also creates it;
    // the pointer tells which record is in use.
    return m_own_data && m_matrix == &m_own_data->m_matrix;
}

bool character::has_own_cxform() const
{
    return m_own_data && m_cxform == &m_own_data->m_cxform;
}

bool character::has_own_effect() const
{
    return m_own_data && m_effect == &m_own_data->m_effect;
}

void character::set_matrix_ptr(const matrix* m)
{
    // An earlier own copy stays allocated but is no longer read, so has_own_matrix turns false.
    m_matrix = m;
    m_world_matrix_dirty = true;
}

void character::set_cxform_ptr(const cxform* cx)
{
    m_cxform = cx;
    m_world_cxform_dirty = true;
}

void character::set_effect_ptr(const effect* e)
{
    m_effect = e;
}

void character::refresh_world_matrix()
{
    // The walk goes on to the top and the last dirty one found wins. Stopping at the first clean
    // character would be wrong: a clip may be dirty while a child's flag is still clean over a
    // stale cache.
    character* highest = nullptr;
    for (character* c = this; c; c = c->get_parent()) {
        if (c->m_world_matrix_dirty)
            highest = c;
    }
    if (highest)
        highest->update_world_matrix();
    // Only clips pass the update on to their children; any other ancestor
    // leaves this cache for its own update.
    if (m_world_matrix_dirty)
        update_world_matrix();
}

void character::refresh_world_cxform()
{
    character* highest = nullptr;
    for (character* c = this; c; c = c->get_parent()) {
        if (c->m_world_cxform_dirty)
            highest = c;
    }
    if (highest)
        highest->update_world_cxform();
    // Only clips pass the update on to their children; any other ancestor
    // leaves this cache for its own update.
    if (m_world_cxform_dirty)
        update_world_cxform();
}

void character::update_world_matrix()
{
    matrix world;
    if (character* parent = get_parent()) {
        // This recursion ends because it moves up a parent each time. When refresh_world_matrix
        // picked this character as the highest dirty one, everything above is clean and the call
        // changes nothing.
        parent->refresh_world_matrix();
        world = parent->m_world_matrix;
    }
    world.concatenate(*m_matrix);
    m_world_matrix = world;
    m_world_matrix_dirty = false;
}

void character::update_world_cxform()
{
    cxform world;
    if (character* parent = get_parent()) {
        parent->refresh_world_cxform();
        world = parent->m_world_cxform;
    }
    // Compared by address, not by value: the shared identity would change nothing, so the
    // multiplication is skipped.
    if (m_cxform != &cxform::identity)
        world.concatenate(*m_cxform);
    m_world_cxform = world;
    m_world_cxform_dirty = false;
}

const matrix& character::get_world_matrix()
{
    refresh_world_matrix();
    // The reference is to the cache itself, so a later update changes what the caller sees; copy
    // it to keep the value.
    return m_world_matrix;
}

const cxform& character::get_world_cxform()
{
    refresh_world_cxform();
    return m_world_cxform;
}

blend_mode::id character::get_blend_mode() const
{
    // Mode 0 counts as none. There is no early exit, so the outermost non-zero mode wins: own 3,
    // parent 0, grandparent 5 gives 5.
    int mode = m_effect->blend_mode;
    for (character* c = get_parent(); c; c = c->get_parent()) {
        if (c->m_effect->blend_mode != 0)
            mode = c->m_effect->blend_mode;
    }
    return blend_mode::id(mode);
}

// Bounds

void character::get_bound(rect* bound)
{
    character_def* def = get_character_def();
    if (!def)
        return;
    def->get_bound(bound);
    m_matrix->transform(bound);
}

float character::get_width()
{
    // Measured after the local matrix, so the character's own scale counts but that of its parents
    // does not.
    rect bound;
    get_bound(&bound);
    return extent(bound.m_x_max - bound.m_x_min);
}

float character::get_height()
{
    rect bound;
    get_bound(&bound);
    return extent(bound.m_y_max - bound.m_y_min);
}

// Display callback

void character::set_display_callback(display_callback_func callback, void* user)
{
    // m_effect is left alone, so setting a callback neither changes the blend mode in use nor
    // makes has_own_effect true.
    own_data()->m_effect.display_callback = callback;
    m_own_data->m_effect.display_callback_user = user;
}

void character::do_display_callback()
{
    if (!m_own_data || !m_own_data->m_effect.display_callback)
        return;
    // Fetched once, so begin and end reach the same handler even if the callback installs another.
    render_handler* handler = get_render_handler();
    if (handler)
        handler->begin_display_callback();
    render_state state;
    state.m_character = this;
    state.m_matrix = get_world_matrix();
    state.m_cxform = get_world_cxform();
    m_own_data->m_effect.display_callback(state, m_own_data->m_effect.display_callback_user);
    if (handler)
        handler->end_display_callback();
}

// Dragging

void character::do_mouse_drag()
{
    // Without a parent the state keeps its defaults, whose null character never equals this, so
    // nothing moves.
    drag_state state;
    get_drag_state(&state);
    if (state.m_character != this)
        return;
    int x = 0, y = 0, buttons = 0;
    if (character* root_movie = get_root_movie())
        root_movie->get_mouse_state(&x, &y, &buttons);
    // The mouse comes in pixels and the bounds are in twips, 20 to a pixel: x = 15 becomes 300.
    point mouse(x * 20.0f, y * 20.0f);
    if (state.m_bound) {
        // With bounds 100 to 400, a mouse at 500 gives 400 and one at 50 gives 100. If the bounds
        // are reversed, the first one wins.
        mouse.m_x = std::max(state.m_bound_x0, std::min(mouse.m_x, state.m_bound_x1));
        mouse.m_y = std::max(state.m_bound_y0, std::min(mouse.m_y, state.m_bound_y1));
    }
    if (!state.m_lock_center)
        return;
    // The translation of a local matrix lies in the parent's coordinates, so the mouse is taken
    // back through the parent's world matrix; without a parent it is used as it is.
    point local = mouse;
    if (character* parent = get_parent())
        parent->get_world_matrix().transform_by_inverse(&local, mouse);
    matrix m = *m_matrix;
    m.m_[0][2] = infinite_to_zero(local.m_x);
    m.m_[1][2] = infinite_to_zero(local.m_y);
    set_matrix(m);
}

// Standard properties

bool character::get_member(const tu_stringi& name, as_value* result)
{
    if (as_object::get_member(name, result))
        return true;
    return get_standard_member_value(get_standard_member(name), result);
}

bool character::set_member(const tu_stringi& name, const as_value& value)
{
    // Standard names come first here, the reverse of get_member. A property with no setter case,
    // such as _target, falls through to as_object, and a member stored there then hides the
    // standard value on reading.
    if (set_standard_member_value(get_standard_member(name), value))
        return true;
    return as_object::set_member(name, value);
}

tu_string character::get_target_path()
{
    character* parent = get_parent();
    if (!parent)
        return "/";
    // Asking the parent for _target recurses up to the parentless character, which answers "/". A
    // child "menu" becomes "/menu" and its child "ok" becomes "/menu/ok"; the test below avoids a
    // double slash under the root.
    as_value parent_target;
    parent->get_member("_target", &parent_target);
    tu_string path = parent_target.to_tu_string();
    if (path != "/")
        path += "/";
    path += m_name.empty() ? tu_string("noname") : m_name;
    return path;
}

bool character::get_standard_member_value(int id, as_value* result)
{
    switch (id) {
    case M_X:
        result->set_double(m_matrix->m_[0][2] / 20.0);
        return true;
    case M_Y:
        result->set_double(m_matrix->m_[1][2] / 20.0);
        return true;
    case M_XSCALE:
        result->set_double(m_matrix->get_x_scale() * 100.0);
        return true;
    case M_YSCALE:
        result->set_double(m_matrix->get_y_scale() * 100.0);
        return true;
    case M_ALPHA:
        // The alpha multiplier as a percentage: 0.5 reads as 50.
        result->set_double(m_cxform->m_[3][0] * 100.0);
        return true;
    case M_VISIBLE:
        result->set_bool(get_visible());
        return true;
    case M_WIDTH:
        // Cut to whole pixels: 2030 twips is 101.5 and reads as 101. The setter works from the
        // uncut size.
        result->set_double(int(get_width() / 20.0f));
        return true;
    case M_HEIGHT:
        result->set_double(int(get_height() / 20.0f));
        return true;
    case M_ROTATION:
        result->set_double(m_matrix->get_rotation() * RADIANS_TO_DEGREES);
        return true;
    case M_TARGET:
        result->set_tu_string(get_target_path());
        return true;
    case M_NAME:
        result->set_tu_string(m_name);
        return true;
    case M_DROPTARGET:
        result->set_string("/_root");
        return true;
    case M_URL:
        result->set_string("swfplayer");
        return true;
    case M_HIGHQUALITY:
        result->set_bool(true);
        return true;
    case M_FOCUSRECT:
        result->set_bool(false);
        return true;
    case M_SOUNDBUFTIME:
        result->set_double(0);
        return true;
    case M_XMOUSE:
    case M_YMOUSE: {
        int x = 0, y = 0, buttons = 0;
        get_mouse_state(&x, &y, &buttons);
        point local;
        // World twips to this character's own coordinates, so the answer depends on its scale and
        // rotation as well as on the mouse.
        get_world_matrix().transform_by_inverse(&local, point(x * 20.0f, y * 20.0f));
        result->set_double((id == M_XMOUSE ? local.m_x : local.m_y) / 20.0);
        return true;
    }
    case M_PARENT:
    case MDOT2: {
        character* parent = get_parent();
        result->set_as_object(parent && parent->is(AS_OBJECT) ? parent : nullptr);
        return true;
    }
    case M_THIS:
    case MDOT:
        result->set_as_object(this);
        return true;
    case M_ROOT:
    case M_LEVEL0:
        result->set_as_object(get_root_movie());
        return true;
    case M_GLOBAL:
        result->set_as_object(get_global());
        return true;
    default:
        return false;
    }
}

// Scale and rotation are set together, so a caller changing one reads the others back from the
// current matrix.
void character::set_scale_rotation(float x_scale, float y_scale, float angle)
{
    matrix m = *m_matrix;
    m.set_scale_rotation(x_scale, y_scale, angle);
    set_matrix(m);
}

bool character::set_standard_member_value(int id, const as_value& value)
{
    switch (id) {
    case M_X:
    case M_Y: {
        matrix m = *m_matrix;
        // The check comes after the multiplication because a finite number can still overflow
        // there: 1e38 times 20 exceeds the float range.
        m.m_[id == M_X ? 0 : 1][2] = infinite_to_zero(finite_number(value) * 20.0f);
        set_matrix(m);
        return true;
    }
    case M_XSCALE:
        set_scale_rotation(finite_number(value) / 100.0f, m_matrix->get_y_scale(), m_matrix->get_rotation());
        return true;
    case M_YSCALE:
        set_scale_rotation(m_matrix->get_x_scale(), finite_number(value) / 100.0f, m_matrix->get_rotation());
        return true;
    case M_ALPHA: {
        // Starting from a copy keeps the other colour terms. The result is not clamped: 250 gives
        // 2.5.
        cxform cx = *m_cxform;
        cx.m_[3][0] = finite_number(value) / 100.0f;
        set_cxform(cx);
        return true;
    }
    case M_VISIBLE:
        set_visible(value.to_bool());
        return true;
    case M_WIDTH:
    case M_HEIGHT: {
        const float number = finite_number(value);
        // Zero, negative and non-finite numbers leave the size alone, yet the write still counts
        // as handled.
        if (number > 0) {
            const bool width = id == M_WIDTH;
            const float current = (width ? get_width() : get_height()) / 20.0f;
            // Rescales relative to the present size: at 50 pixels wide with an x scale of 1.5,
            // asking for 100 gives factor 2 and scale 3. An empty box makes the quotient infinite,
            // hence the guard.
            const float factor = infinite_to_zero(number / current);
            const float x_scale = m_matrix->get_x_scale();
            const float y_scale = m_matrix->get_y_scale();
            set_scale_rotation(width ? x_scale * factor : x_scale, width ? y_scale : y_scale * factor,
                               m_matrix->get_rotation());
        }
        return true;
    }
    case M_ROTATION:
        set_scale_rotation(m_matrix->get_x_scale(), m_matrix->get_y_scale(), finite_number(value) * DEGREES_TO_RADIANS);
        return true;
    case M_NAME: {
        // Saved before the overwrite because the parent is told both names; by then the child
        // already carries the new one.
        const tu_string old_name = m_name;
        m_name = value.to_tu_string();
        if (character* parent = get_parent())
            parent->on_child_renamed(this, old_name);
        return true;
    }
    // Accepted and dropped: returning true keeps the value from being stored as an ordinary
    // member.
    case M_HIGHQUALITY:
    case M_FOCUSRECT:
    case M_SOUNDBUFTIME:
        return true;
    default:
        return false;
    }
}

} // namespace swfplayer
