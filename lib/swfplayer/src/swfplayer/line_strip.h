#pragma once
// One stroked path of a mesh set: a polyline of x, y pairs in twips.

#include "base/array.h"
#include "base/hook_allocated.h"

namespace swfplayer {

class line_strip : public hook_allocated
{
public:
    // 0-based into the line styles.
    int m_style = 0;
    array<float> m_coords;
};

} // namespace swfplayer
