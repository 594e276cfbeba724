// The decoders against files written by packkit's writers: ".swav" ADPCM,
// WAVE with 16-bit PCM or IMA ADPCM, and hostile headers.
#include "IO/Audio/AdpcmDecoder.h"
#include "IO/Audio/CSoundDecoderADPCM.h"
#include "IO/Audio/CSoundDecoderMSWAV.h"
#include "support/SoundSamples.h"
#include "packkit/ByteWriter.h"
#include "packkit/SwavWriter.h"
#include "packkit/WaveWriter.h"
#include "support/CapturedLog.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using packkit::WaveWriter;
using Bytes = std::vector<uint8_t>;
using Samples = std::vector<int16_t>;

// Builds sound files as byte vectors, writes them to a scratch folder and opens them with the
// ADPCM and WAVE decoders, then compares the frame counts, the samples and the reported sizes with
// values worked out by hand. Decode counts in frames, one sample per channel, while the buffers
// hold single samples, so the tests multiply by the channel count. Comparisons against a tone
// allow a tolerance, because ADPCM is lossy; PCM is compared exactly. A decoder keeps its position
// between calls, so the order of the Decode and GoTo calls within a test matters.
class SoundDecoder : public ::testing::Test
{
protected:
    // Hands the name straight back so that the call can sit inside a decoder's constructor
    // argument: the file is complete on disk before the decoder opens it under the same relative
    // name.
    const char* Write(const char* name, const Bytes& bytes)
    {
        packkit::ByteWriter::writeFile(name, bytes);
        return name;
    }

    // Decodes requests of n until a call produces nothing (at most `calls`).
    static Samples DecodeAll(ISoundDecoder& decoder, int n, int channels, int calls = 1000)
    {
        // Stops at the first call that returns 0 frames. The bound on the calls keeps a decoder
        // that never reports its end from hanging the test. Looping is off here, since a looping
        // decoder would start over instead of ending.
        Samples all;
        Samples out(static_cast<size_t>(n * channels));
        for (int call = 0; call < calls; ++call) {
            const int frames = decoder.Decode(out.data(), n, false);
            if (frames == 0)
                break;
            // Appends just what this call produced: the buffer is reused, so values past frames *
            // channels may be left over from the call before.
            all.insert(all.end(), out.begin(), out.begin() + frames * channels);
        }
        return all;
    }

    // Compares the common length alone, so padding after the shorter run is ignored, and an empty
    // run gives 0. Callers therefore check the sample count separately before they rely on the
    // result.
    static int MaxError(const Samples& a, const Samples& b)
    {
        int error = 0;
        // Both operands are promoted to int before the subtraction, so even -32768 against 32767
        // gives 65535 without overflow.
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            error = std::max(error, std::abs(a[i] - b[i]));
        return error;
    }

    // Googletest builds a new fixture object for each test, so each one gets its own folder and
    // names such as "b.wav" cannot clash between tests.
    testsupport::ScratchFolder m_folder{ testsupport::ScratchFolder::Entered };
};

TEST_F(SoundDecoder, SwavLoopingShortOfTheRequestRewindsToTheInitialState)
{
    // Each byte holds two 4-bit codes, so 1000 bytes make the 2000 samples declared in the header.
    const Bytes data(1000, 0x17);
    CSoundDecoderADPCM decoder(Write("a.swav", packkit::SwavWriter::file(100, 20, data, 2000)));
    ASSERT_TRUE(decoder.IsValid());
    // A .swav sample is written to both sides of a frame, so room for 4410 frames takes 2 * 4410
    // values.
    Samples first(2 * 4410), second(2 * 4410);
    EXPECT_EQ(decoder.Decode(first.data(), 4410, true), 2000);
    // The first call stopped at the end of the data instead of filling the request from the start;
    // a full 2000 frames here shows that it also rewound.
    EXPECT_EQ(decoder.Decode(second.data(), 4410, true), 2000);
    // ADPCM codes are differences from the running predictor. Had the second pass kept the final
    // predictor and index of the first, the same codes would have given other samples.
    EXPECT_EQ(first, second) << "the second call starts again from the state at byte 40";
    for (int frame = 0; frame < 2000; ++frame)
        ASSERT_EQ(first[2 * frame], first[2 * frame + 1]) << "every sample is both sides of a frame";
    // This decoder reports no rate of its own, so whoever plays the sound has to supply one.
    EXPECT_EQ(decoder.GetSamplingRate(), -1);
    // False although the looping decoder would go on delivering, so this result cannot serve as an
    // end test for a looping .swav.
    EXPECT_FALSE(decoder.HasMoreData());

    // Without loop the end stays the end.
    CSoundDecoderADPCM once("a.swav");
    EXPECT_EQ(once.Decode(first.data(), 4410, false), 2000);
    EXPECT_EQ(once.Decode(first.data(), 4410, false), 0);
}

