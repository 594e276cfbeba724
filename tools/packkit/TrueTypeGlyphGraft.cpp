/*
 * Parses two TrueType fonts, rescales the donor outlines the base needs, and writes a new font
 * file. graft drives it: readTables checks both directories, lookUp finds what the base lacks,
 * takeGlyphs fills a Graft, and the changed tables are rebuilt before assemble lays out the file.
 * Font data is mostly read through a Reader, whose sticky flag lets long runs of reads be checked
 * once at the end. New glyphs are numbered from the base's glyph count upwards, in the order of
 * the Graft's lists, so those lists must stay parallel.
 */
#include "packkit/TrueTypeGlyphGraft.h"

#include "packkit/ByteWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

namespace packkit {

namespace {

// Big-endian reads that turn a read past the end into `ok` false and 0.
struct Reader
{
    const std::vector<uint8_t>& data;
    // Once false it stays false, so callers may read on with zeros and test it after a whole run
    // of reads.
    bool ok = true;

    uint32_t read(size_t at, size_t size)
    {
        // The first comparison keeps the subtraction from wrapping when `at` lies past the end.
        if (at > data.size() || data.size() - at < size) {
            ok = false;
            return 0;
        }
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value = value << 8 | data[at + i];
        return value;
    }
    uint32_t u16(size_t at) { return read(at, 2); }
    uint32_t u32(size_t at) { return read(at, 4); }
    // Sign-extends the 16 bits: 0xFFFF reads as -1.
    int s16(size_t at) { return int16_t(uint16_t(read(at, 2))); }
};

// Overwrites bytes in place and does not grow the vector; both must already exist.
void set16(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = uint8_t(value >> 8);
    out[at + 1] = uint8_t(value);
}

void set32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    set16(out, at, value >> 16);
    set16(out, at + 2, value);
}

// A font's tables by tag, each a byte range inside the file.
struct Tables
{
    std::map<std::string, std::pair<uint32_t, uint32_t>> ranges; // offset, length

