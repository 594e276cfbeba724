// The blender over animator sets: slot layout, weights, which animators
// run, and the mix that reaches the scene.

#include "AnimatorFixture.h"

#include "collada/CAnimationSet.h"
#include "collada/CSceneNodeAnimatorBlender.h"
#include "collada/CSceneNodeAnimatorSet.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace animatortest {
namespace {

class Blender : public AnimatorFixture
{
protected:
    Blender()
    {
        // "a" slides body and arm and turns the arm; "b" slides the body
        // the other way and fires an event.
        Scene a = rig({ slide("body", { 0, 1000 }, { 0, 10 }), slide("arm", { 0, 1000 }, { 0, 10 }),
                        keys("arm", 5, { 0 }, { 0, 0, 0, 1 }) });
        Scene b = rig({ slide("body", { 0, 1000 }, { 0, -10 }) });
        b.events = { Event{ 100, { "b" } } };
        write("a.bdae", a);
        write("b.bdae", b);
        set->addAnimationLibrary(CColladaDatabase("a.bdae"));
        set->addAnimationLibrary(CColladaDatabase("b.bdae"));
        set->compile();
    }
    ~Blender() override
    {
        blender->drop();
        set->drop();
    }

    // n animator sets playing libraries in turn, under the blender.
    void mix(u32 n)
    {
        for (u32 k = 0; k < n; ++k) {
            CSceneNodeAnimatorSet* child = new CSceneNodeAnimatorSet(set);
            child->setCurrentAnimation(s32(k % 2));
            blender->addAnimator(child);
            child->drop();
        }
        blender->compile(nullptr);
    }
    CSceneNodeAnimatorSet* child(u32 k) const { return static_cast<CSceneNodeAnimatorSet*>(blender->Animators[k]); }
    void setWeights(std::vector<f32> weights)
    {
        for (u32 k = 0; k < weights.size(); ++k)
            blender->Weights[k] = weights[k];
    }
    std::vector<f32> weights() const
    {
        return std::vector<f32>(blender->Weights.const_pointer(),
                                blender->Weights.const_pointer() + blender->Weights.size());
    }

    CAnimationSet* set = new CAnimationSet;
    CSceneNodeAnimatorBlender* blender = new CSceneNodeAnimatorBlender;
};

// Target after target, one slot per animator; the first animator writes the
// first slot, the others theirs, and an animator without the channel none.
TEST_F(Blender, CompileLaysOutOneSlotPerAnimatorAndTarget)
{
    EXPECT_FALSE(blender->NeedsCompile);
    mix(2);
    EXPECT_FALSE(blender->NeedsCompile);
    ASSERT_EQ(blender->getTargetCount(), 3);
    const u32 sizes[] = { 12, 12, 16 };
    u32 offset = 0;
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(blender->Values[i], blender->Values[0] + offset) << i;
        EXPECT_EQ(child(0)->Targets[i], blender->Values[i]) << i;
        EXPECT_EQ(child(1)->Targets[i], blender->Values[i] + sizes[i]) << i;
        offset += 2 * sizes[i];
    }
    EXPECT_EQ(blender->Buffer.size(), offset);
    EXPECT_EQ(weights(), (std::vector<f32>{ 0, 0 }));
    EXPECT_TRUE(child(0)->ValueSlots);

    EXPECT_EQ(child(0)->getTargetsSize(), 40);

    CSceneNodeAnimatorSet* late = new CSceneNodeAnimatorSet(set);
    blender->addAnimator(late);
    late->drop();
    EXPECT_TRUE(blender->NeedsCompile);
    blender->Weights[0] = 1;
    blender->Weights.push_back(0);
    blender->applyAnimationValues(100); // nothing runs until compiled again
    EXPECT_EQ(timeline(child(0))->Started, 0);
}

// Three 12-byte values take 36 bytes: the next target starts at 40 so that
// every kind lies aligned.
TEST_F(Blender, TargetsStartOnEightByteBoundaries)
{
    mix(3);
    EXPECT_EQ(blender->Values[1] - blender->Values[0], 40);
    EXPECT_EQ(blender->Values[2] - blender->Values[1], 40);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blender->Values[2]) % 8, 0u);
}

