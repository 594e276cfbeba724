// The level's collision world as a frame uses it, in a park of 1,400 static
// triangle-mesh bodies (a 40 x 35 grid of ramps of two triangles over
// +-8000): UpdateCollision switching the bodies on and off around a skater
// who rides across the park, and one collision pass of the skater's ghost
// with the world's near callback after it. Heap allocations are counted:
// the steady frame must make none.
//
// Must reach: UpdateCollision under 25 ns a body; a collision pass under
// 50 µs; 0 allocations per frame.

#include "Game/World/WorldManager.h"
#include "HeapCounter.h"
#include "scene/CEmptySceneNode.h"
#include "support/FakeSkater.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 35;
constexpr int kBodies = kColumns * kRows;
constexpr float kSpacing = 400.0f;
constexpr int kPathSteps = 240;

class Park
{
public:
    Park()
    {
        m_world = WorldManager::CreateInstance(nullptr);
        m_world->CreateCollisionWorld();
        m_world->m_dispatcher->setNearCallback(customNearCallback);
        m_skater.m_node = m_node;
        m_world->m_skater = &m_skater;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                AddRamp(-7800.0f + kSpacing * float(column), -7000.0f + kSpacing * float(row), (row + column) % 12);
        AddGhost();
    }
    ~Park()
    {
        m_world->ReleaseCollisionWorld();
        m_world->m_skater = nullptr;
        WorldManager::DestroyInstance();
        m_node->drop();
    }

    // The skater at step i of a ride across the park and back.
    void MoveSkater(int i)
    {
        const float t = float(i % kPathSteps) / float(kPathSteps);
        const float x = -7500.0f + 15000.0f * (t < 0.5f ? 2 * t : 2 - 2 * t);
        const float y = -600.0f + 1200.0f * t;
        m_node->setPosition(engine::core::vector3df(x, y, 45.0f));
        m_node->updateAbsolutePosition(false);
        m_world->m_ghostObject->getWorldTransform().setOrigin(btVector3(x, y, 45.0f));
    }
    void Cull()
    {
        m_world->m_collisionCulled = false;
        m_world->UpdateCollision(nullptr, 400.0f, false);
    }
    void CollisionPass() { m_world->m_collisionWorld->performDiscreteCollisionDetection(); }

private:
    // A ramp of two triangles rising 60 units over 300, in area `area`.
    void AddRamp(float x, float y, int area)
    {
        const std::vector<engine::core::vector3df> corners = {
            { -150, -150, 0 }, { 150, -150, 0 }, { 150, 150, 60 }, { -150, 150, 60 }
        };
        const engine::core::aabbox3df box(-150, -150, 0, 150, 150, 60);
        btCollisionShape* shape = m_world->CreateMeshShape(corners, { 0, 1, 2, 0, 2, 3 }, box, "ramp");
        btTransform at = btTransform::getIdentity();
        at.setOrigin(btVector3(x, y, 0));
        m_world->localCreateRigidBody(0, at, shape, area);
    }
    // The skater's ghost box as the level adds it.
    void AddGhost()
    {
        m_world->m_skaterShape = new btBoxShape(btVector3(18, 35, 40));
        m_world->m_ghostObject = new btPairCachingGhostObject;
        m_world->m_ghostObject->setCollisionShape(m_world->m_skaterShape);
        m_world->m_ghostObject->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        m_world->m_ghostObject->setActivationState(DISABLE_DEACTIVATION);
        m_world->m_collisionWorld->addCollisionObject(m_world->m_ghostObject, btBroadphaseProxy::CharacterFilter,
                                                      btBroadphaseProxy::DefaultFilter |
                                                          btBroadphaseProxy::StaticFilter);
    }

    WorldManager* m_world = nullptr;
    FakeSkater m_skater;
    engine::scene::ISceneNode* m_node = new engine::scene::CEmptySceneNode(-1);
};

void BM_UpdateCollision(benchmark::State& state)
{
    Park park;
    int step = 0;
    for (int warm = 0; warm < kPathSteps; ++warm) {
        park.MoveSkater(step++);
        park.Cull();
    }
    const long before = benchsupport::heapAllocations();
    for (auto _ : state) {
        park.MoveSkater(step++);
        park.Cull();
    }
    state.counters["per_body"] = benchmark::Counter(double(state.iterations()) * kBodies,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = double(benchsupport::heapAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_UpdateCollision);

void BM_CollisionPass(benchmark::State& state)
{
    Park park;
    int step = 0;
    for (int warm = 0; warm < 2 * kPathSteps; ++warm) {
        park.MoveSkater(step++);
        park.Cull();
        park.CollisionPass();
    }
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        park.MoveSkater(step++);
        park.Cull();
        const long before = benchsupport::heapAllocations();
        state.ResumeTiming();
        park.CollisionPass();
        allocations += benchsupport::heapAllocations() - before;
    }
    state.counters["allocations"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_CollisionPass)->Unit(benchmark::kMicrosecond);

} // namespace
