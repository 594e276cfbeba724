// An object mixing three animator sets of one file: the cross-fade and the
// static overlay as weights and as the pose they give, clip requests, its
// replay slice, and what it does without its files.

#include "Game/World/AnimatedWorldObject.h"
#include "IO/DataStream/BufferStream.h"
#include "WorldObjectsFixture.h"
#include "collada/CSceneNodeAnimatorSet.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace worldobjects;
using Slot = AnimatedWorldObject::Slot;
using engine::scene::ITimelineController;

// Loops as asked, as the derived objects do.
class Dancer : public AnimatedWorldObject
{
public:
    // Both names default to the one file that SetUp writes, so model and clips come from the same
    // place unless a test passes other names.
    explicit Dancer(const char* model = "dancer.bdae", const char* animations = "dancer.bdae")
        : AnimatedWorldObject(KIND_WORLD)
    {
        // Loading in this constructor's body, and not in the base constructor, lets any virtual
        // call made during Load reach Dancer's overrides.
        Load(model, animations);
    }
    void SetAnimationCallback(engine::collada::CSceneNodeAnimatorSet* set, bool loop) override
    {
        // The loop flag is passed through unchanged. The end callback is empty, so whatever a test
        // sees at a clip's end comes from the timeline and not from here.
        InstallCallback(set, loop, [](ITimelineController*, void*) {});
    }
    ITimelineController* timeline(Slot slot) const { return GetTimeline(GetAnimatorSet(slot)); }
    // The node's X follows the clip time, 3120 at time 3120, so a mixed X tells how much each
    // animator added to the pose.
    float x() const { return FindSceneNode("body")->getPosition().X; }
};

// Compares all three shares of one mix at once, so a wrong split shows even when one share is
// right. The tolerance absorbs rounding in products such as 0.5 times 0.8.
void ExpectWeights(const Dancer& dancer, float current, float previous, float stat)
{
    EXPECT_NEAR(dancer.GetWeight(Slot::CURRENT), current, 1e-6f);
    EXPECT_NEAR(dancer.GetWeight(Slot::PREVIOUS), previous, 1e-6f);
    EXPECT_NEAR(dancer.GetWeight(Slot::STATIC), stat, 1e-6f);
}

class AnimatedWorldObjectTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        // Must be on disk before a test builds its first Dancer, since the constructor loads it at
        // once.
        write("dancer.bdae", FourClips());
    }
};

// Runs one object through all steps in order. Each row starts from the weights and fade time the
// row before it left, so a row cannot be moved or removed without working out the later ones
// again.
TEST_F(AnimatedWorldObjectTest, WeightsFollowTheCrossFadeAndTheStaticMix)
{
    // Makes a step that only lets time pass. The time is captured by value because the returned
    // function outlives this call.
    const auto update = [](int ms) { return [ms](Dancer& d) { d.Update(ms); }; };
    // With a 200 ms fade the previous share is 1 minus elapsed / 200: 50 ms gives 0.75, 150 ms
    // gives 0.25. The static clip takes its part only from what the previous clip leaves: at 100
    // ms half is left, and a static weight of 0.2 splits it into 0.5 * 0.8 = 0.4 and 0.5 * 0.2 =
    // 0.1. Leaving clip 0 gives no fade at all. StopStaticAnim clears the static share at once,
    // but the others are worked out again only in the next Update, so for that moment they add up
    // to 0.9.
    const struct
    {
        const char* what;
        std::function<void(Dancer&)> act;
        float current, previous, stat;
    } steps[] = {
        { "a first clip", [](Dancer& d) { d.SetAnim("c3", true, 200, 1.0f), d.Update(33); }, 1, 0, 0 },
        { "3 to 0: no previous before the next update", [](Dancer& d) { d.SetAnim("c0", true, 200, 1.0f); }, 1, 0, 0 },
        { "50 ms into the fade", update(50), 0.25f, 0.75f, 0 },
        { "150 ms", update(100), 0.75f, 0.25f, 0 },
        { "200 ms", update(50), 1, 0, 0 },
        { "after the fade", update(50), 1, 0, 0 },
        { "0 to 3 switches at once", [](Dancer& d) { d.SetAnim("c3", true, 200, 1.0f), d.Update(50); }, 1, 0, 0 },
        { "a static clip", [](Dancer& d) { d.SetStaticAnim("c0"), d.Update(33); }, 0.5f, 0, 0.5f },
        { "its weight 0.2", [](Dancer& d) { d.SetStaticAnimWeight(0.2f), d.Update(33); }, 0.8f, 0, 0.2f },
        { "a fade shares the rest in the static ratio",
          [](Dancer& d) { d.SetAnim("c2", true, 200, 1.0f), d.Update(100); }, 0.4f, 0.5f, 0.1f },
        { "stopped at once", [](Dancer& d) { d.StopStaticAnim(); }, 0.4f, 0.5f, 0 },
        { "stopped, at the fade's end", update(100), 1, 0, 0 },
        { "a fade from 2 to 3", [](Dancer& d) { d.SetAnim("c3", true, 200, 1.0f), d.Update(100); }, 0.5f, 0.5f, 0 },
        { "a new clip mid-fade: no previous before the next update",
          [](Dancer& d) { d.SetAnim("c1", true, 200, 1.0f); }, 1, 0, 0 },
        { "the fade starts over from clip 3", update(50), 0.25f, 0.75f, 0 },
    };
    Dancer dancer;
    for (const auto& step : steps) {
        // Names the row in a failure message, as every row fails on the same lines of
        // ExpectWeights.
        SCOPED_TRACE(step.what);
        step.act(dancer);
        ExpectWeights(dancer, step.current, step.previous, step.stat);
    }
}