// Three children over targets of 12, 12 and 16 bytes: each target's three
// slots, 8-byte aligned, lie inside the buffer and end before the next
// target's; the buffer holds exactly the slot bytes, and a given buffer of
// that size is used while one a byte shorter is not.
TEST_F(Blender, TheBufferHoldsTheSlotsOfTargetsOfMixedSizes)
{
    mix(3);
    const u32 sizes[] = { 12, 12, 16 };
    const u32 spans[] = { 40, 40, 48 };
    ASSERT_EQ(blender->getSlotBytes(), 128u);
    ASSERT_EQ(blender->Buffer.size(), 128u);
    const u8* end = &blender->Buffer[0] + blender->Buffer.size();
    for (u32 i = 0; i < 3; ++i) {
        const u8* next = i + 1 < 3 ? blender->Values[i + 1] : end;
        EXPECT_EQ(blender->Values[i] + spans[i], next) << i;
        for (u32 k = 0; k < 3; ++k)
            EXPECT_EQ(child(k)->Targets[i], blender->Values[i] + k * sizes[i]) << i << " " << k;
    }
    core::array<u8> exact;
    exact.set_used(blender->getSlotBytes());
    blender->compile(&exact);
    EXPECT_EQ(blender->Values[0], &exact[0]);
    EXPECT_EQ(child(2)->Targets[2], &exact[0] + 80 + 32);
    core::array<u8> tooSmall;
    tooSmall.set_used(blender->getSlotBytes() - 1);
    blender->compile(&tooSmall);
    EXPECT_EQ(blender->Values[0], &blender->Buffer[0]);
}

TEST_F(Blender, AGivenBufferIsUsedWhenLargeEnough)
{
    core::array<u8> small;
    small.set_used(8);
    core::array<u8> enough;
    enough.set_used(200);
    for (u32 k = 0; k < 2; ++k) {
        CSceneNodeAnimatorSet* c = new CSceneNodeAnimatorSet(set);
        blender->addAnimator(c);
        c->drop();
    }
    blender->compile(&enough);
    EXPECT_EQ(blender->Values[0], &enough[0]);
    blender->compile(&small);
    EXPECT_EQ(blender->Values[0], &blender->Buffer[0]);
    EXPECT_EQ(logger.at(ELL_WARNING).size(), 1u);
}

TEST_F(Blender, WeightsAreNormalisedEachEvaluation)
{
    mix(3);
    setWeights({ 2, 1, 1 });
    blender->applyAnimationValues(0);
    EXPECT_EQ(weights(), (std::vector<f32>{ 0.5f, 0.25f, 0.25f }));
    setWeights({ 0, 0, 0 });
    blender->applyAnimationValues(0);
    EXPECT_EQ(weights(), (std::vector<f32>{ 1, 0, 0 }));
}

// An animator of weight 0 is not evaluated: its timeline stands and its
// events wait until its weight rises.
TEST_F(Blender, ZeroWeightAnimatorsNeitherAdvanceNorFire)
{
    mix(2);
    listen(child(1));
    setWeights({ 1, 0 });
    blender->applyAnimationValues(0);
    blender->applyAnimationValues(500);
    EXPECT_EQ(child(0)->getTimelineCtrl()->Time, 500);
    EXPECT_EQ(child(1)->getTimelineCtrl()->Time, 0);
    EXPECT_TRUE(fired.empty());
    setWeights({ 0, 1 });
    blender->applyAnimationValues(500);
    blender->applyAnimationValues(700);
    EXPECT_EQ(child(1)->getTimelineCtrl()->Time, 200);
    EXPECT_EQ(fired, (std::vector<Fired>{ { "b", 100 } }));
}

// Attached to a scene, the blend of two animator sets reaches the nodes as
// the weighted mean; the arm, which the second library only rests, mixes
// in that rest pose.
TEST_F(Blender, TheBlendReachesTheScene)
{
    mix(2);
    build(rig(), "model.bdae");
    scene->addAnimator(blender);
    EXPECT_EQ(blender->Targets[0], &node("body")->getPosition());
    setWeights({ 3, 1 });
    scene->OnAnimate(0);
    scene->OnAnimate(500);
    EXPECT_FLOAT_EQ(node("body")->getPosition().X, 0.75f * 5 + 0.25f * -5);
    EXPECT_FLOAT_EQ(node("arm")->getPosition().X, 0.75f * 5);
    // Not the sets: their values went to the slots only.
    EXPECT_EQ(child(0)->Targets[0], blender->Values[0]);
}

