// The scene graph's per-frame costs: the animation walk over a large tree in
// which one node in ten is animated, and one particle step of a full
// particle system in which half the particles die.

#include "scene/CEmptySceneNode.h"
#include "scene/CParticlePointEmitter.h"
#include "scene/CParticleSystemSceneNode.h"
#include "scene/IParticleGravityAffector.h"
#include "scene/ISceneNodeAnimator.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;
using namespace engine::scene;

namespace {

constexpr u32 kGroups = 100;
constexpr u32 kNodesPerGroup = 99; // with the groups: 10,000 nodes
constexpr u32 kTreeNodes = kGroups * (kNodesPerGroup + 1);

// Moves its node along x with the time, as an animation track would.
class SlideAnimator : public ISceneNodeAnimator
{
public:
    void animateNode(ISceneNode* node, u32 timeMs) override
    {
        node->setPosition(core::vector3df(f32(timeMs % 1000) * 0.01f, 0.0f, 0.0f));
    }
    ISceneNodeAnimator* createClone() override { return new SlideAnimator(); }
};

void BM_AnimateTree(benchmark::State& state)
{
    CEmptySceneNode root(-1);
    SlideAnimator* animator = new SlideAnimator();
    u32 created = 0;
    for (u32 g = 0; g < kGroups; ++g) {
        CEmptySceneNode* group = new CEmptySceneNode(&root, nullptr, s32(g));
        group->setPosition(core::vector3df(f32(g), 0, 0));
        group->drop();
        ++created;
        for (u32 n = 0; n < kNodesPerGroup; ++n) {
            CEmptySceneNode* node = new CEmptySceneNode(group, nullptr, s32(n));
            node->setPosition(core::vector3df(0, f32(n), 0));
            if (created++ % 10 == 0)
                node->addAnimator(animator);
            node->drop();
        }
    }
    animator->drop();
    u32 time = 0;
    for (auto _ : state) {
        root.OnAnimate(time += 16);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTreeNodes);
    state.counters["ns_per_node"] = benchmark::Counter(f64(state.iterations()) * kTreeNodes,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimateTree);

// Hands out the same number of particles every step, each living just past
// the step it is born in, so half of every step's particles die.
class SteadyEmitter : public CParticlePointEmitter
{
public:
    explicit SteadyEmitter(u32 perStep)
        : CParticlePointEmitter(core::vector3df(0, 0.01f, 0), 1, 1, video::SColor(255, 255, 255, 255),
                                video::SColor(255, 255, 255, 255), 0, 0, 0),
          m_batch(perStep)
    {
    }
    s32 emitt(u32 now, u32, SParticle*& out) override
    {
        for (SParticle& particle : m_batch) {
            particle.startTime = now;
            particle.endTime = now + 5;
            particle.vector = particle.startVector = core::vector3df(0, 0.01f, 0);
        }
        out = m_batch.data();
        return s32(m_batch.size());
    }

private:
    std::vector<SParticle> m_batch;
};

void BM_ParticleStep(benchmark::State& state)
{
    constexpr u32 kLive = 16000;
    CParticleSystemSceneNode node(false, 1);
    SteadyEmitter* emitter = new SteadyEmitter(kLive / 2);
    node.setEmitter(emitter);
    emitter->drop();
    IParticleGravityAffector* gravity = node.createGravityAffector(core::vector3df(0, -0.03f, 0), 1000);
    node.addAffector(gravity);
    gravity->drop();
    u32 now = 10;
    node.doParticleSystem(now);
    node.doParticleSystem(now += 10);
    for (auto _ : state) {
        node.doParticleSystem(now += 10);
        benchmark::DoNotOptimize(node.getNumberOfParticles());
    }
    state.SetItemsProcessed(state.iterations() * kLive);
    state.counters["ns_per_particle"] =
        benchmark::Counter(f64(state.iterations()) * kLive, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleStep);

} // namespace
