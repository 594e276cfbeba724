#pragma once
// Base of every ActionScript object: plain objects, functions, built-in class
// instances and displayed characters. It owns the member table (names compare
// without ASCII case), the watch points, the constructor and prototype values
// and the link to the next object of the prototype chain.
//
// References: members, the constructor and prototype values, the proto object
// and the watch functions are strong; the this-link and the player link are
// weak. An object made with a player joins that player's heap, which the
// garbage pass sweeps.

#include "base/array.h"
#include "base/hash.h"
#include "base/stringi_hash_functor.h"
#include "base/tu_string.h"
#include "base/tu_stringi.h"
#include "swfplayer/as_object_interface.h"
#include "swfplayer/as_value.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/weak_ptr.h"

namespace swfplayer {

class as_environment;
class as_function;
class event_id;
class player;
class root;

// Objects already entered by one cutting walk of the garbage pass.
typedef hash<as_object*, bool> object_visit_set;

// Which references one step of a garbage walk cuts: none (a marking walk),
// those to one dying object, or those to a dying object of the holder's own
// cycle (the dying objects mapped to the numbers of their cycles).
class reference_cut
{
public:
    reference_cut() = default;
    explicit reference_cut(const as_object* dying) : m_dying(dying) { }
    reference_cut(const hash<as_object*, int>* cycle_of_dying, int cycle)
        : m_cycle_of_dying(cycle_of_dying), m_cycle(cycle)
    {
    }

    bool cuts(as_object* target) const
    {
        if (!m_cycle_of_dying)
            return target == m_dying;
        int cycle = 0;
        return m_cycle_of_dying->get(target, &cycle) && cycle == m_cycle;
    }

private:
    const as_object* m_dying = nullptr;
    const hash<as_object*, int>* m_cycle_of_dying = nullptr;
    int m_cycle = -1;
};

// One strong reference slot of a traced object: dropped when the cut names
// what it holds, otherwise what it holds is queued for the walk.
template <class T>
void trace_held(smart_ptr<T>* held, const reference_cut& cut, array<as_object*>* pending)
{
    if (*held && cut.cuts(held->get_ptr()))
        *held = nullptr;
    else if (*held)
        pending->push_back(held->get_ptr());
}

// One value slot of a traced object, the same way: an object value is cut to
// undefined, a property loses the object it is bound to; its getter and
// setter are queued.
void trace_value(as_value* value, const reference_cut& cut, array<as_object*>* pending);

// The walks of the garbage pass visit objects scattered over the heap in an
// order known ahead, and would wait on memory for each one: at step i of
// count, a walk asks for the object WALK_AHEAD steps on and for the member
// table of the one half as far, whose first line has arrived by then.
// object_at(j) is the object of step j.
constexpr int WALK_AHEAD = 8;
template <class ObjectAt>
void prefetch_walk(int i, int count, ObjectAt object_at)
{
    if (i + WALK_AHEAD < count)
        object_at(i + WALK_AHEAD)->prefetch();
    if (i + WALK_AHEAD / 2 < count)
        object_at(i + WALK_AHEAD / 2)->prefetch_members();
}

class as_object : public as_object_interface
{
public:
    enum
    {
        // Member reads walk the proto chain by recursion: no link that
        // Extends or create_proto makes lets a chain grow longer than this.
        MAX_PROTO_CHAIN = 64,
        CACHE_LINE = 64
    };

    struct as_watch
    {
        // Strong: the garbage pass must not free a function still to be called.
        smart_ptr<as_function> m_func;
        as_value m_user_data;
    };
    typedef hash<tu_stringi, as_value, stringi_hash_functor> member_table;

    explicit as_object(player* owner);
    ~as_object() override;

