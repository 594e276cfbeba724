#pragma once

namespace swfplayer {

// A line style as the line-strip draw calls see it.
class base_line_style
{
public:
    virtual ~base_line_style() = default;
    virtual void apply(float ratio) const = 0;
};

} // namespace swfplayer