    std::vector<uint8_t> copy(const std::vector<uint8_t>& font, const std::string& tag) const
    {
        // Throws when the tag is missing and does not check the range, so only use it on tables
        // that passed readTables.
        const auto& [offset, length] = ranges.at(tag);
        return { font.begin() + offset, font.begin() + offset + length };
    }
};

const char* const kNeededTables[] = { "cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp" };

bool readTables(const std::vector<uint8_t>& font, const char* name, Tables& tables, std::string& error)
{
    Reader in{ font };
    const uint32_t count = in.u16(4);
    for (uint32_t i = 0; i < count && in.ok; ++i) {
        const size_t record = 12 + 16 * size_t(i);
        // For a record cut off by the end of the file, the pointer is held inside the buffer and
        // the tag is empty; the reads that follow then clear `ok`.
        const std::string tag(reinterpret_cast<const char*>(font.data()) + std::min(record, font.size()),
                              record + 4 <= font.size() ? 4 : 0);
        const uint32_t offset = in.u32(record + 8), length = in.u32(record + 12);
        // The value is dropped: this read only checks that the whole table lies inside the file.
        in.read(offset, length);
        tables.ranges[tag] = { offset, length };
    }
    if (!in.ok) {
        error = std::string("the ") + name + " font's table directory runs past its end";
        return false;
    }
    for (const char* tag : kNeededTables) {
        if (!tables.ranges.count(tag)) {
            error = std::string("the ") + name + " font has no '" + tag + "' table";
            return false;
        }
    }
    return true;
}

// The glyph of a character through a format 4 or 12 subtable at `at`; 0 for none.
uint32_t lookUp(Reader& in, size_t at, char32_t c)
{
    // Format 12 lists groups of first character, last character and first glyph. With a group 0x41
    // to 0x5A starting at glyph 36, 0x43 gives 36 + 2 = 38.
    if (in.u16(at) == 12) {
        const uint32_t groups = in.u32(at + 12);
        for (uint32_t i = 0; i < groups && in.ok; ++i) {
            const size_t group = at + 16 + 12 * size_t(i);
            if (c >= in.u32(group) && c <= in.u32(group + 4))
                return in.u32(group + 8) + (c - in.u32(group));
        }
        return 0;
    }
    // Format 4 stores twice the segment count and holds 16-bit characters only, so anything above
    // 0xFFFF falls through to 0.
    const uint32_t segments = in.u16(at + 6) / 2;
    for (uint32_t i = 0; i < segments && in.ok && c <= 0xFFFF; ++i) {
        // Four parallel arrays follow each other: end codes, start codes, deltas and range
        // offsets. The extra 2 skips a padding field after the end codes.
        const size_t end = at + 14 + 2 * size_t(i), start = end + 2 + 2 * size_t(segments);
        const size_t delta = start + 2 * size_t(segments), rangeOffset = delta + 2 * size_t(segments);
        // Segments are sorted by end code, so the first one ending at or after `c` is the only
        // candidate; if it starts later, the character is unmapped.
        if (c > in.u16(end))
            continue;
        if (c < in.u16(start))
            return 0;
        // The delta is added modulo 65536, which lets it act as a negative number: 0x41 + 0xFFE3 =
        // 0x10024, giving glyph 0x24.
        if (in.u16(rangeOffset) == 0)
            return (c + in.u16(delta)) & 0xFFFF;
        // A range offset counts bytes from its own position in the file, hence `rangeOffset`
        // appears both as address and as base.
        const uint32_t glyph = in.u16(rangeOffset + in.u16(rangeOffset) + 2 * (c - in.u16(start)));
        return glyph == 0 ? 0 : (glyph + in.u16(delta)) & 0xFFFF;
    }
    return 0;
}

// The offset inside the font of its Windows Unicode subtable of that format
// (0: none).
size_t unicodeSubtable(Reader& in, const Tables& tables, uint32_t format)
{
    const size_t cmap = tables.ranges.at("cmap").first;
    for (uint32_t i = 0, count = in.u16(cmap + 2); i < count && in.ok; ++i) {
        const size_t record = cmap + 4 + 8 * size_t(i);
        // Record offsets count from the start of the cmap table, not of the file.
        const size_t at = cmap + in.u32(record + 4);
        if (in.u16(record) == 3 && (in.u16(record + 2) == 1 || in.u16(record + 2) == 10) && in.u16(at) == format)
            return at;
    }
    return 0;
}

struct Metrics
{
    uint32_t glyphs, horizontalMetrics, unitsPerEm;
    bool longOffsets;
};

Metrics metrics(Reader& in, const Tables& tables)
{
    const size_t head = tables.ranges.at("head").first;
    return { in.u16(tables.ranges.at("maxp").first + 4), in.u16(tables.ranges.at("hhea").first + 34), in.u16(head + 18),
             in.s16(head + 50) == 1 };
}

// A glyph's advance and left side bearing.
std::pair<uint32_t, int> horizontal(Reader& in, const Tables& tables, const Metrics& m, uint32_t glyph)
{
    const size_t hmtx = tables.ranges.at("hmtx").first;
    // Glyphs past the last full entry share its advance and store only a bearing. With 3 entries,
    // glyph 5 takes the advance of entry 2 and the bearing at byte 12 + 2 * 2 = 16. The max keeps
    // a count of 0 from wrapping.
    const uint32_t last = std::max(m.horizontalMetrics, 1u) - 1;
    const uint32_t advance = in.u16(hmtx + 4 * size_t(std::min(glyph, last)));
    if (glyph < m.horizontalMetrics)
        return { advance, in.s16(hmtx + 4 * size_t(glyph) + 2) };
    return { advance, in.s16(hmtx + 4 * size_t(m.horizontalMetrics) + 2 * size_t(glyph - m.horizontalMetrics)) };
}

// Entry `index` of the glyph offsets: where glyph `index` starts in "glyf".
uint32_t glyphOffset(Reader& in, const Tables& tables, const Metrics& m, uint32_t index)
{
    const size_t loca = tables.ranges.at("loca").first;
    // The short form stores half the offset in 16 bits, so a stored 50 means byte 100.
    return m.longOffsets ? in.u32(loca + 4 * size_t(index)) : 2 * in.u16(loca + 2 * size_t(index));
}

// The byte range of a glyph inside the font.
std::pair<size_t, size_t> glyphRange(Reader& in, const Tables& tables, const Metrics& m, uint32_t glyph)
{
    const size_t glyf = tables.ranges.at("glyf").first;
    // The offset table has one entry more than there are glyphs, so `glyph + 1` is valid for the
    // last glyph too. Equal offsets mean a glyph without an outline.
    const uint32_t start = glyphOffset(in, tables, m, glyph), end = glyphOffset(in, tables, m, glyph + 1);
    return { glyf + start, glyf + std::max(start, end) };
}

struct Scaled
{
    ByteWriter bytes{ ByteWriter::BIG }; // the glyph without instructions, 16-bit coordinates
    uint32_t points = 0, contours = 0;
    int xMin = 0;
};

// A simple glyph's outline at `at`, every coordinate times `scale`.
bool scaleGlyph(Reader& in, size_t at, size_t end, double scale, Scaled& out)
{
    const auto scaled = [scale](int value) { return int(std::lround(value * scale)); };
    const int contours = in.s16(at);
    // A negative count marks a glyph built from components. `in.ok` stays true here, which is how
    // takeGlyphs tells this case from damaged data.
    if (contours < 0)
        return false;
    out.bytes.int16(int16_t(contours));
    // The four values of the bounding box, xMin, yMin, xMax and yMax.
    for (int i = 0; i < 4; ++i)
        out.bytes.int16(int16_t(scaled(in.s16(at + 2 + 2 * size_t(i)))));
    out.xMin = scaled(in.s16(at + 2));
    out.contours = uint32_t(contours);
    size_t cursor = at + 10;
    for (int i = 0; i < contours; ++i, cursor += 2) {
        // Each entry is the index of a contour's last point, so the final one plus 1 is the number
        // of points.
        out.points = in.u16(cursor) + 1;
        out.bytes.int16(int16_t(in.u16(cursor)));
    }
    out.bytes.int16(0); // no instructions
    // Steps over the donor's instructions: their 16-bit length, then that many bytes.
    cursor += 2 + in.u16(cursor);
    std::vector<uint8_t> flags;
    while (flags.size() < out.points && in.ok && cursor < end) {
        const uint8_t flag = uint8_t(in.read(cursor++, 1));
        // Bit 8 says that the next byte tells how many more points share this flag: a repeat of 3
        // yields four equal flags.
        const uint32_t repeat = (flag & 8) ? in.read(cursor++, 1) : 0;
        flags.insert(flags.end(), repeat + 1, flag);
    }
    // Cuts a repeat that ran past the last point, or pads with zeros when the data ended early, so
    // there is one flag per point.
    flags.resize(out.points);
    std::vector<int> coordinates[2];
    // All x coordinates come before all y coordinates, each axis with its own pair of flag bits.
    for (int axis = 0; axis < 2; ++axis) {
        const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
        int value = 0;
        for (uint8_t flag : flags) {
            // A short delta is one byte whose sign is in the second bit. Without the short bit,
            // the second bit means the coordinate is unchanged, and otherwise a signed 16-bit
            // delta follows.
            if (flag & shortBit)
                value += (flag & sameBit) ? int(in.read(cursor++, 1)) : -int(in.read(cursor++, 1));
            else if (!(flag & sameBit))
                value += in.s16((cursor += 2) - 2);
            // The running position is scaled, not the delta, so rounding errors do not add up. At
            // scale 0.5, three deltas of 1 give positions 1, 1, 2; rounding each delta would end
            // at 3.
            coordinates[axis].push_back(scaled(value));
        }
    }
    // Only the on-curve bit is kept. With the short and same bits clear, a reader expects a 16-bit
    // delta for every coordinate, which is what the next loop writes.
    for (uint8_t flag : flags)
        out.bytes.int8(flag & 1);
    for (const std::vector<int>& axis : coordinates)
        for (size_t i = 0; i < axis.size(); ++i)
            out.bytes.int16(int16_t(axis[i] - (i ? axis[i - 1] : 0)));
    return in.ok;
}

std::string codePoint(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
    return text;
}

// The new glyphs' outlines, advances and character codes.
struct Graft
{
    std::vector<Scaled> glyphs;
    std::vector<std::pair<uint32_t, int>> horizontal;
    std::vector<char32_t> characters;
};

bool takeGlyphs(const std::vector<uint8_t>& donor, const Tables& tables, double scaleTo, const std::u32string& wanted,
                Graft& graft, std::string& error)
{
    Reader in{ donor };
    const Metrics m = metrics(in, tables);
    // The format 12 subtable is preferred because it also reaches characters above 0xFFFF; format
    // 4 is the fallback.
    size_t map = unicodeSubtable(in, tables, 12);
    if (map == 0)
        map = unicodeSubtable(in, tables, 4);
    const double scale = scaleTo / std::max(m.unitsPerEm, 1u);
    for (char32_t c : wanted) {
        const uint32_t glyph = map ? lookUp(in, map, c) : 0;
        if (glyph == 0 || glyph >= m.glyphs) {
            error = "the donor font has no glyph for " + codePoint(c);
            return false;
        }
        Scaled scaled;
        const auto [start, end] = glyphRange(in, tables, m, glyph);
        // A glyph with an empty range, such as a space, skips scaling and stays empty but is still
        // added, so its advance survives.
        if (end > start && !scaleGlyph(in, start, end, scale, scaled)) {
            error = "the donor font's glyph for " + codePoint(c) + (in.ok ? " is made of components" : " is damaged");
            return false;
        }
        const auto [advance, bearing] = horizontal(in, tables, m, glyph);
        // The bearing written is the scaled outline's xMin, not the donor's own; it is 0 for an
        // empty glyph.
        graft.horizontal.push_back({ uint32_t(std::lround(advance * scale)), scaled.xMin });
        graft.glyphs.push_back(std::move(scaled));
        graft.characters.push_back(c);
    }
    return in.ok;
}

// The base's format 12 subtable with a group for each new character.
std::vector<uint8_t> characterMap(Reader& in, size_t subtable, const Graft& graft, uint32_t firstGlyph)
{
    std::vector<std::array<uint32_t, 3>> groups;
    for (uint32_t i = 0, count = in.u32(subtable + 12); i < count && in.ok; ++i) {
        const size_t group = subtable + 16 + 12 * size_t(i);
        groups.push_back({ in.u32(group), in.u32(group + 4), in.u32(group + 8) });
    }
    // One group per character, with glyph numbers in graft order: if the base has 100 glyphs, the
    // third new character gets 102.
    for (size_t i = 0; i < graft.characters.size(); ++i)
        groups.push_back({ graft.characters[i], graft.characters[i], firstGlyph + uint32_t(i) });
    // Groups must ascend by first character for readers that search by halving; arrays compare by
    // that element first.
    std::sort(groups.begin(), groups.end());
    ByteWriter out(ByteWriter::BIG);
    // The length covers the 16-byte header and 12 bytes per group, so 3 groups give 52.
    out.int16(12).int16(0).int32(int32_t(16 + 12 * groups.size())).int32(0).int32(int32_t(groups.size()));
    for (const auto& group : groups)
        for (uint32_t value : group)
            out.int32(int32_t(value));
    return out.bytes();
}

// The base's cmap whose format 12 records point to `map`, laid at its end.
std::vector<uint8_t> withCharacterMap(const std::vector<uint8_t>& cmap, const std::vector<uint8_t>& map)
{
    Reader in{ cmap };
    std::vector<uint8_t> out = cmap;
    for (uint32_t i = 0, count = in.u16(2); i < count; ++i) {
        const size_t record = 4 + 8 * size_t(i);
        // `out` does not grow until after the loop, so its size is the offset at which the map
        // will start. The old subtable keeps its bytes but loses its records.
        if (in.u16(in.u32(record + 4)) == 12)
            set32(out, record + 4, uint32_t(out.size()));
    }
    out.insert(out.end(), map.begin(), map.end());
    return out;
}

// Sums big-endian 32-bit words with wrap-around, taking missing bytes at the end as zeros. The
// bytes 1, 2, 3, 4, 5 give 0x01020304 + 0x05000000 = 0x06020304.
uint32_t checksum(const std::vector<uint8_t>& bytes)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 4)
        for (size_t j = 0; j < 4; ++j)
            sum += uint32_t(i + j < bytes.size() ? bytes[i + j] : 0) << (24 - 8 * j);
    return sum;
}

