#pragma once
// A rectangle of view coordinates (points): origin and size.

namespace platform {

struct ViewFrame
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float centreX() const { return x + width / 2.0f; }
    float centreY() const { return y + height / 2.0f; }
    bool operator==(const ViewFrame& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

} // namespace platform