// Checks the fade as a pose: the expected X is rebuilt each frame from the weights and the
// timelines' own times.
TEST_F(AnimatedWorldObjectTest, ThePreviousClipHoldsItsPoseWhileTheNewOneFadesIn)
{
    Dancer dancer;
    dancer.SetAnim("c3", true, 0, 1.0f);
    // The first animation after a request leaves the clip at its start time; only the next one
    // advances it, here to 3000 + 120.
    Animate(dancer.GetSceneNode(), 0);
    Animate(dancer.GetSceneNode(), 120);
    EXPECT_FLOAT_EQ(dancer.x(), 3120.0f);

    dancer.SetAnim("c1", true, 200, 1.0f);
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        // Update sets the weights and Animate then applies them to the nodes, so the order within
        // a frame matters for the X compared below.
        dancer.Update(50);
        Animate(dancer.GetSceneNode(), 50);
        // The outgoing clip stays frozen at the time it was left, in the frames after the fade as
        // well.
        EXPECT_EQ(dancer.timeline(Slot::PREVIOUS)->Time, 3120);
        const float previous = dancer.GetWeight(Slot::PREVIOUS);
        const float current = float(dancer.timeline(Slot::CURRENT)->Time);
        // With a previous weight of 0.75 and the new clip at 1000, X should be 0.25 * 1000 + 0.75
        // * 3120 = 2590. The wide tolerance allows for float rounding at values in the thousands.
        EXPECT_NEAR(dancer.x(), (1 - previous) * current + previous * 3120.0f, 0.05f);
    }
    // Six frames of 50 ms, the first of which only starts the clip: 1000 + 5 * 50 = 1250.
    EXPECT_FLOAT_EQ(dancer.x(), 1250.0f) << "the current clip alone, five frames after its first";
}

TEST_F(AnimatedWorldObjectTest, TheStaticClipLoopsAtTheCurrentSpeedUntilStoppedAtItsEnd)
{
    Dancer dancer;
    // The speed of 2 is given only to the current clip; the static request has no speed argument
    // and must take it over from here.
    dancer.SetAnim("c2", true, 0, 2.0f);
    dancer.SetStaticAnim("c1");
    ITimelineController* overlay = dancer.timeline(Slot::STATIC);
    EXPECT_EQ(overlay->getCurrentClipIndex(), 1);
    EXPECT_TRUE(overlay->getLoop());
    EXPECT_EQ(overlay->getScale(), 2.0f);

    dancer.StopStaticAnim();
    EXPECT_FALSE(overlay->getLoop());
    // Stopping moves the overlay to the end of c1, which runs from 1000 to 2000, besides taking
    // its loop away.
    EXPECT_EQ(overlay->Time, 2000);
}

