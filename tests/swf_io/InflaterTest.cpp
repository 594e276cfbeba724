/*
 * Checks the reader that inflates zlib data from another file while presenting positions in the
 * uncompressed bytes. Each test compresses generated data, places it in a MemoryFile, lays an
 * inflater over it and compares what comes out with the original. Seeks in both directions, the
 * end flag, damaged input and the source position after closing are covered. The inflater works on
 * the source it was given, so that source has to outlive it.
 */
#include "support/MemoryFile.h"

#include "base/tu_file.h"
#include "base/zlib_adapter.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <memory>

using swfplayer::tu_file;
using testsupport::MemoryFile;

namespace {

// Compressible but not trivial: a slowly varying sequence with noise.
std::vector<uint8_t> sample_data(int n)
{
    std::vector<uint8_t> out(n);
    uint32_t x = 12345;
    for (int i = 0; i < n; i++) {
        // A fixed seed and wrapping 32-bit arithmetic give the same bytes on every run. The noise
        // adds 0 to 3 to a value that rises once per 64 bytes, so positions 640 to 703 hold 10 to
        // 13.
        x = x * 1103515245u + 12345u;
        out[i] = uint8_t((i / 64) + ((x >> 16) & 3));
    }
    return out;
}

std::vector<uint8_t> deflate_bytes(const std::vector<uint8_t>& data)
{
    // The worst-case size for this input. compress2 takes it as the capacity and overwrites it
    // with the length really used, to which the vector is then cut.
    uLongf size = compressBound(data.size());
    std::vector<uint8_t> out(size);
    // EXPECT is needed here, since a fatal ASSERT can only be used in a function that returns
    // void.
    EXPECT_EQ(Z_OK, compress2(out.data(), &size, data.data(), data.size(), 9));
    out.resize(size);
    return out;
}

// An 8-byte header, the compressed data, then a tail, like a compressed movie.
struct CompressedFile
{
    explicit CompressedFile(const std::vector<uint8_t>& data, const std::vector<uint8_t>& tail = {})
        : compressed(deflate_bytes(data)), source(layout(compressed, tail))
    {
        // Skips the header, so that an inflater made afterwards finds the start of the compressed
        // data at the current position.
        source.file()->set_position(8);
    }

    static std::vector<uint8_t> layout(const std::vector<uint8_t>& compressed, const std::vector<uint8_t>& tail)
    {
        std::vector<uint8_t> bytes(8, 'H');
        bytes.insert(bytes.end(), compressed.begin(), compressed.end());
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    }

    // Has to stay above source: members are initialized in declaration order, and source is built
    // from these bytes.
    std::vector<uint8_t> compressed;
    MemoryFile source;
};

std::vector<uint8_t> read_n(tu_file* f, int n)
{
    std::vector<uint8_t> out(n);
    // Cuts the result to the count delivered, so comparing vectors also checks the length of a
    // short read.
    out.resize(f->read_bytes(out.data(), n));
    return out;
}

// The range must lie within v; first plus count is not checked against its size.
std::vector<uint8_t> slice(const std::vector<uint8_t>& v, int first, int count)
{
    return std::vector<uint8_t>(v.begin() + first, v.begin() + first + count);
}

} // namespace

TEST(SwfInflater, SeekingBackRestartsAndDeliversTheSameBytes)
{
    const std::vector<uint8_t> data = sample_data(50000);
    CompressedFile file(data);
    std::unique_ptr<tu_file> inflater(swfplayer::zlib_adapter::make_inflater(file.source.file()));

    EXPECT_EQ(slice(data, 0, 100), read_n(inflater.get(), 100));
    EXPECT_EQ(100, inflater->get_position());
    // Deflate data can only be decoded forwards, so going from 100 back to 10 means starting
    // again. The restart has to return to offset 8 of the source, not 0, where the header bytes
    // are.
    EXPECT_EQ(10, inflater->set_position(10));
    EXPECT_EQ(slice(data, 10, 200), read_n(inflater.get(), 200));

    // A forward seek from 210 has to decode and drop the bytes in between.
    EXPECT_EQ(30000, inflater->set_position(30000));
    EXPECT_EQ(slice(data, 30000, 5000), read_n(inflater.get(), 5000));
    EXPECT_EQ(5, inflater->set_position(5));
    EXPECT_EQ(slice(data, 5, 20000), read_n(inflater.get(), 20000));
}

