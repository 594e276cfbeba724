#include "support/GlDriverTestContext.h"
#include "support/QuadSceneNode.h"

#include "io/CAttributes.h"
#include "io/CFileSystem.h"
#include "os/Timer.h"
#include "scene/CBatchSceneNode.h"
#include "scene/CEmptySceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;
using BatchNode = scene::CBatchSceneNode<scene::SBoundedSegment>;

using testsupport::QuadSceneNode;

size_t litPixels(const std::vector<uint8_t>& frame)
{
    size_t lit = 0;
    for (size_t i = 0; i < frame.size(); i += 4)
        lit += (frame[i] | frame[i + 1] | frame[i + 2]) ? 1 : 0;
    return lit;
}

struct BatchSceneNode : testsupport::GlDriverTestContext
{
    io::CFileSystem* fs = nullptr;
    scene::CSceneManager* smgr = nullptr;
    scene::ICameraSceneNode* camera = nullptr;
    scene::ISceneNode* group = nullptr;
    BatchNode* batched = nullptr;

    void SetUp() override
    {
        GlDriverTestContext::SetUp();
        fs = new io::CFileSystem;
        smgr = new scene::CSceneManager(driver, fs, nullptr);
        camera = smgr->addCameraSceneNode(nullptr, core::vector3df(8, 6, -22), core::vector3df(8, 6, 0));
        group = new scene::CEmptySceneNode(-1);
        smgr->getRootSceneNode()->addChild(group);
        group->drop();
        // Three rows of four quads apart from one another: two solid colours
        // and a translucent row nearest the camera.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) {
                const bool translucent = row == 2;
                const video::SColor color = translucent ? video::SColor(128, 255, 255, 255)
                    : row == 0                          ? video::SColor(255, 200, 40, 40)
                                                        : video::SColor(255, 40, 40, 200);
                auto* quad =
                    new QuadSceneNode(f32(column) * 4.5f, f32(row) * 4.5f, translucent ? -1.0f : f32(column), color,
                                      translucent ? video::EMT_TRANSPARENT_VERTEX_ALPHA : video::EMT_SOLID);
                group->addChild(quad);
                quad->drop();
            }
        batched = new BatchNode(-1, nullptr, false);
        smgr->getRootSceneNode()->addChild(batched);
        batched->drop();
    }
    void TearDown() override
    {
        smgr->drop();
        fs->drop();
        GlDriverTestContext::TearDown();
    }

    std::vector<uint8_t> drawFrame()
    {
        ++os::Timer::TickCount;
        smgr->update(16.0f);
        driver->beginScene();
        driver->setClearColor(video::SColor(255, 0, 0, 0));
        driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
        smgr->drawAll();
        driver->endScene();
        return readFrame();
    }
    void compile()
    {
        batched->compile(group, false, 65535 * 12, 65535 * 2);
        group->setVisible(false);
    }
};

} // namespace

TEST_F(BatchSceneNode, CompiledSceneLooksTheSameInOneCallPerBatch)
{
    const std::vector<uint8_t> direct = drawFrame();
    EXPECT_EQ(driver->getDrawCallCount(), 12u);

    compile();
    // The two solid rows share their material: one solid batch, one translucent.
    ASSERT_EQ(batched->getMaterialCount(), 2u);
    EXPECT_EQ(batched->getSolidBatchCount(), 1);
    EXPECT_EQ(batched->getType(), scene::ESCENE_NODE_TYPE(1853055330u));
    const std::vector<uint8_t> compiled = drawFrame();
    EXPECT_EQ(driver->getDrawCallCount(), 2u);
    EXPECT_TRUE(compiled == direct) << "the compiled frame differs";
    EXPECT_GT(litPixels(compiled), 10000u);
}

TEST_F(BatchSceneNode, SegmentsOutsideTheViewAreLeftOut)
{
    // Looking at the right half only; the compile takes the whole subtree.
    camera->setPosition(core::vector3df(17, 6, -8));
    camera->setTarget(core::vector3df(17, 6, 0));
    camera->updateAbsolutePosition(false);
    compile();
    ASSERT_EQ(batched->getMaterialCount(), 2u);
    EXPECT_EQ(batched->getBatchMesh()->getSegmentCount(0), 8u);
    const std::vector<uint8_t> compiled = drawFrame();
    EXPECT_LT(batched->getVisibleSegmentCount(0), 8u);
    EXPECT_GT(batched->getVisibleSegmentCount(0), 0u);

    batched->setVisible(false);
    group->setVisible(true);
    EXPECT_TRUE(drawFrame() == compiled) << "culling changed the picture";
}

TEST_F(BatchSceneNode, TheSameSetTwiceAndTwoPassesInOneFrameStillDraw)
{
    batched->setSegmentCulling(scene::EAC_BOX);
    compile();
    const std::vector<uint8_t> first = drawFrame();
    EXPECT_TRUE(drawFrame() == first) << "the cached index lists changed the picture";

    // A second drawAll in the same tick, as when a frame also renders a target.
    driver->beginScene();
    smgr->drawAll();
    driver->endScene();
    EXPECT_EQ(driver->getDrawCallCount(), 2u);
    EXPECT_TRUE(readFrame() == first);
}

TEST_F(BatchSceneNode, RegisteringSolidBatchesOnceDrawsThemAll)
{
    smgr->getRootSceneNode()->removeChild(batched);
    batched = new BatchNode(-1, nullptr, true);
    smgr->getRootSceneNode()->addChild(batched);
    batched->drop();
    const std::vector<uint8_t> direct = drawFrame();
    compile();
    EXPECT_TRUE(drawFrame() == direct);
    EXPECT_EQ(driver->getDrawCallCount(), 2u);
}

