/*
 * A pair of coordinates with comparison and subtraction, usable in constant expressions.
 */
#pragma once
// A point of the touch screen's 16-bit logical coordinates.

template <class T>
struct Point2D
{
    T x = 0;
    T y = 0;

    constexpr Point2D() = default;
    constexpr Point2D(T px, T py) : x(px), y(py) { }

    constexpr bool operator==(const Point2D& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Point2D& o) const { return !(*this == o); }
    constexpr Point2D operator-(const Point2D& o) const
    {
        // Subtracting two shorts yields an int, so each difference is cast back to T.
        return Point2D(static_cast<T>(x - o.x), static_cast<T>(y - o.y));
    }
};
