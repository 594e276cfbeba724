// The movie clip's state, its members, its timeline placing and what it
// asks of its root. Frames are in sprite_instance_frames.cpp, drawing and
// the pointer in sprite_instance_display.cpp.

#include "swfplayer/sprite_instance.h"

#include "swfplayer/as_environment.h"
#include "swfplayer/as_function.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/call_method.h"
#include "swfplayer/character_def.h"
#include "swfplayer/event_id.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/player.h"
#include "swfplayer/root.h"
#include "swfplayer/standard_member.h"
#include "swfplayer/swf_event.h"

#include <cassert>
#include <cstdio>
#include <cstring>

namespace swfplayer {

namespace {

// Handler names that make a clip take mouse events (any letter case).
const char* const FN_NAMES[] = { "onKeyPress", "onRelease",        "onDragOver", "onDragOut",
                                 "onPress",    "onReleaseOutside", "onRollout",  "onRollover" };

bool is_mouse_handler_name(const tu_stringi& name)
{
    // Names that do not begin with a lowercase "on" leave here, so an ordinary variable costs one
    // short comparison and not a walk through the table.
    if (std::strncmp(name.c_str(), "on", 2) != 0)
        return false;
    for (const char* handler : FN_NAMES) {
        if (name == handler)
            return true;
    }
    return false;
}

} // namespace

sprite_instance::sprite_instance(player* owner, movie_definition_sub* def, root* r, character* parent, int id)
    : character(owner, parent, id), m_def(def), m_root(r)
{
    assert(def);
    // One flag for each frame of the definition. execute_frame_tags checks the frame against this
    // size and sets the flag once the frame's init actions have run, so a looping clip does not
    // run them again.
    m_init_actions_done.resize(def->get_frame_count());
    if (owner) {
        owner->set_alive(this);
        set_ctor(owner->get_movieclip_constructor());
    }
}

sprite_instance::~sprite_instance()
{
    delete m_frame_scripts;
    delete m_environment;
}

// Made on the first call and kept until the clip is destroyed, so callers must not delete it.
// Event handlers, frame actions and goto blocks share it and its stack, which is why on_event puts
// the stack height back.
as_environment* sprite_instance::get_environment()
{
    if (!m_environment) {
        m_environment = new as_environment(get_player());
        m_environment->set_target(this);
    }
    return m_environment;
}

// Members

bool sprite_instance::get_member(const tu_stringi& name, as_value* result)
{
    // A child hides everything else of its name: with a child called "enabled" a script reads the
    // child, although set_member still writes the flag.
    if (character* child = m_display_list.get_character_by_name_i(name)) {
        result->set_as_object(child);
        return true;
    }
    if (character::get_member(name, result))
        return true;
    if (get_builtin(BUILTIN_SPRITE_METHOD, name, result))
        return true;
    int frame = 0;
    switch (get_standard_member(name)) {
    case M_CURRENTFRAME:
        // m_current_frame counts from 0 and scripts count from 1, so the first frame reads 0 + 1 =
        // 1.
        frame = m_current_frame + 1;
        break;
    case M_TOTALFRAMES:
        frame = get_frame_count();
        break;
    case M_FRAMESLOADED:
        frame = get_loading_frame();
        break;
    case M_ENABLED:
        result->set_bool(m_enabled);
        return true;
    default:
        return false;
    }
    if (frame < 0)
        result->set_undefined();
    else
        result->set_double(frame);
    return true;
}

bool sprite_instance::set_member(const tu_stringi& name, const as_value& value)
{
    // The flag goes to m_enabled and not into the ordinary members. Stored there,
    // character::get_member would answer first and the field that is_enabled() reads would not
    // change.
    if (get_standard_member(name) == M_ENABLED) {
        m_enabled = value.to_bool();
        return true;
    }
    return character::set_member(name, value);
}

// Only the name matters here: even assigning undefined sets the flag. advance() tests
// m_on_enter_frame before it sends ENTER_FRAME, and on_event looks the handler up anew each time,
// so a flag left set without a handler only costs a failed lookup.
void sprite_instance::notify_set_member(const tu_stringi& name, const as_value& /*value*/)
{
    if (std::strcmp(name.c_str(), "onEnterFrame") == 0)
        m_on_enter_frame = true;
    else if (is_mouse_handler_name(name))
        m_has_mouse_handler = true;
}

bool sprite_instance::has_keypress_event()
{
    as_value handler;
    return get_member("onKeyPress", &handler);
}

void sprite_instance::enumerate(as_environment* env)
{
    character::enumerate(env);
    for (int i = 0; i < m_display_list.size(); ++i) {
        const tu_string& name = m_display_list.get_character(i)->get_name();
        if (!name.empty())
            env->push(as_value(name));
    }
}

bool sprite_instance::on_event(const event_id& id)
{
    // The handler may remove this clip from its parent; this reference keeps it alive until the
    // stack has been restored.
    const smart_ptr<sprite_instance> hold(this);
    const tu_stringi& name = id.get_function_name();
    as_value handler;
    if (name.empty() || !get_member(name, &handler))
        return false;
    as_environment* env = get_environment();
    const int height = env->get_stack_size();
    const array<as_value>* args = id.get_args();
    const int count = args ? args->size() : 0;
    // Pushed last to first, so the first argument ends on top: for (a, b), b goes first and a then
    // stands at the top index handed to call_method.
    for (int i = count - 1; i >= 0; --i)
        env->push((*args)[i]);
    swfplayer::call_method(handler, env, as_value(this), count, env->get_top_index());
    // Drops the arguments and whatever else the call left, so the shared stack does not grow with
    // each event.
    env->set_stack_size(height);
    return true;
}

void sprite_instance::trace_refs(const reference_cut& cut, array<as_object*>* pending)
{
    character::trace_refs(cut, pending);
    m_display_list.trace_refs(pending);
    if (m_environment)
        m_environment->trace_refs(cut, pending);
    trace_held(&m_canvas, cut, pending);
    trace_held(&m_pending_frame_script, cut, pending);
    if (m_frame_scripts) {
        for (frame_script_table::entry& script : *m_frame_scripts)
            trace_held(&script.second, cut, pending);
    }
}

void sprite_instance::dump(tu_string& indent)
{
    const int length = indent.length();
    indent += "  ";
    std::printf("%s*** movieclip 0x%p ***\n", indent.c_str(), static_cast<void*>(this));
    as_object::dump(indent);
    m_display_list.dump(indent);
    indent.resize(length);
}

// Timeline placing

character* sprite_instance::add_display_object(uint16_t id, const tu_string& name, const array<swf_event*>& events,
                                               int depth, bool replace_if_depth_is_occupied, const cxform* cx,
                                               const matrix* m, const effect* fx, float ratio, uint16_t clip_depth)
{
    character_def* def = m_def->get_placeable_character(id);
    if (!def) {
        log_error("sprite::add_display_object(): unknown cid = %d\n", id);
        return nullptr;
    }
    if (!may_place(def, id))
        return nullptr;
    // The same character under the same name is moved, keeping its state.
    character* existing = m_display_list.get_character_at_depth(depth);
    if (existing && existing->get_id() == id && existing->get_name() == name) {
        move_display_object(depth, cx, m, fx, ratio, clip_depth);
        return nullptr;
    }
    const smart_ptr<character> ch = def->create_character_instance(this, id);
    ch->set_name(name);
    // Clip events become members named after their handler functions, where on_event finds them.
    // They must be set before CONSTRUCT is sent below, or its handler would be missed.
    for (const swf_event* event : events)
        ch->set_member(event->m_event.get_function_name(), event->m_handler);
    m_display_list.add_display_object(ch.get_ptr(), depth, replace_if_depth_is_occupied, cx, m, fx, ratio, clip_depth);
    ch->on_event(event_id(event_id::CONSTRUCT));
    return ch.get_ptr();
}

bool sprite_instance::may_place(character_def* def, int id)
{
    int nesting = 0;
    for (character* c = this; c; c = c->get_parent()) {
        // The walk goes up from this clip, so indirect nesting is caught too: when B stands inside
        // A, placing A in B matches at the second step.
        if (c->get_character_def() == def) {
            log_error("sprite: character %d would contain itself; not placed\n", id);
            return false;
        }
        // The count includes this clip and its topmost ancestor. At level 255 the loop ends with
        // 255 and the child is allowed; at level 256 the limit is reached, so such a clip places
        // nothing.
        if (++nesting >= MAX_NESTING) {
            log_error("sprite: clips nest deeper than %d; character %d not placed\n", MAX_NESTING, id);
            return false;
        }
    }
    return true;
}

void sprite_instance::move_display_object(int depth, const cxform* cx, const matrix* m, const effect* fx, float ratio,
                                          uint16_t clip_depth)
{
    m_display_list.move_display_object(depth, cx, m, fx, ratio, clip_depth);
}

void sprite_instance::replace_display_object(uint16_t id, const char* name, int depth, const cxform* cx,
                                             const matrix* m, const effect* fx, float ratio, uint16_t clip_depth)
{
    character_def* def = m_def->get_placeable_character(id);
    if (!def) {
        log_error("sprite::replace_display_object(): unknown cid = %d\n", id);
        return;
    }
    if (!may_place(def, id))
        return;
    const smart_ptr<character> ch = def->create_character_instance(this, id);
    if (name && *name)
        ch->set_name(name);
    m_display_list.replace_display_object(ch.get_ptr(), depth, cx, m, fx, ratio, clip_depth);
}

void sprite_instance::replace_display_object(character* ch, const char* name, int depth, bool use_cxform,
                                             const cxform& cx, bool use_matrix, const matrix& m, bool use_effect,
                                             const effect& fx, float ratio, uint16_t clip_depth)
{
    // Null clears the name here, whereas the overload above leaves a new instance's name alone.
    ch->set_name(name ? name : "");
    // The references are always there, so the flags alone say whether a value was given; the list
    // is told "not given" by a null pointer.
    m_display_list.replace_display_object(ch, depth, use_cxform ? &cx : nullptr, use_matrix ? &m : nullptr,
                                          use_effect ? &fx : nullptr, ratio, clip_depth);
}

void sprite_instance::on_child_renamed(character* child, const tu_string& old_name)
{
    m_display_list.rename(child, old_name);
}

// The definition

int sprite_instance::get_frame_count() const
{
    return m_def->get_frame_count();
}

int sprite_instance::get_loading_frame() const
{
    return m_def->get_loading_frame();
}

character_def* sprite_instance::get_character_def()
{
    return m_def.get_ptr();
}

movie_definition* sprite_instance::get_movie_definition()
{
    return m_def.get_ptr();
}

character_def* sprite_instance::find_exported_resource(const tu_string& name)
{
    // A clip placed from a sprite definition skips this and asks its parent. So does a whole movie
    // that does not export the name, which lets a movie loaded inside another find the outer one's
    // symbols.
    if (m_def->is(MOVIE_DEF_IMPL)) {
        if (character_def* exported = m_def->get_exported_resource(name))
            return exported;
    }
    return character::find_exported_resource(name);
}

// The root

character* sprite_instance::get_root_movie()
{
    // The root is held weakly and may be gone while the clip lives, so this call and those below
    // each need an answer for a null root.
    root* r = get_root();
    return r ? r->get_root_movie() : nullptr;
}

void sprite_instance::get_mouse_state(int* x, int* y, int* buttons)
{
    if (root* r = get_root()) {
        r->get_mouse_state(x, y, buttons);
        return;
    }
    *x = 0;
    *y = 0;
    *buttons = 0;
}

float sprite_instance::get_pixel_scale()
{
    root* r = get_root();
    return r ? r->get_pixel_scale() : 1.0f;
}

// Without a root the caller's state is left untouched, so it has to hold sensible values before
// the call.
void sprite_instance::get_drag_state(drag_state* state)
{
    if (root* r = get_root())
        r->get_drag_state(state);
}

void sprite_instance::set_drag_state(const drag_state& state)
{
    if (root* r = get_root())
        r->set_drag_state(state);
}

void sprite_instance::stop_drag()
{
    if (root* r = get_root())
        r->stop_drag();
}

void sprite_instance::set_background_color(const rgba& color)
{
    if (root* r = get_root())
        r->set_background_color(color);
}

float sprite_instance::get_background_alpha() const
{
    root* r = get_root();
    return r ? r->get_background_alpha() : 1.0f;
}

} // namespace swfplayer
