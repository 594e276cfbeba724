/*
 * Reads, combines, applies and limits colour transforms. Both readers share one routine that
 * starts from identity, so a group missing from the stream leaves its terms neutral. Results pass
 * through infinite_to_zero before they are stored.
 */
#include "swfplayer/cxform.h"

#include "base/finite.h"
#include "swfplayer/swfplayer_stream.h"

#include <algorithm>

namespace swfplayer {

const cxform cxform::identity;

void cxform::concatenate(const cxform& c)
{
    for (int i = 0; i < 4; i++) {
        // The offset goes first because it needs the old multiplier: {0.5, 10} with c {0.5, 20}
        // gives offset 10 + 0.5 * 20 = 20, then multiplier 0.25.
        m_[i][1] = infinite_to_zero(m_[i][1] + m_[i][0] * c.m_[i][1]);
        m_[i][0] = infinite_to_zero(c.m_[i][0] * m_[i][0]);
    }
}

namespace {

uint8_t transform_channel(uint8_t value, const float* term)
{
    const float v = value * term[0] + term[1];
    // Written as a negation so that NaN also gives 0; converting it to an integer would be
    // undefined.
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    return uint8_t(v);
}

// Reads the four (or, without alpha, three) terms of one group; the alpha
// term of the form without alpha keeps its identity value.
void read_terms(stream* in, float (&m)[4][2], int column, int count, int nbits, float scale)
{
    for (int i = 0; i < count; i++)
        m[i][column] = infinite_to_zero(float(in->read_sint(nbits)) * scale);
}

void read_cxform(cxform* cx, stream* in, int channels)
{
    in->align();
    const bool has_add = in->read_bool();
    const bool has_mult = in->read_bool();
    const int nbits = in->read_uint(4);
    *cx = cxform::identity;
    // The add flag comes first in the stream, but the multiplier terms precede the offsets.
    // Multipliers are in 1/256 steps: a raw 128 becomes 0.5.
    if (has_mult)
        read_terms(in, cx->m_, 0, channels, nbits, 1.0f / 256.0f);
    if (has_add)
        read_terms(in, cx->m_, 1, channels, nbits, 1.0f);
}

} // namespace

rgba cxform::transform(const rgba in) const
{
    return rgba(transform_channel(in.m_r, m_[0]), transform_channel(in.m_g, m_[1]), transform_channel(in.m_b, m_[2]),
                transform_channel(in.m_a, m_[3]));
}

void cxform::read_rgb(stream* in)
{
    read_cxform(this, in, 3);
}

void cxform::read_rgba(stream* in)
{
    read_cxform(this, in, 4);
}

void cxform::clamp()
{
    for (int i = 0; i < 4; i++) {
        m_[i][0] = infinite_to_zero(std::max(0.0f, std::min(m_[i][0], 1.0f)));
        m_[i][1] = infinite_to_zero(std::max(-255.0f, std::min(m_[i][1], 255.0f)));
    }
}

} // namespace swfplayer
