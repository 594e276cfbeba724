/*
 * Serialises a sprite into one little-endian byte buffer, section by section. bytes() writes the
 * version and flags, then passes the same ByteWriter through the module, part, frame and animation
 * helpers, whose call order is the section order in the file. The nested lists are flattened on
 * the way: parts and animation frames go out as single runs, and frames and animations refer to
 * them by count and first index.
 */
#include "packkit/BspriteWriter.h"

#include "packkit/ByteWriter.h"

namespace packkit {

namespace {

void WriteModules(const BspriteWriter& sprite, ByteWriter& out)
{
    out.int16(static_cast<int16_t>(sprite.modules.size()));
    for (const BspriteWriter::Module& module : sprite.modules) {
        if (sprite.version != BspriteWriter::kVersion)
            out.int8(0);
        if (sprite.flags & BspriteWriter::MODULE_POSITIONS)
            out.int16(module.x).int16(module.y);
        if (sprite.flags & BspriteWriter::MODULE_SIZES)
            out.int16(static_cast<int16_t>(module.width)).int16(static_cast<int16_t>(module.height));
    }
}

void WriteParts(const BspriteWriter& sprite, ByteWriter& out)
{
    // The count comes before the parts and covers those of all frames together, so it needs a pass
    // of its own.
    size_t count = 0;
    for (const BspriteWriter::Frame& frame : sprite.frames)
        count += frame.parts.size();
    out.int16(static_cast<int16_t>(count));
    const bool longParts = sprite.flags & BspriteWriter::LONG_PARTS;
    for (const BspriteWriter::Frame& frame : sprite.frames) {
        for (const BspriteWriter::Part& part : frame.parts) {
            out.int8(static_cast<uint8_t>(part.module));
            if (longParts) {
                out.int16(part.x).int16(part.y);
                // The module's low eight bits went out first; its bits 8-9 share this byte with
                // the flags. Module 0x2A5 with flags 1 gives 0xA5 first and 0x81 here.
                out.int8(static_cast<uint8_t>((part.flags & 0x3F) | (part.module >> 8 & 3) << 6));
            } else {
                out.int8(static_cast<uint8_t>(part.x)).int8(static_cast<uint8_t>(part.y)).int8(part.flags);
            }
        }
    }
}

void WriteFrames(const BspriteWriter& sprite, ByteWriter& out)
{
    out.int16(static_cast<int16_t>(sprite.frames.size()));
    // Running index into the flattened parts, which works only because WriteParts visits the
    // frames in the same order. Frames of 3 and 2 parts get first indices 0 and 3. The count is
    // one byte, so a frame can hold at most 255 parts.
    uint16_t first = 0;
    for (const BspriteWriter::Frame& frame : sprite.frames) {
        out.int8(static_cast<uint8_t>(frame.parts.size())).int8(0).int16(static_cast<int16_t>(first));
        first = static_cast<uint16_t>(first + frame.parts.size());
    }
    if (!(sprite.flags & BspriteWriter::NO_FRAME_RECTS)) {
        for (const BspriteWriter::Frame& frame : sprite.frames) {
            for (int16_t value : frame.rect) {
                if (sprite.version == BspriteWriter::kVersion)
                    out.int8(static_cast<uint8_t>(value));
                else
                    out.int16(value);
            }
        }
    }
    if (sprite.flags & BspriteWriter::FRAME_EXTRA) {
        for (const BspriteWriter::Frame& frame : sprite.frames)
            for (uint8_t byte : frame.extra)
                out.int8(byte);
    }
}

void WriteAnimations(const BspriteWriter& sprite, ByteWriter& out)
{
    size_t count = 0;
    for (const BspriteWriter::Animation& animation : sprite.animations)
        count += animation.size();
    out.int16(static_cast<int16_t>(count));
    for (const BspriteWriter::Animation& animation : sprite.animations)
        for (const BspriteWriter::AnimationFrame& frame : animation)
            out.int8(frame.frame).int8(frame.time).int16(frame.x).int16(frame.y).int8(frame.flags);
    out.int16(static_cast<int16_t>(sprite.animations.size()));
    // Counts animation frames as WriteFrames counts parts, so this loop must keep the order of the
    // one above.
    uint16_t first = 0;
    for (const BspriteWriter::Animation& animation : sprite.animations) {
        out.int8(static_cast<uint8_t>(animation.size())).int8(0).int16(static_cast<int16_t>(first));
        first = static_cast<uint16_t>(first + animation.size());
    }
}

} // namespace

std::vector<uint8_t> BspriteWriter::bytes() const
{
    ByteWriter out;
    out.int16(static_cast<int16_t>(version)).int32(static_cast<int32_t>(flags));
    WriteModules(*this, out);
    WriteParts(*this, out);
    WriteFrames(*this, out);
    WriteAnimations(*this, out);
    return out.bytes();
}

} // namespace packkit