// The file of these tables: directory, then each table padded to 4 bytes,
// with its checksum and the head table's whole-file adjustment.
std::vector<uint8_t> assemble(uint32_t version, std::map<std::string, std::vector<uint8_t>>& tables)
{
    // The adjustment field must be zero while the sums are taken, both for the head table and for
    // the whole file.
    set32(tables.at("head"), 8, 0);
    const uint16_t count = uint16_t(tables.size());
    uint16_t power = 1, log = 0;
    // Finds the largest power of two not above the count, for the directory's search fields. 10
    // tables give power 8 and log 3, written as 128, 3 and 32.
    while (power * 2 <= count)
        power *= 2, ++log;
    ByteWriter file(ByteWriter::BIG);
    file.int32(int32_t(version));
    for (uint32_t value : { uint32_t(count), power * 16u, uint32_t(log), count * 16u - power * 16u })
        file.int16(int16_t(value));
    // Both loops walk the map in tag order, so the offsets computed here match where the bytes
    // land. Lengths are recorded without padding while offsets advance with it: 5 bytes take up 8.
    size_t offset = file.size() + 16 * size_t(count), headAt = 0;
    for (const auto& [tag, bytes] : tables) {
        file.raw(tag).int32(int32_t(checksum(bytes))).int32(int32_t(offset)).int32(int32_t(bytes.size()));
        if (tag == "head")
            headAt = offset;
        offset += (bytes.size() + 3) & ~size_t(3);
    }
    for (const auto& [tag, bytes] : tables)
        file.raw(bytes).raw(std::string((4 - bytes.size() % 4) % 4, '\0'));
    std::vector<uint8_t> out = file.bytes();
    // Makes the checksum of the finished file equal the constant, since the field counted as 0 in
    // the sum.
    set32(out, headAt + 8, 0xB1B0AFBAu - checksum(out));
    return out;
}

} // namespace

