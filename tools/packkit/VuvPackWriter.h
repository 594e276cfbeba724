#pragma once
// The catalogue's "textures": a pack index (a 32-bit count, then per pack a
// 15-byte zero-padded name and the 32-bit offset of the pack in the file)
// followed by the packs; a game's own pack file holds one pack alone. A pack is: cover, icon (image records), short title,
// second title, description (text records), screenshot (image record).
// An image record is flag 0, a 32-bit length and the bytes, or flag 1 and the
// 32-bit offset of an inline record elsewhere in the file. Text records are a
// 32-bit byte length and UTF-16LE text. Little-endian throughout.

#include "packkit/ByteWriter.h"

#include <string>
#include <vector>

namespace packkit {

class VuvPackWriter
{
public:
    struct Pack
    {
        std::string name; // at most 14 characters
        std::vector<uint8_t> cover;
        std::vector<uint8_t> icon;
        std::string shortTitle; // UTF-8, stored as UTF-16LE
        std::string secondTitle;
        std::string description;
        std::vector<uint8_t> screenshot;
        // When >= 0, the icon is a reference to the icon of that earlier pack.
        int iconSharedWith = -1;
    };

    static void imageRecord(ByteWriter& out, const std::vector<uint8_t>& encoded);
    static void referenceRecord(ByteWriter& out, int32_t offset);
    static void textRecord(ByteWriter& out, const std::string& utf8);
    // UTF-8 as UTF-16LE bytes (code points above U+FFFF as surrogate pairs).
    static std::vector<uint8_t> utf16(const std::string& utf8);
    // The whole "textures" file.
    static ByteWriter textures(const std::vector<Pack>& packs);
    // One game's own pack file, as the catalogue downloads it: the pack's
    // records alone (its icon inline).
    static ByteWriter pack(const Pack& pack);
};

} // namespace packkit
