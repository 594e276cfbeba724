#pragma once
// The value types in which Flash geometry and colour travel.

#include "swfplayer/cxform.h"
#include "swfplayer/matrix.h"
#include "swfplayer/point.h"
#include "swfplayer/rect.h"
#include "swfplayer/rgba.h"
