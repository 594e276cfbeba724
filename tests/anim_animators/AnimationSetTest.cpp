// Animation sets over several libraries and the animator sets that play
// one library at a time on a scene.

#include "AnimatorFixture.h"

#include "collada/CAnimationSet.h"
#include "collada/CMaterial.h"
#include "collada/CSceneNodeAnimatorSet.h"

namespace animatortest {
namespace {

using Entry = CAnimationSet::STableEntry;

class AnimationSets : public AnimatorFixture
{
protected:
    AnimationSets()
    {
        // "walk": body and arm over a clip, with an event; "run": body only,
        // no clips, its arm resting elsewhere.
        Scene walk = rig({ slide("body", { 0, 1000 }, { 0, 10 }), slide("arm", { 0, 1000 }, { 0, 20 }) });
        walk.clips = { Clip{ "walk", 0, 1000 } };
        walk.events = { Event{ 500, { "step" } } };
        write("walk.bdae", walk);
        Scene run = rig({ slide("body", { 100, 400 }, { 0, 3 }) });
        run.visualScenes[0].nodes[0].children[0].position[1] = 7;
        write("run.bdae", run);
        write("bare.bdae", sceneOf({ nodeOf("body") }));
    }
    ~AnimationSets() override
    {
        if (animator)
            animator->drop();
        if (set)
            set->drop();
    }

    // A set of the named libraries, compiled.
    void compile(std::vector<const char*> names,
                 CAnimationSet::E_MISMATCH_BEHAVIOR behavior = CAnimationSet::EMB_DROP_CHANNEL)
    {
        set = new CAnimationSet;
        set->setMismatchBehavior(behavior);
        for (const char* name : names)
            set->addAnimationLibrary(CColladaDatabase(name));
        set->compile();
    }
    // An animator set over the set, attached to a scene of the rig.
    void play()
    {
        build(rig(), "model.bdae");
        animator = new CSceneNodeAnimatorSet(set);
        scene->addAnimator(animator);
    }
    const CColladaDatabase& library(u32 i) const { return set->Libraries[i]; }

