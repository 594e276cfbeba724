#pragma once

#include "swfplayer/bitmap_info.h"

namespace swfplayer {
namespace render {

// The placeholder bitmap: size 0 x 0, no pixels, every operation harmless.
class bogus_bi : public bitmap_info
{
};

} // namespace render
} // namespace swfplayer
