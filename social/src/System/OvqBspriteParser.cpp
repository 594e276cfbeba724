/*
 * Parses a sprite file held in memory into plain tables, section by section in file order. One
 * cursor passes through the section readers and remembers the first overrun, so they need not
 * check each value. The parse tests that mark after the last section, and only then checks the
 * references between the tables. A refusal goes through Refuse, which logs the reason and empties
 * the result.
 */
#include "System/OvqBspriteParser.h"

#include "Core/Logs.h"

namespace orvix {

namespace {

constexpr int kVersion = 0x03DF;
constexpr uint32_t kModulePositions = 0x20;
constexpr uint32_t kModuleSizes = 0x10;
constexpr uint32_t kLongParts = 0x400;
constexpr uint32_t kNoFrameRects = 0x1000;
constexpr uint32_t kFrameExtra = 0x2000;

// Reads little-endian values; a read past the end gives 0 and marks the
// cursor short, which the parse checks after each section.
class Cursor
{
public:
    Cursor(const uint8_t* bytes, int length) : m_bytes(bytes), m_length(length) { }

    bool Short() const { return m_short; }
    int Left() const { return m_length - m_position; }
    // Gives -1 at the end, so that a missing byte is not taken for a zero one.
    int Peek() const { return m_position < m_length ? m_bytes[m_position] : -1; }
    int U8() { return Take(1) ? m_bytes[m_position - 1] : 0; }
    int S8() { return static_cast<int8_t>(U8()); }
    // Take has already moved the position, so the bytes lie just behind it: DF 03 (hex) gives
    // 0x03DF.
    int U16() { return Take(2) ? m_bytes[m_position - 2] | m_bytes[m_position - 1] << 8 : 0; }
    int S16() { return static_cast<int16_t>(U16()); }
    uint32_t U32()
    {
        // The low half is read in a statement of its own, because the operands of | have no fixed
        // order of evaluation.
        const uint32_t low = static_cast<uint32_t>(U16());
        return low | static_cast<uint32_t>(U16()) << 16;
    }
    // Copies count bytes onto the end of out.
    void Bytes(int count, std::vector<uint8_t>& out)
    {
        if (!Take(count))
            return;
        out.insert(out.end(), m_bytes + m_position - count, m_bytes + m_position);
    }

private:
    bool Take(int count)
    {
        // Once short, the cursor stays short: a later, smaller read that would still fit fails
        // too, so no value is taken from the wrong place. A failed read does not move the
        // position.
        if (m_short || count > Left()) {
            m_short = true;
            return false;
        }
        m_position += count;
        return true;
    }

