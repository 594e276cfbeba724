#pragma once
// A running movie clip: the root movie of a loaded SWF and every clip placed
// from a DefineSprite. It owns a display list of children, plays the frames
// of its definition by running their control tags, queues and runs the
// frames' action blocks, sends its clip events to script handlers, draws
// its children with masks, and finds the child under the pointer. What
// scripts do to a clip (calling a frame's actions, duplicating it, loading
// a movie in its place, making children at run time) is in
// sprite_instance_script.cpp; the host's calls in sprite_instance_host.cpp;
// the frames (control tags, gotos, queued actions, the advance) in
// sprite_instance_frames.cpp; drawing, bounds, the pointer search and hit
// tests in sprite_instance_display.cpp. sprite_instance.cpp keeps the
// state, the members, timeline placing and what the clip asks of its root.
//
// One advance: onLoad the first time; then (unless hidden) dragging, the
// blocks queued by gotos, the next frame when playing, onEnterFrame, the
// frame's actions, and the children. A goto leaves the clip stopped and its
// target frame's actions wait for the next advance.
//
// The clip holds its definition strongly and its root weakly; the script
// environment it makes on first use targets the clip itself, a cycle that
// the player's garbage pass breaks. Frame scripts, the pending one and the
// drawing canvas are held strongly and traced by the pass.

#include "base/array.h"
#include "base/hash.h"
#include "swfplayer/character.h"
#include "swfplayer/display_list.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/weak_ptr.h"

namespace swfplayer {

class as_environment;
class as_function;
class canvas;
class movie_definition_sub;
class root;
struct render_state;

class sprite_instance : public character
{
public:
    // def must not be null; a root movie has no parent and id -1.
    sprite_instance(player* owner, movie_definition_sub* def, root* r, character* parent, int id);
    ~sprite_instance() override;

    bool is(int class_code) const override { return class_code == SPRITE_INSTANCE || character::is(class_code); }
    const char* _typeof() override { return "movieclip"; }

    // Members: a child of that name first, then the clip's own members and
    // standard properties, the MovieClip methods, then the frame counters
    // and "enabled".
    bool get_member(const tu_stringi& name, as_value* result) override;
    bool set_member(const tu_stringi& name, const as_value& value) override;
    // Assigning "onEnterFrame" or a mouse handler switches those events on for good.
    void notify_set_member(const tu_stringi& name, const as_value& value) override;
    bool has_keypress_event() override;
    // The own members, then the names of the named children in list order.
    void enumerate(as_environment* env) override;
    // Runs the handler named after the event in the clip's environment.
    bool on_event(const event_id& id) override;
    root* get_root() const override { return m_root.get_ptr(); }
    as_environment* get_environment() override;
    void trace_refs(const reference_cut& cut, array<as_object*>* pending) override;
    // Marks the clip and everything it reaches, its children included.
    void alive() override { this_alive(); }
    void dump(tu_string& indent) override;

    void advance(float delta_seconds) override;
    void execute_frame_tags(int frame, bool state_only) override;
    void goto_frame(int frame) override;
    // A text that is a whole number selects that frame counted from 1; any
    // other text is a label.
    void goto_frame(const tu_string& frame);
    bool goto_labeled_frame(const char* label) override;
    void set_play_state(play_state state) override { m_play_state = state; }
    play_state get_play_state() const override { return m_play_state; }
    int get_current_frame() const override { return m_current_frame; }
    int get_frame_count() const override;
    int get_loading_frame() const override;
    execute_tag* find_previous_replace_or_add_tag(int frame, int depth, int id) override;
    void add_action_buffer(action_buffer* buffer) override { m_action_list.push_back(buffer); }
    // Runs the queued frame actions, then the frame script due; blocks they
    // queue wait for the next call.
    void do_actions();
    // Runs the blocks at once (buttons).
    void do_actions(const array<action_buffer*>& buffers) override;

    // Scripts (sprite_instance_script.cpp)
    // Runs the actions of a frame (a number counted from 1, or a label) at
    // once, with the blocks they queue; the clip stays on its frame.
    void call_frame_actions(const as_value& frame) override;
    // duplicateMovieClip: a copy of this clip, its transforms and members in
    // the parent at depth; null, logged, for the root movie.
    character* clone_display_object(const tu_string& name, int depth) override;
    // A clip of the movie in this clip's place (its name, depth and
    // transforms); for the root movie, a new root that the player keeps.
    character* replace_me(movie_definition* def) override;
    // An instance of def in this clip's place; null, logged, for the root movie.
    character* replace_me(character_def* def) override;
    // addFrameScript: fn runs after the actions of frame (from 0) each time
    // the frame is entered; null removes it. Frames outside the clip are ignored.
    void add_script(int frame, as_function* fn);

    // Run-time children, placed at depth (replacing what stands there) with
    // identity transforms; each answers the new child, or null, logged,
    // when it cannot be made. attachMovie: an exported sprite, advanced
    // once at once (its onLoad runs during the call).
    sprite_instance* attach_movie(const tu_string& export_name, const tu_string& name, int depth);
    // createEmptyMovieClip: a clip of one empty frame, not advanced.
    sprite_instance* add_empty_movieclip(const char* name, int depth);
    // createTextField: a field of width x height pixels at (x, y) pixels.
    character* create_text_field(const char* name, int depth, int x, int y, int width, int height);
    // The drawing canvas, made on first use above every child; null when
    // the depths above are used up.
    canvas* get_canvas();
    // Removes the canvas and its drawing.
    void clear_canvas();
    // The first child of exactly that name.
    void remove_display_object(const tu_string& name) override;
    // Whether the bounds of this clip and of other overlap in root
    // coordinates (touching edges count).
    bool hit_test(character* other);

