// Glyph contexts: the TrueType and bitmap-font glyph sources that players
// of one context share, their atlases, clearing them, and putting glyphs
// into the atlases before text shows them.

#include "menufx/RenderFX.h"

#include "base/utf8.h"
#include "swfplayer/bitmap_glyph_provider.h"
#include "swfplayer/bitmap_glyph_texture_cache.h"
#include "swfplayer/edit_text_character.h"
#include "swfplayer/filter.h"
#include "swfplayer/font.h"
#include "swfplayer/glyph.h"
#include "swfplayer/glyph_provider.h"
#include "swfplayer/glyph_texture_cache.h"
#include "swfplayer/html_reader.h"
#include "swfplayer/player_context.h"
#include "swfplayer/rect.h"
#include "swfplayer/root.h"

#include <cassert>

using swfplayer::character;
using swfplayer::edit_text_character;
using swfplayer::player_context;

namespace {

// A null context stands for the default one. The result can still be null, so the callers that
// take a caller's pointer test it before use.
player_context* or_default(player_context* context)
{
    return context ? context : RenderFX::GetDefaultContext();
}

// Needs a context that is not null. A missing provider or atlas is skipped on its own, so one kind
// of glyph source can be reset without the other.
void reset_atlases(player_context* context)
{
    if (swfplayer::glyph_provider* provider = context->get_glyph_provider()) {
        if (provider->get_atlas())
            provider->get_atlas()->reset();
    }
    if (swfplayer::bitmap_glyph_provider* provider = context->get_bitmap_glyph_provider()) {
        if (provider->get_atlas())
            provider->get_atlas()->reset();
    }
}

} // namespace

player_context* RenderFX::CreateContext(const InitializationParameters& params)
{
    player_context* context = new player_context;
    // This reference belongs to the caller; DestroyContext drops it.
    context->add_ref();
    context->set_glyph_provider(
        new swfplayer::glyph_provider(params.glyph_cache_width, params.glyph_cache_height, params.fonts_in_memory));
    context->set_bitmap_glyph_provider(new swfplayer::default_bitmap_glyph_provider(
        params.bitmap_glyph_cache_width, params.bitmap_glyph_cache_height, params.fonts_in_memory));
    return context;
}

void RenderFX::DestroyContext(player_context* context)
{
    if (!context)
        return;
    // The players have to be gone before this call; the assert checks that only in builds that
    // keep asserts.
    assert(context->get_players().size() == 0 && "a context outlives its players");
    context->drop_ref();
}

void RenderFX::ClearGlyphTextureCaches(player_context* context)
{
    // Empties the atlases but leaves the fonts open and the text laid out as it is, unlike
    // ClearFonts.
    if (player_context* shared = or_default(context))
        reset_atlases(shared);
}

void RenderFX::ClearFonts(player_context* context)
{
    player_context* shared = or_default(context);
    if (!shared)
        return;
    if (swfplayer::glyph_provider* provider = shared->get_glyph_provider())
        provider->clear_faces();
    if (swfplayer::bitmap_glyph_provider* provider = shared->get_bitmap_glyph_provider())
        provider->clear_fonts();
    // Emptied after the fonts are released and before the fields are laid out below, so nothing
    // that layout puts into an atlas is wiped again.
    reset_atlases(shared);
    // Laid-out text names the released fonts: every field is laid out again
    // in the fonts opened afresh, keeping its text and the variable bound to it.
    swfplayer::array<character*> found;
    for (swfplayer::player* owner : shared->get_players()) {
        // The list is reused for each player; without emptying it, the fields of earlier players
        // would be laid out again.
        found.resize(0);
        if (character* movie = owner->get_root_movie())
            CollectCharacters(movie, nullptr, found);
        // The characters are collected first and laid out afterwards, so reformat does not run in
        // the middle of the walk over the tree.
        for (character* ch : found) {
            if (ch->is(swfplayer::EDIT_TEXT_CHARACTER))
                static_cast<edit_text_character*>(ch)->reformat();
        }
    }
}

