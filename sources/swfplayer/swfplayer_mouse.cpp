// The game's rule for which movie clips take touches: its menus name their
// button clips with "btn" (a disabled button takes none), and anything else
// takes them only when a script gave it a mouse handler.

#include "swfplayer/character.h"
#include "swfplayer/sprite_instance.h"
#include "swfplayer/swfplayer_host.h"

#include <cstring>

using swfplayer::character;
using swfplayer::sprite_instance;

bool sprite_can_handle_mouse_event_callback(character* ch)
{
    if (!std::strstr(ch->get_name().c_str(), "btn"))
        return ch->has_mouse_handler();
    if (ch->is(swfplayer::SPRITE_INSTANCE))
        return static_cast<sprite_instance*>(ch)->get_enabled();
    return true;
}