    // The host's calls (sprite_instance_host.cpp).
    tu_string call_method(const char* name, as_value* args, int count) override;
    // args points to the caller's va_list.
    const char* call_method_args(const char* name, const char* format, void* args) override;
    void set_variable(const char* path, const char* value) override;
    void set_variable(const char* path, const wchar_t* value) override;
    // The text stays valid until the next call on any clip.
    const char* get_variable(const char* path) const override;
    // Draws the host's content in place of the character the path names.
    void attach_display_callback(const char* path, display_callback_func callback, void* user);
    using character::attach_display_callback;
    void set_fps(float fps);
    // Of a whole movie; 0 for any other clip.
    int get_loaded_bytes() const;
    int get_file_bytes() const;

    // Timeline placing.
    character* add_display_object(uint16_t id, const tu_string& name, const array<swf_event*>& events, int depth,
                                  bool replace_if_depth_is_occupied, const cxform* cx, const matrix* m,
                                  const effect* fx, float ratio, uint16_t clip_depth) override;
    void move_display_object(int depth, const cxform* cx, const matrix* m, const effect* fx, float ratio,
                             uint16_t clip_depth) override;
    void replace_display_object(uint16_t id, const char* name, int depth, const cxform* cx, const matrix* m,
                                const effect* fx, float ratio, uint16_t clip_depth) override;
    void replace_display_object(character* ch, const char* name, int depth, bool use_cxform, const cxform& cx,
                                bool use_matrix, const matrix& m, bool use_effect, const effect& fx, float ratio,
                                uint16_t clip_depth) override;
    void remove_display_object(int depth, int id) override { m_display_list.remove_display_object(depth, id); }
    void remove_display_object(character* ch) override { m_display_list.remove_display_object(ch); }
    void clear_display_objects() override { m_display_list.clear(); }
    void on_child_renamed(character* child, const tu_string& old_name) override;
    int get_highest_depth() const { return m_display_list.get_highest_depth(); }
    display_list& get_display_list() { return m_display_list; }

    void display() override;
    void update_world_matrix() override;
    void update_world_cxform() override;
    // The children's bounds through the local matrix; the empty box (its
    // width and height read 0) when no child has one.
    void get_bound(rect* bound) override;
    // (x, y) in the parent's coordinates, twips.
    character* get_topmost_mouse_entity(float x, float y) override;
    bool hit_test(float x, float y) override { return hit_test(x, y, true); }
    // With shape: a visible child's own test in the parent's coordinates;
    // without: the bounds in root coordinates.
    bool hit_test(float x, float y, bool shape);
    bool can_handle_mouse_event() override;
    bool is_enabled() const override;
    bool get_enabled() const { return m_enabled; }

    // What belongs to the root.
    character* get_root_movie() override;
    void get_mouse_state(int* x, int* y, int* buttons) override;
    float get_pixel_scale() override;
    void get_drag_state(drag_state* state) override;
    void set_drag_state(const drag_state& state) override;
    void stop_drag() override;
    void set_background_color(const rgba& color) override;
    float get_background_alpha() const override;

    character_def* get_character_def() override;
    movie_definition* get_movie_definition() override;
    // Exported by the whole movie this clip shows, else asked of the parent:
    // a clip inside a nested sprite finds the symbols of its movie.
    character_def* find_exported_resource(const tu_string& name) override;

    // Clips nested deeper than this place no more children.
    static constexpr int MAX_NESTING = 256;

private:
    // A clip may not hold its own definition (the movie would nest without
    // end) nor nest deeper than MAX_NESTING; refusals are logged.
    bool may_place(character_def* def, int id);
    // The goto blocks of this advance, in at most 12 passes.
    void run_goto_actions();
    void step_frame();
    // Back at frame 0: children that frame 0 does not place go.
    void remove_children_not_in_frame_0();
    // Puts ch where this clip is in its parent, which removes this clip.
    void give_place_to(character* ch);
    // Places a run-time child with identity transforms; false, logged, for
    // a depth outside the list's range.
    bool place_child(character* ch, const char* name, int depth);
    // A copy of the canvas's drawing and pen in this clip's own canvas.
    void copy_canvas_from(const sprite_instance& other);

    typedef hash<int, smart_ptr<as_function>> frame_script_table;

    smart_ptr<movie_definition_sub> m_def;
    weak_ptr<root> m_root;
    display_list m_display_list;
    array<action_buffer*> m_action_list;
    array<action_buffer*> m_goto_action_list;
    array<bool> m_init_actions_done;
    as_environment* m_environment = nullptr;
    smart_ptr<character> m_canvas;
    frame_script_table* m_frame_scripts = nullptr;
    smart_ptr<as_function> m_pending_frame_script;
    int m_current_frame = 0;
    play_state m_play_state = PLAY;
    bool m_on_enter_frame = false;
    bool m_enabled = true;
    bool m_advanced_once = false;
};

} // namespace swfplayer
