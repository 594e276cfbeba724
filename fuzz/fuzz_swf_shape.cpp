// Feeds one shape tag through its loader and draws what it built. The first
// byte picks the tag: DefineShape 1 to 4 (2, 22, 32, 83) or DefineMorphShape
// 1 and 2 (46, 84); the rest is the tag's body, which starts with the
// character id. The movie around it holds that tag alone. The definition is
// then point-tested and drawn through an instance at scales 1, 1e-3 and 1e5
// (a morph at ratios 0, 0.5 and 1 with them), without a render handler; the
// same bytes are then read as the shape's cached mesh sets, which are drawn
// at scale 1.

#include "../tests/support/MemoryFile.h"

#include "swfplayer/cache_options.h"
#include "swfplayer/character.h"
#include "swfplayer/character_def.h"
#include "swfplayer/matrix.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/rect.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/tag_loader_registry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace swfplayer;

namespace {

const int kTagCodes[] = { 2, 22, 32, 83, 46, 84 };

void append_u16(std::vector<uint8_t>* out, uint32_t v)
{
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

void append_u32(std::vector<uint8_t>* out, uint32_t v)
{
    append_u16(out, v & 0xFFFF);
    append_u16(out, v >> 16);
}

// "FWS", version 8, an empty frame rectangle, 30 frames a second, one
// frame; the tag in its long form; End.
std::vector<uint8_t> movie_of(int tag_code, const uint8_t* body, size_t size)
{
    std::vector<uint8_t> movie = { 'F', 'W', 'S', 8, 0, 0, 0, 0, 0x00, 0x00, 30, 1, 0 };
    append_u16(&movie, uint32_t(tag_code) << 6 | 0x3F);
    append_u32(&movie, uint32_t(size));
    movie.insert(movie.end(), body, body + size);
    append_u16(&movie, 0);
    const uint32_t length = uint32_t(movie.size());
    for (int i = 0; i < 4; ++i)
        movie[4 + i] = uint8_t(length >> (8 * i));
    return movie;
}

void draw_at(character* instance, float scale, float ratio)
{
    matrix m;
    m.concatenate_scale(scale);
    instance->set_matrix(m);
    instance->set_ratio(ratio);
    instance->display();
}

// Point tests have no side effect; storing their answers keeps them from being optimised away.
volatile bool s_pointTestSink;

void draw(character_def* def, character* instance)
{
    draw_at(instance, 1.0f, 0.0f);
    draw_at(instance, 1e-3f, 0.5f);
    draw_at(instance, 1e5f, 1.0f);
    rect bound;
    def->get_bound(&bound);
    s_pointTestSink = def->point_test_local((bound.m_x_min + bound.m_x_max) / 2, (bound.m_y_min + bound.m_y_max) / 2);
    s_pointTestSink = def->point_test_local(bound.m_x_min, bound.m_y_max);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The player logs through a callback; none is installed, so nothing is printed.
    ensure_loaders_registered();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int tag_code = kTagCodes[data[0] % 6];
    const int id = data[1] | data[2] << 8;
    testsupport::MemoryFile file(movie_of(tag_code, data + 1, size - 1));
    smart_ptr<player_context> context = new player_context;
    smart_ptr<player> owner = new player(context.get_ptr());
    smart_ptr<movie_def_impl> movie = new movie_def_impl(owner.get_ptr(), 0, 0);
    movie->read(file.new_file());
    smart_ptr<character_def> def = movie->get_character_def(id);
    if (def) {
        smart_ptr<character> instance = def->create_character_instance(nullptr, id);
        draw(def.get_ptr(), instance.get_ptr());
        testsupport::MemoryFile cached(data + 1, size - 1);
        def->input_cached_data(cached.file());
        draw_at(instance.get_ptr(), 1.0f, 1.0f);
    }
    return 0;
}