TEST_F(SoundDecoder, DecodersAlsoReadFilesOpenedForThem)
{
    // The streams opened below read these vectors in place. Both are declared before the decoders
    // and so are destroyed after them.
    const Bytes wave = WaveWriter::pcm16(22050, 1, { 5, 6, 7 });
    const Bytes swav = packkit::SwavWriter::file(0, 0, Bytes(10, 0x11), 20);
    // fmemopen takes a non-const pointer; mode "rb" keeps the stream from writing through it.
    CSoundDecoderMSWAV waveDecoder(fmemopen(const_cast<uint8_t*>(wave.data()), wave.size(), "rb"), "memory.wav");
    CSoundDecoderADPCM swavDecoder(fmemopen(const_cast<uint8_t*>(swav.data()), swav.size(), "rb"), "memory.swav");
    Samples out(2 * 100);
    EXPECT_EQ(waveDecoder.Decode(out.data(), 100, false), 3);
    // Mono PCM takes one value per frame, so the third frame is out[2]. The .swav decoder would
    // have put its second frame there.
    EXPECT_EQ(out[2], 7);
    // 10 bytes of two codes each: 20 frames, which fill 40 of the 200 values.
    EXPECT_EQ(swavDecoder.Decode(out.data(), 100, false), 20);
}

TEST_F(SoundDecoder, SwavRequestsLargerThanTheReadBufferComeInPieces)
{
    const Samples tone = soundtest::Tone(30000);
    CSoundDecoderADPCM decoder(Write("tone.swav", packkit::SwavWriter::encode(tone)));
    // Asks for 20000 frames at a time but accepts fewer per call; what has to match is the sum of
    // the pieces.
    Samples stereo = DecodeAll(decoder, 20000, 2);
    // An exact count, so a sample lost or repeated where two pieces meet fails here even if the
    // tolerance below would hide it.
    ASSERT_EQ(stereo.size(), 2 * tone.size());
    Samples left;
    // Takes every second value, the left side, to get back to the mono layout of the tone.
    for (size_t i = 0; i < stereo.size(); i += 2)
        left.push_back(stereo[i]);
    EXPECT_LT(MaxError(left, tone), 600);
}

