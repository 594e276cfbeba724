// Reading whole movies: header values, the tag loop, frames, and hostile files.

#include "support/swfplayer/SwfMovieTestSupport.h"

#include "swfplayer/do_action.h"
#include "swfplayer/swfplayer_stream.h"
#include "swfplayer/execute_tag.h"

namespace {

using namespace swfplayer;
using packkit::SwfWriter;
using swfmovie::action_block;
typedef std::vector<uint8_t> Bytes;

// Twips, 20 to a pixel: 11000 / 20 = 550 wide and 8000 / 20 = 400 high, the pixel sizes checked
// below.
const SwfWriter::Rect STAGE = { 0, 11000, 0, 8000 };

// The rate is 8.8 fixed point, so the default 0x1800 is 6144 / 256 = 24 frames a second. The
// caller adds the tags and finishes the movie.
SwfWriter movie_writer(uint16_t frames = 1, uint16_t rate88 = 0x1800)
{
    SwfWriter w;
    w.frame(STAGE, rate88, frames);
    return w;
}

// Replaces the file-length field of a finished movie.
Bytes with_length(Bytes file, uint32_t length)
{
    // The length stands in bytes 4 to 7, low byte first, so 0x0102 becomes 02 01 00 00. These
    // bytes stay uncompressed in a CWS file too, which is why a finished movie can be patched.
    for (int i = 0; i < 4; ++i)
        file[4 + i] = uint8_t(length >> (8 * i));
    return file;
}

class MovieReadTest : public swfmovie::MovieTest, public ::testing::WithParamInterface<bool>
{
protected:
    // In a compressed movie everything behind the 8-byte header is zlib data, so the player counts
    // positions from there.
    bool compressed() const { return GetParam(); }
    // Bytes of the stream from which positions count.
    uint32_t base() const { return compressed() ? 8 : 0; }
};

TEST_P(MovieReadTest, ReadsHeaderFramesAndActionsThenClosesTheFile)
{
    SwfWriter w = movie_writer(2);
    // One action goes into frame 0 and two into frame 1, so the playlist sizes show that each tag
    // was filed under its own frame.
    w.tag(12, action_block()).showFrame().tag(12, action_block()).tag(12, action_block()).showFrame().end();
    const Bytes file = w.finish(9, compressed());
    smart_ptr<movie_def_impl> movie = read(file);

    EXPECT_EQ(9, movie->get_version());
    EXPECT_EQ(2, movie->get_frame_count());
    EXPECT_FLOAT_EQ(24.0f, movie->get_frame_rate());
    EXPECT_FLOAT_EQ(550.0f, movie->get_width_pixels());
    EXPECT_FLOAT_EQ(400.0f, movie->get_height_pixels());
    EXPECT_EQ(1, movie->get_playlist(0).size());
    ASSERT_EQ(2, movie->get_playlist(1).size());
    EXPECT_TRUE(movie->get_playlist(1)[0]->is_action_tag());
    EXPECT_TRUE(movie->is_multithread());
    // The length field counts uncompressed bytes, so the expected value comes from a copy of the
    // movie finished without compression. For the compressed run the 8 header bytes are then taken
    // off.
    const uint32_t length = uint32_t(SwfWriter(w).finish(9, false).size());
    EXPECT_EQ(length - base(), movie->get_file_bytes());
    EXPECT_EQ(length - base(), movie->get_loaded_bytes());
    // The count must be exactly one: none would leak the file, two would close it twice.
    EXPECT_EQ(1, m_file->closes());
    EXPECT_FALSE(logged("warning"));
}

TEST_P(MovieReadTest, StopsAtTheDeclaredLength)
{
    // The declared length ends after the first frame; what follows is never read.
    SwfWriter first = movie_writer(2);
    first.tag(12, action_block()).showFrame();
    // The writer can still be used after finish(), so it first measures where the cut falls and
    // then grows past it.
    const uint32_t declared = uint32_t(first.finish(8, false).size());
    // Type 3 has no loader and would be logged if it were read, so the silence checked below shows
    // that reading stopped before it.
    first.tag(12, action_block()).tag(3).showFrame().end();
    smart_ptr<movie_def_impl> movie = read(with_length(first.finish(8, compressed()), declared));

    EXPECT_EQ(1, movie->get_playlist(0).size());
    EXPECT_EQ(0, movie->get_playlist(1).size());
    EXPECT_EQ(declared - base(), movie->get_loaded_bytes());
    EXPECT_FALSE(logged("no tag loader"));
    EXPECT_EQ(1, m_file->closes());
}

TEST_P(MovieReadTest, HostileMoviesEndCleanlyWithTheirFileClosed)
{
    // tags_read counts the actions in frame 0. A null message means that the log is not checked
    // for that case.
    struct Case
    {
        const char* what;
        SwfWriter tags;
        int tags_read;
        const char* message;
    };
    // Each movie declares one frame. In the first case the second action and the init action
    // therefore fall outside it, and the warning must come once, not once for each tag. A length
    // of -5 adds no action, while a length of 1000 that runs past the data still adds one, which
    // makes two.
    const Case cases[] = {
        { "more frames than declared",
          SwfWriter()
              .tag(12, action_block())
              .showFrame()
              .tag(12, action_block())
              .showFrame()
              .tag(59, Bytes{ 1, 0, 0 })
              .end(),
          1, "beyond the 1 declared frames; its tags are ignored\n" },
        { "negative long length", SwfWriter().tag(12, action_block()).longTagHeader(12, -5).raw(action_block()).end(),
          1, "hit stream-end tag" },
        // The loop ends at the end of the data without an End tag.
        { "length past the end", SwfWriter().tag(12, action_block()).longTagHeader(12, 1000).raw(action_block()), 2,
          nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwfWriter w = movie_writer(1);
        // The bare tags are appended behind a common header, so the cases differ only in their
        // tags.
        w.raw(c.tags.bytes());
        smart_ptr<movie_def_impl> movie = read(w.finish(8, compressed()));
        EXPECT_EQ(c.tags_read, movie->get_playlist(0).size());
        if (c.message) {
            EXPECT_EQ(1, count_logged(c.message));
        }
        // m_file stands for the latest read, so one close is expected in each round and the count
        // does not add up.
        EXPECT_EQ(1, m_file->closes());
        ascore::LogRecorder::lines().clear();
    }
}

TEST_P(MovieReadTest, EveryTruncationEndsWithTheFileClosed)
{
    SwfWriter w = movie_writer(2);
    // Short and long tag headers, an init action and plain actions are mixed, so the cuts fall
    // inside the file header, tag headers and bodies.
    w.tag(12, action_block()).showFrame().tag(59, Bytes{ 7, 0, 0x17, 0 }).longTag(12, action_block()).showFrame().end();
    const Bytes file = w.finish(8, compressed());
    // The loop stops one byte short of the whole file, so each input really is cut, starting with
    // an empty one.
    for (size_t size = 0; size < file.size(); ++size) {
        SCOPED_TRACE(size);
        smart_ptr<movie_def_impl> movie = read(Bytes(file.begin(), file.begin() + size));
        // The whole movie holds two type 12 actions, so a cut one can never give more. How many
        // are left depends on the cut, so only the upper bound is checked.
        EXPECT_LE(movie->get_playlist(0).size() + movie->get_playlist(1).size(), 2);
        EXPECT_EQ(1, m_file->closes());
    }
}

// Bool() supplies false and true, and the lambda turns them into the test name endings FWS and
// CWS.
INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, MovieReadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "CWS" : "FWS"; });