int RenderFX::PreloadGlyphs(const unsigned short* codes, int count, const char* font_name, int size, bool bold,
                            bool italic, const swfplayer::filter* filter)
{
    // The player is asked for its context only when a root is set; otherwise the null context
    // makes the call return 0.
    player_context* shared = m_root ? m_player->get_context() : nullptr;
    if (!shared || !codes || count <= 0)
        return 0;
    // A temporary font that serves only to look glyphs up by name and style; the smart pointer
    // releases it on return.
    const swfplayer::smart_ptr<swfplayer::font> f = new swfplayer::font(m_player.get_ptr());
    f->set_name(font_name ? font_name : "");
    f->set_style(bold, italic);
    swfplayer::glyph_provider* provider = shared->get_glyph_provider();
    swfplayer::glyph_texture_cache* atlas = provider ? provider->get_atlas() : nullptr;
    swfplayer::bitmap_glyph_provider* bitmaps = shared->get_bitmap_glyph_provider();
    swfplayer::bitmap_glyph_texture_cache* bitmap_atlas = bitmaps ? bitmaps->get_atlas() : nullptr;
    // The key is the same for the whole run, so it is made once. Without a filter the default key
    // is used.
    const swfplayer::glyph_texture_cache::filter_info key =
        filter ? swfplayer::glyph_texture_cache::filter_key(*filter) : swfplayer::glyph_texture_cache::filter_info();
    for (int i = 0; i < count; ++i) {
        swfplayer::glyph g;
        // Embedded shapes need no atlas.
        if (!f->get_glyph(g, codes[i], size) || !g.image || !g.entity)
            continue;
        // The call requires a region, but the result is dropped: the look-up is made for its
        // effect on the atlas.
        swfplayer::rect region;
        // The image tells which source a glyph came from: if it is the TrueType atlas's own
        // bitmap, the glyph belongs there, otherwise it goes to the bitmap-font atlas, which takes
        // no filter key.
        if (atlas && g.image.get_ptr() == atlas->get_bitmap())
            atlas->get_glyph_region(codes[i], g.entity, size, key, region);
        else if (bitmap_atlas)
            bitmap_atlas->get_glyph_region(codes[i], g.entity, size, region);
    }
    // The number of codes asked for, including those skipped above, not the number of glyphs
    // placed.
    return count;
}

int RenderFX::PreloadGlyphs(const char* utf8_text, const char* font_name, int size, bool bold, bool italic,
                            const swfplayer::filter* filter)
{
    if (!utf8_text)
        return 0;
    swfplayer::array<unsigned short> codes;
    for (const char* at = utf8_text;;) {
        // The decoder moves the pointer on past each character, and code 0 ends the text.
        const unsigned int code = swfplayer::decode_next_unicode_character(&at);
        if (code == 0)
            break;
        // Beyond 16 bits no font has a code for it.
        if (code <= 0xFFFF)
            codes.push_back(static_cast<unsigned short>(code));
    }
    // Taking the address of the first element below needs at least one code.
    if (codes.size() == 0)
        return 0;
    // The result counts the codes kept: "A" followed by U+1F600 gives 1.
    return PreloadGlyphs(&codes[0], codes.size(), font_name, size, bold, italic, filter);
}

bool RenderFX::PrepareMeshes(character* start)
{
    // A null start means the whole movie. False comes back only when there is no root movie
    // either.
    character* from = start ? start : GetRootMovie();
    if (!from)
        return false;
    swfplayer::array<character*> found;
    CollectCharacters(from, nullptr, found);
    for (character* ch : found)
        ch->prepare_meshes();
    return true;
}

bool RenderFX::PreloadGlyphs(character* start)
{
    character* from = start ? start : GetRootMovie();
    swfplayer::array<character*> found;
    if (from)
        CollectCharacters(from, nullptr, found);
    for (character* ch : found) {
        if (!ch->is(swfplayer::EDIT_TEXT_CHARACTER))
            continue;
        edit_text_character* field = static_cast<edit_text_character*>(ch);
        const swfplayer::font* f = field->get_font();
        const char* name = f ? f->get_name().c_str() : "";
        const bool bold = f && f->is_bold();
        const bool italic = f && f->is_italic();
        // SWF lengths are in twips, 20 to a pixel: a height of 240 gives size 12, and 250 gives 12
        // too, because the cast cuts off the fraction.
        const int size = int(field->get_text_height() / 20.0f);
        // An HTML field shows its text without the tags.
        const swfplayer::tu_string text =
            field->is_html() ? swfplayer::html_reader::plain_text(field->get_text()) : field->get_text();
        // The filter is part of the atlas key, so each filter needs a pass of its own besides the
        // plain one below: a field with two filters makes three passes.
        for (const swfplayer::filter& filter : field->get_effect().filters)
            PreloadGlyphs(text.c_str(), name, size, bold, italic, &filter);
        PreloadGlyphs(text.c_str(), name, size, bold, italic, nullptr);
    }
    // True even when there was no movie or no text field to work on.
    return true;
}
