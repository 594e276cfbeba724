// The timeline controller: advancing by elapsed absolute time times the
// speed, wrapping or stopping at the end of the range with the end callback,
// clips by index and name, and positions that stay exact for hours.

#include "TrackTestSupport.h"

#include "collada/CTimelineController.h"
#include "support/RecordingLogger.h"

namespace animtest {
namespace {

// The method is static so that it fits a plain callback pointer. It finds its object through the
// user pointer, which must therefore be the address of a Counter.
struct Counter
{
    int calls = 0;
    static void count(scene::ITimelineController*, void* self) { ++static_cast<Counter*>(self)->calls; }
};

// A controller over a range, counting its end callbacks.
struct Timeline
{
    // The callback goes in after the range, loop and scale are set, so nothing that happens during
    // setup is counted.
    Timeline(s32 start, s32 end, bool loop, f32 scale = 1.0f)
    {
        controller->setRange(start, end);
        controller->setLoop(loop);
        controller->setScale(scale);
        controller->EndCallback = Counter::count;
        controller->UserData = &ends;
    }
    // Gives back the reference taken by new while ends still exists, since members outlive the
    // destructor body. Copying is deleted because two copies would drop the same controller.
    ~Timeline() { controller->drop(); }
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    collada::CTimelineController* controller = new collada::CTimelineController;
    Counter ends;
};

// One update and the state expected right after it. The end count is the running total since the
// controller was made, not the calls of this step alone.
struct Step
{
    s32 absoluteMs;
    s32 time;
    int ends;
};

struct RangeCase
{
    const char* what;
    s32 start, end;
    bool loop;
    f32 scale;
    s32 jump; // a position to jump to first, or -1
    std::vector<Step> steps;
};

TEST(Timeline, AdvancesWrapsAndStopsOverARange)
{
    // Every case opens with an update that only records the clock, so movement shows from the
    // second step on. Looping from 1750 in 1000 to 2000, 500 ms give 2250, which is 250 past the
    // end and lands on 1250. Landing exactly on 1000 neither wraps nor calls back; one more
    // millisecond does both and gives 1. In the last case the signed clock wraps: 48 ms up to the
    // wrap and 52 after it make 100.
    const RangeCase cases[] = {
        { "the first update does not move", 0, 10000, false, 1, -1, { { 5000, 0, 0 }, { 5100, 100, 0 } } },
        { "scale 2", 0, 10000, false, 2, -1, { { 0, 0, 0 }, { 100, 200, 0 } } },
        { "scale 0 stands still", 0, 10000, false, 0, 500, { { 0, 500, 0 }, { 900, 500, 0 } } },
        { "a negative scale runs back past the start", 0, 1000, true, -1, 100, { { 0, 100, 0 }, { 300, -200, 0 } } },
        { "reaching the end exactly", 0, 1000, true, 1, -1, { { 0, 0, 0 }, { 1000, 1000, 0 }, { 1001, 1, 1 } } },
        { "looping lands as far past the start", 1000, 2000, true, 1, 1750, { { 40, 1750, 0 }, { 540, 1250, 1 } } },
        { "several lengths skipped, one callback", 0, 100, true, 1, -1, { { 0, 0, 0 }, { 1050, 50, 1 } } },
        { "length 0 stays at the start", 500, 500, true, 1, -1, { { 0, 500, 0 }, { 10, 500, 1 }, { 20, 500, 2 } } },
        { "no loop: held at the end, one callback",
          0,
          1000,
          false,
          1,
          -1,
          { { 0, 0, 0 }, { 1500, 1000, 1 }, { 2000, 1000, 1 } } },
        { "truncated toward zero", 0, 10000, false, 1.2345f, -1, { { 0, 0, 0 }, { 1000, 1234, 0 } } },
        { "elapsed time across the clock's wrap",
          0,
          10000,
          false,
          1,
          -1,
          { { 2147483600, 0, 0 }, { -2147483596, 100, 0 } } },
    };
    for (const RangeCase& c : cases) {
        Timeline timeline(c.start, c.end, c.loop, c.scale);
        // The jump comes before the first update, which must then leave the position where the
        // jump put it.
        if (c.jump >= 0)
            timeline.controller->jumpTo(c.jump);
        for (const Step& step : c.steps) {
            timeline.controller->update(step.absoluteMs);
            EXPECT_EQ(timeline.controller->Time, step.time) << c.what << " at " << step.absoluteMs;
            EXPECT_EQ(timeline.ends.calls, step.ends) << c.what << " at " << step.absoluteMs;
        }
    }
}

TEST(Timeline, JumpingReArmsTheEndAndWaitsForTheNextUpdate)
{
    Timeline timeline(0, 1000, false);
    collada::CTimelineController& c = *timeline.controller;
    // The first update records clock 0. The second runs 2000 ms into a range of 1000, so the
    // position is held at the end and the callback fires once.
    c.update(0);
    c.update(2000);
    ASSERT_EQ(timeline.ends.calls, 1);
    c.jumpTo(900);
    EXPECT_EQ(c.Time, 900);
    EXPECT_FLOAT_EQ(c.CurrentSeconds, 0.9f);
    // A jump discards the recorded clock, so the 3000 ms since the last update are not played. The
    // following 200 ms would reach 1100, so the position stops at 1000 and the end is reported a
    // second time.
    c.update(5000);
    EXPECT_EQ(c.Time, 900) << "records the time only";
    c.update(5200);
    EXPECT_EQ(c.Time, 1000);
    EXPECT_EQ(timeline.ends.calls, 2);
}

// Hours of uptime: an absolute clock past 2^24 ms and 10^7 ms of 33 ms
// frames still give whole-millisecond positions.
TEST(Timeline, PositionsStayExactAfterHours)
{
    // A float holds whole numbers exactly only up to 2^24, which is 16777216. Clock values beyond
    // that would lose single milliseconds if they passed through one.
    const s32 uptime = 20000000;
    const s32 frames = 10000000 / 33;
    Timeline looping(0, 1000, true), straight(0, 20000000, false);
    // Frame 0 only records the clock, so the loop includes the last frame number to play exactly
    // 33 * frames milliseconds.
    for (s32 frame = 0; frame <= frames; ++frame) {
        looping.controller->update(uptime + 33 * frame);
        straight.controller->update(uptime + 33 * frame);
    }
    const s32 played = 33 * frames;
    EXPECT_EQ(straight.controller->Time, played);
    // Here 303030 frames play 9999990 ms, so the position is 990 after 9999 ends. The other branch
    // covers a total that is a multiple of 1000: the position then rests on the end, which is not
    // reported until the next update.
    EXPECT_EQ(looping.controller->Time, played % 1000 == 0 ? 1000 : played % 1000);
    EXPECT_EQ(looping.ends.calls, played / 1000 - (played % 1000 == 0 ? 1 : 0));
}

TEST(Timeline, APositionWrittenFromOutsideIsTakenOver)
{
    Timeline timeline(0, 10000, false);
    collada::CTimelineController& c = *timeline.controller;
    c.update(0);
    // Writing the field bypasses jumpTo. An update with no elapsed time picks the value up and
    // truncates 1234.5 to 1234, and the recorded clock stays valid, so the next 100 ms count in
    // full.
    c.CurrentSeconds = 1.2345f;
    c.update(0);
    EXPECT_EQ(c.Time, 1234);
    c.update(100);
    EXPECT_EQ(c.Time, 1334);
}

// The controller points into the clip table held by the file, so the file has to outlive it. The
// destructor body drops the controller before the members are destroyed.
class TimelineClips : public ::testing::Test
{
protected:
    TimelineClips()
    {
        packkit::bdae::Scene scene;
        scene.clips = { { "Walk", 100, 400 }, { "RUN", 500, 900 } };
        file = std::make_unique<testsupport::AnimationFile>(scene);
        controller->Clips = &file->root().clipLibrary;
        // The table must be attached first, because the index is looked up in it. Selecting clip 0
        // also puts the position at its start, 100.
        controller->setClip(0);
    }
    ~TimelineClips() override { controller->drop(); }