TEST_F(SoundDecoder, ImaStereoServesWholeBlocksAndTrimsThePaddingWhenLooping)
{
    const Samples tone = soundtest::Tone(10000, 2);
    // A stereo block of 2048 bytes starts with 4 header bytes per channel, which carry the first
    // frame. The other 2040 bytes are 1020 per channel at two codes a byte, so a block holds 1 +
    // 2040 = 2041 frames.
    CSoundDecoderMSWAV decoder(Write("s.wav", WaveWriter::imaAdpcm(22050, 2, 2048, tone)));
    ASSERT_TRUE(decoder.IsValid());
    EXPECT_EQ(decoder.GetChannel(), 2);
    EXPECT_EQ(decoder.GetSamplingRate(), 22050);
    EXPECT_EQ(decoder.GetSampleFormat(), 4);
    // Rounds the request up to whole blocks: 4410 / 2041 is a little over 2, so 3 * 2041 = 6123.
    // Buffers have to be sized from this result and not from the request.
    EXPECT_EQ(decoder.GetNumSamplesPerDecode(4410), 6123);
    EXPECT_EQ(decoder.GetNumSamplesPerDecode(4082), 4082) << "whole blocks stay as they are";
    EXPECT_EQ(decoder.GetNbEffectiveSamples(), 10000);
    // 10000 frames need five blocks, which hold 10205. The last 205 frames are padding; they count
    // in this total but not in the effective samples.
    EXPECT_EQ(decoder.GetTotalSamples(), 5 * 2041);
    // Based on the effective count: 10000 frames of two 16-bit samples.
    EXPECT_EQ(decoder.GetPCMSize(), 40000);

    Samples out(2 * 6123);
    // A third block would need 6123 frames of room, so the call stops after two blocks and leaves
    // the last 328 frames of the request unfilled.
    EXPECT_EQ(decoder.Decode(out.data(), 4410, false), 4082) << "two blocks of 2041";
    decoder.GoTo(0);
    EXPECT_EQ(decoder.Decode(out.data(), 6123, true), 6123);
    EXPECT_TRUE(decoder.HasMoreData());
    // Two blocks with 4082 frames are left, but 10000 - 6123 = 3877 of them are real. With looping
    // on, the 205 padding frames are cut so that they are not heard at the seam.
    EXPECT_EQ(decoder.Decode(out.data(), 6123, true), 3877) << "10000 mod 6123 at the wrap";
    EXPECT_EQ(decoder.Decode(out.data(), 6123, true), 6123) << "from the start again";

    decoder.GoTo(0);
    const Samples all = DecodeAll(decoder, 6123, 2);
    // Without looping the padding is delivered too: five whole blocks, 10205 frames.
    ASSERT_EQ(all.size(), 2u * 5 * 2041);
    EXPECT_FALSE(decoder.HasMoreData());
    // The tone holds 10000 frames, so MaxError stops there and the padding is not judged.
    EXPECT_LT(MaxError(all, tone), 600) << "each channel on its own side";
}

TEST_F(SoundDecoder, ImaBlocksThatDoNotDivideTheReadBufferDecodeWhole)
{
    struct Case
    {
        uint16_t channels;
        uint16_t blockSize;
    };
    // The blocks hold 2993, 2993, 16377 and 513 frames in turn: one frame from the header plus two
    // for each further byte of a channel.
    for (const Case& c : { Case{ 1, 1500 }, Case{ 2, 3000 }, Case{ 1, 8192 }, Case{ 2, 520 } }) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, blocks of " + std::to_string(c.blockSize));
        const Samples tone = soundtest::Tone(20000, c.channels);
        CSoundDecoderMSWAV decoder(Write("b.wav", WaveWriter::imaAdpcm(22050, c.channels, c.blockSize, tone)));
        ASSERT_TRUE(decoder.IsValid());
        const int perBlock = WaveWriter::imaSamplesPerBlock(c.channels, c.blockSize);
        // The request has to be rounded up first: 4410 frames have no room for even one block of
        // 16377. For blocks of 513 frames it becomes 9 * 513 = 4617.
        const Samples all = DecodeAll(decoder, decoder.GetNumSamplesPerDecode(4410), c.channels);
        // Rounds up, as the last block is padded. With 2993 frames a block, 20000 frames need 7
        // blocks, so 20951 frames are expected.
        const size_t blocks = (20000 + perBlock - 1) / perBlock;
        EXPECT_EQ(all.size(), blocks * perBlock * c.channels);
        EXPECT_LT(MaxError(all, tone), 600);
    }
}

