#pragma once
// A 2D affine transform of view coordinates: x' = a x + c y + tx,
// y' = b x + d y + ty. The operations compose as the platform's view
// transforms do: rotate, scale and translate apply their step before the
// given transform, and concat(t1, t2) applies t1 first.

namespace platform {

struct AffineTransform
{
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static AffineTransform identity() { return AffineTransform(); }
    static AffineTransform concat(const AffineTransform& t1, const AffineTransform& t2);
    static AffineTransform rotate(const AffineTransform& t, float radians);
    static AffineTransform translate(const AffineTransform& t, float x, float y);
    static AffineTransform scale(const AffineTransform& t, float sx, float sy);

    void apply(float x, float y, float& outX, float& outY) const;
    // The transform that undoes this one; false (and out left) when it flattens the plane.
    bool invert(AffineTransform& out) const;
    bool isIdentity() const { return a == 1.0f && b == 0.0f && c == 0.0f && d == 1.0f && tx == 0.0f && ty == 0.0f; }
};

} // namespace platform
