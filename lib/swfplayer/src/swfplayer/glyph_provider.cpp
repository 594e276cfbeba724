/*
 * Turns a font name, style, character code and pixel size into a glyph image with bounds and
 * advance, using FreeType. A request first finds its face, through the last face used, the table
 * of faces or a font file that is checked and opened; then its metrics, which stay with the face
 * after the first load. With an atlas, glyphs are only measured here and the atlas's bitmap is
 * handed out; without one, each glyph gets its own image. Names without a font file and damaged
 * files are remembered too, until clear_faces.
 */
#include "swfplayer/glyph_provider.h"

#include "base/image_alpha.h"
#include "base/membuf.h"
#include "base/tu_file.h"
#include "swfplayer/glyph_entity.h"
#include "swfplayer/glyph_texture_cache.h"
#include "swfplayer/log.h"
#include "swfplayer/rect.h"
#include "swfplayer/render.h"
#include "swfplayer/swfplayer_host.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace swfplayer {

namespace {

// The face table's key: the name, then "B" when bold and "I" when italic.
tu_string style_key(const tu_string& name, bool bold, bool italic)
{
    tu_string key(name);
    if (bold)
        key += "B";
    if (italic)
        key += "I";
    return key;
}

// count is at most 4, or the first bytes are shifted out of the 32 bits. The bytes 00 01 00 00
// give 0x00010000.
uint32_t big_endian(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// The byte count of an open file; -1 when it did not open.
int file_length(tu_file& file)
{
    if (file.get_error() != tu_file::TU_FILE_NO_ERROR || file.go_to_end() != 0)
        return -1;
    return file.get_position();
}

// Whether the TrueType or OpenType file of `length` bytes, positioned
// anywhere, is damaged: another signature, or a table that its directory
// places past the end, as in a file cut short. The reason goes to damage.
bool font_file_damage(tu_file& file, int length, char* damage, size_t size)
{
    uint8_t head[12] = {};
    file.set_position(0);
    if (length < int(sizeof head) || file.read_bytes(head, sizeof head) != int(sizeof head)) {
        std::snprintf(damage, size, "it holds %d bytes, too few for a font", length);
        return true;
    }
    const uint32_t signature = big_endian(head, 4);
    if (signature == 0x74746366) // "ttcf": a collection, left to FreeType
        return false;
    if (signature != 0x00010000 && signature != 0x4F54544F && signature != 0x74727565) { // "OTTO", "true"
        std::snprintf(damage, size, "it is not a TrueType or OpenType font");
        return true;
    }
    const int tables = int(big_endian(head + 4, 2));
    // The directory starts right after the 12-byte header, where the read above stopped. Each
    // 16-byte record holds the table's tag, a checksum, its offset at byte 8 and its length at
    // byte 12.
    for (int i = 0; i < tables; ++i) {
        uint8_t record[16] = {};
        if (file.read_bytes(record, sizeof record) != int(sizeof record)) {
            std::snprintf(damage, size, "it holds %d bytes, fewer than its directory of %d tables", length, tables);
            return true;
        }
        // Added in 64 bits: offset 0xFFFFFFF0 plus length 0x20 gives 0x100000010, while 32 bits
        // would wrap to 0x10 and pass the test.
        const uint64_t end = uint64_t(big_endian(record + 8, 4)) + big_endian(record + 12, 4);
        if (end > uint64_t(length)) {
            std::snprintf(damage, size, "its table '%.4s' ends at byte %llu, past its end at %d (cut short)",
                          reinterpret_cast<const char*>(record), static_cast<unsigned long long>(end), length);
            return true;
        }
    }
    return false;
}

int power_of_two_at_least(int value)
{
    int p = 1;
    while (p < value)
        p *= 2;
    return p;
}

} // namespace

// Asks the host's global function of the same name first. Only a name containing "Times New Roman"
// has a fixed path to fall back on, ending in timesbi.ttf when bold and italic; whether that file
// exists shows when it is opened. On false, path is unchanged.
bool get_fontfile(const char* name, tu_string& path, bool bold, bool italic)
{
    if (!name)
        return false;
    char buffer[256] = {};
    if (::get_fontfile(name, bold, italic, buffer, sizeof(buffer))) {
        path = buffer;
        return true;
    }
    if (!std::strstr(name, "Times New Roman"))
        return false;
    path = "/usr/share/fonts/truetype/times";
    path += bold && italic ? "bi" : bold ? "b" : italic ? "i" : "";
    path += ".ttf";
    return true;
}

glyph_provider::glyph_provider(int atlas_width, int atlas_height, bool load_into_memory)
    : m_load_into_memory(load_into_memory)
{
    // Without FreeType no text can show: the program stops at once.
    const FT_Error error = FT_Init_FreeType(&m_library);
    if (error != 0) {
        std::fprintf(stderr, "can't init FreeType!  error = %d\n", error);
        std::exit(1);
    }
    if (atlas_width > 0 && atlas_height > 0)
        m_atlas = new glyph_texture_cache(atlas_width, atlas_height);
}

void glyph_provider::clear_faces()
{
    m_faces.clear();
    // get_face_entity would otherwise go on answering with a face that the table has dropped.
    m_last.face = nullptr;
}

glyph_provider::~glyph_provider()
{
    // Faces go before the library that made them.
    m_faces.clear();
    delete m_atlas;
    const FT_Error error = FT_Done_FreeType(m_library);
    if (error != 0)
        std::fprintf(stderr, "can't close FreeType!  error = %d\n", error);
}

// Different names and styles can resolve to one file, which is then opened once and shared by
// their keys. Null entries, kept for names without a file, are passed over.
face_entity* glyph_provider::find_face_by_file(const tu_string& path) const
{
    for (const auto& e : m_faces) {
        if (e.second && e.second->get_file_name() == path)
            return e.second.get_ptr();
    }
    return nullptr;
}

face_entity* glyph_provider::open_face(const tu_string& path)
{
    tu_file file(path.c_str(), "rb");
    const int length = file_length(file);
    if (length < 0) {
        // A missing file: in file mode an entity without face, which answers
        // nothing rather than trying again; in memory mode tried again when
        // asked again.
        if (!m_load_into_memory)
            return new face_entity(path, nullptr, nullptr);
        log_error("some error opening font '%s'\n", path.c_str());
        return nullptr;
    }
    char damage[128] = {};
    FT_Face face = nullptr;
    membuf* data = nullptr;
    if (!font_file_damage(file, length, damage, sizeof damage)) {
        FT_Error error = 0;
        if (m_load_into_memory) {
            data = new membuf;
            data->resize(length);
            file.set_position(0);
            // FreeType reads the face from this buffer without copying it, so the buffer goes to
            // the face_entity along with the face and must live as long.
            error = file.read_fully(data) == length
                ? FT_New_Memory_Face(m_library, static_cast<const FT_Byte*>(data->data()), length, 0, &face)
                : FT_Err_Cannot_Open_Stream;
        } else {
            error = FT_New_Face(m_library, path.c_str(), 0, &face);
        }
        if (error != 0 || !face)
            std::snprintf(damage, sizeof damage, "FreeType does not read it (error %d)", error);
    }
    if (!damage[0])
        return new face_entity(path, data, face);
    // Named once, beside FreeType's own failures rather than in the log,
    // which the game drops: the entity without face answers nothing when
    // asked again.
    std::fprintf(stderr, "error: font file '%s' is damaged: %s; text in its font draws without it\n", path.c_str(),
                 damage);
    delete data;
    return new face_entity(path, nullptr, nullptr);
}

face_entity* glyph_provider::get_face_entity(const tu_string& name, bool bold, bool italic)
{
    // Text asks for one font glyph after glyph.
    if (m_last.face && m_last.bold == bold && m_last.italic == italic && m_last.name == name)
        return m_last.face;
    const tu_string key = style_key(name, bold, italic);
    smart_ptr<face_entity> found;
    if (m_faces.get(key, &found)) {
        remember(name, bold, italic, found.get_ptr());
        return found.get_ptr();
    }
    tu_string path;
    if (!get_fontfile(name.c_str(), path, bold, italic)) {
        log_error("can't find font file '%s'\n", name.c_str());
        // The null entry keeps the host from being asked, and the error from being logged, again
        // for this name and style.
        m_faces.add(key, nullptr);
        return nullptr;
    }
    face_entity* face = find_face_by_file(path);
    if (!face) {
        face = open_face(path);
        // Nothing is stored for a file that memory mode could not open, which is what lets a later
        // request try again.
        if (!face)
            return nullptr;
    }
    m_faces.add(key, face);
    remember(name, bold, italic, face);
    return face;
}

void glyph_provider::remember(const tu_string& name, bool bold, bool italic, face_entity* face)
{
    m_last.name = name;
    m_last.bold = bold;
    m_last.italic = italic;
    m_last.face = face;
}

// Both sides are powers of two: pitch 13 and 18 rows give 16 by 32. An empty bitmap, as a space
// has, still gets 4 by 1, so load_glyph does not divide by zero.
void glyph_provider::image_size(int pitch, int rows, int* width, int* height)
{
    *width = power_of_two_at_least(std::max(pitch, 4));
    *height = power_of_two_at_least(std::max(rows, 1));
}

glyph_entity* glyph_provider::load_glyph(face_entity* face, uint16_t code, int size)
{
    if (!face->load_glyph(code, size, !m_atlas))
        return nullptr;
    const FT_GlyphSlot slot = face->get_face()->glyph;
    glyph_entity* entity = new glyph_entity;
    if (m_atlas) {
        // Only metrics now: the atlas renders the glyph when it is drawn.
        const int glyph_width = int(slot->metrics.width / 64);
        const int glyph_height = int(slot->metrics.height / 64);
        // The metrics count 64ths of a pixel, so a width of 640 is 10 pixels. The added pixel
        // covers a fraction that the division cut off.
        int width = glyph_width + 1;
        int height = glyph_height + 1;
        texture_cache::get_region_size_requirement(width, height);
        entity->bounds.m_x_max = float(glyph_width) / float(width);
        entity->bounds.m_y_max = float(glyph_height) / float(height);
    } else {
        const FT_Bitmap& bitmap = slot->bitmap;
        int width = 0;
        int height = 0;
        image_size(bitmap.pitch, int(bitmap.rows), &width, &height);
        image_alpha* image = create_alpha(width, height);
        if (image && image->data()) {
            // Cleared first, because the glyph can fill less than the padded image. Rows are
            // copied singly, as the image's pitch can differ from FreeType's.
            std::memset(image->data(), 0, size_t(image->pitch()) * height);
            for (int y = 0; y < int(bitmap.rows) && bitmap.pitch >= 0; ++y)
                std::memcpy(scanline(image, y), bitmap.buffer + size_t(y) * bitmap.pitch, bitmap.width);
            entity->image = render::create_bitmap_info_alpha(width, height, image->data());
        }
        delete image;
        entity->bounds.m_x_max = float(bitmap.width) / float(width);
        entity->bounds.m_y_max = float(bitmap.rows) / float(height);
    }
    const FT_Glyph_Metrics& m = slot->metrics;
    // The bearing becomes a fraction of the image, like x_max: with 13 of 16 pixels covered and a
    // bearing of 1 pixel, -0.8125 * 64 / 832 = -0.0625, one sixteenth. A glyph without width, such
    // as a space, is left out to avoid a division by zero.
    if (m.width > 0)
        entity->bounds.m_x_min = -entity->bounds.m_x_max * (float(m.horiBearingX) / float(m.width));
    if (m.height > 0)
        entity->bounds.m_y_min = entity->bounds.m_y_max * (float(m.horiBearingY) / float(m.height));
    // From 64ths of a pixel to 1024 units per em, hence 1024 / 64 = 16. At size 32 an advance of
    // 20 pixels is 1280, and 1280 * 16 / 32 = 640.
    entity->advance = float(m.horiAdvance) * 16.0f / float(size);
    return entity;
}

bitmap_info* glyph_provider::get_char_image(uint16_t code, const tu_string& name, bool bold, bool italic, int size,
                                            rect* bounds, float* advance)
{
    // Raised before the lookup, so that zero and negative sizes share the entry of size 1 and
    // load_glyph can divide by it.
    size = std::max(size, 1);
    face_entity* face = get_face_entity(name, bold, italic);
    // Null sends font::get_glyph on to the embedded shape; bounds and advance are still untouched
    // here.
    if (!face || !face->get_face())
        return nullptr;
    glyph_entity* entity = face->find_glyph(code, size);
    if (!entity) {
        entity = load_glyph(face, code, size);
        if (!entity)
            return nullptr;
        face->add_glyph(code, size, entity);
    }
    *bounds = entity->bounds;
    *advance = entity->advance;
    return m_atlas ? m_atlas->get_bitmap() : entity->image.get_ptr();
}

} // namespace swfplayer
