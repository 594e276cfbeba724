#pragma once
// One running instance of a loaded movie: the movie definition, the root
// movie clip, and what belongs to the whole stage rather than to one clip:
// the viewport and pixel scale, the background colour, the frame clock with
// its catch-up rule, the two-second garbage sweep of the player, the pointer,
// the drag state, the focused character, the listeners advanced each frame,
// the deferred text fields and a host pointer.
//
// The host holds the root; the player knows it weakly and the root knows the
// player weakly. A root whose player is gone neither advances nor draws.

#include "base/tu_string.h"
#include "swfplayer/character.h"
#include "swfplayer/display_list.h"
#include "swfplayer/listener.h"
#include "swfplayer/ref_counted.h"
#include "swfplayer/rgba.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/weak_ptr.h"

namespace swfplayer {

class as_value;
class movie_def_impl;
class player;

class root : public ref_counted
{
public:
    // The viewport starts as the movie's own size in pixels.
    root(player* owner, movie_def_impl* def);
    ~root() override;

    virtual void get_mouse_state(int* x, int* y, int* buttons);
    virtual float get_pixel_scale() const { return m_pixel_scale; }
    virtual bool has_looped() const;
    // False, with the clip left where it is, for a label the movie lacks.
    virtual bool goto_labeled_frame(const char* label);
    virtual void set_play_state(character::play_state state);
    virtual character::play_state get_play_state() const;
    virtual void set_variable(const char* path, const char* value);
    virtual void set_variable(const char* path, const wchar_t* value);
    virtual const char* get_variable(const char* path) const;
    virtual const char* call_method(const char* name, const char* format, ...);
    virtual const char* call_method_args(const char* name, const char* format, void* args);
    virtual tu_string call_method(const char* name, as_value* args, int count);
    virtual void set_visible(bool visible);
    virtual bool get_visible() const;
    virtual void* get_userdata() { return m_userdata; }
    virtual void set_userdata(void* data) { m_userdata = data; }
    virtual void attach_display_callback(const char* path, void (*callback)(void*), void* user);
    virtual int get_movie_version() const;
    virtual int get_movie_width() const;
    virtual int get_movie_height() const;
    virtual float get_movie_fps() const;

    // Runs the frames that the time since the last frame pays for: one per
    // call without catch_up (stepped by delta), as many as due with it
    // (each stepped by one frame time). Less than one frame time is kept.
    // The first frame applies the flash variables and sends onLoad; every
    // 2 seconds of advanced time a frame also sweeps the player's garbage.
    void advance(float delta_seconds, bool catch_up);
    void display();
    void begin_display();
    void end_display();

    void set_display_viewport(int x0, int y0, int width, int height);
    int get_viewport_x0() const { return m_viewport_x0; }
    int get_viewport_y0() const { return m_viewport_y0; }
    int get_viewport_width() const { return m_viewport_width; }
    int get_viewport_height() const { return m_viewport_height; }
    void notify_mouse_state(int x, int y, int buttons);
    void set_background_color(const rgba& color) { m_background_color = color; }
    const rgba& get_background_color() const { return m_background_color; }
    float get_background_alpha() const { return m_background_color.m_a / 255.0f; }
    // Ignored outside 1 to 120 frames a second (NaN included).
    void set_frame_rate(float fps);
    float get_frame_time() const { return m_frame_time; }
    // Seconds not yet spent on frames.
    float get_time_remainder() const { return m_time_remainder; }
    // "name=value" pairs separated by commas; each sets a member of the
    // root movie to the value as a string.
    void set_flash_vars(const tu_string& vars);

    character* get_root_movie() const { return m_movie.get_ptr(); }
    void set_root_movie(character* movie) { m_movie = movie; }
    movie_def_impl* get_movie_definition() const { return m_def.get_ptr(); }
    player* get_player() const { return m_player.get_ptr(); }

    void start_drag(character* ch);
    // Forgets the dragged character; the flags stay.
    void stop_drag() { m_drag_state.m_character = nullptr; }
    void get_drag_state(character::drag_state* state) const { *state = m_drag_state; }
    void set_drag_state(const character::drag_state& state) { m_drag_state = state; }

    // Moves the focus: the old entity hears onKillFocus, the new one
    // onSetFocus; giving the focus to the entity that has it does nothing.
    void set_active_entity(character* ch);
    character* get_active_entity() const { return m_active_entity.get_ptr(); }

    // Advanced with the root each frame, before its frames (movie-clip
    // loaders, interval timers); the garbage sweep keeps what is listed.
    listener& get_listeners() { return m_listeners; }
    // Placed characters with a key-press handler, and focused text fields.
    listener& get_keypress_listeners() { return m_keypress_listeners; }
    // While set, text fields are drawn after the whole movie.
    bool get_text_buffering() const { return m_text_buffering; }
    void set_text_buffering(bool on) { m_text_buffering = on; }
    display_list& get_buffered_texts() { return m_buffered_texts; }

private:
    void update_pixel_scale();
    void sweep_garbage(player* owner);

    smart_ptr<movie_def_impl> m_def;
    smart_ptr<character> m_movie;
    int m_viewport_x0 = 0;
    int m_viewport_y0 = 0;
    int m_viewport_width = 0;
    int m_viewport_height = 0;
    float m_pixel_scale = 1.0f;
    rgba m_background_color{ 0, 0, 0, 255 };
    int m_mouse_x = 0;
    int m_mouse_y = 0;
    int m_mouse_buttons = 0;
    void* m_userdata = nullptr;
    character::drag_state m_drag_state;
    bool m_on_load_done = false;
    bool m_text_buffering = false;
    smart_ptr<character> m_active_entity;
    float m_time_remainder = 1.0f;
    float m_frame_time = 0;
    float m_garbage_timer = 0;
    display_list m_buffered_texts;
    listener m_listeners;
    listener m_keypress_listeners;
    weak_ptr<player> m_player;
};

} // namespace swfplayer
