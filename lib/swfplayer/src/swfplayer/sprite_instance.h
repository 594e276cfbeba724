#pragma once
// A running movie clip: the root movie of a loaded SWF and every clip placed
// from a DefineSprite. It owns a display list of children, plays the frames
// of its definition by running their control tags, queues and runs the
// frames' action blocks, sends its clip events to script handlers, draws
// its children with masks, and finds the child under the pointer. What
// scripts do to a clip (calling a frame's actions, duplicating it, loading
// a movie in its place) is in sprite_instance_script.cpp.
//
// One advance: onLoad the first time; then (unless hidden) dragging, the
// blocks queued by gotos, the next frame when playing, onEnterFrame, the
// frame's actions, and the children. A goto leaves the clip stopped and its
// target frame's actions wait for the next advance.
//
// The clip holds its definition strongly and its root weakly; the script
// environment it makes on first use targets the clip itself, a cycle that
// the player's garbage pass breaks.

#include "base/array.h"
#include "swfplayer/character.h"
#include "swfplayer/display_list.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/weak_ptr.h"

namespace swfplayer {

class as_environment;
class movie_definition_sub;
class root;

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
    bool goto_labeled_frame(const char* label) override;
    void set_play_state(play_state state) override { m_play_state = state; }
    play_state get_play_state() const override { return m_play_state; }
    int get_current_frame() const override { return m_current_frame; }
    int get_frame_count() const override;
    int get_loading_frame() const override;
    execute_tag* find_previous_replace_or_add_tag(int frame, int depth, int id) override;
    void add_action_buffer(action_buffer* buffer) override { m_action_list.push_back(buffer); }
    // Runs the queued frame actions; blocks they queue wait for the next call.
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

    smart_ptr<movie_definition_sub> m_def;
    weak_ptr<root> m_root;
    display_list m_display_list;
    array<action_buffer*> m_action_list;
    array<action_buffer*> m_goto_action_list;
    array<bool> m_init_actions_done;
    as_environment* m_environment = nullptr;
    int m_current_frame = 0;
    play_state m_play_state = PLAY;
    bool m_on_enter_frame = false;
    bool m_enabled = true;
    bool m_advanced_once = false;
};

} // namespace swfplayer