TEST_F(AnimatedWorldObjectTest, AnUpdateRemembersThePosition)
{
    Dancer dancer;
    dancer.SetPosition(engine::core::vector3df(1, 2, 3));
    dancer.Update(33);
    EXPECT_EQ(dancer.GetPreviousPosition(), engine::core::vector3df(1, 2, 3));
}

TEST_F(AnimatedWorldObjectTest, TheCurrentClipAskedAgainKeepsItsTimeLoopAndSpeed)
{
    Dancer dancer;
    dancer.SetAnim("c2", true, 0, 1.0f);
    Animate(dancer.GetSceneNode(), 0);
    Animate(dancer.GetSceneNode(), 100);
    // Differs from the running request in case, loop, fade and speed. The name still matches clip
    // c2, so none of the other arguments may take effect and no fade may start.
    dancer.SetAnim("C2", false, 200, 3.0f);
    dancer.Update(50);
    ITimelineController* timeline = dancer.timeline(Slot::CURRENT);
    EXPECT_EQ(timeline->Time, 2100);
    EXPECT_TRUE(timeline->getLoop());
    EXPECT_EQ(timeline->getScale(), 1.0f);
    ExpectWeights(dancer, 1, 0, 0);
    EXPECT_STREQ(dancer.GetCurrentAnimName(), "c2");
    EXPECT_TRUE(dancer.IsLooping());
    EXPECT_FLOAT_EQ(dancer.GetAnimTotalTime(), 1000.0f);
    // Times are given relative to the clip: the timeline stands at 2100 and c2 starts at 2000.
    EXPECT_FLOAT_EQ(dancer.GetAnimCurrentTime(), 100.0f);
}

TEST_F(AnimatedWorldObjectTest, AClipTheFileLacksIsIgnoredWithOneWarning)
{
    Dancer dancer;
    dancer.SetAnim("c1", true, 0, 1.0f);
    testsupport::CaptureLog();
    dancer.SetAnim("jump", true, 200, 2.0f);
    // The same missing name again must add no second line, while the other missing name below gets
    // a line of its own.
    dancer.SetAnim("jump", true, 200, 2.0f);
    dancer.SetStaticAnim("spin");
    const std::string out = testsupport::CapturedLog();
    EXPECT_EQ(out,
              "WARNING: no clip \"jump\" in the animation file; the request is ignored\n"
              "WARNING: no clip \"spin\" in the animation file; the request is ignored\n");
    // An update after the refused requests shows that they left no fade or static share pending.
    dancer.Update(33);
    EXPECT_EQ(dancer.GetCurrentAnim(), 1);
    EXPECT_EQ(dancer.timeline(Slot::CURRENT)->getScale(), 1.0f);
    ExpectWeights(dancer, 1, 0, 0);
}

// The state of a fade with a static clip over it.
void Pose(Dancer& dancer, const std::function<void(int)>& animate)
{
    // Leaves three different clips in the three slots: c3 held at 3120 as previous, c2 as current
    // and c1 as static. At 50 of 200 ms the previous weight is 0.75, and the remaining 0.25 is
    // halved between current and static, 0.125 each.
    dancer.SetAnim("c3", true, 0, 1.0f);
    animate(0);
    animate(120);
    dancer.SetStaticAnim("c1");
    dancer.SetAnim("c2", true, 200, 1.0f);
    dancer.Update(50);
    animate(70);
}

