#include "swfplayer/face_entity.h"

#include "base/membuf.h"
#include "swfplayer/glyph_entity.h"

namespace swfplayer {

face_entity::face_entity(const tu_string& file_name, membuf* file_data, FT_Face face)
    : m_file_name(file_name), m_file_data(file_data), m_face(face)
{
}

face_entity::~face_entity()
{
    // The face reads from the file data until it is done.
    if (m_face)
        FT_Done_Face(m_face);
    for (auto& e : m_glyphs)
        delete e.second;
    delete m_file_data;
}

bool face_entity::load_glyph(uint16_t code, int size, bool render)
{
    if (!m_face)
        return false;
    const uint64_t key = glyph_entity_key(code, size);
    if (key == m_slot_key) {
        if (render && m_face->glyph->format != FT_GLYPH_FORMAT_BITMAP)
            return FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) == 0;
        return true;
    }
    m_slot_key = UINT64_MAX;
    // Setting a size runs the face's hinting programs again, which costs
    // more than a glyph: only a change of size does.
    if (size != m_pixel_size) {
        if (FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(size)) != 0)
            return false;
        m_pixel_size = size;
    }
    // A character the face lacks would draw as its missing-glyph box: the
    // face answers nothing, so the font's own outlines or the field's font
    // can draw it.
    const FT_UInt index = FT_Get_Char_Index(m_face, code);
    if (index == 0 || FT_Load_Glyph(m_face, index, render ? FT_LOAD_RENDER : FT_LOAD_NO_BITMAP) != 0)
        return false;
    m_slot_key = key;
    return true;
}

glyph_entity* face_entity::find_glyph(uint16_t code, int size) const
{
    glyph_entity* found = nullptr;
    m_glyphs.get(glyph_entity_key(code, size), &found);
    return found;
}

void face_entity::add_glyph(uint16_t code, int size, glyph_entity* entity)
{
    m_glyphs.add(glyph_entity_key(code, size), entity);
}

} // namespace swfplayer