class MovieHeaderTest : public swfmovie::MovieTest
{
};

TEST_F(MovieHeaderTest, RatesAndCountsReadAsTheFormatSays)
{
    struct Case
    {
        uint16_t rate88;
        uint16_t frames;
        float rate;
        int frame_count;
    };
    // 0x0C80 is 3200 / 256 = 12.5 and 0x1E00 is 7680 / 256 = 30. A movie that declares 0 frames is
    // treated as having one, so there is a frame 0 whose lists can be asked for.
    const Case cases[] = { { 0x1800, 3, 24.0f, 3 }, { 0x0C80, 1, 12.5f, 1 }, { 0x1E00, 0, 30.0f, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        smart_ptr<movie_def_impl> movie = read(movie_writer(c.frames, c.rate88).end().finish(6, false));
        EXPECT_FLOAT_EQ(c.rate, movie->get_frame_rate());
        EXPECT_EQ(c.frame_count, movie->get_frame_count());
        EXPECT_EQ(0, movie->get_playlist(0).size());
        EXPECT_EQ(0, movie->get_init_actions(0).size());
    }
}

TEST_F(MovieHeaderTest, NotASwfLeavesAnEmptyDefinitionAndClosesTheFile)
{
    // The three inputs are a full-sized header with a wrong signature, a signature cut short, and
    // no data at all.
    for (const Bytes& file : { Bytes{ 'G', 'W', 'S', 8, 30, 0, 0, 0, 0, 0 }, Bytes{ 'F', 'W' }, Bytes{} }) {
        smart_ptr<movie_def_impl> movie = read(file);
        // A refused file leaves the count at 0, whereas a valid movie declaring 0 frames gets 1.
        // The rate keeps its default of 30.
        EXPECT_EQ(0, movie->get_frame_count());
        EXPECT_FLOAT_EQ(30.0f, movie->get_frame_rate());
        EXPECT_FALSE(movie->is_multithread());
        EXPECT_EQ(1, m_file->closes());
    }
    // The log is not cleared between the files, so one message for each adds up to three.
    EXPECT_EQ(3, count_logged("E:swfplayer::movie_def_impl::read() -- file does not start with a SWF header!\n"));
}

TEST_F(MovieHeaderTest, EndTagsAndUnknownCodes)
{
    // Unknown codes are skipped; an End before the end stops reading with a
    // warning; a ShowFrame body is skipped.
    SwfWriter w = movie_writer(2);
    // Types 3 and 201 leave nothing behind, the action lands in frame 0, and the ShowFrame moves
    // the loading frame to 1. The first End then keeps the last action out of frame 1.
    w.tag(3, Bytes{ 1, 2 }).tag(201).tag(12, action_block()).tag(1, Bytes{ 9, 9 }).end().tag(12, action_block()).end();
    smart_ptr<movie_def_impl> movie = read(w.finish(8, false));
    EXPECT_TRUE(logged("M:*** no tag loader for type 3\n"));
    EXPECT_TRUE(logged("M:*** no tag loader for type 201\n"));
    EXPECT_TRUE(logged("M:warning: hit stream-end tag, but not at the end of the file yet; stopping for safety\n"));
    EXPECT_EQ(1, movie->get_playlist(0).size());
    EXPECT_EQ(0, movie->get_playlist(1).size());
    EXPECT_EQ(1, movie->get_loading_frame());
}

// Records what each call of the loaders it stands in for saw.
struct LoaderCall
{
    int code;
    int frame;
    // Taken on entry, before the loader reads, so it equals the length of the tag's body.
    int bytes_left;
};
// A loader is a plain function without a data pointer, so its records go into a global, which the
// test has to clear before it reads.
std::vector<LoaderCall> s_loader_calls;

void recording_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    s_loader_calls.push_back({ tag_code, m->get_loading_frame(), in->get_bytes_left() });
    // One byte is taken whatever the body holds: too few for bodies of two or three bytes, one too
    // many for an empty body. The loop must find the next tag by itself in both cases.
    in->read_u8();
}

