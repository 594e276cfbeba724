#include "swfplayer/as_object.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_object_natives.h"
#include "swfplayer/as_property.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/character.h"
#include "swfplayer/call_method.h"
#include "swfplayer/event_id.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/log.h"
#include "swfplayer/player.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace swfplayer {

namespace {

bool is_prototype_name(const tu_stringi& name)
{
    // Every member read asks: the length spares most names the comparison.
    return name.length() == 9 && name == "prototype";
}

// Whether an object whose constructor value is ctor was made by constructor;
// an object without a constructor counts as made by Object.
bool made_by(const as_value& ctor, const as_function* constructor)
{
    const as_function* reference = ctor.to_function();
    if (constructor->is(AS_S_FUNCTION))
        return reference == constructor;
    if (!constructor->is(AS_C_FUNCTION))
        return false;
    const native_function native = static_cast<const as_c_function*>(constructor)->get_native();
    if (!reference)
        return native == as_global_object_ctor;
    return reference->is(AS_C_FUNCTION) && static_cast<const as_c_function*>(reference)->get_native() == native;
}

// End of the first segment of a target path: the first '/', else the first
// '.' unless a second '.' follows it ("a..b" is one name); the end otherwise.
const char* path_segment_end(const char* path)
{
    if (const char* slash = std::strchr(path, '/'))
        return slash;
    const char* dot = std::strchr(path, '.');
    if (dot && dot[1] != '.')
        return dot;
    return path + std::strlen(path);
}

} // namespace

as_object::as_object(player* owner) : m_player(owner)
{
    if (owner)
        owner->register_object(this);
}

as_object::~as_object()
{
    // Released in this order: watches, player link, proto, this-link,
    // prototype and constructor values, members.
    m_watches.clear();
    m_player = nullptr;
    m_proto = nullptr;
    m_this_ptr = nullptr;
    m_prototype.set_undefined();
    m_ctor.set_undefined();
    m_members.clear();
}

double as_object::to_number()
{
    const char* text = to_string();
    return text ? std::atof(text) : 0.0;
}

bool as_object::get_member(const tu_stringi& name, as_value* result)
{
    if (get_builtin(BUILTIN_OBJECT_METHOD, name, result))
        return true;
    return get_member_no_builtin(name, result);
}

bool as_object::get_member_no_builtin(const tu_stringi& name, as_value* result)
{
    const bool prototype = is_prototype_name(name);
    // A script's "prototype" never enters the member table; reading it answers
    // the stored value, which create_proto, Extends and registered classes need.
    if (prototype && !m_prototype.is_undefined()) {
        *result = m_prototype;
        return true;
    }
    if (!m_members.get(name, result)) {
        as_object* proto = get_proto();
        if (!proto || !proto->get_member(name, result))
            return false;
    }
    if (result->is_property())
        result->set_property_target(this);
    if (prototype)
        *result = m_prototype;
    return true;
}

bool as_object::set_member(const tu_stringi& name, const as_value& value)
{
    as_value new_value;
    if (!hook_write(name, value, nullptr, &new_value))
        return true;

    member_table::iterator member = m_members.find(name);
    if (member != m_members.end()) {
        if (!(member->second.get_flags() & as_value::READ_ONLY))
            member->second = new_value;
    } else if (is_prototype_name(name)) {
        m_prototype = new_value;
    } else {
        m_members.add(name, new_value);
    }
    return true;
}

bool as_object::set_member_text(const tu_stringi& name, const char* text)
{
    member_table::iterator member = m_members.find(name);
    if (member == m_members.end() || member->second.get_type() != as_value::STRING ||
        (member->second.get_flags() & as_value::READ_ONLY))
        return false;
    as_watch entry;
    if (m_watches.get(name, &entry))
        return false;
    member->second.set_string(text);
    return true;
}

bool as_object::hook_write(const tu_stringi& name, const as_value& value, const as_value* old_value, as_value* to_store)
{
    *to_store = value;
    as_value found;
    if (as_object::get_member(name, &found) && found.is_property()) {
        found.set_property(*to_store);
        return false;
    }
    call_watch(name, old_value ? *old_value : found, to_store);
    notify_set_member(name, value);
    return true;
}

void as_object::call_watch(const tu_stringi& name, const as_value& old_value, as_value* new_value)
{
    as_watch entry;
    // A watch whose function the garbage pass cut calls nothing.
    if (!m_watches.get(name, &entry) || !entry.m_func)
        return;
    // The copies keep function and data alive should the watch unwatch itself.
    as_environment env(get_player());
    env.push(entry.m_user_data);
    env.push(*new_value);
    env.push(old_value);
    env.push(as_value(static_cast<const tu_string&>(name)));
    new_value->set_undefined();
    const as_value this_value(this);
    (*entry.m_func)(fn_call(new_value, this, &this_value, &env, 4, env.get_top_index()));
}

