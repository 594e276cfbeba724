/*
 * Reads and enumeration go straight to the weak list, bypassing the base object's member table, so
 * members stored there cannot be read through get_member.
 */
#include "swfplayer/swfplayer_as_classes/as_listener.h"

namespace swfplayer {

as_listener::as_listener(player* owner) : as_object(owner) { }

bool as_listener::get_member(const tu_stringi& name, as_value* result)
{
    if (name == "length")
        result->set_double(m_listeners.size());
    else
        result->set_as_object(m_listeners[name]);
    return true;
}

void as_listener::enumerate(as_environment* env)
{
    m_listeners.enumerate(env);
}

} // namespace swfplayer