    CAnimationSet* set = nullptr;
    CSceneNodeAnimatorSet* animator = nullptr;
};

// Both libraries animate the body: one channel, each row with its own
// animation; the run library only rests the arm.
TEST_F(AnimationSets, OneChannelPerPropertyAndARowPerLibrary)
{
    compile({ "walk.bdae", "run.bdae" });
    ASSERT_EQ(set->CompiledChannelCount, 2);
    EXPECT_STREQ(set->getChannel(0)->target.c_str(), "body");
    EXPECT_STREQ(set->getChannel(1)->target.c_str(), "arm");
    EXPECT_EQ(set->getChannel(2), nullptr);
    EXPECT_EQ(set->Table.size(), 4u);
    const Entry* walkBody = set->getEntry(0, 0);
    const Entry* runBody = set->getEntry(1, 0);
    const Entry* runArm = set->getEntry(1, 1);
    EXPECT_EQ(walkBody->Kind, Entry::ANIMATION);
    EXPECT_EQ(walkBody->Animation, library(0).getAnimation(0));
    EXPECT_EQ(runBody->Animation, library(1).getAnimation(0));
    EXPECT_EQ(runArm->Kind, Entry::REST_VALUE);
    EXPECT_EQ(runArm->Animation, nullptr);
    EXPECT_EQ(static_cast<const f32*>(runArm->RestValue)[1], 7.0f);
    EXPECT_EQ(set->getEntry(2, 0), nullptr);
    EXPECT_EQ(set->getEntry(0, 2), nullptr);
    EXPECT_EQ(set->addAnimation(library(1).getAnimation(0)), 0);
    EXPECT_EQ(set->addAnimation(nullptr), -1);
    EXPECT_EQ(set->addAnimationLibrary(CColladaDatabase("bare.bdae")), 2);
}

// Channels come in first-seen order; an animation without a stateless
// track joins none.
TEST_F(AnimationSets, AnimationsJoinOrOpenChannels)
{
    write("kinds.bdae",
          rig({ keys("arm", 5, { 0 }, { 0, 0, 0, 1 }), keys("arm", 12, { 0 }, { 1 }), slide("body", { 0 }, { 1 }) }));
    set = new CAnimationSet;
    const CColladaDatabase kinds("kinds.bdae");
    EXPECT_EQ(set->addAnimation(kinds.getAnimation(0)), 0);
    EXPECT_EQ(set->addAnimation(kinds.getAnimation(1)), -1);
    EXPECT_EQ(set->addAnimation(kinds.getAnimation(2)), 1);
    EXPECT_EQ(set->getAnimationTrackEx(1), CColladaDatabase::getAnimationTrackEx(&kinds.getAnimation(2)->channels[0]));
    EXPECT_EQ(set->getAnimationTrackEx(2), nullptr);
}

// Switching to a library that does not animate the arm puts the arm back
// in that library's pose; its clips, events and length come along.
TEST_F(AnimationSets, SwitchingLibraryChangesRowClipsEventsAndLength)
{
    compile({ "walk.bdae", "run.bdae" });
    play();
    listen(animator);
    EXPECT_EQ(animator->getLength(), 1000u);
    EXPECT_EQ(animator->getTimelineCtrl()->getClipCount(), 1);
    animator->applyAnimationValues(0);
    animator->applyAnimationValues(600);
    EXPECT_FLOAT_EQ(node("arm")->getPosition().X, 12.0f);
    EXPECT_EQ(fired, (std::vector<Fired>{ { "step", 100 } }));

    animator->setCurrentAnimation(1);
    EXPECT_EQ(animator->TableRow, 2);
    EXPECT_EQ(animator->getLength(), 300u);
    EXPECT_EQ(animator->getTimelineCtrl()->getClipCount(), 0);
    EXPECT_EQ(animator->getTimelineCtrl()->RangeStart, 100);
    EXPECT_EQ(animator->getTimelineCtrl()->RangeEnd, 400);
    EXPECT_EQ(animator->EventsManager, nullptr);
    animator->applyAnimationValues(1000);
    animator->applyAnimationValues(1200);
    EXPECT_EQ(node("arm")->getPosition(), core::vector3df(0, 7, 0));
    EXPECT_FLOAT_EQ(node("body")->getPosition().X, 2.0f);

    animator->setCurrentAnimation(0);
    EXPECT_NE(animator->EventsManager, nullptr);
    EXPECT_EQ(animator->getTimelineCtrl()->getClipCount(), 1);
}

TEST_F(AnimationSets, AnIndexOutsideTheLibrariesIsRefused)
{
    compile({ "walk.bdae", "run.bdae" });
    play();
    animator->setCurrentAnimation(2);
    animator->setCurrentAnimation(-1);
    EXPECT_EQ(animator->CurrentAnimation, 0);
    EXPECT_EQ(animator->TableRow, 0);
    EXPECT_EQ(logger.at(ELL_WARNING).size(), 2u);
}

// A library whose scene lacks the arm and does not animate it drops the
// channel, or keeps it with neither rest value nor animation.
TEST_F(AnimationSets, MismatchBehaviourDropsOrKeepsChannels)
{
    write("turn.bdae", rig({ keys("arm", 5, { 0 }, { 0, 0, 0, 1 }), slide("body", { 0 }, { 1 }) }));
    compile({ "turn.bdae", "bare.bdae" });
    ASSERT_EQ(set->CompiledChannelCount, 1);
    EXPECT_STREQ(set->getChannel(0)->target.c_str(), "body");
    EXPECT_EQ(set->getAnimationTrackEx(0), CColladaDatabase::getAnimationTrackEx(set->getChannel(0)));
    set->drop();

    compile({ "walk.bdae", "bare.bdae" }, CAnimationSet::EMB_KEEP_CHANNEL);
    ASSERT_EQ(set->CompiledChannelCount, 2);
    const Entry* bareArm = set->getEntry(1, 1);
    EXPECT_EQ(bareArm->Kind, Entry::REST_VALUE);
    EXPECT_EQ(bareArm->RestValue, nullptr);
    play();
    animator->applyAnimationValues(0);
    animator->applyAnimationValues(500);
    animator->setCurrentAnimation(1);
    animator->applyAnimationValues(600);
    EXPECT_FLOAT_EQ(node("arm")->getPosition().X, 10.0f);
}

// A position-X channel takes another library's whole-position animation:
// positions match as a family.
TEST_F(AnimationSets, ChannelsTakeAnimationsOfTheirFamily)
{
    write("x.bdae", rig({ keys("hand", 2, { 0 }, { 4 }) }));
    write("xyz.bdae", rig({ keys("hand", 1, { 0 }, { 1, 2, 3 }) }));
    compile({ "x.bdae", "xyz.bdae" });
    ASSERT_EQ(set->CompiledChannelCount, 2);
    EXPECT_EQ(set->getEntry(1, 0)->Animation, library(1).getAnimation(0));
    EXPECT_EQ(set->getEntry(0, 1)->Animation, library(0).getAnimation(0));
    play();
    animator->setCurrentAnimation(1);
    animator->applyAnimationValues(0);
    EXPECT_EQ(node("hand")->getPosition(), core::vector3df(1, 2, 3));
}

// Stored rest values that are not values of their channel are not laid
// down: a transparency rests as an opacity, its value is a whole material.
TEST_F(AnimationSets, RestValuesOfAnotherFormAreLeftOut)
{
    write("fade.bdae", rig({ keys("fx1", 26, { 0 }, { 0.5f }) }));
    compile({ "fade.bdae", "run.bdae" });
    ASSERT_EQ(set->CompiledChannelCount, 2);
    const Entry* rest = set->getEntry(1, 0);
    EXPECT_EQ(rest->Kind, Entry::REST_VALUE);
    EXPECT_EQ(rest->RestValue, nullptr);
    play();
    CMaterial* material = *root->Materials.begin();
    animator->applyAnimationValues(0);
    EXPECT_EQ(material->Material.getDiffuseColor().getAlpha(), 127u);
    const video::SMaterial before = material->Material;
    animator->setCurrentAnimation(1);
    animator->applyAnimationValues(0);
    EXPECT_TRUE(material->Material == before);
}

// Computing into a scene's own targets would write values over them.
TEST_F(AnimationSets, ComputingIntoBoundTargetsWritesNothing)
{
    compile({ "walk.bdae" });
    play();
    const core::vector3df before = node("arm")->getPosition();
    animator->computeAnimationValues(0);
    animator->computeAnimationValues(500);
    EXPECT_EQ(node("arm")->getPosition(), before);
    EXPECT_EQ(animator->getTimelineCtrl()->Time, 500);
}

} // namespace
} // namespace animatortest
