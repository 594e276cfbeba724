/*
 * Pins down the row layout of three image kinds, the clock and its calendar fields, a fixed random
 * sequence and a loader that finds no library. The image tests compare live block counts, so a
 * leaked pixel buffer fails them. The clock source, time zone and random generator are
 * process-wide state, so the tests set them to known values before checking exact results.
 */
#include "base/image_alpha.h"
#include "base/image_rgb.h"
#include "base/image_rgba.h"
#include "base/tu_loadlib.h"
#include "base/tu_random.h"
#include "base/tu_timer.h"
#include "support/StreamCapture.h"
#include "support/SwfAllocCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

using namespace swfplayer;
using testsupport::SwfAllocCounter;

TEST(Image, PitchesAndRows)
{
    const long live = SwfAllocCounter::liveBlocks();
    struct pitch_case
    {
        image_base* image;
        int type, pitch;
    };
    // RGB rows are padded to a multiple of 4 bytes: width 5 needs 15 and gets 16. RGBA needs no
    // padding at 4 bytes a pixel, and the alpha row of 3 stays at 3.
    const pitch_case cases[] = {
        { create_rgb(3, 2), image_base::RGB, 12 }, // 9 bytes padded to 12
        { create_rgb(4, 2), image_base::RGB, 12 },   { create_rgb(5, 2), image_base::RGB, 16 },
        { create_rgba(3, 2), image_base::RGBA, 12 }, { create_alpha(3, 2), image_base::ALPHA, 3 },
    };
    for (const pitch_case& c : cases) {
        ASSERT_NE(c.image, nullptr);
        EXPECT_EQ(c.image->type(), c.type);
        EXPECT_EQ(c.image->pitch(), c.pitch);
        EXPECT_EQ(scanline(c.image, 0), c.image->data());
        EXPECT_EQ(scanline(c.image, 1), c.image->data() + c.pitch);
    }
    // Five images, each with one object block and one pixel buffer, make the 10.
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live + 10); // objects and pixel buffers
    for (const pitch_case& c : cases)
        delete c.image;
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);

    image_rgba pixels(2, 2);
    pixels.set_pixel(1, 1, 10, 20, 30, 40);
    const unsigned char* written = scanline(&pixels, 1) + 4;
    EXPECT_EQ(written[0], 10);
    EXPECT_EQ(written[3], 40);
}

TEST(Image, RefusesSizesNoMovieNeeds)
{
    const long live = SwfAllocCounter::liveBlocks();
    EXPECT_EQ(create_rgba(65535, 65535), nullptr);
    EXPECT_EQ(create_rgb(-1, 4), nullptr);
    EXPECT_EQ(create_alpha(4, image_base::MAX_DIMENSION + 1), nullptr);
    // A constructor cannot return null as the create functions do, so a refused size shows as zero
    // width and null data.
    image_rgba embedded(100000, 2);
    EXPECT_EQ(embedded.width(), 0);
    EXPECT_EQ(embedded.data(), nullptr);
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}

namespace {

int64_t g_fake_microseconds = 0;
int64_t fake_clock()
{
    return g_fake_microseconds;
}

} // namespace

TEST(TuTimer, TicksAndCalendar)
{
    EXPECT_GT(tu_timer::get_ticks(), 1ull << 40); // the full count, not folded into 32 bits
    EXPECT_GT(tu_timer::get_systime(), 1234567890);

    tu_timer::set_clock_source(fake_clock);
    g_fake_microseconds = 5000000000000123456LL;
    // The source counts microseconds: dividing by 1000 gives ticks and by 1000000 gives seconds,
    // with the remainder dropped.
    EXPECT_EQ(tu_timer::get_ticks(), 5000000000000123ull);
    EXPECT_EQ(tu_timer::get_systime(), 5000000000000LL);
    // Null brings the real clock back; otherwise the fake one would stay in force for later tests.
    tu_timer::set_clock_source(nullptr);
    EXPECT_LT(tu_timer::get_systime(), 5000000000000LL);

    EXPECT_EQ(tu_timer::get_time(1), 1000);
    EXPECT_EQ(tu_timer::get_milli(1234567890), 0);

    // The calendar fields depend on the local zone, so it must be fixed and reloaded before the
    // first of them is read.
    setenv("TZ", "UTC", 1);
    tzset();
    const int64_t t = 1234567890; // Friday 13 February 2009, 23:31:30 UTC
    EXPECT_EQ(tu_timer::get_fullyear(t), 2009);
    // Years count from 1900, months from 0 and weekdays from Sunday as 0, hence 109, 1 and 5.
    EXPECT_EQ(tu_timer::get_year(t), 109);
    EXPECT_EQ(tu_timer::get_month(t), 1);
    EXPECT_EQ(tu_timer::get_date(t), 13);
    EXPECT_EQ(tu_timer::get_day(t), 5);
    EXPECT_EQ(tu_timer::get_hours(t), 23);
    EXPECT_EQ(tu_timer::get_minutes(t), 31);
    EXPECT_EQ(tu_timer::get_seconds(t), 30);
    EXPECT_EQ(tu_timer::get_fullyear(0), 1970);
    EXPECT_EQ(tu_timer::get_fullyear(4102444800LL), 2100); // past 2038
}

TEST(TuRandom, FollowsTheMultiplyWithCarrySequence)
{
    tu_random::reset_generator();
    const uint32_t expected[] = { 0xbcdda782, 0xbd953acc, 0xead75a59, 0x7f144001, 0xc0b7416c,
                                  0x1605bb92, 0x4de404fb, 0xbe2f97d5, 0x7b2060c1, 0x1d9116f9 };
    for (uint32_t value : expected)
        EXPECT_EQ(tu_random::next_random(), value);
    tu_random::reset_generator();
    EXPECT_EQ(tu_random::next_random(), expected[0]);
}

// The note goes to standard output itself, whatever log the host has.
TEST(TuLoadlib, LoadsNothingAndSaysSoOnStandardOutput)
{
    // Must exist before the loader is built, because the constructor itself prints the message.
    testsupport::OutputCapture captured;
    std::unique_ptr<tu_loadlib> lib(new tu_loadlib("foo"));
    EXPECT_EQ(captured.out.take(), "can't load shared library 'libfoo.so'\n");
    EXPECT_EQ(captured.err.take(), "");
    EXPECT_EQ(lib->get_function("bar"), nullptr);
}