TEST_F(BatchSceneNode, AttributesSwitchTheVisibleIndexCache)
{
    compile();
    io::CAttributes* attributes = new io::CAttributes;
    batched->serializeAttributes(attributes);
    EXPECT_TRUE(attributes->getAttributeAsBool("HasVisibleIndexCache"));
    EXPECT_EQ(attributes->getAttributeAsInt("Solid batch count"), 1);
    EXPECT_STREQ(attributes->getAttributeAsEnumeration("SegmentAutomaticCulling"), "frustum_box");

    const std::vector<uint8_t> cached = drawFrame();
    attributes->clear();
    attributes->addBool("HasVisibleIndexCache", false);
    batched->deserializeAttributes(attributes);
    EXPECT_FALSE(batched->hasVisibleIndexCache());
    EXPECT_TRUE(drawFrame() == cached);
    attributes->clear();
    attributes->addBool("HasVisibleIndexCache", true);
    batched->deserializeAttributes(attributes);
    EXPECT_TRUE(batched->hasVisibleIndexCache());
    EXPECT_TRUE(drawFrame() == cached);
    attributes->drop();
}

TEST_F(BatchSceneNode, DebugBuildsStopAtASolidBatchAmongTheTransparentOnes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    compile();
    ASSERT_EQ(batched->getSolidBatchCount(), 1);
    // The translucent batch turned solid after the sort, behind the solid count.
    batched->getMaterial(1).setMaterialType(video::EMT_SOLID);
    EXPECT_DEBUG_DEATH(batched->postCompile(), "the solid pass draws the batches below SolidBatchCount");
}

namespace {

// Close in front of the lower row, looking along +z with a square 90 degree
// view: the first column lies outside the right plane, the last outside the
// left plane and the upper row above the top plane, all inside the box of
// the frustum.
void lookAlongZ(scene::ICameraSceneNode* camera, f32 far)
{
    camera->setPosition(core::vector3df(7.2f, -3, -3));
    camera->setTarget(core::vector3df(7.2f, -3, 100));
    camera->setFOV(core::HALF_PI);
    camera->setAspectRatio(1.0f);
    camera->setFarValue(far);
    camera->updateAbsolutePosition(false);
}

} // namespace

TEST_F(BatchSceneNode, SegmentCullingModesTestTheirOwnPlanes)
{
    lookAlongZ(camera, 100.0f);
    compile();
    struct Mode
    {
        s32 culling;
        u32 visible;
    };
    const Mode modes[] = {
        { scene::EAC_BOX, 8 }, // the box of the frustum holds them all
        { scene::EAC_FRUSTUM_BOX, 2 }, // the middle columns of the lower row
        { scene::EAC_FRUSTUM_BOX_3, 4 }, // left, right and far: the middle columns of both rows
    };
    for (const Mode& mode : modes) {
        batched->setSegmentCulling(mode.culling);
        drawFrame();
        EXPECT_EQ(batched->getVisibleSegmentCount(0), mode.visible) << mode.culling;
    }
    // The far plane in front of every column; only the segments are tested.
    camera->setFarValue(2.5f);
    batched->setAutomaticCulling(scene::EAC_OFF);
    batched->setBatchCulling(scene::EAC_OFF);
    batched->setSegmentCulling(scene::EAC_FRUSTUM_BOX_3);
    drawFrame();
    EXPECT_EQ(batched->getVisibleSegmentCount(0), 0u);
}

TEST_F(BatchSceneNode, BatchCullingLeavesOutWholeBatchesOutsideTheView)
{
    // A near far plane: the box of the frustum ends below the translucent row.
    lookAlongZ(camera, 10.0f);
    compile();
    batched->setSegmentCulling(scene::EAC_OFF);
    batched->setBatchCulling(scene::EAC_OFF);
    drawFrame();
    EXPECT_EQ(driver->getDrawCallCount(), 2u) << "without culling both batches draw";
    batched->setBatchCulling(scene::EAC_BOX);
    drawFrame();
    EXPECT_EQ(driver->getDrawCallCount(), 1u) << "the translucent batch is left out";
    EXPECT_EQ(batched->getVisibleSegmentCount(0), 8u) << "the solid batch is in view";
}

TEST_F(BatchSceneNode, TheVisibleIndexCacheFollowsAChangedSetOfTheSameSize)
{
    batched->setSegmentCulling(scene::EAC_OFF);
    compile();
    ASSERT_TRUE(batched->hasVisibleIndexCache());
    scene::IBatchMesh* mesh = batched->getBatchMesh();
    // The quad whose geometry became the segment.
    const auto quadOf = [&](u32 segment) -> scene::ISceneNode* {
        core::aabbox3df box;
        mesh->getSegmentBoundingBox(0, segment, box);
        for (scene::ISceneNode* quad : group->getChildren())
            if (quad->getBoundingBox().getCenter().getDistanceFrom(box.getCenter()) < 0.01f)
                return quad;
        return nullptr;
    };
    const u32 last = mesh->getSegmentCount(0) - 1;
    mesh->getBoundedSegment(0, 0).Enabled = 0;
    drawFrame();
    // As many segments as before, another one of them.
    mesh->getBoundedSegment(0, 0).Enabled = 1;
    mesh->getBoundedSegment(0, last).Enabled = 0;
    const std::vector<uint8_t> compiled = drawFrame();
    EXPECT_EQ(batched->getVisibleSegmentCount(0), last);

    scene::ISceneNode* hidden = quadOf(last);
    ASSERT_NE(hidden, nullptr);
    batched->setVisible(false);
    group->setVisible(true);
    hidden->setVisible(false);
    EXPECT_TRUE(drawFrame() == compiled) << "the cached index list still drew the old set";
}
