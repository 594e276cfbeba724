#pragma once
// A rectangle of view coordinates (points): origin and size; a point and a size.

namespace platform {

struct ViewPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

struct ViewSize
{
    float width = 0.0f;
    float height = 0.0f;
};

struct ViewFrame
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float centreX() const { return x + width / 2.0f; }
    float centreY() const { return y + height / 2.0f; }
    // Half open, as the platform's hit tests count: the right and bottom edges lie outside.
    bool contains(ViewPoint p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const ViewFrame& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

} // namespace platform