TEST_F(SoundDecoder, TheFactCountIsKeptWithinTheBlocks)
{
    WaveWriter::Format format;
    format.tag = WaveWriter::FORMAT_IMA_ADPCM;
    format.blockAlign = 1024; // 2041 frames a block
    // Three whole blocks, so the data itself bounds the count at 3 * 2041 = 6123 frames.
    const WaveWriter::Chunk data{ "data", Bytes(3 * 1024, 0x11) };
    const auto fact = [](int32_t frames) {
        return WaveWriter::Chunk{ "fact", packkit::ByteWriter().int32(frames).bytes() };
    };
    struct Case
    {
        const char* name;
        std::vector<WaveWriter::Chunk> chunks;
        int effective;
    };
    // A declared count is used when it lies between 1 and the 6123 frames the blocks hold. With no
    // count, or one outside that range, the full 6123 stand, so a bad header can neither empty the
    // sound nor stretch it past its data.
    const Case cases[] = {
        { "a count within the blocks", { fact(5000), data }, 5000 },
        { "no fact chunk", { data }, 3 * 2041 },
        { "a count beyond the blocks", { fact(99999), data }, 3 * 2041 },
        { "a negative count", { fact(-5), data }, 3 * 2041 },
        { "a count of 0", { fact(0), data }, 3 * 2041 },
    };
    for (const Case& c : cases) {
        CSoundDecoderMSWAV decoder(Write("f.wav", WaveWriter::file(format, c.chunks)));
        ASSERT_TRUE(decoder.IsValid()) << c.name;
        EXPECT_EQ(decoder.GetNbEffectiveSamples(), c.effective) << c.name;
        // The PCM size follows the effective count: 5000 frames report 20000 bytes.
        EXPECT_EQ(decoder.GetPCMSize(), 4 * c.effective) << c.name;
        // The total comes from the blocks, so the fact chunk does not change it.
        EXPECT_EQ(decoder.GetTotalSamples(), 3 * 2041) << c.name;
    }
}

TEST_F(SoundDecoder, PcmFindsItsDataAfterOtherChunksAndLoops)
{
    const Samples tone = soundtest::Tone(1000, 2);
    // The list payload is 4 + 4 + 4 + 3 = 15 bytes. RIFF pads a chunk of odd length to an even
    // one, so a search that steps by the declared size alone would miss the "data" chunk by a
    // byte.
    const Bytes list = packkit::ByteWriter().raw(std::string("INFOISFT")).int32(3).raw(std::string("abc")).bytes();
    for (const auto& before :
         { std::vector<WaveWriter::Chunk>{}, std::vector<WaveWriter::Chunk>{ { "LIST", list } } }) {
        SCOPED_TRACE(before.empty() ? "canonical" : "with a LIST chunk");
        CSoundDecoderMSWAV decoder(Write("p.wav", WaveWriter::pcm16(44100, 2, tone, before)));
        ASSERT_TRUE(decoder.IsValid());
        EXPECT_EQ(decoder.GetTotalSamples(), 1000);
        EXPECT_EQ(decoder.GetPCMSize(), 4000);
        Samples out(2 * 600);
        EXPECT_EQ(decoder.Decode(out.data(), 600, true), 600);
        EXPECT_EQ(Samples(out.begin(), out.end()), Samples(tone.begin(), tone.begin() + 1200));
        // 400 of the 1000 frames are left. The call ends short at the wrap instead of joining the
        // end and the start in one buffer.
        EXPECT_EQ(decoder.Decode(out.data(), 600, true), 400);
        // Frame 600 begins at value 1200, as a stereo frame is two values.
        EXPECT_EQ(out[0], tone[1200]);
        EXPECT_EQ(decoder.Decode(out.data(), 600, true), 600) << "the end went back to the start";
        EXPECT_EQ(out[2], tone[2]);
    }
}