bool as_object::watch(const tu_string& name, as_function* func, const as_value& user_data)
{
    if (!func)
        return false;
    as_watch entry;
    entry.m_func = func;
    entry.m_user_data = user_data;
    m_watches.set(tu_stringi(name), entry);
    return true;
}

bool as_object::unwatch(const tu_string& name)
{
    return m_watches.erase(tu_stringi(name));
}

bool as_object::on_event(const event_id& id)
{
    const tu_stringi& name = id.get_function_name();
    if (name.empty())
        return false;
    as_value handler;
    if (!get_member(name, &handler))
        return false;
    as_environment env(get_player());
    const array<as_value>* args = id.get_args();
    const int arg_count = args ? args->size() : 0;
    for (int i = arg_count - 1; i >= 0; --i)
        env.push((*args)[i]);
    call_method(handler, &env, as_value(this), arg_count, env.get_top_index());
    return true;
}

void as_object::enumerate(as_environment* env)
{
    for (const member_table::entry& member : m_members) {
        if (!(member.second.get_flags() & as_value::DONT_ENUM))
            env->push(as_value(static_cast<const tu_string&>(member.first)));
    }
}

void trace_value(as_value* value, const reference_cut& cut, array<as_object*>* pending)
{
    if (value->is_property()) {
        as_object* target = value->get_property_target();
        if (target && cut.cuts(target))
            value->set_property_target(nullptr);
        else if (target)
            pending->push_back(target);
        const as_property* record = value->to_property();
        if (as_function* getter = record->get_getter())
            pending->push_back(getter);
        if (as_function* setter = record->get_setter())
            pending->push_back(setter);
        return;
    }
    as_object* object = value->to_object();
    if (!object)
        return;
    if (cut.cuts(object))
        value->set_undefined();
    else
        pending->push_back(object);
}

void as_object::trace_refs(const reference_cut& cut, array<as_object*>* pending)
{
    m_members.for_each_live([&](member_table::entry& member) { trace_value(&member.second, cut, pending); });
    trace_value(&m_ctor, cut, pending);
    trace_value(&m_prototype, cut, pending);
    trace_held(&m_proto, cut, pending);
    m_watches.for_each_live([&](auto& watch) {
        trace_held(&watch.second.m_func, cut, pending);
        trace_value(&watch.second.m_user_data, cut, pending);
    });
}

// Both walks keep their own work stack: a long script-built list must not
// exhaust the native stack.

void as_object::clear_refs(object_visit_set* visited, as_object* dying)
{
    array<as_object*> pending;
    pending.push_back(this);
    while (!pending.empty()) {
        as_object* object = pending.back();
        pending.pop_back();
        if (visited->get(object, nullptr))
            continue;
        visited->add(object, true);
        object->trace_refs(reference_cut(dying), &pending);
    }
}

void as_object::this_alive()
{
    // Objects without a live player are never marked; a stamped one was reached already.
    player* marking = get_player();
    if (!marking || !marking->is_garbage(this))
        return;
    array<as_object*>& pending = marking->get_marking_stack();
    pending.push_back(this);
    while (!pending.empty()) {
        as_object* object = pending.back();
        pending.pop_back();
        // Next in line, but for what this object adds: the stack from the top.
        prefetch_walk(0, pending.size(), [&pending](int j) { return pending[pending.size() - 1 - j]; });
        player* owner = object->get_player();
        if (!owner || !owner->is_garbage(object))
            continue;
        owner->set_alive(object);
        object->trace_refs(reference_cut(), &pending);
    }
}

void as_object::copy_to(as_object* target)
{
    // A snapshot: the target may be this object or share its members.
    const member_table members = m_members;
    for (const member_table::entry& member : members)
        target->set_member(member.first, member.second);
}

void as_object::dump(tu_string& indent)
{
    const int length = indent.length();
    indent += "  ";
    const char* pad = indent.c_str();
    std::printf("%s*** object 0x%p ***\n", pad, static_cast<void*>(this));
    for (const member_table::entry& member : m_members) {
        const char* name = member.first.c_str();
        const as_value& value = member.second;
        as_object* object = value.to_object();
        if (object && object->is(AS_S_FUNCTION))
            std::printf("%s%s: <as_s_function 0x%p>\n", pad, name, static_cast<void*>(object));
        else if (object && object->is(AS_3_FUNCTION))
            std::printf("%s%s: <as_3_function 0x%p>\n", pad, name, static_cast<void*>(object));
        else if (object && object->is(AS_FUNCTION))
            std::printf("%s%s: <as_c_function 0x%p>\n", pad, name, static_cast<void*>(object));
        else if (object)
            std::printf("%s%s: <as_object 0x%p>\n", pad, name, static_cast<void*>(object));
        else if (value.is_property())
            std::printf("%s%s: <property>\n", pad, name);
        else
            std::printf("%s%s: %s\n", pad, name, value.to_string());
    }
    if (as_object* proto = get_proto())
        proto->dump(indent);
    indent.resize(length);
}

