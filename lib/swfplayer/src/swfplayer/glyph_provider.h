#pragma once
// The TrueType glyph source of a player context: finds the font file for a
// Flash font name and style, opens it once as a FreeType face shared by every
// name that leads to it, and answers for each (code, pixel size) with the
// glyph's metrics and either its atlas or an image of its own.
//
// When FreeType cannot start, the provider says so on standard error and the
// process ends with status 1; a damaged font file is named there, once, with
// the reason.

#include "base/hash.h"
#include "base/string_hash_functor.h"
#include "base/tu_string.h"
#include "swfplayer/face_entity.h"
#include "swfplayer/smart_ptr.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

namespace swfplayer {

class bitmap_info;
class glyph_texture_cache;
class rect;

// The font file of a name and style: the host's answer, else for a name
// holding "Times New Roman" the system's Times files; false for the rest.
bool get_fontfile(const char* name, tu_string& path, bool bold, bool italic);

class glyph_provider : public hook_allocated
{
public:
    // An atlas of that size when both are above 0. With load_into_memory each
    // font file is read whole and opened from memory.
    glyph_provider(int atlas_width, int atlas_height, bool load_into_memory);
    ~glyph_provider();
    glyph_provider(const glyph_provider&) = delete;
    glyph_provider& operator=(const glyph_provider&) = delete;

    // The face of a name and style (the provider keeps it), or null; a name
    // without a font file is logged once and remembered.
    face_entity* get_face_entity(const tu_string& name, bool bold, bool italic);
    // The glyph's metrics (bounds and advance filled) and the image it is
    // drawn from, the atlas when there is one; null, filling nothing, when
    // there is no face or FreeType cannot load the glyph. A size below 1
    // pixel is taken as 1.
    bitmap_info* get_char_image(uint16_t code, const tu_string& name, bool bold, bool italic, int size, rect* bounds,
                                float* advance);

    glyph_texture_cache* get_atlas() const { return m_atlas; }
    // Releases every face; text laid out with them must be laid out again.
    void clear_faces();

    // The image size for a rendered glyph without atlas: powers of two of at
    // least the pitch (and 4) and the rows.
    static void image_size(int pitch, int rows, int* width, int* height);

private:
    typedef hash<tu_string, smart_ptr<face_entity>, string_hash_functor> face_table;

    face_entity* find_face_by_file(const tu_string& path) const;
    face_entity* open_face(const tu_string& path);
    glyph_entity* load_glyph(face_entity* face, uint16_t code, int size);
    void remember(const tu_string& name, bool bold, bool italic, face_entity* face);

    FT_Library m_library = nullptr;
    bool m_load_into_memory;
    face_table m_faces;
    glyph_texture_cache* m_atlas = nullptr;
    // The face found last, for its name and style (a face stays as long as
    // the provider).
    struct
    {
        tu_string name;
        bool bold = false;
        bool italic = false;
        face_entity* face = nullptr;
    } m_last;
};

} // namespace swfplayer
