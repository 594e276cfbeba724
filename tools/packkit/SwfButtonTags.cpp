/*
 * Builds each button tag's body in a separate SwfWriter and hands it to the destination writer as
 * one tag once complete. Both button forms share the same record writer, and the tag code decides
 * how much of each record is written. DefineButton2 assembles its records before its header,
 * because the offset in the header depends on their size. The sound tag is independent of the two
 * and refers to a button by id.
 */
#include "packkit/SwfButtonTags.h"

namespace packkit {
namespace swftags {

namespace {

const int DEFINE_BUTTON = 7;
const int DEFINE_BUTTON_SOUND = 17;
const int DEFINE_BUTTON_2 = 34;
const uint8_t HAS_FILTER_LIST = 0x10;
const uint8_t HAS_BLEND_MODE = 0x20;
// The u16 next offset and u16 conditions in front of each block.
const int CONDITION_HEADER = 4;

// The form 7 record ends after the matrix, so a filter list or blend mode set on it is dropped
// without a flag bit. For form 34 the flag byte must announce exactly the optional parts written
// further down.
void buttonRecord(SwfWriter& body, const ButtonRecord& r, int tagCode)
{
    const bool second = tagCode == DEFINE_BUTTON_2;
    uint8_t flags = r.states;
    if (second && r.filterCount >= 0)
        flags |= HAS_FILTER_LIST;
    if (second && r.blendMode >= 0)
        flags |= HAS_BLEND_MODE;
    body.u8(flags).u16(r.characterId).u16(r.depth).translation(r.x, r.y);
    if (!second)
        return;
    body.cxform(r.cxMult.data(), r.cxAdd.data(), true);
    if (r.filterCount >= 0)
        body.u8(uint8_t(r.filterCount)).raw(r.filterBytes);
    if (r.blendMode >= 0)
        body.u8(uint8_t(r.blendMode));
}

void soundInfo(SwfWriter& body, const ButtonSound& s)
{
    // The seven fields fill exactly one byte. The optional values then follow in the order in
    // point, loop count, envelope, which is not the order of their flags.
    body.ub(0, 2)
        .ub(s.stopPlayback, 1)
        .ub(0, 1)
        .ub(!s.envelope.empty(), 1)
        .ub(s.loopCount >= 0, 1)
        .ub(0, 1)
        .ub(s.inPoint != 0, 1);
    if (s.inPoint != 0)
        body.u32(s.inPoint);
    if (s.loopCount >= 0)
        body.u16(uint16_t(s.loopCount));
    if (s.envelope.empty())
        return;
    body.u8(uint8_t(s.envelope.size()));
    for (const auto& point : s.envelope)
        body.u32(point[0]).u16(uint16_t(point[1])).u16(uint16_t(point[2]));
}

} // namespace

void buttonRecords(SwfWriter& body, const std::vector<ButtonRecord>& records, int tagCode)
{
    for (const ButtonRecord& r : records)
        buttonRecord(body, r, tagCode);
    body.u8(0);
}

void defineButton(SwfWriter& w, uint16_t id, const std::vector<ButtonRecord>& records,
                  const std::vector<uint8_t>& actions)
{
    SwfWriter body;
    body.u16(id);
    buttonRecords(body, records, DEFINE_BUTTON);
    body.raw(actions);
    w.tag(DEFINE_BUTTON, body);
}

void defineButton2(SwfWriter& w, uint16_t id, const std::vector<ButtonRecord>& records,
                   const std::vector<ButtonCondition>& conditions, bool trackAsMenu, int actionOffset)
{
    SwfWriter list;
    buttonRecords(list, records, DEFINE_BUTTON_2);
    // The first offset counts from its own field, which the records follow.
    const int firstOffset = conditions.empty() ? 0 : 2 + int(list.bytes().size());
    for (size_t i = 0; i < conditions.size(); ++i) {
        const ButtonCondition& c = conditions[i];
        const bool last = i + 1 == conditions.size();
        // Each offset counts from its own field to the next entry: with 5 action bytes it is 4 + 5
        // = 9. The last entry gets 0, which ends the chain.
        const int next = c.nextOffset >= 0 ? c.nextOffset : last ? 0 : CONDITION_HEADER + int(c.actions.size());
        list.u16(uint16_t(next)).u16(c.conditions).raw(c.actions);
    }
    SwfWriter body;
    // With 30 bytes of records, end flag included, the first offset is 2 + 30 = 32. It was taken
    // before the conditions were appended to the same list.
    body.u16(id).u8(trackAsMenu ? 1 : 0).u16(uint16_t(actionOffset >= 0 ? actionOffset : firstOffset));
    body.raw(list.bytes());
    w.tag(DEFINE_BUTTON_2, body);
}

void defineButtonSound(SwfWriter& w, uint16_t buttonId, const std::array<ButtonSound, 4>& sounds)
{
    SwfWriter body;
    body.u16(buttonId);
    for (const ButtonSound& s : sounds) {
        // An id of 0 stands alone; a sound-info record after it would be read as the next
        // transition's id.
        body.u16(s.soundId);
        if (s.soundId != 0)
            soundInfo(body, s);
    }
    w.tag(DEFINE_BUTTON_SOUND, body.align());
}

} // namespace swftags
} // namespace packkit
