/*
 * Encodes a sample by choosing a code greedily from its distance to the predictor, then runs the
 * decoder's own step on that code. Rounding loss therefore enters the encoder's state just as it
 * enters the decoder's and does not build up.
 */
#include "packkit/ImaAdpcmEncoder.h"

namespace packkit {

namespace {

const int kStepSizes[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
};

const int kIndexSteps[8] = { -1, -1, -1, -1, 2, 4, 6, 8 };

} // namespace

uint8_t ImaAdpcmEncoder::encode(int16_t sample)
{
    int delta = sample - m_predictor;
    uint8_t code = delta < 0 ? 8 : 0;
    if (delta < 0)
        delta = -delta;
    int step = kStepSizes[m_index];
    // Compares the distance with the step, its half and its quarter. From predictor 0 and index 0
    // (step 7), sample 10 sets bit 4 (3 left) and bit 2 (0 left), giving code 6; decode then
    // yields 0 + 7 + 3 = 10 and index 6.
    for (uint8_t bit = 4; bit != 0; bit >>= 1) {
        if (delta >= step) {
            code |= bit;
            delta -= step;
        }
        step >>= 1;
    }
    decode(code);
    return code;
}

void ImaAdpcmEncoder::decode(uint8_t code)
{
    const int step = kStepSizes[m_index];
    int difference = step >> 3;
    if (code & 4)
        difference += step;
    if (code & 2)
        difference += step >> 1;
    if (code & 1)
        difference += step >> 2;
    int predictor = m_predictor + ((code & 8) ? -difference : difference);
    predictor = predictor < -32768 ? -32768 : (predictor > 32767 ? 32767 : predictor);
    int index = m_index + kIndexSteps[code & 7];
    // The clamp keeps the index inside the 89 entries of kStepSizes.
    index = index < 0 ? 0 : (index > 88 ? 88 : index);
    m_predictor = static_cast<int16_t>(predictor);
    m_index = static_cast<uint8_t>(index);
}

void ImaAdpcmEncoder::writeState(uint8_t* bytes) const
{
    bytes[0] = static_cast<uint8_t>(m_predictor & 0xFF);
    bytes[1] = static_cast<uint8_t>((m_predictor >> 8) & 0xFF);
    bytes[2] = m_index;
    bytes[3] = 0;
}

} // namespace packkit
