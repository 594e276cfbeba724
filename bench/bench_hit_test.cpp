// The search for what is under a finger: `get_topmost_mouse_entity` on a
// menu clip of 60 touchable children in a 10 x 6 grid over the 480 x 320
// screen, half DefineButton2 buttons whose hit area is a round shape of
// eight curves, half "btn" clips holding the same shape; the queries sweep a
// grid of points that land on shapes, between them and outside the menu.
//
// Figure to reach: at most 10 µs a query (`us_per_query`) and no allocation
// (`allocs_per_query` 0): three cursors a frame stay negligible on the
// phone, which is about 30x slower.

#include "HeapCounter.h"
#include "MemoryMovie.h"
#include "packkit/SwfButtonTags.h"
#include "packkit/SwfShapeTags.h"
#include "packkit/SwfTimeline.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_instance.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace swfplayer;
namespace tags = packkit::swftags;

namespace {

const uint16_t ROUND = 1;
const uint16_t BUTTON = 2;
const uint16_t BTN_CLIP = 3;
const uint16_t MENU = 4;
const int COLUMNS = 10;
const int ROWS = 6;
const int CELL = 960; // twips: 48 pixels
const int RADIUS = 400;

// A disc of radius RADIUS around (RADIUS, RADIUS) in eight quadratic curves.
void round_shape(packkit::SwfWriter& w)
{
    tags::Shape shape;
    shape.bounds = { 0, 2 * RADIUS, 0, 2 * RADIUS };
    shape.fills = { tags::solidFill(tags::Color{ 40, 80, 200, 255 }) };
    tags::ShapeRecords r(22, 1, 1);
    const int c = 166; // the control offset of a 45-degree arc of radius 400
    r.moveTo(2 * RADIUS, RADIUS, 1, -1, -1)
        .curveTo(0, c, -117, 117)
        .curveTo(-117, 117, -166, 0)
        .curveTo(-166, 0, -117, -117)
        .curveTo(-117, -117, 0, -166)
        .curveTo(0, -166, 117, -117)
        .curveTo(117, -117, 166, 0)
        .curveTo(166, 0, 117, 117)
        .curveTo(117, 117, 0, c)
        .end();
    tags::defineShape(w, 22, ROUND, shape, r);
}

// A menu clip of COLUMNS x ROWS touchable children.
std::vector<uint8_t> menu_movie()
{
    packkit::SwfWriter w;
    w.frame({ 0, 9600, 0, 6400 }, 0x1E00, 1);
    round_shape(w);
    tags::ButtonRecord record;
    record.characterId = ROUND;
    tags::defineButton2(w, BUTTON, { record }, {});
    packkit::SwfWriter clip;
    tags::placeObject2(clip, tags::place(ROUND, 1), 8);
    tags::defineSprite(w, BTN_CLIP, 1, clip.showFrame().end());
    packkit::SwfWriter menu;
    for (int i = 0; i < COLUMNS * ROWS; ++i) {
        const bool button = i % 2 == 0;
        tags::Placement p =
            tags::place(button ? BUTTON : BTN_CLIP, uint16_t(i + 1), button ? "" : "btn_" + std::to_string(i));
        p.hasMatrix = true;
        p.x = (i % COLUMNS) * CELL;
        p.y = (i / COLUMNS) * CELL;
        tags::placeObject2(menu, p, 8);
    }
    tags::defineSprite(w, MENU, 1, menu.showFrame().end());
    tags::placeObject2(w, tags::place(MENU, 1, "menu"), 8);
    w.showFrame().end();
    return w.finish(8, false);
}

void BM_TopmostMouseEntity(benchmark::State& state)
{
    benchsupport::MemoryMovie m(menu_movie());
    character* root_movie = m.instance->get_root_movie();
    // Points every 7 pixels over the screen and a little beyond.
    std::vector<std::pair<float, float>> points;
    for (int y = -20; y < 340; y += 7) {
        for (int x = -20; x < 500; x += 7)
            points.emplace_back(x * 20.0f, y * 20.0f);
    }
    size_t next = 0;
    long hits = 0;
    const long allocations = benchsupport::heapAllocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto& p = points[next];
        next = next + 1 == points.size() ? 0 : next + 1;
        character* found = root_movie->get_topmost_mouse_entity(p.first, p.second);
        hits += found != nullptr;
        benchmark::DoNotOptimize(found);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double queries = double(state.iterations());
    state.counters["allocs_per_query"] = double(benchsupport::heapAllocations() - allocations) / queries;
    state.counters["hit_share"] = double(hits) / queries;
    state.counters["us_per_query"] = seconds * 1e6 / queries;
}
BENCHMARK(BM_TopmostMouseEntity);

} // namespace
