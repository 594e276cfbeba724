/*
 * Composes, inverts, blends, reads and applies affine transforms. Computed elements go through
 * infinite_to_zero as they are stored, which keeps overflow out of the matrix, while transformed
 * points are not filtered. The rectangle transform and the inverse mapping both rest on the plain
 * point transform.
 */
#include "swfplayer/matrix.h"

#include "base/finite.h"
#include "swfplayer/point.h"
#include "swfplayer/rect.h"
#include "swfplayer/swfplayer_stream.h"

#include <algorithm>
#include <cmath>

namespace swfplayer {

const matrix matrix::identity;

void matrix::set_identity()
{
    *this = identity;
}

void matrix::concatenate(const matrix& m)
{
    // Built apart because each element needs the old values of this matrix, and m may be this
    // matrix itself.
    matrix t;
    t.m_[0][0] = infinite_to_zero(m_[0][0] * m.m_[0][0] + m_[0][1] * m.m_[1][0]);
    t.m_[1][0] = infinite_to_zero(m_[1][0] * m.m_[0][0] + m_[1][1] * m.m_[1][0]);
    t.m_[0][1] = infinite_to_zero(m_[0][0] * m.m_[0][1] + m_[0][1] * m.m_[1][1]);
    t.m_[1][1] = infinite_to_zero(m_[1][0] * m.m_[0][1] + m_[1][1] * m.m_[1][1]);
    t.m_[0][2] = infinite_to_zero(m_[0][0] * m.m_[0][2] + m_[0][1] * m.m_[1][2] + m_[0][2]);
    t.m_[1][2] = infinite_to_zero(m_[1][0] * m.m_[0][2] + m_[1][1] * m.m_[1][2] + m_[1][2]);
    *this = t;
}

void matrix::concatenate_translation(float tx, float ty)
{
    // The offset goes through the 2x2 part first: with an x scale of 2 and no skew, a tx of 10
    // moves the result by 20.
    m_[0][2] = infinite_to_zero(m_[0][2] + m_[0][0] * tx + m_[0][1] * ty);
    m_[1][2] = infinite_to_zero(m_[1][2] + m_[1][0] * tx + m_[1][1] * ty);
}

void matrix::concatenate_scale(float s)
{
    // The third column is left out, since the scale acts on points before this matrix and so must
    // not move its translation.
    for (int row = 0; row < 2; row++)
        for (int col = 0; col < 2; col++)
            m_[row][col] = infinite_to_zero(m_[row][col] * s);
}

void matrix::set_lerp(const matrix& m1, const matrix& m2, float t)
{
    // Elements are blended singly, not as angles: halfway between no turn and a half turn the 2x2
    // part is about zero, so the shape collapses instead of rotating.
    for (int row = 0; row < 2; row++)
        for (int col = 0; col < 3; col++)
            m_[row][col] = infinite_to_zero(m1.m_[row][col] + t * (m2.m_[row][col] - m1.m_[row][col]));
}

void matrix::set_scale_rotation(float x_scale, float y_scale, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m_[0][0] = infinite_to_zero(x_scale * c);
    m_[0][1] = infinite_to_zero(-(y_scale * s));
    m_[1][0] = infinite_to_zero(x_scale * s);
    m_[1][1] = infinite_to_zero(y_scale * c);
}

void matrix::set_inverse(const matrix& m)
{
    const float det = m.m_[1][1] * m.m_[0][0] - m.m_[0][1] * m.m_[1][0];
    if (det == 0) {
        set_identity();
        m_[0][2] = infinite_to_zero(-m.m_[0][2]);
        m_[1][2] = infinite_to_zero(-m.m_[1][2]);
        return;
    }
    const float inv = 1.0f / det;
    // From here on m is still read while this matrix is written, so m must be a different object.
    m_[0][0] = infinite_to_zero(m.m_[1][1] * inv);
    m_[1][1] = infinite_to_zero(m.m_[0][0] * inv);
    m_[0][1] = infinite_to_zero(-(m.m_[0][1] * inv));
    m_[1][0] = infinite_to_zero(-(m.m_[1][0] * inv));
    // Uses the inverted 2x2 part stored just above, so the translation has to come last. A scale
    // of 2 with a translation of 10 inverts to a scale of 0.5 and a translation of -5.
    m_[0][2] = infinite_to_zero(-(m_[0][1] * m.m_[1][2] + m_[0][0] * m.m_[0][2]));
    m_[1][2] = infinite_to_zero(-(m_[1][1] * m.m_[1][2] + m_[1][0] * m.m_[0][2]));
}

namespace {

float read_fixed_field(stream* in, int nbits)
{
    // The factor is 1/65536, for 16 fractional bits: a raw 98304 becomes 1.5.
    return infinite_to_zero(float(in->read_sint(nbits)) * 1.52587890625e-05f);
}

} // namespace

void matrix::read(stream* in)
{
    in->align();
    // Parts whose flag bit is clear are not in the stream and keep these identity values.
    set_identity();
    if (in->read_bool()) {
        const int nbits = in->read_uint(5);
        m_[0][0] = read_fixed_field(in, nbits);
        m_[1][1] = read_fixed_field(in, nbits);
    }
    if (in->read_bool()) {
        const int nbits = in->read_uint(5);
        // The skew pair has its own bit width, and the lower-left element comes first.
        m_[1][0] = read_fixed_field(in, nbits);
        m_[0][1] = read_fixed_field(in, nbits);
    }
    const int nbits = in->read_uint(5);
    // Translations are whole twips, not fixed point, and a width of zero means that none are
    // stored.
    if (nbits > 0) {
        m_[0][2] = infinite_to_zero(float(in->read_sint(nbits)));
        m_[1][2] = infinite_to_zero(float(in->read_sint(nbits)));
    }
}

void matrix::transform(point* result, const point& p) const
{
    // Both sums are finished before either is stored, so result may be the same point as p.
    const float x = m_[0][0] * p.m_x + m_[0][1] * p.m_y + m_[0][2];
    const float y = m_[1][0] * p.m_x + m_[1][1] * p.m_y + m_[1][2];
    result->m_x = x;
    result->m_y = y;
}

void matrix::transform(rect* r) const
{
    const point corners[4] = { point(r->m_x_min, r->m_y_min), point(r->m_x_max, r->m_y_min),
                               point(r->m_x_max, r->m_y_max), point(r->m_x_min, r->m_y_max) };
    point p;
    transform(&p, corners[0]);
    rect out;
    out.m_x_min = out.m_x_max = p.m_x;
    out.m_y_min = out.m_y_max = p.m_y;
    // Under rotation or skew any corner can become an extreme, so all four are tried; the first
    // one seeds the bounds.
    for (int i = 1; i < 4; i++) {
        transform(&p, corners[i]);
        out.m_x_min = std::min(out.m_x_min, p.m_x);
        out.m_x_max = std::max(out.m_x_max, p.m_x);
        out.m_y_min = std::min(out.m_y_min, p.m_y);
        out.m_y_max = std::max(out.m_y_max, p.m_y);
    }
    *r = out;
}

void matrix::transform_by_inverse(point* result, const point& p) const
{
    matrix inverse;
    inverse.set_inverse(*this);
    inverse.transform(result, p);
}

float matrix::get_x_scale() const
{
    const float scale = std::sqrt(m_[0][0] * m_[0][0] + m_[0][1] * m_[0][1]);
    const float det = m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0];
    // Mirroring is reported on the x scale alone; the y scale is never negative.
    return det < 0 ? -scale : scale;
}

float matrix::get_y_scale() const
{
    return std::sqrt(m_[1][0] * m_[1][0] + m_[1][1] * m_[1][1]);
}

float matrix::get_max_scale() const
{
    return std::sqrt(std::max(m_[0][0] * m_[0][0] + m_[0][1] * m_[0][1], m_[1][0] * m_[1][0] + m_[1][1] * m_[1][1]));
}

float matrix::get_rotation() const
{
    const double a = m_[0][0], b = m_[1][0], c = m_[0][1], d = m_[1][1];
    // For a mirrored matrix a is negated, in step with the negative x scale: a plain flip with a =
    // -1 and d = 1 gives angle 0, not half a turn.
    return float(a * d - b * c >= 0 ? std::atan2(b, a) : std::atan2(b, -a));
}

} // namespace swfplayer