TEST_F(MovieHeaderTest, TheLoopHandsEachTagToTheRegisteredLoader)
{
    // The real loaders are removed so that only recording_loader sees the tags.
    clears_tag_loaders();
    EXPECT_FALSE(get_tag_loader(12, nullptr));
    register_tag_loader(12, recording_loader);
    register_tag_loader(43, recording_loader);
    s_loader_calls.clear();
    SwfWriter w = movie_writer(2);
    // There is no End tag, so reading ends with the data. Type 43 falls in frame 0, both type 12
    // tags in frame 1, and the second ShowFrame leaves the loading frame at 2.
    w.tag(43, Bytes{ 'a', 0 }).showFrame().longTag(12, Bytes{ 1, 2, 3 }).tag(12).showFrame();
    smart_ptr<movie_def_impl> movie = read(w.finish(8, false));

    // The two ShowFrame tags do not appear here: the read loop handles them without a registered
    // loader.
    ASSERT_EQ(3u, s_loader_calls.size());
    EXPECT_EQ(43, s_loader_calls[0].code);
    EXPECT_EQ(0, s_loader_calls[0].frame);
    EXPECT_EQ(2, s_loader_calls[0].bytes_left);
    EXPECT_EQ(12, s_loader_calls[1].code);
    EXPECT_EQ(1, s_loader_calls[1].frame);
    EXPECT_EQ(3, s_loader_calls[1].bytes_left);
    EXPECT_EQ(0, s_loader_calls[2].bytes_left);
    EXPECT_EQ(2, movie->get_loading_frame());
}

} // namespace
