/*
 * Keeps weak references in slots that are emptied rather than closed up. Adding fills an empty
 * slot if there is one, removing empties one, and broadcasts and lookups pass over them, so an
 * index means the rank among live entries, not the slot.
 */
#include "swfplayer/listener.h"

#include "swfplayer/as_environment.h"
#include "swfplayer/as_object.h"
#include "swfplayer/event_id.h"
#include "swfplayer/smart_ptr.h"

#include <cstdlib>

namespace swfplayer {

void listener::add(as_object* object)
{
    if (!object)
        return;
    int free_slot = -1;
    for (int i = 0; i < m_listeners.size(); ++i) {
        as_object* listed = m_listeners[i].get_ptr();
        if (listed == object)
            return;
        if (!listed)
            free_slot = i;
    }
    if (free_slot >= 0)
        m_listeners[free_slot] = object;
    else
        m_listeners.push_back(weak_ptr<as_object>(object));
}

void listener::remove(as_object* object)
{
    for (weak_ptr<as_object>& entry : m_listeners) {
        if (entry.get_ptr() == object)
            entry = nullptr;
    }
}

void listener::notify(const event_id& id)
{
    call_each([&id](as_object* object) { object->on_event(id); });
}

void listener::advance(float seconds)
{
    call_each([seconds](as_object* object) { object->advance(seconds); });
}

void listener::enumerate(as_environment* env) const
{
    const int count = size();
    for (int i = 0; i < count; ++i)
        env->push(as_value(i));
}

int listener::size() const
{
    int count = 0;
    for (const weak_ptr<as_object>& entry : m_listeners) {
        if (entry.get_ptr())
            ++count;
    }
    return count;
}

as_object* listener::operator[](int index) const
{
    // The size counts empty slots too, so this is only an early way out; an index past the live
    // entries falls through to the null at the end.
    if (index < 0 || index >= m_listeners.size())
        return nullptr;
    for (const weak_ptr<as_object>& entry : m_listeners) {
        as_object* object = entry.get_ptr();
        // The index drops only at live entries: with slots A, empty, B, index 1 passes A, skips
        // the gap and returns B.
        if (object && index-- == 0)
            return object;
    }
    return nullptr;
}

as_object* listener::operator[](const tu_stringi& name) const
{
    return (*this)[std::atoi(name.c_str())];
}

} // namespace swfplayer
