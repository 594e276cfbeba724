// Reading a movie: a 2 MB movie of 10,000 DoAction tags over 1,000 frames,
// plain and compressed, the fastest reading of each. The compressed read
// must cost at most the plain read plus 1.5 times a bare zlib inflate of the
// same body (target: inflate_overhead <= 1.5): the reader adds little to the
// decompression.
//
// A movie of one 1024 x 1024 lossless bitmap with alpha: reading it must
// cost at most twice a bare zlib uncompress of its pixel data (target:
// lossless_vs_uncompress <= 2), so the tag's inflation and the alpha
// conversion add little to zlib's own work.

#include "../tests/support/MemoryFile.h"
#include "packkit/SwfAssetTags.h"
#include "packkit/SwfWriter.h"
#include "swfplayer/bitmap_character_def.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/tag_loader_registry.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <vector>

using namespace swfplayer;

namespace {

enum
{
    FRAMES = 1000,
    ACTIONS_PER_FRAME = 10
};

// Push of a 190-character string, Pop, End: about 200 bytes a block.
std::vector<uint8_t> action_body(int index)
{
    std::vector<uint8_t> body = { 0x96, 192, 0, 0 };
    for (int i = 0; i < 190; ++i)
        body.push_back(uint8_t('a' + (index + i) % 26));
    body.push_back(0);
    body.push_back(0x17);
    body.push_back(0x00);
    return body;
}

std::vector<uint8_t> movie(bool compressed)
{
    packkit::SwfWriter w;
    w.frame({ 0, 9600, 0, 6400 }, 0x1E00, FRAMES);
    for (int frame = 0; frame < FRAMES; ++frame) {
        for (int i = 0; i < ACTIONS_PER_FRAME; ++i)
            w.tag(12, action_body(frame * ACTIONS_PER_FRAME + i));
        w.showFrame();
    }
    return w.end().finish(8, compressed);
}

// Thread CPU time: the figures compare costs, and a shared machine's load
// would swamp them in wall time.
double cpu_seconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double read_seconds(const std::vector<uint8_t>& bytes)
{
    testsupport::MemoryFile file(bytes);
    const double start = cpu_seconds();
    smart_ptr<movie_def_impl> def = new movie_def_impl(nullptr, 0, 0);
    def->read(file.new_file());
    const double seconds = cpu_seconds() - start;
    if (def->get_playlist(FRAMES - 1).size() != ACTIONS_PER_FRAME)
        std::abort();
    return seconds;
}

double inflate_seconds(const std::vector<uint8_t>& packed, std::vector<uint8_t>& body)
{
    const double start = cpu_seconds();
    uLongf size = uLongf(body.size());
    if (uncompress(body.data(), &size, packed.data() + 8, uLong(packed.size() - 8)) != Z_OK)
        std::abort();
    benchmark::ClobberMemory();
    return cpu_seconds() - start;
}

// The two reads take turns going first: the second read of a pair runs
// 1 to 2 ms slower (on the memory the first one gave back), more than the
// inflation costs, which would be charged to whichever read came second.
// Each figure is the fastest of its readings: what the machine charges to
// the thread besides (on a loaded virtual machine, up to tens of ms) only
// ever adds.
void BM_ReadMovie(benchmark::State& state)
{
    ensure_loaders_registered();
    const std::vector<uint8_t> plain = movie(false);
    const std::vector<uint8_t> packed = movie(true);
    std::vector<uint8_t> body(plain.size() - 8);
    double plain_read = INFINITY, packed_read = INFINITY, inflate = INFINITY;
    bool plain_first = true;
    for (auto _ : state) {
        const double first = read_seconds(plain_first ? plain : packed);
        const double second = read_seconds(plain_first ? packed : plain);
        plain_read = std::min(plain_read, plain_first ? first : second);
        packed_read = std::min(packed_read, plain_first ? second : first);
        inflate = std::min(inflate, inflate_seconds(packed, body));
        plain_first = !plain_first;
    }
    state.counters["megabytes"] = double(plain.size()) / (1 << 20);
    state.counters["plain_ms"] = plain_read * 1000;
    state.counters["compressed_ms"] = packed_read * 1000;
    state.counters["inflate_ms"] = inflate * 1000;
    state.counters["inflate_overhead"] = (packed_read - plain_read) / inflate;
}
// Enough pairs for the fastest readings to be found on a loaded machine.
BENCHMARK(BM_ReadMovie)->Unit(benchmark::kMillisecond)->MinTime(2.0);

enum
{
    BITMAP_SIDE = 1024
};

// Premultiplied alpha, red, green, blue: gradients that compress as images do.
std::vector<uint8_t> bitmap_pixels()
{
    std::vector<uint8_t> argb;
    argb.reserve(BITMAP_SIDE * BITMAP_SIDE * 4);
    for (int y = 0; y < BITMAP_SIDE; ++y) {
        for (int x = 0; x < BITMAP_SIDE; ++x)
            argb.insert(argb.end(), { 255, uint8_t(x), uint8_t(y), uint8_t((x ^ y) * 3) });
    }
    return argb;
}

double read_bitmap_seconds(const std::vector<uint8_t>& bytes)
{
    testsupport::MemoryFile file(bytes);
    const double start = cpu_seconds();
    smart_ptr<movie_def_impl> def = new movie_def_impl(nullptr, 0, 0);
    def->read(file.new_file());
    const double seconds = cpu_seconds() - start;
    if (!def->get_bitmap_character(1))
        std::abort();
    return seconds;
}

double uncompress_seconds(const std::vector<uint8_t>& packed, std::vector<uint8_t>& pixels)
{
    const double start = cpu_seconds();
    uLongf size = uLongf(pixels.size());
    if (uncompress(pixels.data(), &size, packed.data(), uLong(packed.size())) != Z_OK)
        std::abort();
    benchmark::ClobberMemory();
    return cpu_seconds() - start;
}

void BM_ReadLosslessBitmap(benchmark::State& state)
{
    ensure_loaders_registered();
    std::vector<uint8_t> pixels = bitmap_pixels();
    const std::vector<uint8_t> packed = packkit::SwfWriter::zlib(pixels);
    packkit::SwfWriter w;
    w.frame({ 0, 20480, 0, 20480 }, 0x1E00, 1);
    packkit::swftags::defineBitsLossless(w, 36, 1, 5, BITMAP_SIDE, BITMAP_SIDE, pixels);
    const std::vector<uint8_t> bytes = w.showFrame().end().finish(8, false);
    double read = 0, bare = 0;
    for (auto _ : state) {
        read += read_bitmap_seconds(bytes);
        bare += uncompress_seconds(packed, pixels);
    }
    state.counters["compressed_kb"] = double(packed.size()) / 1024;
    state.counters["read_ms"] = read * 1000 / state.iterations();
    state.counters["uncompress_ms"] = bare * 1000 / state.iterations();
    state.counters["lossless_vs_uncompress"] = read / bare;
}
BENCHMARK(BM_ReadLosslessBitmap)->Unit(benchmark::kMillisecond);

} // namespace
