#pragma once
// One font file opened as a FreeType face, shared by every name and style
// that leads to the file, with the metrics of the glyphs asked of it so far.

#include "base/hash.h"
#include "base/tu_string.h"
#include "swfplayer/ref_counted.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

namespace swfplayer {

class membuf;
struct glyph_entity;

class face_entity : public ref_counted
{
public:
    // Takes over the file's bytes (null when FreeType reads the file itself)
    // and the face (null when the file did not open as one).
    face_entity(const tu_string& file_name, membuf* file_data, FT_Face face);
    ~face_entity() override;

    const tu_string& get_file_name() const { return m_file_name; }
    FT_Face get_face() const { return m_face; }
    // Loads (code, size) into the face's glyph slot, rendered when asked:
    // the glyph the slot holds already (its metrics loaded for layout) is
    // rendered in place rather than loaded again. False when the face lacks
    // the character or FreeType fails.
    bool load_glyph(uint16_t code, int size, bool render);
    // The metrics of (code, size), or null.
    glyph_entity* find_glyph(uint16_t code, int size) const;
    // Takes over the entity.
    void add_glyph(uint16_t code, int size, glyph_entity* entity);

private:
    tu_string m_file_name;
    membuf* m_file_data;
    FT_Face m_face;
    hash<uint64_t, glyph_entity*> m_glyphs;
    // The glyph key of what the face's glyph slot holds; none at first.
    uint64_t m_slot_key = UINT64_MAX;
    // The pixel size the face is set to; none at first.
    int m_pixel_size = 0;
};

} // namespace swfplayer
