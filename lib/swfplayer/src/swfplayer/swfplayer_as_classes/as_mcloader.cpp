#include "swfplayer/swfplayer_as_classes/as_mcloader.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/event_id.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/player.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_instance.h"

namespace swfplayer {

namespace {

// A native reached with another class's this (Function.call) does nothing.
as_mcloader* this_loader(const fn_call& fn)
{
    return fn.this_object && fn.this_object->is(AS_MCLOADER) ? static_cast<as_mcloader*>(fn.this_object) : nullptr;
}

void set_result(const fn_call& fn, bool value)
{
    if (fn.result)
        fn.result->set_bool(value);
}

void as_mcloader_addlistener(const fn_call& fn)
{
    as_mcloader* loader = this_loader(fn);
    const bool added = loader && fn.arg_count == 1;
    if (added) {
        loader->get_listeners().add(fn.arg(0).to_object());
        if (root* r = loader->get_root())
            r->get_listeners().add(loader);
    }
    set_result(fn, added);
}

void as_mcloader_removelistener(const fn_call& fn)
{
    as_mcloader* loader = this_loader(fn);
    const bool removed = loader && fn.arg_count == 1;
    if (removed)
        loader->get_listeners().remove(fn.arg(0).to_object());
    set_result(fn, removed);
}

void as_mcloader_loadclip(const fn_call& fn)
{
    as_mcloader* loader = this_loader(fn);
    set_result(fn, loader && fn.arg_count == 2 && loader->load_clip(fn.arg(0).to_string(), fn.arg(1), fn.env));
}

// Loading the empty URL into the target removes it.
void as_mcloader_unloadclip(const fn_call& fn)
{
    const bool unloaded = this_loader(fn) && fn.arg_count == 1 && fn.env;
    if (unloaded)
        fn.env->load_file("", fn.arg(0));
    set_result(fn, unloaded);
}

void as_mcloader_getprogress(const fn_call& fn)
{
    if (!fn.result)
        return;
    as_object* object = fn.arg_count == 1 && this_loader(fn) ? fn.arg(0).to_object() : nullptr;
    player* owner = fn.get_player();
    if (!object || !object->is(SPRITE_INSTANCE) || !owner) {
        fn.result->set_as_object(nullptr);
        return;
    }
    const sprite_instance* clip = static_cast<sprite_instance*>(object);
    const smart_ptr<as_object> progress = new as_object(owner);
    progress->set_member("bytesLoaded", as_value(clip->get_loaded_bytes()));
    progress->set_member("bytesTotal", as_value(clip->get_file_bytes()));
    fn.result->set_as_object(progress.get_ptr());
}

} // namespace

as_mcloader::as_mcloader(player* owner) : as_object(owner)
{
    builtin_member("addListener", native_value(owner, as_mcloader_addlistener));
    builtin_member("removeListener", native_value(owner, as_mcloader_removelistener));
    builtin_member("loadClip", native_value(owner, as_mcloader_loadclip));
    builtin_member("unloadClip", native_value(owner, as_mcloader_unloadclip));
    builtin_member("getProgress", native_value(owner, as_mcloader_getprogress));
}

bool as_mcloader::load_clip(const char* url, const as_value& target, as_environment* env)
{
    player* owner = get_player();
    movie_def_impl* def = owner ? owner->create_movie(get_full_url(owner->get_workdir(), url).c_str()) : nullptr;
    array<as_value> args;
    args.resize(1);
    if (!def) {
        args.push_back(as_value("URLNotFound"));
        notify(event_id::LOAD_ERROR, args);
        return false;
    }
    load_record record;
    record.m_def = def;
    as_object* found = env ? env->find_target(target) : nullptr;
    if (found && found->is(CHARACTER))
        record.m_target = static_cast<character*>(found);
    m_pending.push_back(record);
    // An idle loader leaves the root's list; a new load puts it back.
    if (root* r = get_root())
        r->get_listeners().add(this);
    notify(event_id::LOAD_START, args);
    return true;
}

// A movie is read whole by loadClip, so its first pass ends a load whose
// movie holds all its header gives; one whose End tag came first never
// completes and is told its progress each pass. Listeners may start loads
// while they are told (the records may move); those wait for the next
// pass, so a listener that starts a load per load cannot hold the pass for
// ever.
void as_mcloader::advance(float)
{
    if (m_pending.empty()) {
        if (root* r = get_root())
            r->get_listeners().remove(this);
        return;
    }
    int index = 0;
    for (int count = m_pending.size(); count > 0; --count) {
        array<as_value> args;
        args.push_back(as_value(m_pending[index].m_instance.get_ptr()));
        if (m_pending[index].m_def->get_loading_frame() >= 1 && !m_pending[index].m_made)
            make_instance(index, args);
        const movie_def_impl* def = m_pending[index].m_def.get_ptr();
        const uint32_t loaded = def->get_loaded_bytes();
        const uint32_t total = def->get_file_bytes();
        args.push_back(as_value(double(loaded)));
        args.push_back(as_value(double(total)));
        notify(event_id::LOAD_PROGRESS, args);
        if (loaded < total) {
            ++index;
            continue;
        }
        notify(event_id::LOAD_COMPLETE, args);
        m_pending.remove(index);
    }
}

void as_mcloader::make_instance(int index, const array<as_value>& args)
{
    // Held: taking its place may drop the last other reference to the
    // target, and run scripts that start loads (the records may move).
    const smart_ptr<character> target = m_pending[index].m_target.get_ptr();
    const smart_ptr<movie_def_impl> def = m_pending[index].m_def;
    m_pending[index].m_target = nullptr;
    m_pending[index].m_made = true;
    character* instance = target ? target->replace_me(def.get_ptr()) : nullptr;
    m_pending[index].m_instance = instance;
    notify(event_id::LOAD_INIT, args);
}

void as_mcloader::notify(event_id::id_code event, const array<as_value>& args)
{
    m_listeners.notify(event_id(event, &args));
}

void as_global_mcloader_ctor(const fn_call& fn)
{
    player* owner = fn.get_player();
    if (!owner)
        return;
    const smart_ptr<as_mcloader> loader = new as_mcloader(owner);
    if (fn.result)
        fn.result->set_as_object(loader.get_ptr());
}

} // namespace swfplayer