TEST_F(SoundDecoder, TheAdpcmStepClampsThePredictorAndTheIndex)
{
    struct Case
    {
        int16_t predictor;
        uint8_t index;
        // The low three bits choose which parts of the step are added, and bit 0x8 makes the
        // change negative.
        unsigned code;
        int predictorAfter; // before clamping
        uint8_t indexAfter;
    };
    // Traced for step 19: 0x4 adds 19 / 8 + 19 = 21, so 100 becomes 121, and the index rises by 2
    // to 12. In the last row 100 + 3724 + 29794 + 14897 = 48515, which is held at 32767, and index
    // 87 + 6 is held at 88.
    const Case cases[] = {
        { -32768, 0, 0x8, -32768, 0 }, // subtracts 0 and keeps the floor
        { 0, 0, 0x1, 1, 0 }, // index 0 with a small code stays at 0
        { -32000, 88, 0xF, -32000 - 29794 / 8 - 29794 - 29794 / 2 - 29794 / 4, 88 }, // clamped low
        { 32000, 88, 0x7, 32000 + 29794 / 8 + 29794 + 29794 / 2 + 29794 / 4, 88 }, // clamped high
        { 100, 10, 0x4, 100 + 19 / 8 + 19, 12 }, // step 19
        { 100, 87, 0x6, 100 + 29794 / 8 + 29794 + 29794 / 2, 88 },
    };
    for (const Case& c : cases) {
        AdpcmState state;
        state.predictor = c.predictor;
        state.index = c.index;
        // DecodeNibble returns the new predictor and also moves the index inside the state, so
        // both are checked. The table holds plain sums, which are clamped here to the 16-bit
        // range.
        EXPECT_EQ(AdpcmDecoder::DecodeNibble(state, c.code), std::clamp(c.predictorAfter, -32768, 32767)) << c.code;
        EXPECT_EQ(state.index, c.indexAfter) << c.code;
    }
    // The predictor is stored low byte first, so 0x34, 0x12 reads as 0x1234. The index byte of 200
    // would point past the step table if it were taken as it is.
    const uint8_t stored[4] = { 0x34, 0x12, 200, 0 };
    const AdpcmState read = AdpcmState::FromBytes(stored);
    EXPECT_EQ(read.predictor, 0x1234);
    EXPECT_EQ(read.index, 88) << "an index beyond the table is the last entry";
}

