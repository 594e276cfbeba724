/*
 * Runs one movie instance for the host: it turns elapsed time into frames, brackets drawing with
 * the renderer's begin and end, and passes variables, calls and play state on to the root clip.
 * The root clip has to be installed before a frame is due or anything is drawn or forwarded, since
 * it is used without a test. Time, garbage timer and viewport are kept here; size, frame rate and
 * labels come from the definition. Frames and drawing both need the player, which is looked up
 * through a weak pointer on each call.
 */
#include "swfplayer/root.h"

#include "base/tu_random.h"
#include "swfplayer/event_id.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"
#include "swfplayer/render.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

namespace swfplayer {

namespace {

const float GARBAGE_SWEEP_SECONDS = 2.0f;
const float MIN_FRAME_RATE = 1.0f;
const float MAX_FRAME_RATE = 120.0f;

} // namespace

// The object has no reference yet at this point, so the player may only link to it weakly: a
// strong reference taken and dropped in set_root would delete the root inside its own constructor.
root::root(player* owner, movie_def_impl* def) : m_def(def), m_player(owner)
{
    m_viewport_width = int(def->get_width_pixels());
    m_viewport_height = int(def->get_height_pixels());
    update_pixel_scale();
    m_frame_time = 1.0f / def->get_frame_rate();
    if (owner)
        owner->set_root(this);
}

root::~root()
{
    // The clip goes before the definition it was made from, and while the root's other members
    // still exist.
    m_movie = nullptr;
    m_def = nullptr;
}

// The larger of the two ratios wins, so curves are fine enough for the more enlarged axis. A movie
// of 11000 x 8000 twips is 550 x 400 pixels; in a viewport of 1100 x 600 the ratios are 2 and 1.5,
// and the scale is 2.
void root::update_pixel_scale()
{
    const rect& frame = m_def->get_frame_size();
    const double movie_width = (frame.m_x_max - frame.m_x_min) / 20.0;
    const double movie_height = (frame.m_y_max - frame.m_y_min) / 20.0;
    // A movie without area would scale to infinity.
    if (!(movie_width > 0) || !(movie_height > 0)) {
        m_pixel_scale = 1.0f;
        return;
    }
    m_pixel_scale = float(std::fmax(m_viewport_width / movie_width, m_viewport_height / movie_height));
}

void root::set_display_viewport(int x0, int y0, int width, int height)
{
    m_viewport_x0 = x0;
    m_viewport_y0 = y0;
    m_viewport_width = width;
    m_viewport_height = height;
    // The scale depends on the viewport size, so it must follow each change.
    update_pixel_scale();
}

void root::notify_mouse_state(int x, int y, int buttons)
{
    m_mouse_x = x;
    m_mouse_y = y;
    m_mouse_buttons = buttons;
}

void root::get_mouse_state(int* x, int* y, int* buttons)
{
    *x = m_mouse_x;
    *y = m_mouse_y;
    *buttons = m_mouse_buttons;
}

void root::set_frame_rate(float fps)
{
    if (!(fps >= MIN_FRAME_RATE && fps <= MAX_FRAME_RATE))
        return;
    m_frame_time = 1.0f / fps;
    // The definition takes the rate too, so get_movie_fps reports it and a root made later from
    // the same definition starts with it.
    m_def->set_frame_rate(fps);
}

// The frame clock

void root::advance(float delta_seconds, bool catch_up)
{
    player* owner = get_player();
    if (!owner)
        return;
    // Listeners and the garbage timer see each call's time, even when no frame is due yet.
    m_listeners.advance(delta_seconds);
    m_garbage_timer -= delta_seconds;
    m_time_remainder += delta_seconds;
    // The remainder starts at one second, so the first call already runs a frame for any movie of
    // at least one frame a second.
    if (!(m_time_remainder >= m_frame_time))
        return;

    tu_random::next_random();
    // Set before the first frame runs, so that its scripts already find the variables.
    if (!m_on_load_done)
        set_flash_vars(owner->get_flash_vars());
    // Holds the clip through the loop, even if a script run by a frame installs another root
    // movie.
    const smart_ptr<character> movie = m_movie;
    while (m_time_remainder >= m_frame_time) {
        movie->advance(catch_up ? m_frame_time : delta_seconds);
        if (!m_on_load_done) {
            // Set before the event goes out, so a handler that leads back here cannot send onLoad
            // twice.
            m_on_load_done = true;
            movie->on_event(event_id(event_id::LOAD));
        }
        m_time_remainder -= m_frame_time;
        if (!catch_up)
            break;
    }
    // Tested only after a frame has run. The timer starts at 0, so the first frame sweeps as well.
    if (m_garbage_timer <= 0) {
        sweep_garbage(owner);
        m_garbage_timer = GARBAGE_SWEEP_SECONDS;
    }
    // Drops whole frames still unpaid without catch_up. With a frame time of 0.25 and 0.6 seconds
    // due, one frame runs, 0.35 is left, and 0.1 is kept.
    m_time_remainder = float(std::fmod(double(m_time_remainder), double(m_frame_time)));
}

void root::sweep_garbage(player* owner)
{
    // The order matters: everything is marked as garbage first, then what the clip and the
    // listeners reach is marked alive, and only then is the rest cleared.
    owner->set_as_garbage();
    m_movie->alive();
    // Loaders and timers live while they are listed, held by a script or not.
    m_listeners.call_each([](as_object* object) { object->this_alive(); });
    owner->clear_garbage();
}

// The name ends at the first equals sign and the value at the next comma, so a value may contain
// "=" but no comma. "a=1,b=2=3" sets a to "1" and b to "2=3"; in "a=1,b" the last piece has no
// equals sign and ends the parse.
void root::set_flash_vars(const tu_string& vars)
{
    const char* cursor = vars.c_str();
    while (*cursor) {
        const char* equals = std::strchr(cursor, '=');
        if (!equals)
            return;
        const char* value = equals + 1;
        const char* comma = std::strchr(value, ',');
        const char* value_end = comma ? comma : value + std::strlen(value);
        m_movie->set_member(tu_stringi(cursor, int(equals - cursor)),
                            as_value(tu_string(value, int(value_end - value))));
        if (!comma)
            return;
        cursor = comma + 1;
    }
}

// Drawing

void root::begin_display()
{
    player* owner = get_player();
    if (!owner)
        return;
    render::set_context(owner->get_context());
    const rect& frame = m_def->get_frame_size();
    // The viewport offset in twips, 20 to a pixel: at x0 = 10 a frame from 0 to 11000 is passed as
    // -200 to 10800.
    const float dx = 20.0f * m_viewport_x0;
    const float dy = 20.0f * m_viewport_y0;
    render::begin_display(m_background_color, m_viewport_x0, m_viewport_y0, m_viewport_width, m_viewport_height,
                          frame.m_x_min - dx, frame.m_x_max - dx, frame.m_y_min - dy, frame.m_y_max - dy);
}

void root::end_display()
{
    render::end_display();
    render::set_context(nullptr);
}

void root::display()
{
    // Without the player there is no context to bracket the frame with.
    if (!m_movie->get_visible() || !get_player())
        return;
    begin_display();
    m_movie->display();
    m_buffered_texts.display();
    // Emptied each time, so that a text is not drawn again in the next frame unless it is buffered
    // again.
    m_buffered_texts.release_all();
    end_display();
}

// Focus and dragging

void root::start_drag(character* ch)
{
    m_drag_state.m_character = ch;
    m_drag_state.m_lock_center = true;
}

void root::set_active_entity(character* ch)
{
    if (ch == m_active_entity.get_ptr())
        return;
    // The new entity holds the focus before either hears of it, so a
    // handler that asks for the focus again changes nothing.
    const smart_ptr<character> previous = m_active_entity;
    m_active_entity = ch;
    // The local reference keeps the old entity alive through its handler, after the member has let
    // go of it. A null ch just clears the focus.
    if (previous)
        previous->on_event(event_id(event_id::KILLFOCUS));
    if (ch)
        ch->on_event(event_id(event_id::SETFOCUS));
}

// Forwards to the root movie

bool root::has_looped() const
{
    return m_movie->has_looped();
}

bool root::goto_labeled_frame(const char* label)
{
    int frame = 0;
    if (!m_def->get_labeled_frame(label, &frame))
        return false;
    m_movie->goto_frame(frame);
    return true;
}

void root::set_play_state(character::play_state state)
{
    m_movie->set_play_state(state);
}

character::play_state root::get_play_state() const
{
    return m_movie->get_play_state();
}

void root::set_variable(const char* path, const char* value)
{
    m_movie->set_variable(path, value);
}

void root::set_variable(const char* path, const wchar_t* value)
{
    m_movie->set_variable(path, value);
}

const char* root::get_variable(const char* path) const
{
    return m_movie->get_variable(path);
}

const char* root::call_method(const char* name, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The list travels by address as a void pointer; direct callers of call_method_args must pass
    // theirs the same way.
    const char* result = m_movie->call_method_args(name, format, &args);
    va_end(args);
    return result;
}

const char* root::call_method_args(const char* name, const char* format, void* args)
{
    return m_movie->call_method_args(name, format, args);
}

tu_string root::call_method(const char* name, as_value* args, int count)
{
    return m_movie->call_method(name, args, count);
}

void root::set_visible(bool visible)
{
    m_movie->set_visible(visible);
}

bool root::get_visible() const
{
    return m_movie->get_visible();
}

void root::attach_display_callback(const char* path, void (*callback)(void*), void* user)
{
    m_movie->attach_display_callback(path, callback, user);
}

int root::get_movie_version() const
{
    return m_def->get_version();
}

int root::get_movie_width() const
{
    return int(m_def->get_width_pixels());
}

int root::get_movie_height() const
{
    return int(m_def->get_height_pixels());
}

float root::get_movie_fps() const
{
    return m_def->get_frame_rate();
}

} // namespace swfplayer