// Each slot takes 12 bytes: clip index, time and weight, 4 bytes each, in the order current,
// previous, static. So the previous time lies at 12 + 4 = 16 and the static weight at 24 + 8 = 32.
TEST_F(AnimatedWorldObjectTest, TheSliceIs36LittleEndianBytesCurrentFirstAndReplaysIntoAnotherObject)
{
    Dancer dancer;
    Pose(dancer, [&](int ms) { Animate(dancer.GetSceneNode(), ms); });
    BufferStream out;
    dancer.UpdateRecordReplay(out);
    // An ASSERT, because the code below reads up to byte 36 and must not go on with a shorter
    // buffer.
    ASSERT_EQ(out.Length(), 36);
    EXPECT_EQ(dancer.GetReplaySize(), 36);
    out.Seek(0, Stream::SEEK_FROM_START);
    const uint8_t* bytes = out.GetPtr();
    const uint8_t currentClip[4] = { 2, 0, 0, 0 };
    const uint8_t previousTime[4] = { 0x30, 0x0C, 0, 0 }; // 3120
    EXPECT_EQ(std::memcmp(bytes, currentClip, 4), 0);
    EXPECT_EQ(std::memcmp(bytes + 16, previousTime, 4), 0);
    float staticWeight;
    // Copied out bytewise, since a float read through a cast pointer would break the aliasing
    // rules.
    std::memcpy(&staticWeight, bytes + 32, 4);
    EXPECT_EQ(staticWeight, dancer.GetWeight(Slot::STATIC));

    // This object has never been asked for a clip, so everything compared below can only have come
    // from the slice.
    Dancer copy;
    BufferStream in(Stream::MODE_READ, 36, out.GetPtr());
    copy.UpdatePlaybackReplay(in);
    EXPECT_EQ(in.Tell(), 36);
    for (Slot slot : { Slot::CURRENT, Slot::PREVIOUS, Slot::STATIC }) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(copy.timeline(slot)->getCurrentClipIndex(), dancer.timeline(slot)->getCurrentClipIndex());
        EXPECT_EQ(copy.timeline(slot)->Time, dancer.timeline(slot)->Time);
        // Exact equality is right here: the weights travel as raw float bits and are not computed
        // again.
        EXPECT_EQ(copy.GetWeight(slot), dancer.GetWeight(slot));
    }
    EXPECT_EQ(copy.GetCurrentAnim(), 2);
    EXPECT_STREQ(copy.GetCurrentAnimName(), "c2");
}

// Clip index 0 and weight 1 are the ends of the accepted ranges, so a check that is one step too
// strict would refuse this slice.
TEST_F(AnimatedWorldObjectTest, ASliceAtTheFirstClipWithWholeWeightsIsPlayed)
{
    Dancer still;
    still.SetAnim("c0", true, 0, 1.0f);
    still.Update(33);
    BufferStream slice;
    still.UpdateRecordReplay(slice);
    // Recording leaves the stream at its end; playback reads from the current position.
    slice.Seek(0, Stream::SEEK_FROM_START);

    Dancer copy;
    copy.SetAnim("c3", true, 0, 1.0f);
    // Gives the copy another current clip and a static share, both of which the slice must
    // replace.
    copy.SetStaticAnim("c1");
    copy.Update(33);
    copy.UpdatePlaybackReplay(slice);
    EXPECT_EQ(copy.GetCurrentAnim(), 0);
    ExpectWeights(copy, 1, 0, 0);
}

