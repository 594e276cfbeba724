#include "swfplayer/swfplayer_as_classes/as_flash.h"

#include "swfplayer/as_object.h"
#include "swfplayer/swfplayer_as_classes/as_event.h"

namespace swfplayer {

as_object* flash_init(player* owner)
{
    as_object* flash = new as_object(owner);
    flash->builtin_member("geom", as_value(new as_object(owner)));
    flash->builtin_member("Events", as_value(event_init(owner)));
    return flash;
}

} // namespace swfplayer
