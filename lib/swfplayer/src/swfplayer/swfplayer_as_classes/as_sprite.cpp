/*
 * Implements the script methods of movie clips: timeline control, depths, run-time children, hit
 * tests, dragging and loading. The methods find their clip through sprite_of_call, check their
 * arguments, and pass the work to the sprite instance, its parent's display list, the root or the
 * environment. Script depths are shifted by SCRIPT_DEPTH_OFFSET on the way in and back on the way
 * out, so scripts and display lists number the same places differently. Without a clip a method
 * changes nothing.
 */
#include "swfplayer/swfplayer_as_classes/as_sprite.h"

#include "base/finite.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_function.h"
#include "swfplayer/as_value.h"
#include "swfplayer/display_list.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/log.h"
#include "swfplayer/player.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_definition.h"
#include "swfplayer/sprite_instance.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace swfplayer {

namespace {

const int SCRIPT_DEPTH_OFFSET = display_list::FIRST_SCRIPT_DEPTH;

// A script depth as a list depth, without overflowing.
int list_depth(const as_value& depth)
{
    // The sum is made in long long because a script may pass a depth near INT_MAX, where adding
    // the offset as int would overflow. Such a depth is clamped to INT_MAX.
    const long long shifted = (long long)depth.to_int() + SCRIPT_DEPTH_OFFSET;
    return shifted > INT_MAX ? INT_MAX : int(shifted);
}

sprite_instance* as_sprite(as_object* object)
{
    return object && object->is(SPRITE_INSTANCE) ? static_cast<sprite_instance*>(object) : nullptr;
}

// Null for a clip with no parent or with one that is not a sprite. Callers need a sprite here
// because they work on its display list.
sprite_instance* live_sprite_parent(sprite_instance* clip)
{
    character* parent = clip->get_parent();
    return parent ? as_sprite(parent) : nullptr;
}

void set_result(const fn_call& fn, const as_value& value)
{
    if (fn.result)
        *fn.result = value;
}

void set_result_object(const fn_call& fn, as_object* object)
{
    if (fn.result)
        fn.result->set_as_object(object);
}

// The argument's text when it is a string or a number other than NaN.
bool frame_text(const as_value& frame, tu_string* text)
{
    // Numbers become text so that goto_frame takes frame numbers and labels the same way.
    // Undefined, booleans, objects and NaN are refused, and the clip then keeps both its frame and
    // its play state.
    if (frame.is_string() || (frame.get_type() == as_value::NUMBER && !std::isnan(frame.to_number()))) {
        *text = frame.to_tu_string();
        return true;
    }
    return false;
}

void goto_and_set(const fn_call& fn, character::play_state state, const char* message)
{
    sprite_instance* clip = sprite_of_call(fn);
    if (!clip)
        return;
    if (fn.arg_count < 1) {
        log_error("%s", message);
        return;
    }
    tu_string frame;
    if (!frame_text(fn.arg(0), &frame))
        return;
    clip->goto_frame(frame);
    // The state is set after the jump because goto_frame leaves the clip stopped; in the other
    // order gotoAndPlay would not play.
    clip->set_play_state(state);
}

// Copies the members of an init object, when the value is one, onto a new clip.
void copy_init_object(const as_value& init, character* clip)
{
    if (as_object* object = init.to_object())
        object->copy_to(clip);
}

// swapDepths with a number: moves the clip to a free depth, or names the
// clip found there.
bool swap_target_at_depth(sprite_instance* clip, const as_value& depth_value, sprite_instance** other)
{
    const double number = depth_value.to_number();
    const int depth = list_depth(depth_value);
    // NaN is tested on the double, since the int made from it no longer shows it. The range is
    // that of the 16-bit depth a character stores, so script depths run from -SCRIPT_DEPTH_OFFSET
    // to 65535 - SCRIPT_DEPTH_OFFSET.
    if (std::isnan(number) || depth < 0 || depth > UINT16_MAX) {
        log_error("swapDepths has received invalid arg\n");
        return false;
    }
    // Without this test the clip would find itself as the occupant and be swapped with itself.
    if (depth == clip->get_depth())
        return false;
    sprite_instance* parent = live_sprite_parent(clip);
    if (!parent) {
        log_error("can't do _root.swapDepths\n");
        return false;
    }
    character* occupant = parent->get_display_list().get_character_at_depth(depth);
    if (!occupant) {
        // The list makes the move itself, so that its order and the clip's depth change together.
        parent->get_display_list().change_character_depth(clip, depth);
        return false;
    }
    *other = as_sprite(occupant);
    return true;
}

} // namespace

// Prefers the call's this when it is a sprite. Otherwise, as for a plain stop() in a timeline
// script, the clip is the environment's current target, or null when that is no sprite either.
sprite_instance* sprite_of_call(const fn_call& fn)
{
    if (sprite_instance* self = as_sprite(fn.this_object))
        return self;
    return fn.env ? as_sprite(fn.env->get_target()) : nullptr;
}

// Timeline