TEST_F(AnimatedWorldObjectTest, ASliceNamingAMissingClipOrABadWeightIsRefusedOnce)
{
    Dancer dancer;
    Pose(dancer, [&](int ms) { Animate(dancer.GetSceneNode(), ms); });
    BufferStream good;
    dancer.UpdateRecordReplay(good);
    // Each row overwrites one field of a good slice. Offset 12 is the previous clip, 24 the static
    // clip, 8 the current weight and 32 the static weight. The file has clips 0 to 3, so 4 is the
    // first index past them.
    const struct
    {
        const char* what;
        int offset;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "a clip past the file's", 12, { 4, 0, 0, 0 } },
        { "a negative clip", 24, { 0xFF, 0xFF, 0xFF, 0xFF } },
        { "a weight above 1", 8, { 0, 0, 0, 0x40 } }, // 2.0
        { "a weight that is not a number", 32, { 0, 0, 0xC0, 0x7F } },
        { "a slice cut short", 36, {} },
    };
    Dancer copy;
    copy.SetAnim("c1", true, 0, 1.0f);
    testsupport::CaptureLog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        good.Seek(0, Stream::SEEK_FROM_START);
        // A fresh copy for every row, so that the damage of one row does not carry over into the
        // next.
        std::vector<uint8_t> slice(good.GetPtr(), good.GetPtr() + 36);
        std::copy(c.bytes.begin(), c.bytes.end(), slice.begin() + c.offset);
        // The row without bytes is the short one: 20 bytes end after the previous slot's time,
        // before its weight.
        slice.resize(c.bytes.empty() ? 20 : 36);
        BufferStream in(Stream::MODE_READ, int(slice.size()), slice.data());
        copy.UpdatePlaybackReplay(in);
        // The slice must be checked whole before any of it is used. With the bad static weight,
        // the last field, a reader applying slots as it went would already have switched the
        // current clip to 2.
        EXPECT_EQ(copy.GetCurrentAnim(), 1);
        EXPECT_EQ(copy.timeline(Slot::CURRENT)->getCurrentClipIndex(), 1);
        ExpectWeights(copy, 1, 0, 0);
    }
    const std::string out = testsupport::CapturedLog();
    // Five refusals but one line, worded for the first of them.
    EXPECT_EQ(out,
              "ERROR: animated object replay slice refused: it names a clip the animation file lacks; the "
              "animation stays\n");
}

TEST_F(AnimatedWorldObjectTest, WithoutItsFilesTheObjectIsEmptyAndStill)
{
    testsupport::CaptureLog();
    Dancer lost("missing.bdae", "missing_anims.bdae");
    Dancer modelOnly("dancer.bdae", "");
    const testsupport::Printed printed = testsupport::CapturedStreams();
    EXPECT_EQ(printed.out,
              "- Error - File not found   -\nmissing.bdae\n----------------------------\n"
              "- Error - File not found   -\nmissing_anims.bdae\n----------------------------\n")
        << "the resource cache's reports";
    EXPECT_NE(printed.err.find("\"missing.bdae\" cannot be built"), std::string::npos) << printed.err;
    EXPECT_NE(printed.err.find("\"missing_anims.bdae\" cannot be loaded"), std::string::npos) << printed.err;
    ASSERT_NE(lost.GetSceneNode(), nullptr);
    EXPECT_EQ(lost.GetSceneNode()->getType(), engine::scene::ESNT_EMPTY);
    // The model did load here, so unlike the other object this one has a real node; it merely has
    // nothing left to animate it.
    EXPECT_TRUE(modelOnly.GetSceneNode()->getAnimators().empty()) << "the model's own animator goes too";

    // Every request must be harmless on both objects, whether the model or only the clips are
    // absent.
    for (Dancer* dancer : { &lost, &modelOnly }) {
        dancer->SetAnim("c1", true, 200, 1.0f);
        dancer->SetStaticAnim("c2");
        dancer->StopStaticAnim();
        dancer->PlayCurAnimFromStart();
        dancer->PlayStaticAnimFromStart();
        dancer->Update(33);
        EXPECT_EQ(dancer->GetCurrentAnim(), -1);
        EXPECT_STREQ(dancer->GetCurrentAnimName(), "");
        EXPECT_EQ(dancer->GetAnimTotalTime(), 0.0f);
        EXPECT_FALSE(dancer->IsLooping());
        EXPECT_EQ(dancer->GetWeight(Slot::CURRENT), 0.0f);

        BufferStream out;
        dancer->UpdateRecordReplay(out);
        // The slice keeps its full size even with nothing to record, so a reader of the stream
        // stays in step.
        ASSERT_EQ(out.Length(), 36);
        out.Seek(0, Stream::SEEK_FROM_START);
        EXPECT_EQ(std::vector<uint8_t>(out.GetPtr(), out.GetPtr() + 36), std::vector<uint8_t>(36, 0));
        dancer->UpdatePlaybackReplay(out);
        EXPECT_EQ(out.Tell(), 36) << "the slice is passed over";
    }
}

} // namespace