    const uint8_t* m_bytes;
    int m_length;
    int m_position = 0;
    bool m_short = false;
};

bool Refuse(const char* name, const char* why, int value, OvqBspriteData& out)
{
    Logs::errorf("overlay: the sprite %.128s is refused: %s (%d)", name ? name : "(unnamed)", why, value);
    // Drops the sections already filled, so the caller never sees half a sprite.
    out = OvqBspriteData();
    return false;
}

void ReadModules(Cursor& in, int count, OvqBspriteData& out)
{
    // All four arrays get the full count even when the flags leave their values out, because
    // ModuleCount is the size of moduleWidth and the part check relies on it.
    out.moduleX.assign(size_t(count), 0);
    out.moduleY.assign(size_t(count), 0);
    out.moduleWidth.assign(size_t(count), 0);
    out.moduleHeight.assign(size_t(count), 0);
    for (int i = 0; i < count && !in.Short(); ++i) {
        // Only a zero byte is consumed; any other value stays as the first byte of the record.
        if (out.version != kVersion && in.Peek() == 0)
            in.U8();
        if (out.flags & kModulePositions) {
            out.moduleX[size_t(i)] = static_cast<int16_t>(in.S16());
            out.moduleY[size_t(i)] = static_cast<int16_t>(in.S16());
        }
        if (out.flags & kModuleSizes) {
            out.moduleWidth[size_t(i)] = static_cast<uint16_t>(in.U16());
            out.moduleHeight[size_t(i)] = static_cast<uint16_t>(in.U16());
        }
    }
}

void ReadFrames(Cursor& in, int count, OvqBspriteData& out)
{
    for (int i = 0; i < count && !in.Short(); ++i) {
        out.framePartCount.push_back(static_cast<uint8_t>(in.U8()));
        in.U8();
        out.frameFirstPart.push_back(static_cast<uint16_t>(in.U16()));
    }
    if (!(out.flags & kNoFrameRects)) {
        // At most 65535 * 4 = 262140 values, which an int holds.
        for (int i = 0; i < count * 4 && !in.Short(); ++i)
            out.frameRects.push_back(static_cast<int16_t>(out.version == kVersion ? in.S8() : in.S16()));
    }
    if (out.flags & kFrameExtra)
        in.Bytes(count * 4, out.frameExtra);
}

void ReadAnimations(Cursor& in, OvqBspriteData& out)
{
    const int frames = in.U16();
    for (int i = 0; i < frames && !in.Short(); ++i) {
        out.animationFrames.push_back(static_cast<int16_t>(in.U8()));
        out.animationFrames.push_back(static_cast<int16_t>(in.U8()));
        out.animationFrames.push_back(static_cast<int16_t>(in.S16()));
        out.animationFrames.push_back(static_cast<int16_t>(in.S16()));
        out.animationFrames.push_back(static_cast<int16_t>(in.U8()));
    }
    const int animations = in.U16();
    for (int i = 0; i < animations && !in.Short(); ++i) {
        out.animationFrameCount.push_back(static_cast<uint8_t>(in.U8()));
        in.U8();
        out.animationFirstFrame.push_back(static_cast<uint16_t>(in.U16()));
    }
}

// The references the painting follows: parts within the table, modules
// within the module list.
bool CheckReferences(const char* name, OvqBspriteData& out)
{
    for (int f = 0; f < out.FrameCount(); ++f) {
        // The sum is computed as int, so 65535 + 255 does not wrap. A frame with first part 10 and
        // 3 parts needs a table of at least 13.
        if (out.frameFirstPart[size_t(f)] + out.framePartCount[size_t(f)] > out.PartCount())
            return Refuse(name, "a frame's parts run past the part table; frame", f, out);
    }
    for (int p = 0; p < out.PartCount(); ++p) {
        if (OvqBspriteData::PartModule(out.Part(p)) >= out.ModuleCount())
            return Refuse(name, "a part names a module beyond the module count; part", p, out);
    }
    return true;
}

} // namespace

bool OVQParseBsprite(const uint8_t* bytes, int length, const char* name, OvqBspriteData& out)
{
    out = OvqBspriteData();
    // Null bytes count as length 0, so the first read marks the cursor short and the file is
    // refused.
    Cursor in(bytes, bytes ? length : 0);
    out.version = in.U16();
    out.flags = in.U32();
    // The version and flags must be known by now, since they decide the layout of each module. The
    // count is read before the call's body runs, which leaves the cursor on the first record.
    ReadModules(in, in.U16(), out);

    const int parts = in.U16();
    // Refused before the data is taken: a wrong part size would misplace every section after it.
    // If the file has already run short, the count reads as 0 and the refusal below reports that
    // instead.
    if (parts > 0 && !(out.flags & kLongParts))
        return Refuse(name, "its frame parts are in the 4-byte form; parts", parts, out);
    in.Bytes(parts * OvqBspriteData::kPartSize, out.parts);

    ReadFrames(in, in.U16(), out);
    ReadAnimations(in, out);
    if (in.Short())
        return Refuse(name, "shorter than its header and counts; bytes", length, out);
    return CheckReferences(name, out);
}

} // namespace orvix
