#pragma once
// An IMA/DVI ADPCM encoder: each 16-bit sample becomes a 4-bit code that
// moves the predictor (and the step index) the way the published decoder
// does, so encoder and decoder stay in step.

#include <cstdint>

namespace packkit {

class ImaAdpcmEncoder
{
public:
    ImaAdpcmEncoder() = default;
    ImaAdpcmEncoder(int16_t predictor, uint8_t index) : m_predictor(predictor), m_index(index) { }

    // The code for `sample`, after which the state is the decoder's.
    uint8_t encode(int16_t sample);
    // The decoder's step for `code` from the current state.
    void decode(uint8_t code);

    int16_t predictor() const { return m_predictor; }
    uint8_t index() const { return m_index; }
    // A block or file header state: predictor, index, reserved 0.
    void writeState(uint8_t* bytes) const;
    // Starts a block at `sample`: the predictor takes it as it is.
    void setPredictor(int16_t sample) { m_predictor = sample; }

private:
    int16_t m_predictor = 0;
    uint8_t m_index = 0;
};

} // namespace packkit
