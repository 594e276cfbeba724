#pragma once
// A 2x3 affine transform in twips: a point (x, y) maps to
// (a x + c y + tx, b x + d y + ty). Every stored result is finite.

namespace swfplayer {

class point;
class rect;
class stream;

class matrix
{
public:
    static const matrix identity;

    constexpr matrix() : m_{ { 1, 0, 0 }, { 0, 1, 0 } } { }

    void set_identity();
    // this = this x m: m is applied first.
    void concatenate(const matrix& m);
    void concatenate_translation(float tx, float ty);
    void concatenate_scale(float s);
    void set_lerp(const matrix& m1, const matrix& m2, float t);
    // Angle in radians; keeps the translation.
    void set_scale_rotation(float x_scale, float y_scale, float angle);
    // A singular m inverts to a pure translation by minus its translation.
    void set_inverse(const matrix& m);
    void read(stream* in);

    void transform(point* result, const point& p) const;
    // The axis-aligned bounds of the transformed corners.
    void transform(rect* r) const;
    void transform_by_inverse(point* result, const point& p) const;

    // Negative for a mirrored matrix.
    float get_x_scale() const;
    float get_y_scale() const;
    float get_max_scale() const;
    float get_rotation() const;

    // a c tx / b d ty
    float m_[2][3];
};

} // namespace swfplayer
