// Tessellation of vector shapes into mesh sets, and drawing from the cache.
// Goals (Release build): a 500-curve outline with ten holes in at most 1 ms;
// 62 glyph-like outlines of about 30 curves each, drawn at 12 pixels, in at
// most 5 ms; a cached display in at most 1 us with no allocation; a glyph
// outline at scale 1e6, where curve splitting stops 16 levels deep, in at
// most 20 ms. The phone is about 30 times slower: tessellation stays a
// load-time cost, the cached display the per-frame one.

#include "HeapCounter.h"

#include "swfplayer/canvas.h"
#include "swfplayer/cxform.h"
#include "swfplayer/matrix.h"
#include "swfplayer/mesh.h"
#include "swfplayer/mesh_set.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using swfplayer::canvas;
using swfplayer::smart_ptr;

constexpr float kPi = 3.14159265f;

// A closed ring of `curves` quadratic curves around (cx, cy): anchors and
// control points on a circle, each moved in or out by up to a fiftieth of the
// radius, so that the outline wobbles. Clockwise rings
// are holes.
void curved_ring(canvas* c, std::mt19937& rng, float cx, float cy, float radius, int curves, bool clockwise)
{
    std::uniform_real_distribution<float> jitter(0.98f, 1.02f);
    const auto at = [&](float angle, float r) {
        return std::make_pair(cx + r * std::cos(angle), cy + r * std::sin(angle));
    };
    const float step = (clockwise ? -2 : 2) * kPi / float(curves);
    const auto start = at(0, radius);
    c->move_to(start.first, start.second);
    for (int i = 0; i < curves; ++i) {
        const float a = step * float(i + 1);
        const auto control = at(a - step / 2, radius * jitter(rng));
        const auto anchor = i + 1 == curves ? start : at(a, radius * jitter(rng));
        c->curve_to(control.first, control.second, anchor.first, anchor.second);
    }
}

struct Scene
{
    smart_ptr<swfplayer::player_context> context = new swfplayer::player_context;
    smart_ptr<swfplayer::player> owner = new swfplayer::player(context.get_ptr());
};

// A 500-curve outline of radius 10,000 twips with ten holes of 20 curves.
smart_ptr<canvas> outline_with_holes(Scene* scene)
{
    std::mt19937 rng(5);
    smart_ptr<canvas> c = new canvas(scene->owner.get_ptr());
    c->begin_fill(swfplayer::rgba(200, 30, 30, 255));
    curved_ring(c.get_ptr(), rng, 0, 0, 10000, 500, false);
    for (int i = 0; i < 10; ++i)
        curved_ring(c.get_ptr(), rng, -6000 + 1300.0f * float(i), 1000.0f * float(i % 3) - 1000, 500, 20, true);
    c->end_fill();
    return c;
}

// A glyph of a 1024-unit em: an outer ring of 22 curves and a counter of 8.
smart_ptr<canvas> glyph(Scene* scene, int index)
{
    std::mt19937 rng(100 + index);
    smart_ptr<canvas> c = new canvas(scene->owner.get_ptr());
    c->begin_fill(swfplayer::rgba(0, 0, 0, 255));
    curved_ring(c.get_ptr(), rng, 512, 512, 450, 22, false);
    curved_ring(c.get_ptr(), rng, 512, 512, 200, 8, true);
    c->end_fill();
    return c;
}

void draw(const canvas* c, float scale)
{
    swfplayer::matrix m;
    m.concatenate_scale(scale);
    c->display(m, swfplayer::cxform::identity, 1.0f, c->get_fill_styles(), c->get_line_styles());
}

// The outline tessellated at one pixel (scale 1).
void BM_OutlineWithHoles(benchmark::State& state)
{
    Scene scene;
    smart_ptr<canvas> c = outline_with_holes(&scene);
    int points = 0;
    for (auto _ : state) {
        swfplayer::mesh_set set(c.get_ptr(), 15);
        points = set.get_layers()[0].m_meshes[0]->m_triangle_strip.size() / 2;
        benchmark::DoNotOptimize(points);
    }
    state.counters["strip_points"] = points;
}

// 62 glyphs drawn at 12 pixels to the em, each tessellated anew.
void BM_GlyphsAt12Pixels(benchmark::State& state)
{
    Scene scene;
    std::vector<smart_ptr<canvas>> glyphs;
    for (int i = 0; i < 62; ++i)
        glyphs.push_back(glyph(&scene, i));
    const float scale = 12.0f * 20.0f / 1024.0f;
    for (auto _ : state) {
        for (const smart_ptr<canvas>& g : glyphs) {
            g->flush_cache();
            draw(g.get_ptr(), scale);
        }
    }
}

// A glyph drawn from its cached mesh set, without a renderer.
void BM_CachedDisplay(benchmark::State& state)
{
    Scene scene;
    smart_ptr<canvas> g = glyph(&scene, 0);
    draw(g.get_ptr(), 0.25f);
    const long before = benchsupport::heapAllocations();
    for (auto _ : state)
        draw(g.get_ptr(), 0.25f);
    state.counters["allocations"] = double(benchsupport::heapAllocations() - before);
}

// A glyph at scale 1e6: a tolerance far below a twip, so the splits stop at
// the depth limit.
void BM_GlyphAtScale1e6(benchmark::State& state)
{
    Scene scene;
    smart_ptr<canvas> g = glyph(&scene, 0);
    int points = 0;
    for (auto _ : state) {
        swfplayer::mesh_set set(g.get_ptr(), 20.0f / 1e6f * 0.75f);
        points = set.get_layers()[0].m_meshes[0]->m_triangle_strip.size() / 2;
    }
    state.counters["strip_points"] = points;
}

BENCHMARK(BM_OutlineWithHoles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphsAt12Pixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedDisplay)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GlyphAtScale1e6)->Unit(benchmark::kMillisecond);

} // namespace
