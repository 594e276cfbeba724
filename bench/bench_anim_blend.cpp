// One animation frame of a skinned character as the game's animated
// objects run it: a 60-joint skeleton (a position and a rotation track per
// joint, a key every 33 ms over 2 s) played by three animator sets over one
// animation set, mixed by a blender with weights 0.5, 0.3 and 0.2, against
// one animator set applied alone.
//
// The blend evaluates three sets into slots and mixes them, so it should
// stay within 3.5x one set alone (three sets plus the mix); no allocation
// per frame.

#include "collada/CAnimationSet.h"
#include "collada/CColladaDatabase.h"
#include "collada/CSceneNodeAnimatorBlender.h"
#include "collada/CSceneNodeAnimatorSet.h"
#include "scene/ISceneNode.h"
#include "support/AnimationFile.h"
#include "support/HeapCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

using namespace engine;
using namespace engine::collada;
using packkit::bdae::Animation;
using packkit::bdae::Node;
using packkit::bdae::Scene;

namespace {

constexpr int Joints = 60;
constexpr int Keys = 61;
constexpr s32 KeySpacingMs = 33;
constexpr u32 FrameMs = 16;

// Joint j is a child of joint j - 1.
Node joint(int j)
{
    Node node;
    node.id = "j" + std::to_string(j);
    node.position[1] = 1;
    if (j + 1 < Joints)
        node.children.push_back(joint(j + 1));
    return node;
}

Animation track(int j, int32_t type)
{
    Animation animation;
    animation.target = "j" + std::to_string(j);
    animation.channelType = type;
    for (int k = 0; k < Keys; ++k) {
        animation.times.push_back(k * KeySpacingMs);
        const float angle = 0.1f * float(k + j);
        if (type == 1)
            animation.values.insert(animation.values.end(), { 0, 1, 0.01f * float(k) });
        else
            animation.values.insert(animation.values.end(), { 0, std::sin(angle), 0, std::cos(angle) });
    }
    return animation;
}

Scene skeleton()
{
    Scene scene;
    scene.visualScenes.push_back({ "vs", "skeleton", { joint(0) } });
    scene.sceneInstances.push_back("#vs");
    for (int j = 0; j < Joints; ++j) {
        scene.animations.push_back(track(j, 1));
        scene.animations.push_back(track(j, 5));
    }
    return scene;
}

// The skeleton's scene with one animator set applied to it, and a second
// scene with three sets under a blender.
struct Character
{
    Character()
    {
        const CColladaDatabase database(file.resource(), &CColladaDatabase::DefaultFactory);
        set->addAnimationLibrary(database);
        set->compile();
        alone = database.constructScene();
        mixed = database.constructScene();
        single = new CSceneNodeAnimatorSet(set);
        alone->addAnimator(single);
        const f32 weights[] = { 0.5f, 0.3f, 0.2f };
        for (u32 k = 0; k < 3; ++k) {
            CSceneNodeAnimatorSet* child = new CSceneNodeAnimatorSet(set);
            blender->addAnimator(child);
            child->drop();
        }
        blender->compile(nullptr);
        for (u32 k = 0; k < 3; ++k)
            blender->Weights[k] = weights[k];
        mixed->addAnimator(blender);
    }
    ~Character()
    {
        single->drop();
        blender->drop();
        alone->drop();
        mixed->drop();
        set->drop();
    }

    testsupport::AnimationFile file{ skeleton() };
    CAnimationSet* set = new CAnimationSet;
    CSceneNodeAnimatorBlender* blender = new CSceneNodeAnimatorBlender;
    CSceneNodeAnimatorSet* single = nullptr;
    scene::ISceneNode* alone = nullptr;
    scene::ISceneNode* mixed = nullptr;
};

using Clock = std::chrono::steady_clock;

f64 microseconds(Clock::duration d)
{
    return std::chrono::duration<f64, std::micro>(d).count();
}

// Each iteration is one frame of each: the blend, then the set alone.
void BM_BlendAgainstOneSet(benchmark::State& state)
{
    Character character;
    u32 now = 0;
    Clock::duration blend{}, single{};
    const long before = benchsupport::heapAllocations();
    for (auto _ : state) {
        now += FrameMs;
        const Clock::time_point start = Clock::now();
        character.blender->applyAnimationValues(now);
        const Clock::time_point middle = Clock::now();
        character.single->applyAnimationValues(now);
        const Clock::time_point end = Clock::now();
        blend += middle - start;
        single += end - middle;
    }
    const long allocations = benchsupport::heapAllocations() - before;
    const f64 frames = f64(state.iterations());
    state.counters["blend_us_per_frame"] = microseconds(blend) / frames;
    state.counters["set_us_per_frame"] = microseconds(single) / frames;
    state.counters["blend_over_set"] = microseconds(blend) / microseconds(single);
    state.counters["allocations"] = f64(allocations);
}
BENCHMARK(BM_BlendAgainstOneSet);

} // namespace