bool TrueTypeGlyphGraft::graft(const std::vector<uint8_t>& base, const std::vector<uint8_t>& donor,
                               const std::u32string& characters, std::vector<uint8_t>& out, std::string& error)
{
    Tables baseTables, donorTables;
    if (!readTables(base, "base", baseTables, error) || !readTables(donor, "donor", donorTables, error))
        return false;
    Reader in{ base };
    const Metrics m = metrics(in, baseTables);
    const size_t baseMap = unicodeSubtable(in, baseTables, 12);
    if (baseMap == 0) {
        error = "the base font has no format 12 character map";
        return false;
    }
    std::u32string wanted;
    // Skips characters the base already maps and repeats in the request; what remains, in request
    // order, fixes the new glyph numbers.
    for (char32_t c : characters)
        if (lookUp(in, baseMap, c) == 0 && wanted.find(c) == std::u32string::npos)
            wanted += c;
    Graft graft;
    if (!takeGlyphs(donor, donorTables, m.unitsPerEm, wanted, graft, error))
        return false;

    // Glyphs and their offsets, the base's first.
    std::vector<uint8_t> glyf = baseTables.copy(base, "glyf");
    ByteWriter loca(ByteWriter::BIG);
    // The base's offsets keep their values but are rewritten in 32-bit form, whichever form the
    // base used.
    for (uint32_t glyph = 0; glyph < m.glyphs; ++glyph)
        loca.int32(int32_t(glyphOffset(in, baseTables, m, glyph)));
    // Pads before recording the end, because this entry both closes the last base glyph and opens
    // the first grafted one: 10 bytes become 12. An empty glyph later repeats the previous offset.
    glyf.resize((glyf.size() + 3) & ~size_t(3));
    loca.int32(int32_t(glyf.size()));
    for (const Scaled& glyph : graft.glyphs) {
        glyf.insert(glyf.end(), glyph.bytes.bytes().begin(), glyph.bytes.bytes().end());
        glyf.resize((glyf.size() + 3) & ~size_t(3));
        loca.int32(int32_t(glyf.size()));
    }
    // Full horizontal metrics for every glyph.
    std::vector<std::pair<uint32_t, int>> metricsOfAll;
    // Expands shared advances into full entries; otherwise glyphs appended after the base's short
    // tail could not have advances of their own.
    for (uint32_t glyph = 0; glyph < m.glyphs; ++glyph)
        metricsOfAll.push_back(horizontal(in, baseTables, m, glyph));
    metricsOfAll.insert(metricsOfAll.end(), graft.horizontal.begin(), graft.horizontal.end());
    ByteWriter hmtx(ByteWriter::BIG);
    uint32_t widest = 0;
    for (const auto& [advance, bearing] : metricsOfAll) {
        hmtx.int16(int16_t(advance)).int16(int16_t(bearing));
        widest = std::max(widest, advance);
    }
    // One test covers the base's character lookups, offsets and metrics read so far. `out` is not
    // touched before the last step, so a failure leaves it as it was.
    if (!in.ok) {
        error = "the base font's glyph tables run past its end";
        return false;
    }

    std::map<std::string, std::vector<uint8_t>> tables;
    for (const auto& [tag, range] : baseTables.ranges)
        tables[tag] = baseTables.copy(base, tag);
    const uint32_t total = uint32_t(metricsOfAll.size());
    tables["glyf"] = std::move(glyf);
    tables["loca"] = loca.bytes();
    tables["hmtx"] = hmtx.bytes();
    // Marks the glyph offsets as 32-bit, to match the rebuilt loca table.
    set16(tables["head"], 50, 1);
    // Every glyph now has a full metrics entry, so this count equals the glyph count set in maxp
    // below.
    set16(tables["hhea"], 34, total);
    set16(tables["hhea"], 10, std::max(in.u16(baseTables.ranges.at("hhea").first + 10), widest));
    std::vector<uint8_t>& maxp = tables["maxp"];
    set16(maxp, 4, total);
    // The short version of this table ends after the glyph count and has no maxima to raise.
    if (maxp.size() >= 10) {
        for (const Scaled& glyph : graft.glyphs) {
            // Readers may size buffers by these maxima, so they grow to fit the largest grafted
            // outline and never shrink.
            set16(maxp, 6, std::max(Reader{ maxp }.u16(6), glyph.points));
            set16(maxp, 8, std::max(Reader{ maxp }.u16(8), glyph.contours));
        }
    }
    tables["cmap"] = withCharacterMap(tables["cmap"], characterMap(in, baseMap, graft, m.glyphs));
    if (tables.count("post") && tables["post"].size() >= 32) {
        // The names would not cover the added glyphs, so only the 32-byte header stays, marked as
        // version 3, which carries no names.
        tables["post"].resize(32);
        set32(tables["post"], 0, 0x00030000);
    }
    out = assemble(in.u32(0), tables);
    return true;
}

} // namespace packkit