void sprite_play(const fn_call& fn)
{
    if (sprite_instance* clip = sprite_of_call(fn))
        clip->set_play_state(character::PLAY);
}

void sprite_stop(const fn_call& fn)
{
    if (sprite_instance* clip = sprite_of_call(fn))
        clip->set_play_state(character::STOP);
}

void sprite_goto_and_stop(const fn_call& fn)
{
    goto_and_set(fn, character::STOP, "error: sprite_goto_and_stop needs one arg\n");
}

void sprite_goto_and_play(const fn_call& fn)
{
    goto_and_set(fn, character::PLAY, "error: sprite_goto_and_play needs one arg\n");
}

// A goto past either end, like any goto, leaves the clip where it is, stopped.
void sprite_next_frame(const fn_call& fn)
{
    if (sprite_instance* clip = sprite_of_call(fn))
        clip->goto_frame(clip->get_current_frame() + 1);
}

void sprite_prev_frame(const fn_call& fn)
{
    if (sprite_instance* clip = sprite_of_call(fn))
        clip->goto_frame(clip->get_current_frame() - 1);
}

void sprite_add_script(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    // Any argument count other than two is ignored without a log line. The frame number is passed
    // on as the script gave it.
    if (clip && fn.arg_count == 2)
        clip->add_script(fn.arg(0).to_int(), fn.arg(1).to_function());
}

void sprite_set_fps(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    if (clip && fn.arg_count == 1)
        clip->set_fps(finite_float(fn.arg(0).to_number()));
}

void sprite_get_bytes_loaded(const fn_call& fn)
{
    if (sprite_instance* clip = sprite_of_call(fn))
        set_result(fn, as_value(clip->get_loaded_bytes()));
}

void sprite_get_bytes_total(const fn_call& fn)
{
    if (sprite_instance* clip = sprite_of_call(fn))
        set_result(fn, as_value(clip->get_file_bytes()));
}

// Depths

void sprite_get_depth(const fn_call& fn)
{
    // The cast to int lets the result go negative: a clip below the script range reports a depth
    // less than 0.
    if (sprite_instance* clip = sprite_of_call(fn))
        set_result(fn, as_value(int(clip->get_depth()) - SCRIPT_DEPTH_OFFSET));
}

void sprite_getnexthighestdepth(const fn_call& fn)
{
    // The offset is taken off here because list_depth adds it again when the script hands this
    // depth to attachMovie or createEmptyMovieClip.
    if (sprite_instance* clip = sprite_of_call(fn))
        set_result(fn, as_value(clip->get_highest_depth() - SCRIPT_DEPTH_OFFSET));
}

void sprite_instance_at_depth(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    character* found = nullptr;
    if (clip && fn.arg_count >= 1)
        found = clip->get_display_list().get_character_at_depth(list_depth(fn.arg(0)));
    // Runs in every case, so a missing clip, a missing argument and an empty depth all answer with
    // a null object.
    set_result_object(fn, found);
}

// Exchanges the depths of two clips with the same parent, or moves one to a free depth. A number
// is looked up by swap_target_at_depth; an object is taken as the other clip. The checks come
// before any change, so a refused call leaves both clips as they were.
void sprite_swap_depths(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    if (!clip)
        return;
    if (fn.arg_count != 1) {
        log_error("swapDepths needs one arg\n");
        return;
    }
    const as_value& target = fn.arg(0);
    sprite_instance* other = nullptr;
    // Only a real number is taken as a depth. A string, even one such as "5", ends in the invalid
    // argument message below.
    if (target.get_type() == as_value::NUMBER) {
        if (!swap_target_at_depth(clip, target, &other))
            return;
    } else if (target.is_object()) {
        other = as_sprite(target.to_object());
    } else {
        log_error("swapDepths has received invalid arg\n");
        return;
    }
    // Reached with null when the object given, or the character at the depth given, is not a
    // sprite.
    if (!other) {
        log_error("It is impossible to swap NULL character\n");
        return;
    }
    sprite_instance* parent = live_sprite_parent(clip);
    // Depths are places in one parent's list, so exchanging them between clips of different
    // parents would have no meaning.
    if (!parent || other->get_parent() != parent) {
        log_error("MovieClips should have the same parent\n");
        return;
    }
    // A removed clip keeps its parent but has left the list: its depth
    // taken by a listed clip would put that clip out of order.
    if (!parent->get_display_list().swap_characters(clip, other)) {
        log_error("swapDepths: the clip is no longer on its parent's list\n");
        return;
    }
    // The list has already exchanged the two entries, so the stored depths must follow to match
    // it. The first is saved before it is overwritten: depths 5 and 9 become 9 and 5.
    const uint16_t depth = clip->get_depth();
    clip->set_depth(other->get_depth());
    other->set_depth(depth);
}

// Run-time children

void sprite_create_empty_movieclip(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    if (!clip)
        return;
    if (fn.arg_count != 2) {
        log_error("createEmptyMovieClip needs 2 args\n");
        return;
    }
    set_result_object(fn, clip->add_empty_movieclip(fn.arg(0).to_string(), list_depth(fn.arg(1))));
}