TEST(SwfInflater, ReportsTheEndFromTheReadThatReachedIt)
{
    const std::vector<uint8_t> data = sample_data(1000);
    CompressedFile file(data);
    std::unique_ptr<tu_file> inflater(swfplayer::zlib_adapter::make_inflater(file.source.file()));
    EXPECT_FALSE(inflater->get_eof());
    // Asks for 4000 of 1000 bytes, so this same read meets the end and the flag is set without a
    // further one.
    EXPECT_EQ(data, read_n(inflater.get(), 4000));
    EXPECT_TRUE(inflater->get_eof());
    // A request for nothing is answered with 0 even with a null buffer.
    EXPECT_EQ(0, inflater->read_bytes(nullptr, 0));
    EXPECT_TRUE(read_n(inflater.get(), 10).empty());

    EXPECT_EQ(3, inflater->set_position(3));
    // Going back clears the flag, and go_to_end then answers the uncompressed size.
    EXPECT_FALSE(inflater->get_eof());
    EXPECT_EQ(1000, inflater->go_to_end());
    EXPECT_TRUE(inflater->get_eof());
}

TEST(SwfInflater, ClosingLeavesTheSourceRightAfterTheCompressedData)
{
    const std::vector<uint8_t> data = sample_data(3000);
    CompressedFile file(data, std::vector<uint8_t>(5000, 'T'));
    // A plain pointer, because the source position is checked after the inflater is gone but
    // before the test ends.
    tu_file* inflater = swfplayer::zlib_adapter::make_inflater(file.source.file());
    EXPECT_EQ(data, read_n(inflater, 3000));
    delete inflater;
    // The 5000 tail bytes give the inflater room to read ahead; whatever it took beyond the
    // compressed data must have been given back by now.
    EXPECT_EQ(8 + int(file.compressed.size()), file.source.position());
}

TEST(SwfInflater, DamagedStreamsEndReadsInsteadOfLooping)
{
    const std::vector<uint8_t> data = sample_data(40000);

    // One way to spoil a valid stream, applied in place to a fresh copy for each case.
    struct Damage
    {
        const char* name;
        std::function<void(std::vector<uint8_t>*)> apply;
        bool keeps_prefix; // garbage decodes to garbage before zlib notices
    };
    const Damage cases[] = {
        { "cut in the middle", [](std::vector<uint8_t>* c) { c->resize(c->size() / 2); }, true },
        { "garbage in the middle",
          [](std::vector<uint8_t>* c) {
              for (size_t i = c->size() / 2; i < c->size(); i++)
                  (*c)[i] = uint8_t(i * 31);
          },
          false },
        { "not a zlib header", [](std::vector<uint8_t>* c) { (*c)[0] = 0x12; }, true },
        { "empty", [](std::vector<uint8_t>* c) { c->clear(); }, true },
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> compressed = deflate_bytes(data);
        d.apply(&compressed);
        MemoryFile source(compressed);
        std::unique_ptr<tu_file> inflater(swfplayer::zlib_adapter::make_inflater(source.file()));
        // Asks for more than the 40000 original bytes, so the read can stop only because the
        // stream gave out.
        const std::vector<uint8_t> got = read_n(inflater.get(), 50000);
        if (d.keeps_prefix) {
            EXPECT_LT(got.size(), data.size());
            EXPECT_EQ(slice(data, 0, int(got.size())), got);
        }
        // The failure lasts: another read gives nothing, the end flag stays false because the
        // stream never finished properly, and go_to_end stops at the bytes already decoded.
        EXPECT_TRUE(read_n(inflater.get(), 100).empty());
        EXPECT_FALSE(inflater->get_eof());
        EXPECT_EQ(int(got.size()), inflater->go_to_end());
    }
}
