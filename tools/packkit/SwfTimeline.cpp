/*
 * Builds the bodies of timeline tags in a scratch SwfWriter and then appends each one to the
 * caller's writer as a finished tag. The small factory functions fill a Placement, and
 * placeObject2 turns it into flag bits followed by the parts those bits announce. The flags and
 * the parts are derived from the same fields of the Placement, so a new optional part needs both
 * its bit and its write at the right place in the order.
 */
#include "packkit/SwfTimeline.h"

namespace packkit {
namespace swftags {

namespace {

const uint32_t KEY_PRESS_FLAG = 1u << 17;

void writeFlags(SwfWriter& body, uint32_t flags, bool wide)
{
    if (wide)
        body.u32(flags);
    else
        body.u16(uint16_t(flags));
}

void writeClipActions(SwfWriter& body, const std::vector<ClipEvent>& events, bool wide)
{
    // The list opens with the union of the events' flags, so the records are scanned once before
    // any is written.
    uint32_t all = 0;
    for (const ClipEvent& e : events)
        all |= e.flags;
    body.u16(0);
    writeFlags(body, all, wide);
    for (const ClipEvent& e : events) {
        writeFlags(body, e.flags, wide);
        const bool key = (e.flags & KEY_PRESS_FLAG) != 0;
        // The declared length may differ from what follows: 10 action bytes with a key code and
        // lengthError -2 declare 9, while 11 bytes are written.
        body.u32(uint32_t(int(e.actions.size()) + (key ? 1 : 0) + e.lengthError));
        if (key)
            body.u8(e.keyCode);
        body.raw(e.actions);
    }
    // A zero flags field, as wide as the others, ends the list.
    writeFlags(body, 0, wide);
}

} // namespace

Placement place(int characterId, uint16_t depth, const std::string& name)
{
    Placement p;
    p.characterId = characterId;
    p.depth = depth;
    p.hasName = !name.empty();
    p.name = name;
    return p;
}

Placement moveTo(uint16_t depth, int x, int y)
{
    Placement p;
    p.depth = depth;
    p.move = true;
    p.hasMatrix = true;
    p.x = x;
    p.y = y;
    return p;
}

Placement replace(int characterId, uint16_t depth)
{
    // Character and move together give flag byte 0x03, which swaps the character at an occupied
    // depth.
    Placement p = place(characterId, depth);
    p.move = true;
    return p;
}

void placeObject2(SwfWriter& w, const Placement& p, int movieVersion, int tagCode)
{
    const bool third = tagCode == 70;
    SwfWriter body;
    // The first bit written is the highest: a Placement from moveTo sets matrix (0x04) and move
    // (0x01), giving 0x05. The parts below follow the format's own order, not that of the bits.
    body.ub(!p.events.empty(), 1)
        .ub(p.clipDepth >= 0, 1)
        .ub(p.hasName, 1)
        .ub(p.ratio >= 0, 1)
        .ub(p.hasCxform, 1)
        .ub(p.hasMatrix, 1)
        .ub(p.characterId >= 0, 1)
        .ub(p.move, 1);
    if (third)
        body.ub(0, 3).ub(0, 1).ub(p.classNameFlag, 1).ub(0, 1).ub(p.blendMode >= 0, 1).ub(p.filterCount >= 0, 1);
    body.u16(p.depth);
    if (p.characterId >= 0)
        body.u16(uint16_t(p.characterId));
    if (p.hasMatrix)
        body.matrix(p.scaleX, p.scaleY, 0, 0, p.x, p.y);
    if (p.hasCxform)
        body.cxform(p.cxMult.data(), p.cxAdd.data(), true);
    if (p.ratio >= 0)
        body.u16(uint16_t(p.ratio));
    if (p.hasName)
        body.string(p.name);
    if (p.clipDepth >= 0)
        body.u16(uint16_t(p.clipDepth));
    // The filter list goes before the blend mode, although its flag is the lower bit.
    if (third && p.filterCount >= 0)
        body.u8(uint8_t(p.filterCount)).raw(p.filterBytes);
    if (third && p.blendMode >= 0)
        body.u8(uint8_t(p.blendMode));
    if (!p.events.empty())
        writeClipActions(body, p.events, movieVersion > 5);
    w.longTag(tagCode, body.align().bytes());
}

void placeObject(SwfWriter& w, uint16_t characterId, uint16_t depth, int x, int y, bool withCxform,
                 std::array<int, 3> cxAdd)
{
    SwfWriter body;
    body.u16(characterId).u16(depth).translation(x, y);
    if (withCxform) {
        // 256 is 1.0 in 8.8, so cxform leaves the multipliers out. The fourth entries are not read
        // without alpha.
        const int mult[4] = { 256, 256, 256, 256 };
        const int add[4] = { cxAdd[0], cxAdd[1], cxAdd[2], 0 };
        body.cxform(mult, add, false);
    }
    w.tag(4, body);
}

void removeObject(SwfWriter& w, uint16_t characterId, uint16_t depth)
{
    w.tag(5, SwfWriter().u16(characterId).u16(depth));
}

void removeObject2(SwfWriter& w, uint16_t depth)
{
    w.tag(28, SwfWriter().u16(depth));
}

void defineSprite(SwfWriter& w, uint16_t id, uint16_t frameCount, const SwfWriter& body)
{
    SwfWriter sprite;
    // Takes the body's completed bytes; its frame settings play no part in a sprite.
    sprite.u16(id).u16(frameCount).raw(body.bytes());
    w.longTag(39, sprite.bytes());
}

void frameLabel(SwfWriter& w, const std::string& label)
{
    w.tag(43, SwfWriter().string(label));
}

void doAction(SwfWriter& w, const std::vector<uint8_t>& block)
{
    w.tag(12, block);
}

} // namespace swftags
} // namespace packkit
