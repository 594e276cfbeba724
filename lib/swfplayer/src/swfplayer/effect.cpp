#include "swfplayer/effect.h"

namespace swfplayer {

const effect effect::identity;

} // namespace swfplayer
