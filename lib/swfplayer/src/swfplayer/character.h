#pragma once
// Base of everything a running movie shows: movie clips, buttons, text
// fields and the plain instances of shapes, texts and bitmaps. A script
// object with an id, a weak parent link, a name, a depth, local transforms,
// cached world transforms, the standard script properties and the
// display-object operations, each with a neutral default so that a display
// list can call any of them on any character.
//
// The local matrix, colour transform and effect are held by pointer: to the
// shared identities, to the records of the PlaceObject tag that placed the
// character (the definition outlives its instances), or to the character's
// own data. A run-time change never writes through the pointer: it copies
// the value into the own data and points there.

#include "base/array.h"
#include "base/tu_string.h"
#include "swfplayer/as_object.h"
#include "swfplayer/blend_mode.h"
#include "swfplayer/cxform.h"
#include "swfplayer/effect.h"
#include "swfplayer/matrix.h"
#include "swfplayer/rgba.h"
#include "swfplayer/weak_ptr.h"

#include <cstdint>

namespace swfplayer {

class action_buffer;
class character_def;
class execute_tag;
class movie_definition;
class rect;
struct character_own_data;
struct render_state;
struct swf_event;

class character : public as_object
{
public:
    // The state of a startDrag, kept by the root. Bounds in twips of the
    // root's coordinates.
    struct drag_state
    {
        character* m_character = nullptr;
        bool m_lock_center = false;
        bool m_bound = false;
        float m_bound_x0 = 0;
        float m_bound_y0 = 0;
        float m_bound_x1 = 1.0f;
        float m_bound_y1 = 1.0f;
    };
    enum play_state
    {
        PLAY = 0,
        STOP = 1
    };
    typedef void (*display_callback_func)(render_state& state, void* user);

    // A null parent makes a parentless character.
    character(player* owner, character* parent, int id);
    ~character() override;

    bool is(int class_code) const override { return class_code == CHARACTER || as_object::is(class_code); }
    // Ordinary members first, then the standard properties.
    bool get_member(const tu_stringi& name, as_value* result) override;
    // The standard properties it handles itself; anything else is stored.
    bool set_member(const tu_stringi& name, const as_value& value) override;

    // Display-object operations. Those that ask the parent answer a neutral
    // value on a parentless character.
    virtual character* get_topmost_mouse_entity(float /*x*/, float /*y*/) { return nullptr; }
    virtual bool hit_test(float /*x*/, float /*y*/) { return false; }
    // Pixels of the movie; zeros without a parent.
    virtual void get_mouse_state(int* x, int* y, int* buttons);
    virtual bool get_track_as_menu() { return false; }
    virtual float get_pixel_scale() { return 1.0f; }
    virtual character* get_character(int /*id*/) { return nullptr; }
    virtual movie_definition* get_movie_definition();
    // The definition exported under name, asked of the parent.
    virtual character_def* find_exported_resource(const tu_string& name);
    // Hands the arguments to call_method_args.
    virtual const char* call_method(const char* name, const char* format, ...);
    virtual const char* call_method_args(const char* /*name*/, const char* /*format*/, void* /*args*/)
    {
        return nullptr;
    }
    virtual tu_string call_method(const char* /*name*/, as_value* /*args*/, int /*count*/) { return tu_string(); }
    virtual void set_play_state(play_state /*state*/) { }
    virtual play_state get_play_state() const { return STOP; }
    virtual bool goto_labeled_frame(const char* /*label*/) { return false; }
    virtual execute_tag* find_previous_replace_or_add_tag(int /*frame*/, int /*depth*/, int /*id*/) { return nullptr; }
    virtual void clear_display_objects() { }
    virtual void remove_display_object(character* /*ch*/) { }
    virtual character* replace_me(character_def* /*def*/) { return nullptr; }
    virtual character* replace_me(movie_definition* /*def*/) { return nullptr; }
    virtual character* add_display_object(uint16_t /*id*/, const tu_string& /*name*/,
                                          const array<swf_event*>& /*events*/, int /*depth*/,
                                          bool /*replace_if_depth_is_occupied*/, const cxform* /*cx*/,
                                          const matrix* /*m*/, const effect* /*e*/, float /*ratio*/,
                                          uint16_t /*clip_depth*/)
    {
        return nullptr;
    }
    virtual void move_display_object(int /*depth*/, const cxform* /*cx*/, const matrix* /*m*/, const effect* /*e*/,
                                     float /*ratio*/, uint16_t /*clip_depth*/)
    {
    }
    virtual void replace_display_object(uint16_t /*id*/, const char* /*name*/, int /*depth*/, const cxform* /*cx*/,
                                        const matrix* /*m*/, const effect* /*e*/, float /*ratio*/,
                                        uint16_t /*clip_depth*/)
    {
    }
    virtual void replace_display_object(character* /*ch*/, const char* /*name*/, int /*depth*/, bool /*use_cxform*/,
                                        const cxform& /*cx*/, bool /*use_matrix*/, const matrix& /*m*/,
                                        bool /*use_effect*/, const effect& /*e*/, float /*ratio*/,
                                        uint16_t /*clip_depth*/)
    {
    }
    virtual void remove_display_object(int /*depth*/, int /*id*/) { }
    virtual void execute_frame_tags(int /*frame*/, bool /*state_only*/) { }
    virtual void add_action_buffer(action_buffer* /*buffer*/) { }
    virtual void do_actions(const array<action_buffer*>& /*buffers*/) { }
    virtual character* clone_display_object(const tu_string& /*name*/, int /*depth*/) { return nullptr; }
    virtual void remove_display_object(const tu_string& /*name*/) { }
    // Asks the parent; a parentless character leaves the record as it is.
    virtual void get_drag_state(drag_state* state);
    virtual void set_drag_state(const drag_state& /*state*/) { }
    virtual void stop_drag() { }
    virtual void call_frame_actions(const as_value& /*frame*/) { }
    virtual void set_background_color(const rgba& /*color*/) { }
    virtual void set_background_alpha(float /*alpha*/) { }
    virtual float get_background_alpha() const { return 1.0f; }
    virtual void set_display_viewport(int /*x*/, int /*y*/, int /*w*/, int /*h*/) { }
    virtual void set_display_bounds(int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/) { }
    virtual void* get_userdata() { return nullptr; }
    virtual void set_userdata(void* /*data*/) { }
    virtual void set_variable(const char* /*path*/, const char* /*value*/) { }
    virtual void set_variable(const char* /*path*/, const wchar_t* /*value*/) { }
    virtual const char* get_variable(const char* /*path*/) const { return ""; }
    virtual void attach_display_callback(const char* /*path*/, void (* /*callback*/)(void*), void* /*user*/) { }
    // Recompute the cached world transforms from the parent's (brought up
    // to date first) and the local ones.
    virtual void update_world_matrix();
    virtual void update_world_cxform();
    virtual void display() { }
    // Makes, drawing nothing, the meshes this character's display would
    // tessellate, shown or hidden (its children are the caller's to walk).
    virtual void prepare_meshes() { }
    // Twips, in the parent's coordinates; 0 for an empty or inverted box.
    virtual float get_height();
    virtual float get_width();
    // The definition's bounds through the local matrix; unchanged without one.
    virtual void get_bound(rect* bound);
    virtual character_def* get_character_def() { return nullptr; }
    // Asks the parent; null without one.
    virtual character* get_root_movie();
    virtual int get_current_frame() const { return -1; }
    virtual int get_frame_count() const { return -1; }
    virtual int get_loading_frame() const { return -1; }
    virtual bool has_looped() const { return false; }
    virtual void goto_frame(int /*frame*/) { }
    virtual bool get_accept_anim_moves() const { return true; }
    virtual void set_visible(bool visible) { m_visible = visible; }
    virtual bool get_visible() const { return m_visible; }
    virtual void set_display_callback(display_callback_func callback, void* user);
    // Calls the display callback, bracketed for the render handler.
    virtual void do_display_callback();
    virtual bool has_keypress_event() { return false; }
    virtual bool can_handle_mouse_event() { return false; }
    virtual bool is_visible() const { return true; }
    virtual int get_movie_version() const { return 0; }
    virtual int get_movie_width() const { return 0; }
    virtual int get_movie_height() const { return 0; }
    virtual float get_movie_fps() const { return 0; }
    virtual bool is_enabled() const { return true; }
    // Told by a child whose name a script changed, so the child stays
    // findable under its new name only.
    virtual void on_child_renamed(character* /*child*/, const tu_string& /*old_name*/) { }

