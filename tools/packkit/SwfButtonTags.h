#pragma once
// The button tags of a SWF movie, written into a SwfWriter: DefineButton
// (7), DefineButton2 (34) with its chain of condition actions, and
// DefineButtonSound (17).

#include "packkit/SwfWriter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace packkit {
namespace swftags {

// BUTTONRECORD state bits.
enum ButtonState : uint8_t
{
    BUTTON_UP = 0x01,
    BUTTON_OVER = 0x02,
    BUTTON_DOWN = 0x04,
    BUTTON_HIT = 0x08,
    BUTTON_VISIBLE = BUTTON_UP | BUTTON_OVER | BUTTON_DOWN
};

// One record; DefineButton2 adds its colour transform, filters and blend
// mode. A flag byte of 0 would end the list, so states is written as given.
struct ButtonRecord
{
    uint8_t states = BUTTON_VISIBLE | BUTTON_HIT;
    uint16_t characterId = 1;
    uint16_t depth = 1;
    int x = 0; // twips
    int y = 0;
    std::array<int, 4> cxMult = { 256, 256, 256, 256 }; // 8.8
    std::array<int, 4> cxAdd = { 0, 0, 0, 0 };
    int filterCount = -1; // -1: no filter list
    std::vector<uint8_t> filterBytes; // the filters after the count byte (SwfFilters.h)
    int blendMode = -1; // -1: none
};

// One entry of DefineButton2's condition list: the condition word (key
// code in bits 9 to 15) and the action block, End included. nextOffset
// overrides the offset written in front of it (-1: the real one, 0 on the last).
struct ButtonCondition
{
    uint16_t conditions = 0x0008;
    std::vector<uint8_t> actions;
    int nextOffset = -1;
};

// One transition's sound: sound id 0 is none.
struct ButtonSound
{
    uint16_t soundId = 0;
    bool stopPlayback = false;
    int loopCount = -1; // -1: none
    uint32_t inPoint = 0; // written when not 0
    std::vector<std::array<uint32_t, 3>> envelope; // mark44, level0, level1
};

// Condition word of a key press: the key code in bits 9 to 15.
inline uint16_t keyCondition(int keyCode)
{
    return uint16_t(keyCode << 9);
}

// The records, then the end flag; form 7 or 34.
void buttonRecords(SwfWriter& body, const std::vector<ButtonRecord>& records, int tagCode);
void defineButton(SwfWriter& w, uint16_t id, const std::vector<ButtonRecord>& records,
                  const std::vector<uint8_t>& actions);
// actionOffset overrides the first offset (-1: the real one, 0 when there
// are no conditions).
void defineButton2(SwfWriter& w, uint16_t id, const std::vector<ButtonRecord>& records,
                   const std::vector<ButtonCondition>& conditions, bool trackAsMenu = false, int actionOffset = -1);
// Roll out, roll over, press, release.
void defineButtonSound(SwfWriter& w, uint16_t buttonId, const std::array<ButtonSound, 4>& sounds);

} // namespace swftags
} // namespace packkit
