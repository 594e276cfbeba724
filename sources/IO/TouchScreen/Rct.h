#pragma once
// A rectangle of the touch screen's 16-bit logical coordinates, given by its
// four edges.

template <class T>
struct Rct
{
    T left = 0;
    T top = 0;
    T right = 0;
    T bottom = 0;

    constexpr Rct() = default;
    constexpr Rct(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) { }

    constexpr bool operator==(const Rct& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
