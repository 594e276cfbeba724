/*
 * Builds and combines 2D transforms with the left operand of concat() acting first. rotate(),
 * translate() and scale() each build a single step and pass it as that left operand.
 */
#include "platform/graphics/AffineTransform.h"

#include <cmath>

namespace platform {

AffineTransform AffineTransform::concat(const AffineTransform& t1, const AffineTransform& t2)
{
    AffineTransform r;
    r.a = t1.a * t2.a + t1.b * t2.c;
    r.b = t1.a * t2.b + t1.b * t2.d;
    r.c = t1.c * t2.a + t1.d * t2.c;
    r.d = t1.c * t2.b + t1.d * t2.d;
    // The first offset passes through the second matrix: a move by 3 before a scale of 2 gives tx
    // = 3 * 2 = 6.
    r.tx = t1.tx * t2.a + t1.ty * t2.c + t2.tx;
    r.ty = t1.tx * t2.b + t1.ty * t2.d + t2.ty;
    return r;
}

AffineTransform AffineTransform::rotate(const AffineTransform& t, float radians)
{
    AffineTransform r;
    r.a = std::cos(radians);
    r.b = std::sin(radians);
    r.c = -r.b;
    r.d = r.a;
    return concat(r, t);
}

AffineTransform AffineTransform::translate(const AffineTransform& t, float x, float y)
{
    AffineTransform m;
    m.tx = x;
    m.ty = y;
    return concat(m, t);
}

AffineTransform AffineTransform::scale(const AffineTransform& t, float sx, float sy)
{
    AffineTransform m;
    m.a = sx;
    m.d = sy;
    return concat(m, t);
}

void AffineTransform::apply(float x, float y, float& outX, float& outY) const
{
    outX = a * x + c * y + tx;
    outY = b * x + d * y + ty;
}

bool AffineTransform::invert(AffineTransform& out) const
{
    const float det = a * d - b * c;
    if (det == 0.0f || !std::isfinite(det))
        return false;
    AffineTransform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // Needs the inverse matrix computed above: for scale 2 and tx 6, r.a is 0.5 and r.tx is -3, so
    // 4 maps to 14 and back to 4.
    r.tx = -(tx * r.a + ty * r.c);
    r.ty = -(tx * r.b + ty * r.d);
    // Copied last, so out may be this very transform.
    out = r;
    return true;
}

} // namespace platform
