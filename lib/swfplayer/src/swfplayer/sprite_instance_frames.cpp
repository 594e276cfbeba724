// The movie clip's frames: running a frame's control tags, gotos in both
// directions, the queued actions and the per-frame advance.

#include "swfplayer/sprite_instance.h"

#include "swfplayer/action_buffer.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_function.h"
#include "swfplayer/call_method.h"
#include "swfplayer/do_action.h"
#include "swfplayer/event_id.h"
#include "swfplayer/execute_tag.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/root.h"

namespace swfplayer {

namespace {

// Goto blocks may queue more gotos; an advance runs at most this many passes.
const int GOTO_PASS_LIMIT = 12;

} // namespace

void sprite_instance::execute_frame_tags(int frame, bool state_only)
{
    const smart_ptr<sprite_instance> hold(this);
    // Movies are read whole before a clip exists: every frame is loaded.
    if (frame >= 0 && frame < m_init_actions_done.size() && !m_init_actions_done[frame]) {
        const array<execute_tag*>& init_actions = m_def->get_init_actions(frame);
        if (!init_actions.empty()) {
            for (execute_tag* tag : init_actions)
                tag->execute(this);
            m_init_actions_done[frame] = true;
        }
    }
    const array<execute_tag*>& tags = m_def->get_playlist(frame);
    for (execute_tag* tag : tags) {
        if (state_only)
            tag->execute_state(this);
        else
            tag->execute(this);
    }
    m_pending_frame_script = nullptr;
    if (m_frame_scripts)
        m_frame_scripts->get(frame, &m_pending_frame_script);
}

execute_tag* sprite_instance::find_previous_replace_or_add_tag(int frame, int depth, int id)
{
    const int key = int(uint32_t(depth) << 16 | (uint32_t(id) & 0xFFFF));
    for (int f = frame - 1; f >= 0; --f) {
        const array<execute_tag*>& tags = m_def->get_playlist(f);
        for (int i = tags.size() - 1; i >= 0; --i) {
            if (tags[i]->get_depth_id_of_replace_or_add_tag() == key)
                return tags[i];
        }
    }
    return nullptr;
}

void sprite_instance::goto_frame(int target)
{
    if (target < 0 || target >= get_frame_count() || target == m_current_frame) {
        m_play_state = STOP;
        return;
    }
    const smart_ptr<sprite_instance> hold(this);
    // Blocks still queued run before the target frame's, at the next advance.
    m_goto_action_list.swap(m_action_list);
    m_action_list.resize(0);
    if (target < m_current_frame) {
        for (int f = m_current_frame; f > target; --f) {
            const array<execute_tag*>& tags = m_def->get_playlist(f);
            for (int i = tags.size() - 1; i >= 0; --i)
                tags[i]->execute_state_reverse(this, f);
        }
    } else {
        for (int f = m_current_frame + 1; f < target; ++f)
            execute_frame_tags(f, true);
    }
    m_action_list.resize(0);
    execute_frame_tags(target, false);
    m_current_frame = target;
    m_play_state = STOP;
    for (action_buffer* block : m_action_list)
        m_goto_action_list.push_back(block);
    m_action_list.resize(0);
}

void sprite_instance::goto_frame(const tu_string& frame)
{
    double number = 0;
    if (string_to_number(&number, frame.c_str()))
        goto_frame(number_to_int(number - 1));
    else
        goto_labeled_frame(frame.c_str());
}

bool sprite_instance::goto_labeled_frame(const char* label)
{
    int frame = 0;
    if (!m_def->get_labeled_frame(label, &frame))
        return false;
    goto_frame(frame);
    return true;
}

void sprite_instance::do_actions()
{
    if (m_action_list.empty() && !m_pending_frame_script)
        return;
    const smart_ptr<sprite_instance> hold(this);
    if (!m_action_list.empty()) {
        array<action_buffer*> running;
        running.swap(m_action_list);
        execute_actions(get_environment(), running);
        // The list's storage serves the next frame unless blocks were queued meanwhile.
        running.resize(0);
        if (m_action_list.empty())
            m_action_list.swap(running);
    }
    if (m_pending_frame_script) {
        const as_value script(m_pending_frame_script.get_ptr());
        m_pending_frame_script = nullptr;
        as_environment* env = get_environment();
        swfplayer::call_method(script, env, as_value(this), 0, env->get_top_index());
    }
}

void sprite_instance::do_actions(const array<action_buffer*>& buffers)
{
    execute_actions(get_environment(), buffers);
}

void sprite_instance::run_goto_actions()
{
    for (int pass = 1; !m_goto_action_list.empty(); ++pass) {
        array<action_buffer*> running;
        running.swap(m_goto_action_list);
        execute_actions(get_environment(), running);
        // As in do_actions: the storage serves the next goto.
        running.resize(0);
        if (m_goto_action_list.empty())
            m_goto_action_list.swap(running);
        if (pass == GOTO_PASS_LIMIT) {
            log_error("stop recursive loop gotoAndPlay/gotoAndStop (more than 10)\n");
            return;
        }
    }
}

void sprite_instance::advance(float delta_seconds)
{
    if (!m_advanced_once) {
        m_def->instanciate_registered_class(this);
        // A root movie hears onLoad from its root once its first frame has
        // run, so that frame's actions can define the handler; sent here
        // too, a handler that existed before would run twice.
        root* r = get_root();
        if (!r || r->get_root_movie() != this)
            on_event(event_id(event_id::LOAD));
    }
    // Hidden clips neither play nor advance their children.
    if (!get_visible() && m_advanced_once)
        return;
    do_mouse_drag();
    run_goto_actions();
    if (m_play_state == PLAY && m_advanced_once)
        step_frame();
    if (m_advanced_once && m_on_enter_frame)
        on_event(event_id(event_id::ENTER_FRAME));
    do_actions();
    m_display_list.advance(delta_seconds);
    m_advanced_once = true;
}

void sprite_instance::step_frame()
{
    const int frame_count = get_frame_count();
    int next = m_current_frame + 1;
    if (next >= frame_count)
        next = 0;
    if (next == m_current_frame)
        return;
    m_current_frame = next;
    if (next == 0 && frame_count > 1)
        remove_children_not_in_frame_0();
    execute_frame_tags(m_current_frame, false);
}

void sprite_instance::remove_children_not_in_frame_0()
{
    const array<execute_tag*>& tags = m_def->get_playlist(0);
    array<int> depths;
    for (execute_tag* tag : tags) {
        const int key = tag->get_depth_id_of_replace_or_add_tag();
        if (key != -1)
            depths.push_back(int(uint32_t(key) >> 16));
    }
    if (depths.empty())
        m_display_list.clear();
    else
        m_display_list.clear_unaffected(depths);
}

} // namespace swfplayer
