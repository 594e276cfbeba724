#pragma once
// Axis-aligned 2D rectangle: viewports, scissor boxes, image regions.
// Width is LowerRightCorner.X - UpperLeftCorner.X (likewise height).

#include "core/dimension2d.h"
#include "core/position2d.h"

namespace engine {
namespace core {

template <class T>
class rect
{
public:
    constexpr rect() : UpperLeftCorner(0, 0), LowerRightCorner(0, 0) { }
    constexpr rect(T x, T y, T x2, T y2) : UpperLeftCorner(x, y), LowerRightCorner(x2, y2) { }
    constexpr rect(const position2d<T>& upperLeft, const position2d<T>& lowerRight)
        : UpperLeftCorner(upperLeft), LowerRightCorner(lowerRight)
    {
    }
    constexpr rect(const position2d<T>& pos, const dimension2d<T>& size)
        : UpperLeftCorner(pos), LowerRightCorner(pos.X + size.Width, pos.Y + size.Height)
    {
    }

    constexpr bool operator==(const rect& o) const
    {
        return UpperLeftCorner == o.UpperLeftCorner && LowerRightCorner == o.LowerRightCorner;
    }
    constexpr bool operator!=(const rect& o) const { return !(*this == o); }

    // Moved by an offset.
    constexpr rect operator+(const position2d<T>& offset) const
    {
        return rect(UpperLeftCorner + offset, LowerRightCorner + offset);
    }
    constexpr rect operator-(const position2d<T>& offset) const
    {
        return rect(UpperLeftCorner - offset, LowerRightCorner - offset);
    }
    rect& operator+=(const position2d<T>& offset) { return *this = *this + offset; }
    rect& operator-=(const position2d<T>& offset) { return *this = *this - offset; }

    constexpr T getWidth() const { return LowerRightCorner.X - UpperLeftCorner.X; }
    constexpr T getHeight() const { return LowerRightCorner.Y - UpperLeftCorner.Y; }
    constexpr T getArea() const { return getWidth() * getHeight(); }
    constexpr dimension2d<T> getSize() const { return dimension2d<T>(getWidth(), getHeight()); }

    constexpr position2d<T> getCenter() const
    {
        return position2d<T>((UpperLeftCorner.X + LowerRightCorner.X) / 2,
                             (UpperLeftCorner.Y + LowerRightCorner.Y) / 2);
    }

    // Both corners in order (a zero-sized rectangle is valid).
    constexpr bool isValid() const
    {
        return LowerRightCorner.X >= UpperLeftCorner.X && LowerRightCorner.Y >= UpperLeftCorner.Y;
    }

    constexpr bool isEmpty() const { return getWidth() <= 0 || getHeight() <= 0; }

    // Edges count as inside.
    constexpr bool isPointInside(const position2d<T>& p) const
    {
        return UpperLeftCorner.X <= p.X && UpperLeftCorner.Y <= p.Y && LowerRightCorner.X >= p.X &&
            LowerRightCorner.Y >= p.Y;
    }

    // True when the two share area; rectangles that only touch do not.
    constexpr bool isRectCollided(const rect& o) const
    {
        return LowerRightCorner.Y > o.UpperLeftCorner.Y && UpperLeftCorner.Y < o.LowerRightCorner.Y &&
            LowerRightCorner.X > o.UpperLeftCorner.X && UpperLeftCorner.X < o.LowerRightCorner.X;
    }

    // True when o lies wholly inside this rectangle.
    constexpr bool contains(const rect& o) const
    {
        return isPointInside(o.UpperLeftCorner) && isPointInside(o.LowerRightCorner);
    }

    // Shrinks this rectangle to its overlap with other. Without overlap the
    // result is empty and lies on other's border, so it can never draw.
    void clipAgainst(const rect& other)
    {
        clipAxis(UpperLeftCorner.X, LowerRightCorner.X, other.UpperLeftCorner.X, other.LowerRightCorner.X);
        clipAxis(UpperLeftCorner.Y, LowerRightCorner.Y, other.UpperLeftCorner.Y, other.LowerRightCorner.Y);
    }

    // The overlap of both, empty when they do not overlap.
    rect getIntersection(const rect& other) const
    {
        rect result(*this);
        result.clipAgainst(other);
        return result;
    }

    // Moves this rectangle (keeping its size where it fits) so that it lies
    // inside other; returns false when it is larger than other.
    bool constrainTo(const rect& other)
    {
        if (other.getWidth() < getWidth() || other.getHeight() < getHeight())
            return false;
        constrainAxis(UpperLeftCorner.X, LowerRightCorner.X, other.UpperLeftCorner.X, other.LowerRightCorner.X);
        constrainAxis(UpperLeftCorner.Y, LowerRightCorner.Y, other.UpperLeftCorner.Y, other.LowerRightCorner.Y);
        return true;
    }

    // Swaps corner coordinates that are out of order.
    void repair()
    {
        if (LowerRightCorner.X < UpperLeftCorner.X)
            swapValues(LowerRightCorner.X, UpperLeftCorner.X);
        if (LowerRightCorner.Y < UpperLeftCorner.Y)
            swapValues(LowerRightCorner.Y, UpperLeftCorner.Y);
    }

    // Grows the rectangle to contain the point.
    void addInternalPoint(const position2d<T>& p)
    {
        UpperLeftCorner.X = min_(UpperLeftCorner.X, p.X);
        UpperLeftCorner.Y = min_(UpperLeftCorner.Y, p.Y);
        LowerRightCorner.X = max_(LowerRightCorner.X, p.X);
        LowerRightCorner.Y = max_(LowerRightCorner.Y, p.Y);
    }

    position2d<T> UpperLeftCorner;
    position2d<T> LowerRightCorner;

private:
    static void clipAxis(T& low, T& high, T otherLow, T otherHigh)
    {
        low = max_(low, otherLow);
        high = min_(high, otherHigh);
        if (low > high)
            low = high = (high < otherLow ? otherLow : high);
    }

    static void constrainAxis(T& low, T& high, T otherLow, T otherHigh)
    {
        if (high > otherHigh) {
            low -= high - otherHigh;
            high = otherHigh;
        }
        if (low < otherLow) {
            high += otherLow - low;
            low = otherLow;
        }
    }

    static void swapValues(T& a, T& b)
    {
        const T t = a;
        a = b;
        b = t;
    }
};

using rectf = rect<f32>;
using recti = rect<s32>;

} // namespace core
} // namespace engine
