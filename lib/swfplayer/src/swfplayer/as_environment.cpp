/*
 * Resolves the names, paths, registers and targets that running ActionScript 2 code uses. A name
 * with a path goes through find_target to a member of the object found; a plain name is looked up
 * in the with objects, the locals and the target, and a read goes on to the standard names and the
 * global object. Register numbers count back from the end of the innermost block, so block pushes
 * and pops must pair up. For the garbage walks, trace_refs cuts or reports the references held
 * here.
 */
#include "swfplayer/as_environment.h"
#include "swfplayer/standard_member.h"

#include "swfplayer/as_object.h"
#include "swfplayer/character.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"

#include <cassert>
#include <cstring>

namespace swfplayer {

namespace {

// Other objects are queued, not visited from here, so the walk's depth does not grow the native
// stack.
void trace_value_refs(as_value* value, const reference_cut& cut, array<as_object*>* pending)
{
    as_object* object = value->to_object();
    if (!object)
        return;
    if (cut.cuts(object))
        value->set_undefined();
    else
        pending->push_back(object);
}

character* as_character(as_object* object)
{
    return object && object->is(CHARACTER) ? static_cast<character*>(object) : nullptr;
}

} // namespace

as_environment::as_environment(player* owner) : m_player(owner) { }

as_environment::~as_environment()
{
    // Released in this order: player link, locals, target, registers, stack.
    m_player = nullptr;
    m_local_frames.clear();
    m_target = nullptr;
    m_local_registers.clear();
    for (as_value& reg : m_global_registers)
        reg.set_undefined();
    m_stack.clear();
}

as_value as_environment::pop()
{
    assert(!m_stack.empty());
    // With asserts compiled out, popping an empty stack gives undefined and leaves the stack as it
    // was.
    if (m_stack.empty())
        return as_value();
    as_value result = m_stack.back();
    m_stack.pop_back();
    return result;
}

void as_environment::pad_stack(int count)
{
    // Filling from the bottom keeps the operands' distances from the top: [a, b] padded to 4
    // becomes [undefined, undefined, a, b], and top(0) is still b.
    while (m_stack.size() < count)
        m_stack.insert(0, as_value());
}

void as_environment::drop_values(int count)
{
    // Dropping more than the stack holds empties it: 5 dropped from 3 leaves 0, not a negative
    // size.
    m_stack.resize(count < m_stack.size() ? m_stack.size() - count : 0);
}

// Variables

bool as_environment::parse_path(const tu_string& var_path, tu_string* path, tu_string* var)
{
    const char* text = var_path.c_str();
    // A colon takes precedence over dots, so "/a/b:x.y" gives path "/a/b" and member "x.y".
    const char* colon = std::strrchr(text, ':');
    if (colon) {
        *var = colon + 1;
        // The minimum of 2 spares the lone slash of "/:x", whose path must stay "/" to mean the
        // root movie.
        int path_length = int(colon - text);
        // "/a/b/:x" names the same clip as "/a/b:x".
        if (path_length >= 2 && text[path_length - 1] == '/')
            --path_length;
        *path = tu_string(text, path_length);
        return true;
    }
    // Without a colon the last dot splits: "a.b.c" gives path "a.b" and member "c".
    const char* dot = std::strrchr(text, '.');
    if (!dot)
        return false;
    *var = dot + 1;
    *path = tu_string(text, int(dot - text));
    return true;
}

as_value as_environment::get_variable(const tu_string& name, const array<with_stack_entry>& with_stack) const
{
    tu_string path;
    tu_string var;
    if (!parse_path(name, &path, &var))
        return get_variable_raw(name, with_stack);

    // A path ignores the with objects and locals. It is tried from the current target first, then
    // from the global object, so a path starting at a global name resolves from any clip.
    const as_value path_value(path);
    as_object* target = m_target ? m_target->find_target(path_value) : nullptr;
    if (!target) {
        as_object* global = get_global_object();
        target = global ? global->find_target(path_value) : nullptr;
    }
    as_value result;
    if (target)
        target->get_member(tu_stringi(var), &result);
    return result;
}

as_value as_environment::get_variable_raw(const tu_string& name, const array<with_stack_entry>& with_stack) const
{
    const tu_stringi key(name);
    as_value result;
    // The innermost with object is asked first, so it hides the same name in the outer ones.
    for (int i = with_stack.size() - 1; i >= 0; --i) {
        as_object* object = with_stack[i].m_object.get_ptr();
        if (object && object->get_member(key, &result))
            return result;
    }
    const int local = find_local(name, true);
    if (local >= 0)
        return m_local_frames[local].m_value;
    // The target's members come before the standard names, so a member called "_root" hides the
    // built-in meaning.
    if (m_target && m_target->get_member(key, &result))
        return result;
    if (get_standard_variable(name, &result))
        return result;
    // Last resort; when the global object lacks the name too, the result stays undefined.
    if (as_object* global = get_global_object())
        global->get_member(key, &result);
    return result;
}

bool as_environment::get_standard_variable(const tu_string& name, as_value* result) const
{
    const as_standard_member id = get_standard_member(name);
    if (id == MTHIS) {
        result->set_as_object(get_target());
        return true;
    }
    // _root and _level0 both give the player's root movie. Answering false sends the search on to
    // the global object.
    if (id != M_ROOT && id != M_LEVEL0 && id != M_GLOBAL)
        return false;
    // Once the player is gone these names read as undefined.
    if (player* owner = get_player())
        result->set_as_object(id == M_GLOBAL ? owner->get_global() : static_cast<as_object*>(owner->get_root_movie()));
    return true;
}

void as_environment::set_variable(const tu_string& name, const as_value& value,
                                  const array<with_stack_entry>& with_stack)
{
    tu_string path;
    tu_string var;
    if (!parse_path(name, &path, &var)) {
        set_variable_raw(name, value, with_stack);
        return;
    }
    // Unlike a read, a write through a path has no second try from the global object, and only a
    // character takes it.
    if (!m_target)
        return;
    if (character* target = as_character(m_target->find_target(as_value(path))))
        target->set_member(tu_stringi(var), value);
}

void as_environment::set_variable_raw(const tu_string& name, const as_value& value,
                                      const array<with_stack_entry>& with_stack)
{
    const tu_stringi key(name);
    for (int i = with_stack.size() - 1; i >= 0; --i) {
        as_object* object = with_stack[i].m_object.get_ptr();
        as_value unused;
        // A with object takes the write only if it already has the name, its prototypes included;
        // otherwise the search goes on, so a with block never creates members on its object.
        if (object && object->get_member(key, &unused)) {
            object->set_member(key, value);
            return;
        }
    }
    const int local = find_local(name, true);
    if (local >= 0) {
        m_local_frames[local].m_value = value;
        return;
    }
    // A name found nowhere becomes a member of the target, or a local when there is no target.
    if (m_target)
        m_target->set_member(key, value);
    else
        add_local(name, value);
}

// Locals

int as_environment::find_local(const tu_string& name, bool ignore_barrier) const
{
    // Searching from the end finds the newest frame of a name. With frames x, barrier, y, looking
    // for x gives -1 when barriers count and 0 when they are ignored. Barriers are tested before
    // names are compared, so an empty name is never found.
    for (int i = m_local_frames.size() - 1; i >= 0; --i) {
        const frame_slot& slot = m_local_frames[i];
        if (slot.m_name.empty()) {
            if (!ignore_barrier)
                return -1;
            continue;
        }
        if (slot.m_name == name)
            return i;
    }
    return -1;
}

void as_environment::set_local(const tu_string& name, const as_value& value)
{
    // Stopping at the barrier keeps the assignment inside the running call; a caller's local of
    // the same name is untouched.
    const int index = find_local(name, false);
    if (index >= 0)
        m_local_frames[index].m_value = value;
    else
        add_local(name, value);
}

void as_environment::declare_local(const tu_string& name)
{
    // Declaring a name again in the same call keeps its value.
    if (find_local(name, false) < 0)
        add_local(name, as_value());
}

void as_environment::add_local(const tu_string& name, const as_value& value)
{
    // No search for duplicates: a second frame of the same name hides the first until the frames
    // are cut back.
    m_local_frames.push_back(frame_slot(name, value));
}

// Registers

void as_environment::push_register_block(int count)
{
    assert(count >= 0);
    m_local_registers.resize(m_local_registers.size() + count);
    // A block of size 0 is recorded as well, so the matching pop removes this entry and not the
    // caller's.
    m_register_blocks.push_back(count);
}

void as_environment::pop_register_block()
{
    assert(!m_register_blocks.empty());
    if (m_register_blocks.empty())
        return;
    // The registers must shrink before the block's size is popped, because that size says how many
    // to release.
    m_local_registers.resize(m_local_registers.size() - m_register_blocks.back());
    m_register_blocks.pop_back();
}

const as_value& as_environment::undefined_value()
{
    // Callers get a reference, so the value has to outlive the call; one shared constant serves
    // them all.
    static const as_value s_undefined;
    return s_undefined;
}

void as_environment::report_bad_register(int n)
{
    // One message per environment, so that a bad register used in a loop does not flood the log.
    if (m_reported_bad_register)
        return;
    m_reported_bad_register = true;
    log_error("error: register %d is outside the registers of the running code\n", n);
}

bool as_environment::register_in_block(int n)
{
    // Only the innermost block is reachable; without a block any number is rejected.
    if (!m_register_blocks.empty() && n >= 0 && n < m_register_blocks.back())
        return true;
    report_bad_register(n);
    return false;
}

as_value as_environment::get_register(int n)
{
    if (!register_in_block(n))
        return as_value();
    // With blocks of 3 and then 2, the size is 5: registers 0 and 1 are at indexes 4 and 3. After
    // the pop the size is 3, and the outer register 0 is at index 2 again.
    return m_local_registers[m_local_registers.size() - n - 1];
}

void as_environment::set_register(int n, const as_value& value)
{
    if (register_in_block(n))
        m_local_registers[m_local_registers.size() - n - 1] = value;
}

// Target

bool as_environment::get_member(const tu_stringi& name, as_value* result) const
{
    return m_target && m_target->get_member(name, result);
}

void as_environment::set_member(const tu_stringi& name, const as_value& value)
{
    if (m_target)
        m_target->set_member(name, value);
}

as_object* as_environment::find_target(const as_value& target) const
{
    return m_target ? m_target->find_target(target) : nullptr;
}

character* as_environment::get_target() const
{
    return as_character(m_target.get_ptr());
}

void as_environment::set_target(const as_value& target, character* home)
{
    if (target.is_string() && target.to_tu_string().empty()) {
        m_target = home;
        return;
    }
    // Values such as numbers or undefined name no target, so they leave the current one without a
    // look-up.
    if (!target.is_string() && !target.is_object())
        return;
    if (character* found = as_character(find_target(target)))
        m_target = found;
}

root* as_environment::get_root() const
{
    player* owner = get_player();
    return owner ? owner->get_root() : nullptr;
}

as_object* as_environment::get_global_object() const
{
    player* owner = get_player();
    return owner ? owner->get_global() : nullptr;
}

void as_environment::clear_refs(object_visit_set* visited, as_object* dying)
{
    array<as_object*> pending;
    // The environment's own references are cut first. The walks started from the remaining objects
    // share visited, so an object reached twice is processed once and cycles end.
    trace_refs(reference_cut(dying), &pending);
    for (as_object* object : pending)
        object->clear_refs(visited, dying);
}

void as_environment::trace_refs(const reference_cut& cut, array<as_object*>* pending)
{
    if (m_target && cut.cuts(m_target.get_ptr()))
        m_target = nullptr;
    else if (m_target)
        pending->push_back(m_target.get_ptr());
    for (frame_slot& slot : m_local_frames)
        trace_value_refs(&slot.m_value, cut, pending);
    // Operands and registers count as holders: an object reachable only through one of them would
    // otherwise be missed by the marking walk.
    for (as_value& value : m_stack)
        trace_value_refs(&value, cut, pending);
    for (as_value& value : m_global_registers)
        trace_value_refs(&value, cut, pending);
    for (as_value& value : m_local_registers)
        trace_value_refs(&value, cut, pending);
}

// Loading

character* as_environment::load_file(const char* url, const as_value& target_value)
{
    character* found = as_character(find_target(target_value));
    if (!found)
        return nullptr;
    // Holds the character through the unloading or replacement below, since its parent may give up
    // the last other reference.
    const smart_ptr<character> target(found);
    // Unloading comes before the player check because it needs no player. A character without a
    // parent cannot be removed from one, so it loses its children instead.
    if (!*url) {
        if (character* parent = target->get_parent())
            parent->remove_display_object(target.get_ptr());
        else
            target->clear_display_objects();
        return nullptr;
    }
    player* owner = get_player();
    if (!owner)
        return nullptr;
    switch (get_file_type(url)) {
    case FILE_TYPE_SWF:
        // When no definition can be made, the old character stays in place and the answer is null.
        if (movie_def_impl* def = owner->create_movie(get_full_url(owner->get_workdir(), url).c_str()))
            return target->replace_me(def);
        break;
    case FILE_TYPE_JPG:
        log_error("swfplayer is not linked to jpeglib -- can't load jpeg image data!\n");
        break;
    case FILE_TYPE_3DS:
        log_error("swfplayer is not linked to lib3ds -- can't load 3DS file\n");
        break;
    default:
        break;
    }
    return nullptr;
}

// URLs

tu_string get_full_url(const tu_string& workdir, const char* url)
{
    // The second character is read only when the first is not the terminator, so an empty url is
    // not read past its end.
    if (url[0] == '/' || (url[0] && url[1] == ':'))
        return tu_string(url);
    tu_string full = workdir;
    // No separator is inserted, so workdir has to bring its own: "movies/" and "a.swf" give
    // "movies/a.swf".
    full += url;
    return full;
}

int get_file_type(const char* url)
{
    const int length = int(std::strlen(url));
    // The shortest name with an extension, such as "a.swf", has 5 characters; the check also keeps
    // the pointer below from starting before the text.
    if (length < 5)
        return FILE_TYPE_OTHER;
    // "clips/INTRO.SWF" has length 15, so the comparison starts at index 11 with ".SWF". Text
    // after the extension defeats the match: "a.swf?x=1" ends in "?x=1" and is OTHER.
    const char* extension = url + length - 4;
    if (tu_string::stricmp(extension, ".swf") == 0)
        return FILE_TYPE_SWF;
    if (tu_string::stricmp(extension, ".jpg") == 0)
        return FILE_TYPE_JPG;
    if (tu_string::stricmp(extension, ".3ds") == 0)
        return FILE_TYPE_3DS;
    return FILE_TYPE_OTHER;
}

} // namespace swfplayer
