// The TrueType glyph atlas with DejaVu Sans. Goals (Release build): the first
// use of 2,000 (code, size) glyphs (metrics, rendering, a region in a
// 1024 x 1024 atlas) within 1.5x FreeType's own FT_Load_Char with rendering
// of the same glyphs (`first_use_over_freetype` <= 1.5); a page of 500
// cached glyphs looked up (metrics and atlas region) in at most 50 ns each,
// with no allocation; churn in a 256 x 256 atlas, where every request
// evicts, within 2x a first insertion per glyph (`churn_over_insert` <= 2).

#include "FontFolder.h"
#include "HeapCounter.h"

#include "support/RecordingRenderHandler.h"
#include "swfplayer/glyph_provider.h"
#include "swfplayer/glyph_texture_cache.h"
#include "swfplayer/rect.h"
#include "swfplayer/render.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using swfplayer::glyph_provider;
using swfplayer::glyph_texture_cache;
using swfplayer::rect;
using swfplayer::tu_string;

const char* kDejaVu = benchsupport::dejavu_path();

// "Sans" is DejaVu Sans.
void enter_font_folder()
{
    benchsupport::enter_font_folder({ "Sans" });
}

struct GlyphKey
{
    uint16_t code;
    int size;
};

// count (code, size) pairs: printable codes at sizes from 8 pixels up.
std::vector<GlyphKey> glyph_keys(int count, int codes)
{
    std::vector<GlyphKey> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back({ uint16_t(33 + i % codes), 8 + i / codes });
    return keys;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Metrics and atlas region of each glyph, as text drawing asks for them.
void use_glyphs(glyph_provider* provider, const std::vector<GlyphKey>& keys)
{
    static const tu_string name("Sans");
    void* face = provider->get_face_entity(name, false, false);
    for (const GlyphKey& k : keys) {
        rect bounds;
        float advance = 0;
        provider->get_char_image(k.code, name, false, false, k.size, &bounds, &advance);
        rect region;
        provider->get_atlas()->get_glyph_region(k.code, face, k.size, glyph_texture_cache::filter_info{}, region);
        benchmark::DoNotOptimize(region);
    }
}

double freetype_seconds(const std::vector<GlyphKey>& keys)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Init_FreeType(&library);
    FT_New_Face(library, kDejaVu, 0, &face);
    const auto start = std::chrono::steady_clock::now();
    for (const GlyphKey& k : keys) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(k.size));
        FT_Load_Char(face, k.code, FT_LOAD_RENDER);
        benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
    const double seconds = seconds_since(start);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return seconds;
}

class Handler
{
public:
    Handler() { swfplayer::set_render_handler(&m_handler); }
    ~Handler() { swfplayer::set_render_handler(nullptr); }

private:
    testsupport::RecordingRenderHandler m_handler;
};

void BM_FirstUseAgainstFreeType(benchmark::State& state)
{
    enter_font_folder();
    Handler handler;
    const std::vector<GlyphKey> keys = glyph_keys(2000, 94);
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        auto provider = std::make_unique<glyph_provider>(1024, 1024, false);
        const auto start = std::chrono::steady_clock::now();
        use_glyphs(provider.get(), keys);
        const double seconds = seconds_since(start);
        state.SetIterationTime(seconds);
        ours += seconds;
        theirs += freetype_seconds(keys);
    }
    state.counters["first_use_over_freetype"] = ours / theirs;
    state.counters["ns_per_glyph"] = ours * 1e9 / double(state.iterations() * keys.size());
}

void BM_CachedPage(benchmark::State& state)
{
    enter_font_folder();
    Handler handler;
    const std::vector<GlyphKey> keys = glyph_keys(500, 94);
    glyph_provider provider(1024, 1024, false);
    use_glyphs(&provider, keys);
    const long before = benchsupport::heapAllocations();
    for (auto _ : state)
        use_glyphs(&provider, keys);
    state.counters["allocations"] = double(benchsupport::heapAllocations() - before);
    state.counters["ns_per_lookup"] = benchmark::Counter(
        double(keys.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ChurnAgainstInsertion(benchmark::State& state)
{
    enter_font_folder();
    Handler handler;
    // 500 glyphs of 24 and 25 pixels overflow a 256 x 256 atlas; 500 more of
    // 26 and 27 then each evict one.
    std::vector<GlyphKey> first = glyph_keys(500, 250);
    std::vector<GlyphKey> more = first;
    for (GlyphKey& k : first)
        k.size += 16;
    for (GlyphKey& k : more)
        k.size += 18;
    double insert = 0;
    double churn = 0;
    for (auto _ : state) {
        {
            glyph_provider roomy(1024, 1024, false);
            const auto start = std::chrono::steady_clock::now();
            use_glyphs(&roomy, first);
            insert += seconds_since(start);
        }
        glyph_provider full(256, 256, false);
        use_glyphs(&full, first);
        const auto start = std::chrono::steady_clock::now();
        use_glyphs(&full, more);
        const double seconds = seconds_since(start);
        churn += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["churn_over_insert"] = churn / insert;
}

} // namespace

BENCHMARK(BM_FirstUseAgainstFreeType)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChurnAgainstInsertion)->UseManualTime()->Unit(benchmark::kMicrosecond);
