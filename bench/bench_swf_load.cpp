// Reading a movie: a 2 MB movie of 10,000 DoAction tags over 1,000 frames,
// plain and compressed. The compressed read must cost at most the plain read
// plus 1.5 times a bare zlib inflate of the same body (target:
// inflate_overhead <= 1.5): the reader adds little to the decompression.

#include "../tests/support/MemoryFile.h"
#include "packkit/SwfWriter.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/tag_loader_registry.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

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

void BM_ReadMovie(benchmark::State& state)
{
    ensure_loaders_registered();
    const std::vector<uint8_t> plain = movie(false);
    const std::vector<uint8_t> packed = movie(true);
    std::vector<uint8_t> body(plain.size() - 8);
    double plain_read = 0, packed_read = 0, inflate = 0;
    for (auto _ : state) {
        plain_read += read_seconds(plain);
        packed_read += read_seconds(packed);
        inflate += inflate_seconds(packed, body);
    }
    state.counters["megabytes"] = double(plain.size()) / (1 << 20);
    state.counters["plain_ms"] = plain_read * 1000 / state.iterations();
    state.counters["compressed_ms"] = packed_read * 1000 / state.iterations();
    state.counters["inflate_ms"] = inflate * 1000 / state.iterations();
    state.counters["inflate_overhead"] = (packed_read - plain_read) / inflate;
}
BENCHMARK(BM_ReadMovie)->Unit(benchmark::kMillisecond);

} // namespace
