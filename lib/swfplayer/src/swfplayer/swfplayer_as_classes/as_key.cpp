#include "swfplayer/swfplayer_as_classes/as_key.h"

#include "swfplayer/as_object.h"

namespace swfplayer {

as_object* key_init(player* owner)
{
    return new as_object(owner);
}

} // namespace swfplayer