    bool is(int class_code) const override { return class_code == AS_OBJECT; }
    virtual const char* to_string() { return "[object Object]"; }
    virtual double to_number();
    virtual bool to_bool() { return true; }
    virtual const char* _typeof() { return "object"; }
    virtual bool set_member(const tu_stringi& name, const as_value& value);
    // Writes text into the own member name where it holds a plain string
    // (writable, not watched): in its own block when that has room, so a
    // host that changes a long text every second allocates nothing. False,
    // changing nothing, for any other member: the caller sets it the usual
    // way.
    bool set_member_text(const tu_stringi& name, const char* text);
    virtual bool get_member(const tu_stringi& name, as_value* result);
    // Calls the script handler of the event; false when there is none.
    virtual bool on_event(const event_id& id);
    // Pushes the names of the enumerable own members.
    virtual void enumerate(as_environment* env);
    virtual as_object* get_proto() const { return m_proto.get_ptr(); }
    virtual bool watch(const tu_string& name, as_function* func, const as_value& user_data);
    virtual bool unwatch(const tu_string& name);
    // Garbage pass: in every object reachable from this one (once each, per
    // visited set), drops the references held to dying.
    void clear_refs(object_visit_set* visited, as_object* dying);
    // Garbage pass: stamps this object and every object it reaches.
    void this_alive();
    // Garbage pass, one step of every walk: appends every object this one
    // holds strongly to pending, first cutting (to undefined, or unbinding a
    // property) each reference that cut names. Subclasses that hold more add
    // theirs.
    virtual void trace_refs(const reference_cut& cut, array<as_object*>* pending);
    virtual void alive() { }
    virtual void copy_to(as_object* target);
    virtual void dump(tu_string& indent);
    virtual void dump();
    virtual root* get_root() const;
    virtual as_environment* get_environment() { return nullptr; }
    virtual void advance(float /*seconds*/) { }
    virtual void notify_set_member(const tu_stringi& /*name*/, const as_value& /*value*/) { }

    // Binds a native member: not enumerated (the value's flags become 1).
    void builtin_member(const tu_stringi& name, const as_value& value);

    void set_ctor(const as_value& ctor) { m_ctor = ctor; }
    bool get_ctor(as_value* result) const;
    as_object* get_global() const;
    player* get_player() const { return m_player.get_ptr(); }

    // The object a script function called on this object takes as this.
    as_object* get_this_ptr() const { return m_this_ptr.get_ptr(); }
    void set_this_ptr(as_object* object) { m_this_ptr = object; }
    void set_proto(as_object* proto) { m_proto = proto; }

    // Gives this object a new proto object, copies the members of the
    // constructor's prototype into this object and chains the proto object
    // to that prototype, so what is added to it later is still found;
    // answers the proto object.
    as_object* create_proto(const as_value& constructor);
    // After the constructor's call on an object that create_proto made an
    // instance of a class extending others: each level of proto objects
    // whose constructor never called super() gets the copies of its
    // superclass's prototype that super() gives it, so that super in a
    // class's methods names its superclass, at every depth, and never a
    // class further down.
    void complete_super(const as_value& constructor);
    // Whether the chain from head (head included) holds fewer than limit
    // objects, none of them avoid: what a new link to head needs to keep
    // chains short and free of cycles.
    static bool chain_fits(const as_object* head, const as_object* avoid, int limit);
    bool is_instance_of(const as_function* constructor) const;
    // Resolves a target path ("", "/", "a.b", "a/b", "/a/b") from this object.
    as_object* find_target(const as_value& target);

    const member_table& get_members() const { return m_members; }
    // For changing the flags of members in place (ASSetPropFlags).
    member_table& get_members() { return m_members; }
    // Takes the own member out of the table; false when there is none.
    bool erase_member(const tu_stringi& name) { return m_members.erase(name); }
    // Makes room for slots members without growing.
    void reserve_members(int slots) { m_members.set_raw_capacity(slots); }
    int get_alive_stamp() const { return m_alive_stamp; }
    void set_alive_stamp(int stamp) { m_alive_stamp = stamp; }
    // Asks the cache for what a garbage walk reads of this object: its
    // first two lines; then, once they are at hand, the start of its
    // member table.
    void prefetch() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + CACHE_LINE);
    }
    void prefetch_members() const { m_members.prefetch(); }

protected:
    // What scripts hook on a member write, before anything is stored: a
    // property under the name (own or on the chain) takes value through its
    // setter, and the answer is false (nothing is left to store); otherwise
    // the watch of the name, told old_value (the member read when null),
    // decides *to_store, notify_set_member hears of the write, and the
    // answer is true.
    bool hook_write(const tu_stringi& name, const as_value& value, const as_value* old_value, as_value* to_store);

private:
    // The member read without the virtual override of derived classes.
    bool get_member_no_builtin(const tu_stringi& name, as_value* result);
    // Runs the watch of name, if any; answers the value to be written.
    void call_watch(const tu_stringi& name, const as_value& old_value, as_value* new_value);
    as_object* find_target_path(const tu_string& path);

    // What the garbage pass reads of every object comes first, the stamp in
    // the padding after the reference count: the sweep over the heap then
    // touches one cache line an object, and marking an object whose two
    // values hold no object two (the second line holds both values' types).
    int m_alive_stamp = 0;
    weak_ptr<player> m_player;
    member_table m_members;
    hash<tu_stringi, as_watch, stringi_hash_functor> m_watches;
    smart_ptr<as_object> m_proto;
    as_value m_ctor;
    as_value m_prototype;
    weak_ptr<as_object> m_this_ptr;
};

} // namespace swfplayer
