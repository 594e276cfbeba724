/*
 * Finds the font for a name and style, opening each font file once and keeping the result for
 * later requests. The fonts point back to this provider and draw from its one atlas.
 */
#include "swfplayer/bitmap_glyph_provider.h"

#include "swfplayer/bitmap_glyph_texture_cache.h"
#include "swfplayer/default_bitmap_font_entity.h"
#include "swfplayer/swfplayer_host.h"

#include <cstring>

namespace swfplayer {

bitmap_glyph_provider::bitmap_glyph_provider(int atlas_width, int atlas_height, bool preload) : m_preload(preload)
{
    // Without a positive size in both directions no atlas is made here.
    if (atlas_width > 0 && atlas_height > 0)
        m_atlas = new bitmap_glyph_texture_cache(atlas_width, atlas_height);
}

bitmap_glyph_provider::~bitmap_glyph_provider()
{
    m_fonts.clear();
    delete m_atlas;
}

bitmap_font_entity* bitmap_glyph_provider::get_font_entity(const tu_string& name, bool bold, bool italic)
{
    // The style is part of the key: bold italic "Arial" becomes "ArialBI".
    tu_string key_text(name);
    if (bold)
        key_text += "B";
    if (italic)
        key_text += "I";
    const tu_stringi key(key_text);
    smart_ptr<bitmap_font_entity> found;
    if (m_fonts.get(key, &found))
        return found.get_ptr();

    bitmap_font_entity* font = nullptr;
    char path[256] = {};
    if (::get_fontfile(name.c_str(), bold, italic, path, sizeof(path)) &&
        (std::strstr(path, ".fnt") || std::strstr(path, ".FNT"))) {
        // Different keys can resolve to one file, so an open font is shared.
        for (const auto& e : m_fonts) {
            if (e.second && e.second->get_file_name() == path) {
                font = e.second.get_ptr();
                break;
            }
        }
        if (!font)
            font = get_font_entity_impl(path);
    }
    // A null font is stored too, which spares repeated file lookups.
    m_fonts.add(key, font);
    return font;
}

bitmap_font_entity* default_bitmap_glyph_provider::get_font_entity_impl(const tu_string& path)
{
    return new default_bitmap_font_entity(this, path);
}

} // namespace swfplayer
