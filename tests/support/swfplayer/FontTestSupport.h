#pragma once
// Shared pieces of the font tests: a player with the tag loaders whose
// context gets glyph sources,
// a recording render handler installed, a working directory in which font
// names lead to DejaVu Sans (the game's font hook answers "./<name>.ttf"),
// and FreeType's own view of a DejaVu glyph to compare with.

#include "support/swfplayer/SwfMovieTestSupport.h"
#include "support/RecordingRenderHandler.h"
#include "support/ScratchFolder.h"
#include "swfplayer/bitmap_glyph_provider.h"
#include "swfplayer/glyph_provider.h"
#include "swfplayer/player_context.h"
#include "swfplayer/render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <string>
#include <vector>

namespace swffonts {

inline const char* dejavu_path()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// What FreeType renders for one DejaVu Sans glyph.
struct RenderedGlyph
{
    int width = 0;
    int rows = 0;
    int pitch = 0;
    std::vector<uint8_t> pixels; // rows of width bytes
    FT_Glyph_Metrics metrics{};
};

inline RenderedGlyph render_dejavu(uint16_t code, int size)
{
    RenderedGlyph out;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return out;
    if (FT_New_Face(library, dejavu_path(), 0, &face) == 0) {
        FT_Set_Pixel_Sizes(face, 0, size);
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) == 0) {
            const FT_Bitmap& b = face->glyph->bitmap;
            out.width = int(b.width);
            out.rows = int(b.rows);
            out.pitch = b.pitch;
            for (int y = 0; y < out.rows; ++y)
                out.pixels.insert(out.pixels.end(), b.buffer + y * b.pitch, b.buffer + y * b.pitch + b.width);
            out.metrics = face->glyph->metrics;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return out;
}

class FontTest : public swfmovie::MovieTest
{
protected:
    FontTest() : m_folder(testsupport::ScratchFolder::Entered) { swfplayer::set_render_handler(&m_handler); }
    ~FontTest() override
    {
        m_context->set_glyph_provider(nullptr);
        m_context->set_bitmap_glyph_provider(nullptr);
        swfplayer::set_render_handler(nullptr);
    }

    // Makes "<name>.ttf" in the working directory lead to DejaVu Sans, or to
    // the face given.
    void link_font(const std::string& file_name, const char* face = dejavu_path())
    {
        std::filesystem::create_symlink(face, m_folder.file(file_name));
    }
    swfplayer::glyph_provider* install_provider(int atlas_width, int atlas_height, bool load_into_memory = false)
    {
        swfplayer::glyph_provider* provider =
            new swfplayer::glyph_provider(atlas_width, atlas_height, load_into_memory);
        m_context->set_glyph_provider(provider);
        return provider;
    }
    swfplayer::bitmap_glyph_provider* install_bitmap_provider(int atlas_width, int atlas_height, bool preload = false)
    {
        swfplayer::bitmap_glyph_provider* provider =
            new swfplayer::default_bitmap_glyph_provider(atlas_width, atlas_height, preload);
        m_context->set_bitmap_glyph_provider(provider);
        return provider;
    }
    int count_calls(const std::string& prefix) const
    {
        int count = 0;
        for (const std::string& call : m_handler.calls())
            count += call.compare(0, prefix.size(), prefix) == 0;
        return count;
    }

    testsupport::ScratchFolder m_folder;
    testsupport::RecordingRenderHandler m_handler;
};

} // namespace swffonts