TEST_F(SoundDecoder, HostileFilesGiveNoSamplesAndSayWhy)
{
    const Bytes samples = packkit::ByteWriter().int16(1).int16(2).int16(3).int16(4).bytes();
    // Builds a file whose headers can contradict its eight data bytes, or one with no "data" chunk
    // at all.
    const auto wave = [&](WaveWriter::Format format, bool withData = true) {
        std::vector<WaveWriter::Chunk> chunks;
        if (withData)
            chunks.push_back({ "data", samples });
        return WaveWriter::file(format, chunks);
    };
    const auto format = [](uint16_t tag, uint16_t channels, uint16_t blockAlign, uint32_t rate = 22050) {
        WaveWriter::Format f;
        f.tag = tag;
        f.channels = channels;
        f.blockAlign = blockAlign;
        f.rate = rate;
        return f;
    };
    WaveWriter::Format shortFormat = format(1, 1, 2);
    Bytes shortFormatFile = wave(shortFormat);
    // In the canonical layout the 12 bytes of the RIFF header and the 4 of "fmt " come first, so
    // the low byte of the chunk's size is at 16.
    shortFormatFile[16] = 10; // the format chunk's size
    const Bytes plain = wave(format(1, 1, 2));
    Bytes hugeData = plain;
    // The data size is the little-endian number at bytes 40 to 43. With its top byte left at 0 it
    // becomes 0x00FFFFFF, 16777215 bytes, against the 8 that follow.
    hugeData[40] = hugeData[41] = hugeData[42] = 0xFF; // "data" size beyond the file

    struct Case
    {
        const char* name;
        Bytes bytes;
        // A fragment of the logged message. It ties each refusal to its own check, so a file
        // turned away for another reason fails the test.
        const char* reason;
    };
    // Tag 1 is PCM and 17 is IMA ADPCM. The less obvious sizes: 2044 bytes less the stereo header
    // of 8 leave 2036, which is 254.5 groups of 8; a block of 512 bytes finds 8 bytes of data; and
    // 30 bytes end inside the 44 of the canonical headers.
    const Case cases[] = {
        { "block size 0", wave(format(1, 1, 0)), "block size is 0" },
        { "no channel", wave(format(1, 0, 2)), "one or two channels" },
        { "three channels", wave(format(1, 3, 6)), "one or two channels" },
        { "8-bit PCM", wave(format(1, 1, 1)), "16-bit PCM" },
        { "IMA block smaller than its header", wave(format(17, 1, 2)), "too small" },
        { "IMA stereo block of part groups", wave(format(17, 2, 2044)), "whole 8-byte groups" },
        { "IMA with no whole block", wave(format(17, 1, 512)), "no whole block" },
        { "rate 0", wave(format(1, 1, 2, 0)), "sampling rate" },
        { "rate 2^31", wave(format(1, 1, 2, 0x80000000u)), "sampling rate" },
        { "no data chunk", wave(format(1, 1, 2), false), "no \"data\" chunk" },
        { "format chunk of 10 bytes", shortFormatFile, "shorter than 16" },
        { "cut in the header", Bytes(plain.begin(), plain.begin() + 30), "shorter than the WAVE headers" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing starts before the constructor and ends right after it, which shows that the
        // reason is logged on opening, not at the first Decode.
        testsupport::CaptureLog();
        CSoundDecoderMSWAV decoder(Write("bad.wav", c.bytes));
        const std::string log = testsupport::CapturedLog();
        EXPECT_NE(log.find("\"bad.wav\" gives no samples"), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_FALSE(decoder.IsValid());
        Samples out(2 * 4410, 7);
        // Looping is on: a decoder with nothing to rewind to has to return 0 and not go round for
        // ever.
        EXPECT_EQ(decoder.Decode(out.data(), 4410, true), 0);
        EXPECT_EQ(decoder.GetPCMSize(), 0);
        EXPECT_EQ(decoder.GetTotalSamples(), 0);
        EXPECT_EQ(decoder.GetChannel(), 0);
        EXPECT_FALSE(decoder.HasMoreData());
    }

    // A data size beyond the file, as in a file cut short, is named and
    // what the file holds plays.
    testsupport::CaptureLog();
    CSoundDecoderMSWAV clipped(Write("huge.wav", hugeData));
    // Position 0 means that the message opens the log, so nothing else was reported before it.
    EXPECT_EQ(testsupport::CapturedLog().find("ERROR: sound \"huge.wav\" is cut short: its data chunk declares "), 0u);
    ASSERT_TRUE(clipped.IsValid());
    // The eight bytes present in the file, not the declared 16777215.
    EXPECT_EQ(clipped.GetPCMSize(), 8);

    testsupport::CaptureLog();
    CSoundDecoderMSWAV missingWave("missing.wav");
    CSoundDecoderADPCM missingSwav("missing.swav");
    // The initial state is four bytes at byte 40, so the header needs 44 bytes and this file is
    // one short.
    CSoundDecoderADPCM shortSwav(Write("short.swav", Bytes(43, 0)));
    const std::string log = testsupport::CapturedLog();
    EXPECT_NE(log.find("\"missing.wav\" gives no samples: the file cannot be opened"), std::string::npos) << log;
    EXPECT_NE(log.find("\"missing.swav\" gives no samples"), std::string::npos) << log;
    EXPECT_NE(log.find("\"short.swav\" gives no samples"), std::string::npos) << log;
    Samples out(2 * 100);
    // Called through the interface, so both decoder types keep the same contract for a failed
    // open: not valid, and 0 frames even when looping.
    for (ISoundDecoder* decoder : std::initializer_list<ISoundDecoder*>{ &missingWave, &missingSwav, &shortSwav }) {
        EXPECT_FALSE(decoder->IsValid());
        EXPECT_EQ(decoder->Decode(out.data(), 100, true), 0);
    }
}

} // namespace