// A chain of more turning and sliding joints than the blender mixes at
// once: every joint gets the mix of its two poses (weights 1 and 3).
TEST_F(Blender, EveryJointOfALongChainGetsItsMix)
{
    constexpr int Joints = 10;
    const auto name = [](int j) { return "j" + std::to_string(j); };
    Node chain = nodeOf(name(Joints - 1));
    for (int j = Joints - 2; j >= 0; --j)
        chain = nodeOf(name(j), { chain });
    const auto turn = [](int j, float scale) {
        const float half = 0.1f * scale * float(j + 1);
        return core::quaternion(0, std::sin(half), 0, std::cos(half));
    };
    CAnimationSet* poses = new CAnimationSet;
    for (float scale : { 1.0f, 6.0f }) {
        Scene pose = sceneOf({ chain });
        for (int j = 0; j < Joints; ++j) {
            const core::quaternion q = turn(j, scale);
            pose.animations.push_back(keys(name(j), 5, { 0 }, { q.X, q.Y, q.Z, q.W }));
            pose.animations.push_back(slide(name(j), { 0 }, { scale * float(j) }));
        }
        const std::string file = "pose" + std::to_string(int(scale)) + ".bdae";
        write(file, pose);
        poses->addAnimationLibrary(CColladaDatabase(file.c_str()));
    }
    poses->compile();
    CSceneNodeAnimatorBlender* both = new CSceneNodeAnimatorBlender;
    for (s32 k = 0; k < 2; ++k) {
        CSceneNodeAnimatorSet* pose = new CSceneNodeAnimatorSet(poses);
        pose->setCurrentAnimation(k);
        both->addAnimator(pose);
        pose->drop();
    }
    both->compile(nullptr);
    both->Weights[0] = 1;
    both->Weights[1] = 3;
    build(sceneOf({ chain }), "chain.bdae");
    scene->addAnimator(both);
    scene->OnAnimate(0);
    for (int j = 0; j < Joints; ++j) {
        core::quaternion expected;
        expected.slerp(turn(j, 1), turn(j, 6), 0.75f);
        const core::quaternion& q = node(name(j).c_str())->getRotation();
        EXPECT_NEAR(q.Y, expected.Y, 1e-6f) << name(j);
        EXPECT_NEAR(q.W, expected.W, 1e-6f) << name(j);
        EXPECT_FLOAT_EQ(node(name(j).c_str())->getPosition().X, 0.25f * float(j) + 0.75f * 6 * float(j)) << name(j);
    }
    both->drop();
    poses->drop();
}

// Inside another blender a blender computes its mix into the outer slots;
// a file's animator computes with its weight.
TEST_F(Blender, BlendersAndFileAnimatorsComputeIntoSlots)
{
    mix(2);
    setWeights({ 3, 1 });
    write("file.bdae", rig({ slide("body", { 0 }, { 8 }), keys("morph1", 1, { 0 }, { 1, 1, 1 }, 1) }));
    const CColladaDatabase db("file.bdae");
    CSceneNodeAnimatorBlender* outer = new CSceneNodeAnimatorBlender;
    outer->addAnimator(blender);
    std::vector<CSceneNodeAnimator*> files;
    for (f32 weight : { 0.5f, 1.0f }) {
        scene::ISceneNodeAnimator* made = db.constructAnimator();
        files.push_back(dynamic_cast<CSceneNodeAnimator*>(made));
        files.back()->Weight = weight;
        outer->addAnimator(files.back());
        made->drop();
    }
    outer->compile(nullptr);
    outer->Weights[0] = 1;
    outer->Weights[1] = 1;
    outer->Weights[2] = 2;
    build(rig(), "model.bdae");
    scene->addAnimator(outer);
    scene->OnAnimate(0);
    scene->OnAnimate(500);
    // The inner mix: 0.75 of 5 and 0.25 of -5. The half-weighted file
    // animator mixes half of 8 into what its slot holds each frame (4, then
    // 6); the other writes 8.
    EXPECT_FLOAT_EQ(node("body")->getPosition().X, (2.5f + 6 + 2 * 8) / 4);
    EXPECT_EQ(files[0]->Targets[1].Target, nullptr); // another value size
    outer->drop();
}

// Built before attaching or after: the blender binds either way.
TEST_F(Blender, CompilingAnAttachedBlenderBindsItAtOnce)
{
    build(rig(), "model.bdae");
    scene->addAnimator(blender);
    EXPECT_EQ(blender->getTargetCount(), 0);
    mix(1);
    EXPECT_EQ(blender->Targets[1], &node("arm")->getPosition());
    setWeights({ 1 });
    scene->OnAnimate(0);
    scene->OnAnimate(1000);
    EXPECT_FLOAT_EQ(node("arm")->getPosition().X, 10.0f);
}

} // namespace
} // namespace animatortest
