#pragma once
// The triangles of one fill style of a mesh set, as x, y pairs in twips.

#include "base/array.h"
#include "base/hook_allocated.h"

namespace swfplayer {

class base_fill_style;

class mesh : public hook_allocated
{
public:
    // Applies the style before each non-empty array and draws it, unless
    // the style set no fill.
    void display(const base_fill_style& style, float ratio) const;

    array<float> m_triangle_strip;
    // Independent triangles; only cached data fills it.
    array<float> m_triangle_list;
};

} // namespace swfplayer
