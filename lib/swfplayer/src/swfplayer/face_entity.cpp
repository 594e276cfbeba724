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
