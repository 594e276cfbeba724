#pragma once
// The bitmap-font glyph source of a player context. When the host maps a
// Flash font name and style to a ".fnt" file, the font's glyphs come from
// that file, drawn from an RGBA atlas, and the TrueType source is not asked.
// How a file becomes a font is left to get_font_entity_impl.

#include "base/hash.h"
#include "base/stringi_hash_functor.h"
#include "base/tu_stringi.h"
#include "swfplayer/bitmap_font_entity.h"
#include "swfplayer/smart_ptr.h"

namespace swfplayer {

class bitmap_glyph_texture_cache;

class bitmap_glyph_provider : public hook_allocated
{
public:
    // An atlas of that size when both are above 0. With preload each font
    // file is read whole when opened.
    bitmap_glyph_provider(int atlas_width, int atlas_height, bool preload);
    virtual ~bitmap_glyph_provider();
    bitmap_glyph_provider(const bitmap_glyph_provider&) = delete;
    bitmap_glyph_provider& operator=(const bitmap_glyph_provider&) = delete;

    // The font of a name and style (the provider keeps it), or null, which is
    // remembered too; names compare without case.
    bitmap_font_entity* get_font_entity(const tu_string& name, bool bold, bool italic);

    bitmap_glyph_texture_cache* get_atlas() const { return m_atlas; }
    // Releases every font; text laid out with them must be laid out again.
    void clear_fonts() { m_fonts.clear(); }
    bool get_preload() const { return m_preload; }

protected:
    // A new font read from the file at path.
    virtual bitmap_font_entity* get_font_entity_impl(const tu_string& path) = 0;

private:
    typedef hash<tu_stringi, smart_ptr<bitmap_font_entity>, stringi_hash_functor> font_table;

    font_table m_fonts;
    bool m_preload;
    bitmap_glyph_texture_cache* m_atlas = nullptr;
};

// The provider the menu layer installs: fonts are ".fnt" files.
class default_bitmap_glyph_provider : public bitmap_glyph_provider
{
public:
    using bitmap_glyph_provider::bitmap_glyph_provider;

protected:
    bitmap_font_entity* get_font_entity_impl(const tu_string& path) override;
};

} // namespace swfplayer
