/*
 * Connects script Sound objects to the installed sound handler. attachSound and loadSound store a
 * handler id through set_sound; start, stop, setVolume and position then pass that id to the
 * handler, after playable_sound has checked that both exist. The ownership flag stored with the id
 * decides whether the handler is told to delete the sound when the id is replaced or the object
 * goes.
 */
#include "swfplayer/swfplayer_as_classes/as_sound.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/log.h"
#include "swfplayer/player.h"
#include "swfplayer/sound_handler.h"
#include "swfplayer/sound_sample.h"
#include "swfplayer/swfplayer_sound.h"

namespace swfplayer {

namespace {

// A native reached with another class's this (Function.call) does nothing.
as_sound* this_sound(const fn_call& fn)
{
    return fn.this_object && fn.this_object->is(AS_SOUND) ? static_cast<as_sound*>(fn.this_object) : nullptr;
}

// The sound a handler call is about; null without a handler, a Sound this or a sound.
as_sound* playable_sound(const fn_call& fn)
{
    as_sound* sound = this_sound(fn);
    // Callers use get_sound_handler() without a test of their own, so a result other than null
    // must mean that a handler is installed.
    return sound && sound->get_sound_id() >= 0 && get_sound_handler() ? sound : nullptr;
}

// The clip whose movie exports the sound: the Sound's own while it lives,
// else the caller's target.
character* attach_clip(const fn_call& fn, const as_sound* sound)
{
    // The target is held weakly, so it is asked for on each call. Once the clip is gone, a later
    // attachSound looks in the caller's target instead.
    if (character* target = sound->get_target())
        return target;
    return fn.env ? fn.env->get_target() : nullptr;
}

void sound_attach(const fn_call& fn)
{
    if (fn.arg_count < 1) {
        log_error("attach sound needs one argument\n");
        return;
    }
    as_sound* sound = this_sound(fn);
    character* clip = sound ? attach_clip(fn, sound) : nullptr;
    if (!clip)
        return;
    character_def* resource = clip->find_exported_resource(fn.arg(0).to_tu_string());
    // An export name may belong to another kind of character, so the type is checked before the
    // cast below.
    if (!resource || !resource->is(SOUND_SAMPLE)) {
        log_error("sound sample is NULL\n");
        return;
    }
    // The sample keeps ownership of its id, so false stops this Sound from deleting it while
    // others may still play it.
    sound->set_sound(static_cast<sound_sample*>(resource)->get_sound_handler_id(), false);
}

// start([offset, loops]): the offset is not used.
void sound_start(const fn_call& fn)
{
    // Without a second argument the loop count is 0, so start() and start(5) make the same call.
    if (as_sound* sound = playable_sound(fn))
        get_sound_handler()->play_sound(sound->get_sound_id(), fn.arg_count >= 2 ? fn.arg(1).to_int() : 0);
}

void sound_stop(const fn_call& fn)
{
    if (as_sound* sound = playable_sound(fn))
        get_sound_handler()->stop_sound(sound->get_sound_id());
}

void sound_volume(const fn_call& fn)
{
    if (fn.arg_count < 1) {
        log_error("set volume of sound needs one argument\n");
        return;
    }
    const int volume = fn.arg(0).to_int();
    as_sound* sound = playable_sound(fn);
    // A volume outside 0 to 100 is ignored, not clamped: setVolume(150) leaves the old volume in
    // force.
    if (sound && volume >= 0 && volume <= 100)
        get_sound_handler()->set_volume(sound->get_sound_id(), volume);
}

// loadSound(url, streaming): streaming is not used.
void sound_load(const fn_call& fn)
{
    as_sound* sound = this_sound(fn);
    sound_handler* handler = get_sound_handler();
    player* owner = fn.get_player();
    // Both arguments are required although only the first is read, so loadSound with a url alone
    // does nothing.
    if (!sound || !handler || !owner || fn.arg_count < 2)
        return;
    const tu_string path = get_full_url(owner->get_workdir(), fn.arg(0).to_string());
    const int id = handler->load_sound(path.c_str());
    // A negative id means the load failed; the Sound then keeps the sound it had, still owned if
    // it was.
    if (id >= 0)
        sound->set_sound(id, true);
}

// The getter of "position".
void get_position(const fn_call& fn)
{
    as_sound* sound = playable_sound(fn);
    if (sound && fn.result)
        fn.result->set_double(get_sound_handler()->get_position(sound->get_sound_id()));
}

} // namespace

as_sound::as_sound(player* owner, character* target) : as_object(owner), m_target(target)
{
    builtin_member("attachSound", native_value(owner, sound_attach));
    builtin_member("start", native_value(owner, sound_start));
    builtin_member("stop", native_value(owner, sound_stop));
    builtin_member("setVolume", native_value(owner, sound_volume));
    builtin_member("loadSound", native_value(owner, sound_load));
    builtin_member("position", as_value(native_value(owner, get_position), as_value()));
}

as_sound::~as_sound()
{
    release_owned();
}

void as_sound::set_sound(int id, bool owned)
{
    // The release must come first: release_owned deletes whatever m_sound_id holds, which after
    // the assignment would be the new sound.
    release_owned();
    m_sound_id = id;
    m_owns_sound = owned;
}

// Deletes the current sound if it is owned. Clearing the flag keeps a second call, such as the
// destructor's, from deleting the same id again. The id itself stays, and set_sound overwrites it.
void as_sound::release_owned()
{
    sound_handler* handler = get_sound_handler();
    if (m_owns_sound && handler)
        handler->delete_sound(m_sound_id);
    m_owns_sound = false;
}

void as_global_sound_ctor(const fn_call& fn)
{
    player* owner = fn.get_player();
    if (!owner)
        return;
    as_object* named = fn.arg_count > 0 && fn.env ? fn.env->find_target(fn.arg(0)) : nullptr;
    // A name that resolves to an object other than a display object counts as no target; the Sound
    // is made all the same.
    character* target = named && named->is(CHARACTER) ? static_cast<character*>(named) : nullptr;
    const smart_ptr<as_sound> sound = new as_sound(owner, target);
    if (fn.result)
        fn.result->set_as_object(sound.get_ptr());
}

} // namespace swfplayer