    int get_id() const { return m_id; }
    // Null once the parent has died.
    character* get_parent() const { return m_parent.get_ptr(); }
    const tu_string& get_name() const { return m_name; }
    void set_name(const tu_string& name) { m_name = name; }
    // Stored as the script depth + 16384; the root movie sits at 0.
    uint16_t get_depth() const { return m_depth; }
    void set_depth(uint16_t depth) { m_depth = depth; }
    uint16_t get_clip_depth() const { return m_clip_depth; }
    void set_clip_depth(uint16_t depth) { m_clip_depth = depth; }
    float get_ratio() const { return m_ratio; }
    void set_ratio(float ratio) { m_ratio = ratio; }

    const matrix& get_matrix() const { return *m_matrix; }
    const cxform& get_cxform() const { return *m_cxform; }
    const effect& get_effect() const { return *m_effect; }
    // Copy the value into the own data and point there.
    void set_matrix(const matrix& m);
    void set_cxform(const cxform& cx);
    void set_effect(const effect& e);
    // Whether a transform points into the own data (a run-time change).
    bool has_own_matrix() const;
    bool has_own_cxform() const;
    bool has_own_effect() const;
    // Point at a record that outlives the character (a placing tag's).
    void set_matrix_ptr(const matrix* m);
    void set_cxform_ptr(const cxform* cx);
    void set_effect_ptr(const effect* e);

    // The cached world transforms, brought up to date first.
    const matrix& get_world_matrix();
    const cxform& get_world_cxform();
    // The blend mode of the outermost ancestor that has one, else the own.
    blend_mode::id get_blend_mode() const;
    // Follows the mouse when this is the character being dragged.
    void do_mouse_drag();
    // Set once a mouse or key handler member is assigned (movie clips).
    bool has_mouse_handler() const { return m_has_mouse_handler; }

private:
    character_own_data* own_data();
    // Updates the highest dirty character from this one up.
    void refresh_world_matrix();
    void refresh_world_cxform();
    bool get_standard_member_value(int id, as_value* result);
    bool set_standard_member_value(int id, const as_value& value);
    void set_scale_rotation(float x_scale, float y_scale, float angle);
    tu_string get_target_path();

    int m_id;
    weak_ptr<character> m_parent;
    tu_string m_name;
    const cxform* m_cxform = &cxform::identity;
    const matrix* m_matrix = &matrix::identity;
    const effect* m_effect = &effect::identity;
    character_own_data* m_own_data = nullptr;
    cxform m_world_cxform;
    matrix m_world_matrix;
    float m_ratio = 0;
    uint16_t m_depth = 0;
    uint16_t m_clip_depth = 0;
    bool m_world_matrix_dirty = true;
    bool m_world_cxform_dirty = true;
    bool m_visible = true;

protected:
    bool m_has_mouse_handler = false;
};

} // namespace swfplayer
