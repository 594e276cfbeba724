// The actions on clips (frame control, properties by number, cloning,
// removing, dragging) and the two URL actions, which hand FSCommands to the
// host and load other URLs into clips. Without a target character the
// actions on it do nothing.

#include "swfplayer/action_run.h"

#include "base/finite.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/character.h"
#include "swfplayer/log.h"
#include "swfplayer/player.h"
#include "swfplayer/property_numbers.h"

#include <cmath>
#include <cstring>

namespace swfplayer {

namespace {

// Compared byte for byte, so the case of the letters matters.
const char FSCOMMAND_PREFIX[] = "FSCommand:";
// sizeof counts the terminating zero as well: 11 - 1 gives 10, and "FSCommand:quit" leaves "quit"
// for the host.
const int FSCOMMAND_PREFIX_LENGTH = sizeof FSCOMMAND_PREFIX - 1;

} // namespace

character* action_run::target_character() const
{
    return m_env->get_target();
}

// An object that is found but is not a character counts as not found, so callers have one null
// test for both cases.
character* action_run::find_character(const as_value& path) const
{
    as_object* found = m_env->find_target(path);
    return found && found->is(CHARACTER) ? static_cast<character*>(found) : nullptr;
}

void action_run::do_clip_action(int code)
{
    switch (code) {
    case ACTION_NEXT_FRAME:
    case ACTION_PREV_FRAME:
        // Held by a smart pointer for the length of the call, in case the frame change lets go of
        // the clip. The frame number is passed on without a range check here.
        if (const smart_ptr<character> target = target_character())
            target->goto_frame(target->get_current_frame() + (code == ACTION_NEXT_FRAME ? 1 : -1));
        break;
    case ACTION_PLAY:
    case ACTION_STOP:
        if (character* target = target_character())
            target->set_play_state(code == ACTION_PLAY ? character::PLAY : character::STOP);
        break;
    case ACTION_GET_PROPERTY:
        get_clip_property();
        break;
    case ACTION_SET_PROPERTY:
        set_clip_property();
        break;
    case ACTION_CLONE_SPRITE:
        clone_sprite();
        break;
    case ACTION_REMOVE_SPRITE:
        remove_sprite();
        break;
    case ACTION_START_DRAG:
        start_drag();
        break;
    case ACTION_END_DRAG:
        end_drag();
        break;
    default:
        // Codes no action handles are passed over.
        break;
    }
}

void action_run::do_clip_record_action(int code, record_reader& data)
{
    switch (code) {
    case ACTION_GOTO_FRAME: {
        const int frame = data.u16();
        if (const smart_ptr<character> target = target_character())
            target->goto_frame(frame);
        break;
    }
    case ACTION_GOTO_LABEL: {
        // Copied into a string of its own, because the text in the record may lack the terminator
        // that c_str() supplies.
        const tu_string label = data.string();
        if (const smart_ptr<character> target = target_character())
            target->goto_labeled_frame(label.c_str());
        break;
    }
    case ACTION_GOTO_FRAME2:
        goto_frame2(data);
        break;
    case ACTION_CALL:
        call_frame();
        break;
    case ACTION_WAIT_FOR_FRAME2:
        // Movies are read whole: every frame is loaded.
        operands(1);
        // Only the operand is taken off. The record's data is ignored, so the actions after it are
        // never skipped.
        drop(1);
        break;
    case ACTION_GET_URL2:
        get_url2();
        break;
    default:
        // WaitForFrame (its frame is loaded too) and the codes no action
        // handles pass over their data.
        break;
    }
}

// Frame control

void action_run::goto_frame2(record_reader& data)
{
    // The frame number is used as given, not made 0-based: menus rely on it.
    const int flags = data.u8();
    operands(1);
    // Copied and dropped before the target is tested, so the stack comes out the same with or
    // without a target.
    const as_value frame = top(0);
    drop(1);
    const smart_ptr<character> target = target_character();
    if (!target)
        return;
    // The play state changes only after a jump that was made; a NaN or an unknown label leaves the
    // clip playing or stopped as it was.
    bool went = false;
    if (frame.get_type() == as_value::NUMBER && !std::isnan(frame.to_number())) {
        target->goto_frame(frame.to_int());
        went = true;
    } else if (frame.is_string()) {
        const tu_string label = frame.to_tu_string();
        double number = 0;
        // A label wins over a number. "7" goes to the frame labelled "7" if there is one, else to
        // frame number 7; "abc" without such a label goes nowhere.
        went = target->goto_labeled_frame(label.c_str());
        if (!went && string_to_number(&number, label.c_str())) {
            target->goto_frame(number_to_int(number));
            went = true;
        }
    }
    if (went)
        target->set_play_state(flags ? character::PLAY : character::STOP);
}

void action_run::call_frame()
{
    // Taken off before the frame's actions run, which share this stack.
    operands(1);
    const as_value frame = top(0);
    drop(1);
    if (const smart_ptr<character> target = target_character())
        target->call_frame_actions(frame);
}

// Properties by number

void action_run::get_clip_property()
{
    operands(2);
    // The number is on top with the path below it. Both are read out before the lookup, so a stack
    // that moves during it does no harm.
    const int number = top(0).to_int();
    const as_value path = top(1);
    as_value value;
    if (const smart_ptr<character> target = find_character(path))
        value = get_property(target.get_ptr(), number);
    // Reached without a clip too: the two operands then give way to undefined, so the action
    // leaves exactly one value in every case.
    replace_top(2, value);
}

void action_run::set_clip_property()
{
    operands(3);
    const as_value value = top(0);
    const int number = top(1).to_int();
    const as_value path = top(2);
    // All three operands are copied out first, since setting the property may run code that uses
    // this stack.
    drop(3);
    if (const smart_ptr<character> target = find_character(path))
        set_property(target.get_ptr(), number, value);
}

// Cloning and removing

void action_run::clone_sprite()
{
    operands(3);
    const int depth = top(0).to_int();
    const tu_string name = top(1).to_tu_string();
    const as_value source = top(2);
    drop(3);
    // The source may be the clip itself or text that names it. Text is looked up as a variable,
    // open With blocks included; if that gives no character either, nothing is cloned. Each
    // to_object() is tested for null before its type is asked.
    as_value clip = source;
    if (!clip.to_object() || !clip.to_object()->is(CHARACTER)) {
        clip = m_env->get_variable(source.to_tu_string(), m_with_stack);
        if (!clip.to_object() || !clip.to_object()->is(CHARACTER))
            return;
    }
    static_cast<character*>(clip.to_object())->clone_display_object(name, depth);
}

void action_run::remove_sprite()
{
    operands(1);
    const as_value path = top(0);
    drop(1);
    // Held until the parent has removed it, so that the pointer passed to remove_display_object
    // stays valid throughout. A clip without a parent, or whose parent is not a sprite instance,
    // is left in place.
    const smart_ptr<character> target = find_character(path);
    character* parent = target ? target->get_parent() : nullptr;
    if (parent && parent->is(SPRITE_INSTANCE))
        parent->remove_display_object(target.get_ptr());
}

// Dragging

void action_run::start_drag()
{
    operands(3);
    const as_value target = top(0);
    character::drag_state state;
    state.m_character = find_character(target);
    // Logged without returning, because the operands must still come off the stack; the drag
    // itself is not started further down.
    if (!state.m_character)
        log_error("error: start_drag of invalid target '%s'.\n", target.to_string());
    state.m_lock_center = top(1).to_bool();
    state.m_bound = top(2).to_bool();
    int taken = 3;
    // The flag decides how many operands there are. Without bounds the action takes 3; with them 4
    // more lie below, y1 nearest the top, then x1, y0 and x0, which makes 7. The right number must
    // be dropped or later actions read leftovers.
    if (state.m_bound) {
        taken = 7;
        operands(taken);
        state.m_bound_x0 = finite_float(top(6).to_number());
        state.m_bound_y0 = finite_float(top(5).to_number());
        state.m_bound_x1 = finite_float(top(4).to_number());
        state.m_bound_y1 = finite_float(top(3).to_number());
    }
    drop(taken);
    const smart_ptr<character> self = target_character();
    // The drag is kept by the root movie of the current target, not looked up from the dragged
    // clip. end_drag() goes the same way, so it reaches this drag when the current target has the
    // same root.
    character* root_movie = self ? self->get_root_movie() : nullptr;
    if (root_movie && state.m_character)
        root_movie->set_drag_state(state);
}

void action_run::end_drag()
{
    const smart_ptr<character> self = target_character();
    if (character* root_movie = self ? self->get_root_movie() : nullptr)
        root_movie->stop_drag();
}

// URLs

void action_run::get_url(const char* url, const char* target_text, const as_value& target)
{
    // Anything without the prefix is a file to load, and the target goes along as a value. An
    // FSCommand goes to the host instead and is dropped silently when no handler is set.
    if (std::strncmp(url, FSCOMMAND_PREFIX, FSCOMMAND_PREFIX_LENGTH) != 0) {
        m_env->load_file(url, target);
        return;
    }
    if (fscommand_callback handler = get_fscommand_callback()) {
        const smart_ptr<character> self = target_character();
        // Without a target character the handler gets a null movie, so it must accept one.
        handler(self ? self->get_root_movie() : nullptr, url + FSCOMMAND_PREFIX_LENGTH, target_text);
    }
}

void action_run::get_url2()
{
    // The method byte is not used.
    operands(2);
    // The target is kept as a value and turned into text only for the call: the host takes the
    // text, while load_file gets the value itself, which may be an object. Both operands are off
    // the stack before either is called.
    const as_value target = top(0);
    const tu_string url = top(1).to_tu_string();
    drop(2);
    get_url(url.c_str(), target.to_tu_string().c_str(), target);
}

} // namespace swfplayer
