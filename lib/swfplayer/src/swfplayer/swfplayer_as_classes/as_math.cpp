#include "swfplayer/swfplayer_as_classes/as_math.h"

#include "swfplayer/as_object.h"

namespace swfplayer {

as_object* math_init(player* owner)
{
    return new as_object(owner);
}

} // namespace swfplayer
