// A file's animator over time: its timeline, the key range of its tracks,
// evaluation (applied, weighted, stepped) and the timed events it fires.

#include "AnimatorFixture.h"

#include "support/RecordingLogger.h"

namespace animatortest {
namespace {

class AnimatorEvaluation : public AnimatorFixture
{
protected:
    // A looping clip "loop" of 0 to 1000 ms with events at 100 and 950 (two
    // texts) and a slide of "arm" over it.
    void buildLoop()
    {
        Scene file = rig({ slide("arm", { 0, 1000 }, { 0, 10 }) });
        file.clips = { Clip{ "loop", 0, 1000 } };
        file.events = { Event{ 100, { "step" } }, Event{ 950, { "lift", "swing" } } };
        build(file);
        listen(animator());
        timeline(animator())->setLoop(true);
    }
    // The timeline at ms, as the first update there finds it.
    void startAt(s32 ms, u32 now)
    {
        timeline(animator())->jumpTo(ms);
        animator()->updateTime(now);
        fired.clear();
    }
};

TEST_F(AnimatorEvaluation, EventsFireForwardAndAcrossTheWrap)
{
    buildLoop();
    startAt(900, 10000);
    animator()->updateTime(10220); // 900 -> 1120 wraps to 120
    EXPECT_EQ(fired, (std::vector<Fired>{ { "lift", 170 }, { "swing", 170 }, { "step", 20 } }));

    fired.clear();
    animator()->updateTime(10220);
    scene->OnAnimate(10220);
    EXPECT_TRUE(fired.empty());

    // Both bounds count: the key at the old position fires again.
    startAt(100, 20000);
    animator()->updateTime(20050);
    EXPECT_EQ(fired, (std::vector<Fired>{ { "step", 50 } }));
}

// The callback may switch the events away while they fire.
TEST_F(AnimatorEvaluation, ACallbackMayDropTheEventsItIsCalledFrom)
{
    buildLoop();
    struct Probe
    {
        collada::ISceneNodeAnimator* animator;
        int calls = 0;
    } probe{ animator() };
    animator()->EventsManager->EventsUserData = &probe;
    animator()->EventsManager->EventsCallback = [](const STriggeredEvent&, void* data) {
        auto* p = static_cast<Probe*>(data);
        ++p->calls;
        p->animator->replaceEventsManager(nullptr);
    };
    startAt(900, 0);
    animator()->updateTime(220);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(animator()->EventsManager, nullptr);
}

TEST_F(AnimatorEvaluation, UnhandledEventsAreLoggedAsInformation)
{
    testsupport::RecordingLogger info;
    FxEchoNotHandledEvents(STriggeredEvent{ 5, "jump" }, nullptr);
    EXPECT_EQ(info.at(ELL_INFORMATION),
              (std::vector<std::string>{
                  "Warning - Event not handled : See collada::CSceneNodeAnimator::setEventsCallback", "jump" }));
}

TEST_F(AnimatorEvaluation, StepModeTakesTheEarlierKey)
{
    buildLoop();
    startAt(500, 0);
    animator()->applyAnimationValues(0);
    EXPECT_FLOAT_EQ(node("arm")->getPosition().X, 5.0f);
    animator()->InterpolationMode = 1;
    animator()->applyAnimationValues(0);
    EXPECT_FLOAT_EQ(node("arm")->getPosition().X, 0.0f);
}

// Only a weight of exactly 1 applies: mixing goes through a blender.
TEST_F(AnimatorEvaluation, AnotherWeightChangesNoTarget)
{
    buildLoop();
    startAt(500, 0);
    animator()->Weight = 0.999f;
    animator()->applyAnimationValues(0);
    EXPECT_FLOAT_EQ(node("arm")->getPosition().X, 0.0f);
}

// Computing into targets bound to a scene would write values over node
// fields, materials and lights: it moves the timeline only.
TEST_F(AnimatorEvaluation, ComputingIntoBoundTargetsWritesNothing)
{
    build(rig({ slide("arm", { 0, 1000 }, { 0, 10 }), keys("hand", 20, { 0 }, { 0 }) }));
    const core::vector3df before = node("arm")->getPosition();
    animator()->computeAnimationValues(0);
    animator()->computeAnimationValues(500);
    EXPECT_EQ(node("arm")->getPosition(), before);
    EXPECT_TRUE(node("hand")->isVisible());
    EXPECT_EQ(animator()->getTimelineCtrl()->Time, 500);
}

// The range spans every track, starting with the first track's own; the
// length is the longest single track.
TEST_F(AnimatorEvaluation, TracksWidenTheKeyRange)
{
    struct Case
    {
        std::vector<Animation> tracks;
        s32 start, end;
        u32 length;
    } const cases[] = {
        { { slide("arm", { 100, 800 }, { 0, 1 }) }, 100, 800, 700 },
        { { slide("arm", { 100, 800 }, { 0, 1 }), slide("hand", { 0, 500 }, { 0, 1 }) }, 0, 800, 700 },
        { { slide("arm", { 0, 500 }, { 0, 1 }), slide("hand", { 100, 800 }, { 0, 1 }) }, 0, 800, 700 },
        { { slide("arm", { 200, 300 }, { 0, 1 }), slide("hand", { 0, 900 }, { 0, 1 }) }, 0, 900, 900 },
    };
    for (const Case& c : cases) {
        build(rig(c.tracks));
        CSceneNodeAnimator* a = animator();
        EXPECT_EQ(a->StartTime, c.start);
        EXPECT_EQ(a->EndTime, c.end);
        EXPECT_EQ(a->getLength(), c.length);
        EXPECT_EQ(a->getTimelineCtrl()->RangeStart, c.start);
        EXPECT_EQ(a->getTimelineCtrl()->RangeEnd, c.end);
    }
}

// Clips come from the file; without a controller the time loops over the
// length.
TEST_F(AnimatorEvaluation, ClipsAndTheTimeWithoutTimeline)
{
    Scene file = rig({ slide("arm", { 0, 400 }, { 0, 4 }) });
    file.clips = { Clip{ "idle", 0, 100 }, Clip{ "Run", 200, 400 } };
    build(file);
    CSceneNodeAnimator* a = animator();
    EXPECT_EQ(a->getAnimationClipIndex("run"), 1);
    a->setAnimationClip("run");
    EXPECT_EQ(a->getTimelineCtrl()->Time, 200);
    a->setAnimationClip(0);
    EXPECT_EQ(a->getTimelineCtrl()->getCurrentClipIndex(), 0);

    a->setTimelineCtrl(nullptr);
    EXPECT_EQ(a->getAnimationClipIndex("run"), -1);
    a->applyAnimationValues(1300); // 1300 modulo 400
    EXPECT_FLOAT_EQ(node("arm")->getPosition().X, 1.0f);
}

TEST_F(AnimatorEvaluation, AnAnimatorWithNeitherTargetsNorEventsStandsStill)
{
    write("still.bdae", rig());
    const CColladaDatabase db("still.bdae");
    CSceneNodeAnimator still(db, *db.getAnimationClipLibrary());
    still.grab(); // the stack object is never released by a count of 0
    still.updateTime(0);
    still.applyAnimationValues(700);
    EXPECT_EQ(still.getTimelineCtrl()->Time, 0);
    EXPECT_FALSE(timeline(&still)->Started);
}

} // namespace
} // namespace animatortest
