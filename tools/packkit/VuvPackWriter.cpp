/*
 * Builds pack files, and the textures file that joins several packs behind an index of names and
 * offsets. textures does the work, writing the bodies to a separate writer first because the index
 * in front needs their offsets; pack runs it for a single pack and strips the index. Image,
 * reference and text records are the building blocks of both.
 */
#include "packkit/VuvPackWriter.h"

#include <cassert>

namespace packkit {

namespace {

constexpr size_t kNameField = 15;
constexpr size_t kIndexEntry = kNameField + 4;

// Decodes one UTF-8 sequence at text[i], advancing i; the input is the
// generator's own text, so it is taken as well-formed.
uint32_t nextCodePoint(const std::string& text, size_t& i)
{
    const uint8_t lead = uint8_t(text[i++]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    // Stops at the end of the text, so a sequence cut short yields the bits read so far.
    for (int k = 0; k < extra && i < text.size(); ++k)
        c = c << 6 | (uint8_t(text[i++]) & 0x3F);
    return c;
}

void pushUnit(std::vector<uint8_t>& out, uint32_t unit)
{
    // Low byte first, so the text is UTF-16 little-endian without a byte order mark.
    out.push_back(uint8_t(unit));
    out.push_back(uint8_t(unit >> 8));
}

} // namespace

void VuvPackWriter::imageRecord(ByteWriter& out, const std::vector<uint8_t>& encoded)
{
    out.int8(0).int32(int32_t(encoded.size())).raw(encoded);
}

void VuvPackWriter::referenceRecord(ByteWriter& out, int32_t offset)
{
    out.int8(1).int32(offset);
}

void VuvPackWriter::textRecord(ByteWriter& out, const std::string& utf8)
{
    const std::vector<uint8_t> units = utf16(utf8);
    // The length counts bytes, not characters: "AB" is stored as 4.
    out.int32(int32_t(units.size())).raw(units);
}

std::vector<uint8_t> VuvPackWriter::utf16(const std::string& utf8)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t c = nextCodePoint(utf8, i);
        if (c < 0x10000) {
            pushUnit(out, c);
        } else {
            // Characters above 0xFFFF become a surrogate pair. For U+1F600 the remainder is
            // 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            pushUnit(out, 0xD800 + ((c - 0x10000) >> 10));
            pushUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

ByteWriter VuvPackWriter::pack(const Pack& pack)
{
    Pack alone = pack;
    // A pack on its own has no earlier pack to refer to, so its icon must be embedded.
    alone.iconSharedWith = -1;
    const ByteWriter file = textures({ alone });
    ByteWriter out;
    // Drops the count and the single index entry, 4 + 19 = 23 bytes.
    out.raw(std::vector<uint8_t>(file.bytes().begin() + int32_t(4 + kIndexEntry), file.bytes().end()));
    return out;
}

ByteWriter VuvPackWriter::textures(const std::vector<Pack>& packs)
{
    // The packs first, to learn their offsets and those of their icons.
    const size_t indexSize = 4 + kIndexEntry * packs.size();
    ByteWriter body;
    std::vector<int32_t> packOffsets, iconOffsets;
    for (const Pack& pack : packs) {
        // Offsets count from the start of the whole file, so the index size is added: with two
        // packs the first body starts at 4 + 2 * 19 = 42.
        packOffsets.push_back(int32_t(indexSize + body.size()));
        imageRecord(body, pack.cover);
        iconOffsets.push_back(int32_t(indexSize + body.size()));
        if (pack.iconSharedWith >= 0) {
            // This pack's own offset is already in the list, so the - 1 rules out a pack sharing
            // with itself.
            assert(size_t(pack.iconSharedWith) < iconOffsets.size() - 1 && "share an earlier pack's icon");
            referenceRecord(body, iconOffsets[size_t(pack.iconSharedWith)]);
        } else {
            imageRecord(body, pack.icon);
        }
        textRecord(body, pack.shortTitle);
        textRecord(body, pack.secondTitle);
        textRecord(body, pack.description);
        imageRecord(body, pack.screenshot);
    }
    ByteWriter out;
    out.int32(int32_t(packs.size()));
    for (size_t i = 0; i < packs.size(); ++i) {
        // The limit leaves room for at least one zero in the 15-byte field.
        assert(packs[i].name.size() < kNameField && "pack names hold at most 14 characters");
        std::string name = packs[i].name;
        name.resize(kNameField, '\0');
        out.raw(name).int32(packOffsets[i]);
    }
    return out.append(body);
}

} // namespace packkit