void sprite_duplicate_movieclip(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    if (!clip)
        return;
    if (fn.arg_count < 2) {
        log_error("duplicateMovieClip needs 2 or 3 args\n");
        return;
    }
    character* clone = clip->clone_display_object(fn.arg(0).to_tu_string(), list_depth(fn.arg(1)));
    // The init object is copied only when there are exactly three arguments, and only once the
    // clone exists. A null clone still goes on to the result.
    if (clone && fn.arg_count == 3)
        copy_init_object(fn.arg(2), clone);
    set_result_object(fn, clone);
}

void sprite_attach_movie(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    if (!clip)
        return;
    if (fn.arg_count < 3) {
        log_error("attachMovie needs 3 or 4 args\n");
        return;
    }
    const tu_string export_name = fn.arg(0).to_tu_string();
    const tu_string name = fn.arg(1).to_tu_string();
    sprite_instance* attached = clip->attach_movie(export_name, name, list_depth(fn.arg(2)));
    // The members are copied after attach_movie returns, so they land on a clip that is already
    // made and can replace values it set.
    if (attached && fn.arg_count > 3)
        copy_init_object(fn.arg(3), attached);
    set_result_object(fn, attached);
}

void sprite_create_text_field(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    if (!clip)
        return;
    if (fn.arg_count != 6) {
        log_error("createTextField: the number of arguments must be 6\n");
        set_result_object(fn, nullptr);
        return;
    }
    const tu_string name = fn.arg(0).to_tu_string();
    set_result_object(fn,
                      clip->create_text_field(name.c_str(), list_depth(fn.arg(1)), fn.arg(2).to_int(),
                                              fn.arg(3).to_int(), fn.arg(4).to_int(), fn.arg(5).to_int()));
}

void sprite_remove_movieclip(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    if (!clip)
        return;
    // A clip without a sprite parent, such as the root's, has no list to be removed from, so the
    // call does nothing.
    if (sprite_instance* parent = live_sprite_parent(clip))
        parent->remove_display_object(static_cast<character*>(clip));
}

// Hit tests and dragging

void sprite_hit_test(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    if (!clip)
        return;
    // The answer is set to false at the start, so the early returns below need not set it.
    set_result(fn, as_value(false));
    if (fn.arg_count == 0) {
        log_error("hitTest() wrong parameters\n");
        return;
    }
    // One argument names another display object to test against; two or more give a position and
    // perhaps the shape flag.
    if (fn.arg_count == 1) {
        as_object* target = fn.env ? fn.env->find_target(fn.arg(0)) : nullptr;
        if (target && target->is(CHARACTER))
            set_result(fn, as_value(clip->hit_test(static_cast<character*>(target))));
        else
            log_error("hitTest: can't find target\n");
        return;
    }
    // Only numbers count; anything else, a numeric text too, is 0.
    float coordinates[2] = { 0, 0 };
    // At least two arguments are present here, so both reads are in range.
    for (int i = 0; i < 2; ++i) {
        const as_value& v = fn.arg(i);
        // Scripts give pixels while the clip is tested in twips, 20 to the pixel: 12.5 becomes
        // 250.
        if (v.get_type() == as_value::NUMBER)
            coordinates[i] = finite_float(v.to_number() * 20);
    }
    // The flag counts only with exactly three arguments; otherwise shape is false.
    const bool shape = fn.arg_count == 3 && fn.arg(2).to_bool();
    set_result(fn, as_value(clip->hit_test(coordinates[0], coordinates[1], shape)));
}

void sprite_start_drag(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    root* r = fn.get_root();
    if (clip && r)
        r->start_drag(clip);
}

void sprite_stop_drag(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    root* r = fn.get_root();
    if (!clip || !r)
        return;
    character::drag_state state;
    r->get_drag_state(&state);
    // The root keeps a single drag state, which may belong to another clip. Stopping only when it
    // names this clip leaves that other drag running.
    if (state.m_character == clip)
        r->stop_drag();
}

// Loading

void sprite_loadmovie(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    // The clip itself is passed as the target value, so the environment has no path to resolve.
    if (clip && fn.env && fn.arg_count >= 1) {
        const tu_string url = fn.arg(0).to_tu_string();
        fn.env->load_file(url.c_str(), as_value(clip));
    }
}

void sprite_unloadmovie(const fn_call& fn)
{
    sprite_instance* clip = sprite_of_call(fn);
    if (clip && fn.env)
        fn.env->load_file("", as_value(clip));
}

// The constructor: a clip of one empty frame under the root movie, in no
// display list.
void as_global_movieclip_ctor(const fn_call& fn)
{
    player* owner = fn.get_player();
    if (!owner)
        return;
    // Held by a smart pointer so that the definition stays alive while the instance is being built
    // from it.
    const smart_ptr<sprite_definition> def = new sprite_definition(owner, nullptr);
    set_result_object(fn, new sprite_instance(owner, def.get_ptr(), owner->get_root(), owner->get_root_movie(), 0));
}

} // namespace swfplayer