    std::unique_ptr<testsupport::AnimationFile> file;
    collada::CTimelineController* controller = new collada::CTimelineController;
    testsupport::RecordingLogger logger;
};

TEST_F(TimelineClips, ClipsByIndexAndByNameIgnoringCase)
{
    EXPECT_EQ(controller->getClipCount(), 2);
    EXPECT_EQ(controller->Time, 100);
    EXPECT_EQ(controller->setClip("run"), 1);
    EXPECT_EQ(controller->getCurrentClipIndex(), 1);
    EXPECT_EQ(controller->RangeStart, 500);
    EXPECT_EQ(controller->RangeEnd, 900);
    EXPECT_FLOAT_EQ(controller->StartSeconds, 0.5f);
    EXPECT_FLOAT_EQ(controller->LengthSeconds, 0.4f);
    EXPECT_EQ(controller->Time, 500);
    EXPECT_EQ(controller->getCurrentClipStart(), 500);
    EXPECT_EQ(controller->getCurrentClipEnd(), 900);
    EXPECT_EQ(controller->getCurrentClipLength(), 400);
    EXPECT_STREQ(controller->getClipName(0), "Walk");
    EXPECT_EQ(controller->getClipLength(0), 300);

    // A failed lookup returns -1 and leaves clip 1 selected. Index 2 is the first one past the
    // two-entry table.
    EXPECT_EQ(controller->setClip("jump"), -1);
    EXPECT_EQ(controller->getClipIndex(nullptr), -1);
    EXPECT_EQ(controller->getCurrentClipIndex(), 1) << "an unknown name changes nothing";
    controller->setClip(2);
    EXPECT_EQ(controller->getCurrentClipIndex(), 1) << "nor does an index outside the table";
    EXPECT_EQ(controller->setClip("WALK"), 0);
    EXPECT_EQ(controller->Time, 100);
    EXPECT_FALSE(logger.at(ELL_WARNING).empty());
    // Queries with a bad index answer with 0 or an empty string, so a caller can't tell them from
    // a clip that really starts at 0.
    EXPECT_EQ(controller->getClipStart(-1), 0);
    EXPECT_STREQ(controller->getClipName(5), "");
}

TEST_F(TimelineClips, SetRangeOnlyJumpsToTheClipStart)
{
    controller->update(0);
    controller->update(150);
    // With a clip table attached, the arguments are ignored and the clip's own 100 to 400 stays.
    // The position was 250 and goes back to 100.
    controller->setRange(0, 5000);
    EXPECT_EQ(controller->RangeStart, 100);
    EXPECT_EQ(controller->RangeEnd, 400);
    EXPECT_EQ(controller->Time, 100);
}

TEST_F(TimelineClips, SetClipReArmsTheEndCallbackAndKeepsTheTimeBase)
{
    Counter ends;
    controller->EndCallback = Counter::count;
    controller->UserData = &ends;
    controller->update(0);
    controller->update(1000);
    controller->update(2000);
    EXPECT_EQ(controller->Time, 400);
    EXPECT_EQ(ends.calls, 1);
    // Unlike jumpTo, this keeps the clock recorded at 2000. The update at 2100 therefore moves 100
    // ms on from the clip start, to 200, and the one at 2500 passes 400 and reports the end again.
    controller->setClip(0);
    controller->update(2100);
    EXPECT_EQ(controller->Time, 200) << "the next update moves at once";
    controller->update(2500);
    EXPECT_EQ(ends.calls, 2);
}

// A callback that picks another clip or moves the position sets the
// position the update ends at.
TEST_F(TimelineClips, TheEndCallbackMayMoveThePosition)
{
    // The callback runs inside update. The start of the clip it picks, 500, must not be
    // overwritten by the old clip's end, 400.
    controller->EndCallback = [](scene::ITimelineController* timeline, void*) { timeline->setClip("RUN"); };
    controller->update(0);
    controller->update(1000);
    EXPECT_EQ(controller->Time, 500);
    // The written 0.25 s lies outside the current clip, 500 to 900, and is still taken as it is.
    // The cast is needed because the callback receives the interface type.
    controller->EndCallback = [](scene::ITimelineController* timeline, void*) {
        static_cast<collada::CTimelineController*>(timeline)->CurrentSeconds = 0.25f;
    };
    controller->update(2000);
    EXPECT_EQ(controller->Time, 250);
}

TEST(Timeline, WithoutClipsTheCurrentClipIsTheRange)
{
    Timeline timeline(-300, 700, false);
    collada::CTimelineController& c = *timeline.controller;
    EXPECT_EQ(c.getClipCount(), 0);
    EXPECT_EQ(c.getClipIndex("any"), -1);
    EXPECT_EQ(c.getCurrentClipStart(), -300);
    EXPECT_EQ(c.getCurrentClipEnd(), 700);
    EXPECT_EQ(c.getCurrentClipLength(), 1000);
    EXPECT_FLOAT_EQ(c.LengthSeconds, 1.0f);
    c.update(0);
    c.update(500);
    // Without a table there is nothing to check the index against, so 3 is stored as given and
    // only the position is reset.
    c.setClip(3);
    EXPECT_EQ(c.getCurrentClipIndex(), 3);
    EXPECT_EQ(c.Time, -300) << "the range starts again";
}

} // namespace
} // namespace animtest
