#include "swfplayer/swfplayer_as_classes/as_selection.h"

#include "swfplayer/as_object.h"

namespace swfplayer {

as_object* selection_init(player* owner)
{
    return new as_object(owner);
}

} // namespace swfplayer
