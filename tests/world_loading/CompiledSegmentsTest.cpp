// On Mesa's OpenGL ES 1.1: an area's batch compiled by the GL driver, whose
// segments name the node that drew them and the batch-segment record of
// that node's "lod=" parent.

#include "Game/World/BatchSegmentInfo.h"
#include "Game/World/MyBatchNode.h"
#include "Game/World/WorldManager.h"
#include "packkit/WorldSceneWriter.h"
#include "scene/CSceneManager.h"
#include "scene/IBatchMesh.h"
#include "support/FakeScriptHost.h"
#include "support/GlDriverTestContext.h"
#include "support/ScratchFolder.h"
#include "support/TestEngineDevice.h"

#include <set>

namespace {

using Scene = packkit::WorldSceneWriter;

// Writes a small batch scene to disk, has the world compile it with a real GL driver and walks the
// compiled batches to see which record each segment carries. The world is given only its first
// loading step and then the one compile call, so the rest of a level is not needed. The scene is
// released before the segments are read.
class CompiledSegments : public testsupport::GlDriverTestContext
{
};

TEST_F(CompiledSegments, EachSegmentPointsAtItsNodesBatchSegmentRecord)
{
    // The folder becomes the working directory, so "batch.bdae" can be written and loaded by its
    // bare name.
    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    auto* device = new testsupport::TestEngineDevice; // the file system and the scene-file cache
    auto* deviceScene = new engine::scene::CSceneManager(driver, device->getFileSystem(), nullptr);
    FakeScriptHost host;
    {
        Scene batch;
        batch.node("bench", "", { 100, 0, 0 }, { "parentlod" });
        batch.node("bench_near", "bench", {}, { "lod=0", "maxlod=40" })
            .mesh("bench_near", { Scene::Quad(-20, -10, 20, 10, 5) });
        batch.node("bench_far", "bench", {}, { "lod=40" }).mesh("bench_far", { Scene::Quad(-30, -30, 30, 30, 0) });
        // The ramp has no "lod=" text, so it is drawn but should have no record.
        batch.node("ramp").mesh("ramp", { Scene::Quad(-50, -50, 50, 50, 0) });
        ASSERT_TRUE(batch.write("batch.bdae"));
        WorldManager* world = WorldManager::CreateInstance(deviceScene);
        world->LoadIncremental("", 0);
        // The compile reads the scene from this slot, so it has to be filled first and may be
        // released only afterwards.
        world->m_areaBatchSource[0] = WorldManager::SafeConstructScene("batch.bdae");
        world->CreateBatchSceneNodeInformation(0);
        WorldManager::ReleaseScene(world->m_areaBatchSource[0]);

        engine::scene::IBatchMesh* mesh = world->m_areaBatch[0]->getBatchMesh();
        ASSERT_NE(mesh, nullptr);
        std::set<const BatchSegmentInfo*> values;
        int segments = 0;
        for (engine::u32 b = 0; b < mesh->getBatchCount(); ++b) {
            for (engine::u32 s = 0; s < mesh->getSegmentCount(b); ++s, ++segments) {
                const auto* record = static_cast<const MySegment*>(mesh->getSegmentData(b, s));
                // The node has already been freed with its scene: compare this pointer, never
                // follow it.
                EXPECT_NE(record->m_node, nullptr) << "the mesh node drawn (gone with its scene)";
                values.insert(record->m_value);
            }
        }
        // The set below drops repeats, so the segments are counted separately. Three segments with
        // three different values mean that each value occurs exactly once.
        EXPECT_EQ(segments, 3);
        const std::vector<BatchSegmentInfo*>& lod = world->m_batchSegments[0];
        ASSERT_EQ(lod.size(), 2u);
        EXPECT_EQ(values, (std::set<const BatchSegmentInfo*>{ lod[0], lod[1], nullptr })) << "the ramp has no record";
        // The world goes before the scene manager it was created on, and that goes before the
        // device whose file system it was given.
        WorldManager::DestroyInstance();
    }
    deviceScene->drop();
    device->drop();
}

} // namespace
