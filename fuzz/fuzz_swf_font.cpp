// Reads font, text and filter-list bodies into a small movie and uses what
// they built. The input is a list of chunks, each a kind byte, a 16-bit
// little-endian length and that many bytes: kinds 0 to 7 are the bodies of
// DefineFont, DefineFont2, DefineFont3, DefineFontInfo, DefineFontInfo2,
// DefineFontAlignZones, DefineText and DefineText2 (10, 48, 75, 13, 62, 73,
// 11, 33), each starting with its id; kind 8 is the filter list of a
// PlaceObject3. Every font then answers glyphs, units, height and kerning,
// and every text is drawn through an instance, with TrueType and bitmap
// glyph sources in the player's context.

#include "../tests/support/MemoryFile.h"

#include "swfplayer/bitmap_glyph_provider.h"
#include "swfplayer/character.h"
#include "swfplayer/character_def.h"
#include "swfplayer/font.h"
#include "swfplayer/glyph.h"
#include "swfplayer/glyph_provider.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/tag_loader_registry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

using namespace swfplayer;

namespace {

// Keeps the results read.
volatile float s_sink;

const int kTagCodes[] = { 10, 48, 75, 13, 62, 73, 11, 33 };
const int kPlaceObject3 = 70;

void append_u16(std::vector<uint8_t>* out, uint32_t v)
{
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

void append_tag(std::vector<uint8_t>* movie, int code, const std::vector<uint8_t>& body)
{
    append_u16(movie, uint32_t(code) << 6 | 0x3F);
    append_u16(movie, uint32_t(body.size()) & 0xFFFF);
    append_u16(movie, uint32_t(body.size()) >> 16);
    movie->insert(movie->end(), body.begin(), body.end());
}

// A PlaceObject3 of character 2 at depth 1 with the filter list given.
std::vector<uint8_t> place_with_filters(const uint8_t* list, size_t size)
{
    std::vector<uint8_t> body = { 0x02, 0x01, 1, 0, 2, 0 };
    body.insert(body.end(), list, list + size);
    return body;
}

// The movie of the chunks; the ids the definition tags name.
std::vector<uint8_t> movie_of(const uint8_t* data, size_t size, std::set<int>* ids)
{
    std::vector<uint8_t> movie = { 'F', 'W', 'S', 8, 0, 0, 0, 0, 0x00, 0x00, 30, 1, 0 };
    size_t at = 0;
    while (at + 3 <= size) {
        const int kind = data[at] % 9;
        const size_t length = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        const uint8_t* body = data + at + 3;
        at += 3 + length;
        if (kind == 8) {
            append_tag(&movie, kPlaceObject3, place_with_filters(body, length));
            continue;
        }
        append_tag(&movie, kTagCodes[kind], std::vector<uint8_t>(body, body + length));
        if (length >= 2)
            ids->insert(body[0] | body[1] << 8);
    }
    append_tag(&movie, 1, {});
    append_tag(&movie, 0, {});
    const uint32_t total = uint32_t(movie.size());
    for (int i = 0; i < 4; ++i)
        movie[4 + i] = uint8_t(total >> (8 * i));
    return movie;
}

void use_font(const font* f)
{
    glyph g;
    for (int code = 0; code < 130; code += 7) {
        f->get_glyph(g, uint16_t(code), code % 40);
        s_sink = g.advance + f->get_kerning_adjustment(code, code + 1);
    }
    s_sink = f->get_units_per_em() + f->get_height();
}

// One context and one player for every input: starting FreeType or a
// player's built-in objects per input would cost more than the input. The
// glyph sources remember the names asked for, and their atlases fill and
// start over, as in a long-running player. These tags run no script, so an
// input reaches no object of the player's but those it makes, and the sweep
// after it drops them all.
player* shared_player()
{
    static player* s_player = [] {
        player_context* context = new player_context;
        context->add_ref();
        context->set_glyph_provider(new glyph_provider(64, 64, false));
        context->set_bitmap_glyph_provider(new default_bitmap_glyph_provider(64, 64, true));
        player* owner = new player(context);
        owner->add_ref();
        return owner;
    }();
    return s_player;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ensure_loaders_registered();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::set<int> ids;
    testsupport::MemoryFile file(movie_of(data, size, &ids));
    {
        smart_ptr<movie_def_impl> movie = new movie_def_impl(shared_player(), 0, 0);
        movie->read(file.new_file());
        for (int id : ids) {
            if (font* f = movie->get_font(id))
                use_font(f);
            if (character_def* def = movie->get_character_def(id)) {
                smart_ptr<character> instance = def->create_character_instance(nullptr, id);
                instance->display();
            }
        }
    }
    // Nothing of the input is marked alive: the sweep keeps what the built-in
    // objects reach.
    shared_player()->set_as_garbage();
    shared_player()->clear_garbage();
    return 0;
}
