#pragma once
// A list of weak references to objects that want to hear about something
// (frame advances, keys, focus, broadcasters). Being listed never keeps an
// object alive: a dead entry is skipped and cleared. Entries keep their
// positions; a freed slot is reused by the next add (the last free one).

#include "base/array.h"
#include "base/tu_stringi.h"
#include "swfplayer/as_object.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/weak_ptr.h"

namespace swfplayer {

class as_environment;
class as_object;
class event_id;

class listener
{
public:
    // Null or an object already listed changes nothing.
    void add(as_object* object);
    void remove(as_object* object);

    // Calls every live listener over a snapshot of the list, so listeners
    // added or removed by the calls take effect from the next call.
    void notify(const event_id& id);
    void advance(float seconds);

    // Pushes 0, 1, 2 ... one number per live entry.
    void enumerate(as_environment* env) const;
    int size() const;
    // The index-th live entry; null outside the live entries.
    as_object* operator[](int index) const;
    // The name read as a decimal index (atoi).
    as_object* operator[](const tu_stringi& name) const;

    // Calls call(object) for every live listener over a snapshot of the
    // list, holding each object for its call. A list without live entries
    // (a root whose loaders are idle) takes no snapshot.
    template <class Call>
    void call_each(Call call);

private:
    // Reads through weak pointers clear dead entries, hence mutable.
    mutable array<weak_ptr<as_object>> m_listeners;
};

template <class Call>
void listener::call_each(Call call)
{
    if (size() == 0)
        return;
    const array<weak_ptr<as_object>> snapshot = m_listeners;
    for (const weak_ptr<as_object>& entry : snapshot) {
        // Held for the call: a listener may drop the last other reference to itself.
        const smart_ptr<as_object> object = entry.get_ptr();
        if (object)
            call(object.get_ptr());
    }
}

} // namespace swfplayer
