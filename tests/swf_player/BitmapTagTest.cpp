// The image tags: the lossless formats down to their pixels, the JPEG tags
// as empty bitmaps that still place, the native image taking exactly its
// data, bitmap characters' bounds and hit test, and the inflater's stops.

#include "support/swfplayer/PlayerTestSupport.h"

#include "swfplayer/bitmap_character.h"
#include "swfplayer/bitmap_tag_loaders.h"
#include "swfplayer/rect.h"

using namespace swfplayer;
using namespace swfplayertest;
namespace tags = packkit::swftags;
typedef testsupport::RecordingRenderHandler::Bitmap RecordedBitmap;

namespace {

class BitmapTagTest : public PlayerFixture
{
protected:
    // Finishes the movie, stores it under a new name and loads it through the player. The running
    // number (m0.swf, m1.swf) keeps a second load in one test from being answered with the first
    // movie. No reference is taken on the result.
    movie_def_impl* load(packkit::SwfWriter& w)
    {
        const std::string path = "m" + std::to_string(m_count++) + ".swf";
        m_opener.add(path, movie(w));
        return player()->create_movie(path.c_str());
    }
    // Null when the id has no bitmap character, so callers can assert on it before they look at
    // the pixels. The cast relies on the fixture's recording renderer having created the bitmap.
    static const RecordedBitmap* recorded(movie_def_impl* m, int id)
    {
        bitmap_character_def* def = m->get_bitmap_character(id);
        return def ? static_cast<const RecordedBitmap*>(def->get_bitmap_info()) : nullptr;
    }

