/*
 * Reads a rectangle from a stream, tests points and other rectangles against it, and scales or
 * blends its edges.
 */
#include "swfplayer/rect.h"

#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

void rect::read(stream* in)
{
    in->align();
    const int nbits = in->read_uint(5);
    m_x_min = float(in->read_sint(nbits));
    m_x_max = float(in->read_sint(nbits));
    m_y_min = float(in->read_sint(nbits));
    m_y_max = float(in->read_sint(nbits));
}

bool rect::point_test(float x, float y) const
{
    return x >= m_x_min && x <= m_x_max && y >= m_y_min && y <= m_y_max;
}

bool rect::bound_test(const rect& r) const
{
    // Strict comparisons let shared edges overlap: x ranges 0 to 10 and 10 to 20 meet.
    return !(m_x_max < r.m_x_min || m_x_min > r.m_x_max || m_y_min > r.m_y_max || m_y_max < r.m_y_min);
}

void rect::twips_to_pixels()
{
    m_x_min /= 20;
    m_x_max /= 20;
    m_y_min /= 20;
    m_y_max /= 20;
}

void rect::set_lerp(const rect& a, const rect& b, float t)
{
    // t is not clamped: from 10 to 20, 0.5 gives 15 and 1.5 gives 25.
    m_x_min = a.m_x_min + t * (b.m_x_min - a.m_x_min);
    m_x_max = a.m_x_max + t * (b.m_x_max - a.m_x_max);
    m_y_min = a.m_y_min + t * (b.m_y_min - a.m_y_min);
    m_y_max = a.m_y_max + t * (b.m_y_max - a.m_y_max);
}

} // namespace swfplayer
