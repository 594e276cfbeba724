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
#include <cstdio>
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

int power_of_two_at_least(int value)
{
    int p = 1;
    while (p < value)
        p *= 2;
    return p;
}

} // namespace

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
    const FT_Error error = FT_Init_FreeType(&m_library);
    if (error != 0) {
        m_library = nullptr;
        log_error("can't init FreeType!  error = %d; device fonts are off\n", error);
    }
    if (atlas_width > 0 && atlas_height > 0)
        m_atlas = new glyph_texture_cache(atlas_width, atlas_height);
}

void glyph_provider::clear_faces()
{
    m_faces.clear();
    m_last.face = nullptr;
}

glyph_provider::~glyph_provider()
{
    // Faces go before the library that made them.
    m_faces.clear();
    delete m_atlas;
    if (m_library) {
        const FT_Error error = FT_Done_FreeType(m_library);
        if (error != 0)
            report_error("can't close FreeType!  error = %d\n", error);
    }
}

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
    FT_Face face = nullptr;
    if (!m_load_into_memory) {
        // A file that does not open leaves an entity without face: asked
        // again, it answers nothing rather than trying again.
        FT_New_Face(m_library, path.c_str(), 0, &face);
        return new face_entity(path, nullptr, face);
    }
    tu_file file(path.c_str(), "rb");
    if (file.get_error() == tu_file::TU_FILE_NO_ERROR) {
        file.go_to_end();
        const int length = file.get_position();
        file.set_position(0);
        membuf* data = new membuf;
        data->resize(std::max(length, 0));
        if (length > 0 && file.read_fully(data) == length &&
            FT_New_Memory_Face(m_library, data->data(), length, 0, &face) == 0 && face)
            return new face_entity(path, data, face);
        delete data;
    }
    log_error("some error opening font '%s'\n", path.c_str());
    return nullptr;
}

face_entity* glyph_provider::get_face_entity(const tu_string& name, bool bold, bool italic)
{
    if (!m_library)
        return nullptr;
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
        m_faces.add(key, nullptr);
        return nullptr;
    }
    face_entity* face = find_face_by_file(path);
    if (!face) {
        face = open_face(path);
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
    if (m.width > 0)
        entity->bounds.m_x_min = -entity->bounds.m_x_max * (float(m.horiBearingX) / float(m.width));
    if (m.height > 0)
        entity->bounds.m_y_min = entity->bounds.m_y_max * (float(m.horiBearingY) / float(m.height));
    entity->advance = float(m.horiAdvance) * 16.0f / float(size);
    return entity;
}

bitmap_info* glyph_provider::get_char_image(uint16_t code, const tu_string& name, bool bold, bool italic, int size,
                                            rect* bounds, float* advance)
{
    size = std::max(size, 1);
    face_entity* face = get_face_entity(name, bold, italic);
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
