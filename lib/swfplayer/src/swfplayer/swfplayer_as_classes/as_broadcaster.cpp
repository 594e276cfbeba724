#include "swfplayer/swfplayer_as_classes/as_broadcaster.h"

#include "swfplayer/as_object.h"

namespace swfplayer {

as_object* broadcaster_init(player* owner)
{
    return new as_object(owner);
}

} // namespace swfplayer
