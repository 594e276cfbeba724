#pragma once
// The IMA/DVI ADPCM sample step that the ".swav" and the IMA ADPCM WAVE
// decoders share: each 4-bit code moves the predictor by a difference made
// from the current step size, then moves the step index.

#include <cstdint>

// One channel's decoder state; in files, 4 bytes: the predictor (16-bit
// little-endian), the step index and a reserved byte.
struct AdpcmState
{
    static constexpr int kMaxIndex = 88;

    int16_t predictor = 0;
    uint8_t index = 0; // 0 to kMaxIndex
    uint8_t reserved = 0;

    // The state stored in 4 file bytes; an index beyond the table is taken
    // as the last entry, so a hostile file cannot read past it.
    static AdpcmState FromBytes(const uint8_t* bytes)
    {
        AdpcmState state;
        state.predictor = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
        state.index = bytes[2] > kMaxIndex ? kMaxIndex : bytes[2];
        state.reserved = bytes[3];
        return state;
    }
};

class AdpcmDecoder
{
public:
    static const int16_t cAdpcmStepSizeTable[AdpcmState::kMaxIndex + 1];
    static const int8_t cAdpcmIndexTable[16];

    // Decodes the low 4 bits of `code`; returns the new predictor.
    static int16_t DecodeNibble(AdpcmState& state, unsigned code)
    {
        const int step = cAdpcmStepSizeTable[state.index];
        int difference = step >> 3;
        if (code & 4)
            difference += step;
        if (code & 2)
            difference += step >> 1;
        if (code & 1)
            difference += step >> 2;
        int predictor = state.predictor + ((code & 8) ? -difference : difference);
        predictor = predictor < -32768 ? -32768 : (predictor > 32767 ? 32767 : predictor);
        int index = state.index + cAdpcmIndexTable[code & 15];
        index = index < 0 ? 0 : (index > AdpcmState::kMaxIndex ? AdpcmState::kMaxIndex : index);
        state.predictor = static_cast<int16_t>(predictor);
        state.index = static_cast<uint8_t>(index);
        return state.predictor;
    }
};
