#pragma once

namespace swfplayer {

// A fill as the mesh draw calls see it.
class base_fill_style
{
public:
    virtual ~base_fill_style() = default;
    // Hands the fill to the renderer for the draw calls that follow; false
    // when it set no renderer state, and the triangles must not be drawn
    // (they would take whatever fill the renderer had last).
    virtual bool apply(int fill_side, float ratio) const = 0;
};

} // namespace swfplayer