    int m_count = 0;
};

struct LosslessCase
{
    const char* name;
    // 20 is the tag without alpha and expects an RGB bitmap; 36 has alpha and expects RGBA.
    int tag;
    uint8_t format;
    uint16_t width;
    uint16_t height;
    // Entries in the colour table, or 0 for the formats that store colours directly.
    int table_size;
    std::vector<uint8_t> data; // before compression
    std::string call;
    // Three bytes a pixel for RGB, four for RGBA, without any row padding.
    std::vector<uint8_t> pixels;
};

TEST_F(BitmapTagTest, LosslessFormatsDecodeToTheirPixels)
{
    // In the first case the six bytes of the table are two colours, and each row of 5 indices is
    // filled up to 8 bytes. The first row, 0 1 0 1 7, ends in an index past the table and so in
    // black; the nines are padding and must not show. In the 15-bit cases 0x7C00 has all five red
    // bits set: 31 * 8 = 248, not 255. In the last case the colours are divided by alpha: 64 * 255
    // / 128 gives 127 and 128 * 255 / 128 gives 255.
    const LosslessCase cases[] = {
        { "colour-mapped rows of 8 indices for width 5; an index past the table is black",
          20,
          3,
          5,
          2,
          2,
          { 10, 20, 30, 40, 50, 60, /**/ 0, 1, 0, 1, 7, 9, 9, 9, /**/ 1, 1, 0, 0, 0, 9, 9, 9 },
          "create_bitmap_info_rgb 5 2",
          { 10, 20, 30, 40, 50, 60, 10, 20, 30, 40, 50, 60, 0,  0,  0, //
            40, 50, 60, 40, 50, 60, 10, 20, 30, 10, 20, 30, 10, 20, 30 } },
        { "colour-mapped with alpha; past the table is transparent",
          36,
          3,
          2,
          1,
          1,
          { 1, 2, 3, 4, /**/ 0, 200, 0, 0 },
          "create_bitmap_info_rgba 2 1",
          { 1, 2, 3, 4, 0, 0, 0, 0 } },
        { "15-bit red only, rows padded to 4 bytes",
          20,
          4,
          1,
          2,
          0,
          { 0x7C, 0x00, 9, 9, /**/ 0x03, 0xE0, 9, 9 },
          "create_bitmap_info_rgb 1 2",
          { 248, 0, 0, 0, 248, 0 } },
        { "15-bit with alpha is opaque",
          36,
          4,
          2,
          1,
          0,
          { 0x00, 0x1F, 0x7F, 0xFF },
          "create_bitmap_info_rgba 2 1",
          { 0, 0, 248, 255, 248, 248, 248, 255 } },
        { "32-bit drops its reserved byte",
          20,
          5,
          2,
          1,
          0,
          { 99, 1, 2, 3, 99, 4, 5, 6 },
          "create_bitmap_info_rgb 2 1",
          { 1, 2, 3, 4, 5, 6 } },
        { "32-bit premultiplied alpha; no alpha is transparent black",
          36,
          5,
          2,
          1,
          0,
          { 128, 64, 128, 0, /**/ 0, 10, 20, 30 },
          "create_bitmap_info_rgba 2 1",
          { 127, 255, 0, 128, 0, 0, 0, 0 } },
    };
    for (const LosslessCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The creation calls of the case before would otherwise be counted with this one's.
        m_renderer.clear();
        packkit::SwfWriter w;
        tags::defineBitsLossless(w, c.tag, 4, c.format, c.width, c.height, c.data, c.table_size);
        w.showFrame();
        movie_def_impl* m = load(w);
        // Exactly one bitmap may be created, of the right kind and size; a fallback bitmap would
        // show up as an alpha call.
        EXPECT_EQ(std::vector<std::string>({ c.call }), calls_starting("create_bitmap_info"));
        ASSERT_NE(nullptr, recorded(m, 4));
        EXPECT_EQ(c.pixels, recorded(m, 4)->pixels());
    }
    EXPECT_TRUE(ascore::LogRecorder::lines().empty());
}

TEST_F(BitmapTagTest, ALosslessTagOfAnUnknownFormatIsAnEmptyBitmapWithAMessage)
{
    packkit::SwfWriter w;
    // 7 is none of the formats 3, 4 and 5 that the cases above decode.
    tags::defineBitsLossless(w, 36, 4, 7, 1, 1, { 1, 2, 3, 4 });
    w.showFrame();
    movie_def_impl* m = load(w);
    // The 2 x 2 alpha call is how an empty bitmap is made. It is still stored under id 4, so that
    // a later placement finds a character.
    EXPECT_EQ(std::vector<std::string>({ "create_bitmap_info_alpha 2 2" }), calls_starting("create_bitmap_info"));
    EXPECT_NE(nullptr, m->get_bitmap_character(4));
    EXPECT_TRUE(logged("define_bits_lossless: bitmap 4 has the unknown format 7\n"));
}

TEST_F(BitmapTagTest, ALosslessTagWithoutDataIsAnEmptyBitmapWithoutAMessage)
{
    packkit::SwfWriter w;
    // Nothing follows the size fields, not even an empty zlib stream. The outcome is the same
    // empty bitmap in place of the declared 8 x 8, but here no message is given.
    tags::defineBitsLosslessRaw(w, 20, 4, 5, 8, 8, {});
    w.showFrame();
    movie_def_impl* m = load(w);
    EXPECT_EQ(std::vector<std::string>({ "create_bitmap_info_alpha 2 2" }), calls_starting("create_bitmap_info"));
    EXPECT_NE(nullptr, m->get_bitmap_character(4));
    EXPECT_TRUE(ascore::LogRecorder::lines().empty());
}

TEST_F(BitmapTagTest, JpegTagsLogOnceAndTheirEmptyBitmapsStillPlace)
{
    const struct
    {
        int tag;
        const char* message;
    } cases[] = {
        { 6, "swfplayer is not linked to jpeglib -- can't load jpeg image data!\n" },
        { 21, "swfplayer is not linked to jpeglib -- can't load jpeg image data!\n" },
        { 35, "swfplayer is not linked to jpeglib/zlib -- can't load jpeg/zipped image data!\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // The log is compared as a whole below, so each tag has to start with an empty one.
        ascore::LogRecorder::lines().clear();
        packkit::SwfWriter w;
        w.tag(8); // JPEGTables
        tags::defineBitsJpeg(w, c.tag, 4, { 0xFF, 0xD8, 0xFF, 0xD9 });
        // Places the bitmap by its id 4 and names the instance, so that it can be looked up in the
        // display list.
        tags::placeObject2(w, tags::place(4, 1, "photo"), 8);
        w.showFrame();
        m_opener.add("j" + std::to_string(c.tag), movie(w));
        // Loaded as a running movie and not only as a definition, because the check needs the
        // display list of a root clip.
        smart_ptr<root> r = player()->load_file(("j" + std::to_string(c.tag)).c_str());
        ASSERT_NE(nullptr, r);
        // A single line for the whole movie: the tables tag in front of the image adds none of its
        // own.
        EXPECT_EQ(std::vector<std::string>({ "E:" + std::string(c.message) }), ascore::LogRecorder::lines());
        // Finding the instance shows that an image which could not be decoded still takes its
        // place on the stage.
        character* photo = root_clip(r.get_ptr())->get_display_list().get_character_by_name("photo");
        ASSERT_NE(nullptr, photo);
        EXPECT_TRUE(photo->get_character_def()->is(BITMAP_CHARACTER));
    }
}

TEST_F(BitmapTagTest, NativeImageTakesExactlyItsData)
{
    // More than one block of reading.
    std::vector<uint8_t> data(70000);
    // 7 is odd, so the byte values run through all 256 before they repeat, and a lost or shifted
    // stretch would break the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7);
    for (bool zipped : { false, true }) {
        SCOPED_TRACE(zipped ? "zipped" : "plain");
        m_renderer.clear();
        packkit::SwfWriter w;
        tags::nativeImage(w, 4, 64, 32, zipped, data);
        // The label stands right behind the image and is found only if reading goes on at the
        // correct place.
        tags::frameLabel(w, "next");
        w.showFrame();
        movie_def_impl* m = load(w);
        // Both runs expect 70000, so the handler is given the unpacked size for zipped data too.
        EXPECT_EQ(std::vector<std::string>({ "create_bitmap_info_native 64 32 70000" }),
                  calls_starting("create_bitmap_info"));
        EXPECT_TRUE(ascore::LogRecorder::lines().empty());
        ASSERT_NE(nullptr, recorded(m, 4));
        EXPECT_EQ(data, recorded(m, 4)->pixels());
        int frame = -1;
        EXPECT_TRUE(m->get_labeled_frame("next", &frame));
    }
}

TEST_F(BitmapTagTest, PlainNativeDataShorterThanDeclaredIsLoggedAndTakesWhatTheTagHolds)
{
    packkit::SwfWriter w;
    // The last argument makes the tag declare 2000 bytes although it holds 3. The loader must stop
    // at the end of the tag and not take the following tags for pixels.
    tags::nativeImage(w, 4, 2, 2, false, { 1, 2, 3 }, 2000);
    w.showFrame();
    movie_def_impl* m = load(w);
    EXPECT_TRUE(logged("native image 4: 2000 bytes declared, 3 in the tag\n"));
    EXPECT_EQ(std::vector<uint8_t>({ 1, 2, 3 }), recorded(m, 4)->pixels());
}

TEST_F(BitmapTagTest, PlainNativeDataInATagLongerThanTheFileTakesWhatTheFileHolds)
{
    packkit::SwfWriter w;
    // Written by hand because two lengths are false: the tag claims 5000 bytes and the image 4000,
    // with only ten behind them. The fields are id 4, size 2 x 2 and a 0 for data that is not
    // zipped.
    w.longTagHeader(200, 5000).u16(4).u16(2).u16(2).u8(0).u32(4000).raw(std::vector<uint8_t>(10, 7));
    // Read as it is: the player refuses such a movie as damaged.
    smart_ptr<movie_def_impl> m = read(movie(w));
    // The damage is noted in the definition, which stays usable, so the bitmap can still be
    // examined.
    EXPECT_FALSE(m->get_damage().empty());
    // The ten bytes, then the End tag the movie closes with.
    std::vector<uint8_t> expected(10, 7);
    // The End tag is two zero bytes. Both declared lengths reach past it, so it counts as image
    // data.
    expected.insert(expected.end(), { 0, 0 });
    ASSERT_NE(nullptr, recorded(m.get_ptr(), 4));
    EXPECT_EQ(expected, recorded(m.get_ptr(), 4)->pixels());
}

TEST_F(BitmapTagTest, CompressedDataThatEndsEarlyGivesAnEmptyBitmap)
{
    // 4 x 4 pixels of 4 bytes are 64 bytes. Half of the packed stream starts out valid and then
    // runs dry, which tests the end of the data and not a bad header.
    const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    const std::vector<uint8_t> packed = packkit::SwfWriter::zlib(pixels);
    const std::vector<uint8_t> cut(packed.begin(), packed.begin() + packed.size() / 2);
    packkit::SwfWriter w;
    // The same cut stream goes through three paths: lossless with alpha, lossless without, and the
    // zipped native image.
    tags::defineBitsLosslessRaw(w, 36, 1, 5, 4, 4, cut);
    tags::defineBitsLosslessRaw(w, 20, 2, 5, 4, 4, cut);
    w.tag(200, packkit::SwfWriter().u16(3).u16(4).u16(4).u8(1).u32(64).raw(cut)); // zipped native image
    w.showFrame();
    m_opener.add("cut.swf", movie(w));
    movie_def_impl* m = player()->create_movie("cut.swf");
    // Three empty bitmaps and no other creation call: a partly decoded image is thrown away and
    // not handed to the renderer.
    EXPECT_EQ(std::vector<std::string>(3, "create_bitmap_info_alpha 2 2"), calls_starting("create_bitmap_info"));
    EXPECT_TRUE(logged("define_bits_lossless: the data of bitmap 1 ends before its last pixel\n"));
    EXPECT_TRUE(logged("define_bits_lossless: the data of bitmap 2 ends before its last pixel\n"));
    EXPECT_TRUE(logged("native image 3: its data ends before its 64 bytes\n"));
    EXPECT_NE(nullptr, m->get_bitmap_character(3));
}

TEST_F(BitmapTagTest, BitmapCharacterBoundsAndHitTestCoverItsPixelsInTwips)
{
    // Only the size matters, so the pixel data is left empty. In twips the bounds are 16 * 20 =
    // 320 by 8 * 20 = 160.
    smart_ptr<bitmap_character> bitmap =
        new bitmap_character(player(), new RecordedBitmap(16, 8, std::vector<unsigned char>()));
    rect bound;
    bitmap->get_bound(&bound);
    EXPECT_EQ(std::vector<float>({ 0, 320, 0, 160 }),
              std::vector<float>({ bound.m_x_min, bound.m_x_max, bound.m_y_min, bound.m_y_max }));
    // One twip inside the right edge, one outside it, then one below the bottom edge. The edges
    // themselves are not tested.
    EXPECT_TRUE(bitmap->point_test_local(319, 1));
    EXPECT_FALSE(bitmap->point_test_local(321, 1));
    EXPECT_FALSE(bitmap->point_test_local(10, 161));
    // The type check must accept the character's own type and that of its base.
    EXPECT_TRUE(bitmap->is(BITMAP_CHARACTER));
    EXPECT_TRUE(bitmap->is(CHARACTER_DEF));
}

class InflateWrapperTest : public ascore::PlayerTest
{
};

TEST_F(InflateWrapperTest, ByteByByteStopsRightAfterTheStream)
{
    const std::vector<uint8_t> plain = { 5, 6, 7, 8, 9 };
    std::vector<uint8_t> bytes = packkit::SwfWriter::zlib(plain);
    const int stream_end = int(bytes.size());
    // Two bytes that do not belong to the stream; the position check shows that they were left
    // unread.
    bytes.insert(bytes.end(), { 0xAA, 0xBB });
    testsupport::MemoryFile file(bytes);
    uint8_t out[5] = {};
    // Without a limit the input is taken a byte at a time, so the file stops right behind the
    // stream and a caller can go on reading from there.
    inflate_wrapper(file.file(), out, 5);
    EXPECT_EQ(plain, std::vector<uint8_t>(out, out + 5));
    EXPECT_EQ(stream_end, file.position());
    EXPECT_TRUE(ascore::LogRecorder::lines().empty());
}

TEST_F(InflateWrapperTest, StopsAtTheEndOfInputAndAtAnErrorWithoutProgress)
{
    std::vector<uint8_t> data(300, 3);
    const std::vector<uint8_t> packed = packkit::SwfWriter::zlib(data);
    // Running out of input, by a cut or by the limit, is silent, so callers must notice missing
    // output themselves. zlib's -3 is a data error and -5 means no progress was possible, here
    // because 300 bytes do not fit into 100. A limit of -1 reads byte by byte; 0 or more reads in
    // blocks and allows that many input bytes.
    const struct
    {
        const char* name;
        std::vector<uint8_t> input;
        int buffer;
        int limit;
        const char* message;
    } cases[] = {
        { "cut short", std::vector<uint8_t>(packed.begin(), packed.begin() + 6), 300, -1, nullptr },
        { "cut short, in blocks", std::vector<uint8_t>(packed.begin(), packed.begin() + 6), 300, 100, nullptr },
        { "not zlib", { 1, 2, 3, 4, 5, 6, 7, 8 }, 300, -1, "inflate() returned -3" },
        { "buffer too small", packed, 100, -1, "inflate() returned -5" },
        { "buffer too small, in blocks", packed, 100, 1000, "inflate() returned -5" },
        { "limit before the end", packed, 300, 4, nullptr },
        { "no input allowed", packed, 300, 0, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ascore::LogRecorder::lines().clear();
        testsupport::MemoryFile file(c.input);
        // Exactly as large as the size passed on, so a write past the end would leave the vector's
        // memory.
        std::vector<uint8_t> out(c.buffer);
        inflate_wrapper(file.file(), out.data(), c.buffer, c.limit);
        if (c.message) {
            // One line only: the inflater must stop at the first error and not try again on the
            // same input.
            EXPECT_EQ(1u, ascore::LogRecorder::lines().size());
            EXPECT_TRUE(ascore::LogRecorder::contains(c.message));
        } else {
            EXPECT_TRUE(ascore::LogRecorder::lines().empty());
        }
        // Reading in blocks may take more than the stream needs, but never more than the limit, so
        // a tag's data can be read without running into the next tag.
        if (c.limit >= 0) {
            EXPECT_LE(file.position(), c.limit);
        }
    }
}

} // namespace