void as_object::dump()
{
    tu_string indent;
    dump(indent);
}

root* as_object::get_root() const
{
    player* owner = get_player();
    return owner ? owner->get_root() : nullptr;
}

void as_object::builtin_member(const tu_stringi& name, const as_value& value)
{
    as_value hidden = value;
    hidden.set_flags(as_value::DONT_ENUM);
    set_member(name, hidden);
}

bool as_object::get_ctor(as_value* result) const
{
    if (!m_ctor.is_function())
        return false;
    *result = m_ctor;
    return true;
}

as_object* as_object::get_global() const
{
    player* owner = get_player();
    return owner ? owner->get_global() : nullptr;
}

as_object* as_object::create_proto(const as_value& constructor)
{
    // What the chain went on to: super() makes the proto object of an
    // instance again, which must still reach the instance's class.
    const smart_ptr<as_object> previous = m_proto;
    as_object* proto = new as_object(get_player());
    m_proto = proto;
    proto->m_this_ptr = m_this_ptr;
    as_object* source = nullptr;
    if (as_object* ctor = constructor.to_object()) {
        as_value prototype;
        source = ctor->get_member("prototype", &prototype) ? prototype.to_object() : nullptr;
        if (source) {
            // Copied before the link, so the prototype's properties are
            // copied, not called.
            source->copy_to(this);
            as_value source_ctor;
            if (source->get_ctor(&source_ctor))
                proto->set_ctor(source_ctor);
        }
    }
    // This object, its proto object, then the chain.
    as_object* next = previous ? previous.get_ptr() : source;
    if (next) {
        if (chain_fits(next, this, MAX_PROTO_CHAIN - 1))
            proto->set_proto(next);
        else
            log_error("error: a prototype that leads back to its instance or chains more than %d prototypes; "
                      "the instance keeps only its copies\n",
                      MAX_PROTO_CHAIN);
    }
    m_ctor = constructor;
    return proto;
}

void as_object::complete_super(const as_value& constructor)
{
    as_object* ctor = constructor.to_object();
    as_value prototype;
    as_object* class_prototype = ctor && ctor->get_member("prototype", &prototype) ? prototype.to_object() : nullptr;
    // One level for each class the chain of prototypes extends, the instance
    // first. super() makes a level's proto object again, which then links on
    // to a new proto object; one that still links straight to the class's
    // prototype never had the superclass's copies, and super would find the
    // class's own members there.
    as_object* level = this;
    for (as_object* link = class_prototype; link && link->get_proto(); link = link->get_proto()) {
        as_object* proto = level->get_proto();
        if (!proto)
            return;
        if (proto->get_proto() == class_prototype) {
            as_value superclass;
            if (!proto->get_ctor(&superclass))
                return;
            proto->create_proto(superclass);
        }
        level = proto;
    }
}

bool as_object::chain_fits(const as_object* head, const as_object* avoid, int limit)
{
    int count = 0;
    for (const as_object* link = head; link; link = link->get_proto()) {
        if (link == avoid || ++count >= limit)
            return false;
    }
    return true;
}

bool as_object::is_instance_of(const as_function* constructor) const
{
    if (!constructor)
        return false;
    for (const as_object* object = this; object; object = object->get_proto()) {
        if (made_by(object->m_ctor, constructor))
            return true;
    }
    return false;
}

as_object* as_object::find_target(const as_value& target)
{
    if (!target.is_string())
        return target.to_object();
    return find_target_path(target.to_tu_string());
}

as_object* as_object::find_target_path(const tu_string& path)
{
    const char* rest = path.c_str();
    as_object* object = this;
    if (*rest == '/') {
        player* owner = get_player();
        object = owner ? owner->get_root_movie() : nullptr;
        if (!object)
            return nullptr;
        ++rest;
    }
    while (*rest) {
        const char* end = path_segment_end(rest);
        as_value member;
        as_object* next = object->get_member(tu_stringi(rest, int(end - rest)), &member) ? member.to_object() : nullptr;
        if (!next) {
            log_error("can't find target %s\n", path.c_str());
            return nullptr;
        }
        object = next;
        rest = *end ? end + 1 : end;
    }
    return object;
}

} // namespace swfplayer
