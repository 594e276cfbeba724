/*
 * A plain pair of numbers with componentwise arithmetic. The binary operators build a new value
 * and leave their operands alone, while the compound ones and set change the object and return it
 * so that calls can be chained. Nothing checks the range, so zero and negative sizes are kept as
 * given.
 */
#pragma once
// Width and height of screens, textures, images and billboards.

#include "core/engineMath.h"

namespace engine {
namespace core {

template <class T>
class dimension2d
{
public:
    constexpr dimension2d() : Width(0), Height(0) { }
    constexpr dimension2d(T width, T height) : Width(width), Height(height) { }

    // Explicit because the cast can lose data: 2.9f by 3.5f becomes 2 by 3 in an integer type.
    template <class U>
    constexpr explicit dimension2d(const dimension2d<U>& o)
        : Width(static_cast<T>(o.Width)), Height(static_cast<T>(o.Height))
    {
    }

    // Exact comparison without the tolerance of equals(), even for floating-point sizes.
    constexpr bool operator==(const dimension2d& o) const { return Width == o.Width && Height == o.Height; }
    constexpr bool operator!=(const dimension2d& o) const { return !(*this == o); }

    constexpr dimension2d operator+(const dimension2d& o) const
    {
        return dimension2d(Width + o.Width, Height + o.Height);
    }
    constexpr dimension2d operator-(const dimension2d& o) const
    {
        return dimension2d(Width - o.Width, Height - o.Height);
    }
    constexpr dimension2d operator*(T s) const { return dimension2d(Width * s, Height * s); }
    // Integer types truncate, so 5 by 4 halved is 2 by 2; an integer s must not be zero.
    constexpr dimension2d operator/(T s) const { return dimension2d(Width / s, Height / s); }

    dimension2d& operator+=(const dimension2d& o)
    {
        Width += o.Width;
        Height += o.Height;
        return *this;
    }
    dimension2d& operator-=(const dimension2d& o)
    {
        Width -= o.Width;
        Height -= o.Height;
        return *this;
    }
    // s is a copy, so passing this object's own Width still scales Height by the old value.
    dimension2d& operator*=(T s)
    {
        Width *= s;
        Height *= s;
        return *this;
    }
    dimension2d& operator/=(T s)
    {
        Width /= s;
        Height /= s;
        return *this;
    }

    dimension2d& set(T width, T height)
    {
        Width = width;
        Height = height;
        return *this;
    }

    // The result is a T, so 46341 by 46341 already overflows s32.
    constexpr T getArea() const { return Width * Height; }

    T Width;
    T Height;
};

using dimension2df = dimension2d<f32>;
using dimension2di = dimension2d<s32>;

} // namespace core
} // namespace engine
