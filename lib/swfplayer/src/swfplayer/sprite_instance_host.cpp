// The movie clip's entry points for the host: calling script functions,
// reading and writing script variables by path, drawing the host's own
// content in place of a character, the frame rate and the byte counts.

#include "swfplayer/sprite_instance.h"

#include "swfplayer/as_environment.h"
#include "swfplayer/call_method.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/root.h"
#include "swfplayer/with_stack_entry.h"

#include <cstdarg>

namespace swfplayer {

namespace {

const array<with_stack_entry>& no_with_stack()
{
    static const array<with_stack_entry> s_empty;
    return s_empty;
}

// A wide text is stored as UTF-8.
template <class Char>
void set_variable_text(as_environment* env, const char* path, const Char* value)
{
    if (!path) {
        log_error("error: NULL path_to_var passed to set_variable()\n");
        return;
    }
    if (!value) {
        log_error("error: NULL passed to set_variable('%s', NULL)\n", path);
        return;
    }
    env->set_variable(path, as_value(value), no_with_stack());
}

} // namespace

tu_string sprite_instance::call_method(const char* name, as_value* args, int count)
{
    const smart_ptr<sprite_instance> hold(this);
    return swfplayer::call_method(get_environment(), this, name, args, count);
}

const char* sprite_instance::call_method_args(const char* name, const char* format, void* args)
{
    const smart_ptr<sprite_instance> hold(this);
    return call_method_parsed(get_environment(), this, name, format, *static_cast<va_list*>(args));
}

void sprite_instance::set_variable(const char* path, const char* value)
{
    set_variable_text(get_environment(), path, value);
}

void sprite_instance::set_variable(const char* path, const wchar_t* value)
{
    set_variable_text(get_environment(), path, value);
}

const char* sprite_instance::get_variable(const char* path) const
{
    // One text for every clip: the host copies it before the next call.
    static tu_string s_text;
    if (!path)
        return "";
    s_text = const_cast<sprite_instance*>(this)->get_environment()->get_variable(path, no_with_stack()).to_tu_string();
    return s_text.c_str();
}

void sprite_instance::attach_display_callback(const char* path, display_callback_func callback, void* user)
{
    if (!path)
        return;
    const as_value found = get_environment()->get_variable(path, no_with_stack());
    as_object* object = found.to_object();
    if (object && object->is(CHARACTER))
        static_cast<character*>(object)->set_display_callback(callback, user);
}

void sprite_instance::set_fps(float fps)
{
    if (root* r = get_root())
        r->set_frame_rate(fps);
}

int sprite_instance::get_loaded_bytes() const
{
    return m_def->is(MOVIE_DEF_IMPL) ? static_cast<movie_def_impl*>(m_def.get_ptr())->get_loaded_bytes() : 0;
}

int sprite_instance::get_file_bytes() const
{
    return m_def->is(MOVIE_DEF_IMPL) ? static_cast<movie_def_impl*>(m_def.get_ptr())->get_file_bytes() : 0;
}

} // namespace swfplayer
