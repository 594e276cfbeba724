// Collectables: their twelve area slots, respawn timers and the nodes they
// hang under.

#include "Game/World/Collectable.h"
#include "Game/World/SceneNodeGameData.h"
#include "WorldObjectsFixture.h"
#include "scene/CEmptySceneNode.h"

#include <gtest/gtest.h>

namespace {

using namespace worldobjects;

// Holds one reference to m_attachNode from construction until TearDown. The node points at
// m_record, a member, which therefore lives longer than the node's use of it.
class CollectableTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        packkit::AnimatedModelWriter deck;
        // "hover" is the second clip, so finding it playing shows that the record's name was
        // looked up and not simply the first clip started.
        write("deck.bdae", deck.meshNode("deck").clip("spin", 0, 1000).clip("hover", 1000, 2000));
        m_attachNode->setGameData(&m_record);
    }
    void TearDown() override
    {
        // Gives back the reference that came with new, before the base fixture takes its own parts
        // down.
        m_attachNode->drop();
        WorldObjectsTest::TearDown();
    }

    // A level node whose record names the clip "hover".
    engine::scene::ISceneNode* m_attachNode = new engine::scene::CEmptySceneNode(-1);
    SceneNodeGameData m_record = [] {
        SceneNodeGameData record;
        record.animationClip = "hover";
        return record;
    }();
};

// Slots 0 to 11 exist; both neighbours of that range, -1 and 12, give null. A timer of -1 means
// that none is running, which differs from 0, a timer that runs out in the next update.
TEST_F(CollectableTest, ANewOneIsHiddenAndCollectedInEveryArea)
{
    Collectable deck("deck.bdae");
    EXPECT_STREQ(deck.GetName(), "deck.bdae");
    EXPECT_FALSE(deck.GetSceneNode()->isVisible());
    for (int area = 0; area < Collectable::kSlotCount; ++area) {
        const Collectable::Slot* slot = deck.GetSlot(area);
        ASSERT_NE(slot, nullptr);
        EXPECT_FALSE(slot->m_visible);
        EXPECT_TRUE(slot->m_collected);
        EXPECT_EQ(slot->m_respawnTimer, -1);
        EXPECT_EQ(slot->m_attachRecord, nullptr);
    }
    EXPECT_EQ(deck.GetSlot(-1), nullptr);
    EXPECT_EQ(deck.GetSlot(12), nullptr);
}

// The slot returns in the update that brings its timer to zero or below. 30000 in steps of 33 has
// 3 left after 909 updates and so needs 910; 33 is used up exactly in one; 34 has 1 left and needs
// a second.
TEST_F(CollectableTest, ASlotComesBackInTheUpdateWhereItsTimerRunsOut)
{
    const struct
    {
        int timer;
        int step;
        int comesBackIn;
    } cases[] = { { 30000, 33, 910 }, { 0, 33, 1 }, { 33, 33, 1 }, { 34, 33, 2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        Collectable deck("deck.bdae");
        deck.SetPosition(engine::core::vector3df(4, 5, 6));
        deck.SetCollected(true, 3);
        deck.ResetRespawnTimer(c.timer, 3);
        int updates = 0;
        // The limit turns a slot that never comes back into a failed count instead of an endless
        // loop.
        while (deck.GetSlot(3)->m_collected && updates < 2000) {
            deck.Update(c.step);
            ++updates;
        }
        EXPECT_EQ(updates, c.comesBackIn);
        EXPECT_TRUE(deck.GetSlot(3)->m_visible);
        EXPECT_EQ(deck.GetSlot(3)->m_respawnTimer, -1);
        // The shared node shows again through slot 3 alone, although other slots are still
        // collected.
        EXPECT_TRUE(deck.GetSceneNode()->isVisible());
        EXPECT_TRUE(deck.GetSlot(4)->m_collected) << "a slot without timer stays";
        EXPECT_EQ(deck.GetPreviousPosition(), engine::core::vector3df(4, 5, 6));
    }
}

TEST_F(CollectableTest, AttachedItPlaysTheRecordsClipAndDetachedItGoesUnderTheWorldRootHidden)
{
    Collectable deck("deck.bdae");
    // Set by hand, because a new slot is hidden and attaching shows the node only if the given
    // slot is visible.
    deck.GetSlot(2)->m_visible = true;
    deck.SetAttachNode(m_attachNode, 2);
    EXPECT_EQ(deck.GetAttachNode(), m_attachNode);
    EXPECT_EQ(deck.GetSceneNode()->getParent(), m_attachNode);
    EXPECT_TRUE(deck.GetSceneNode()->isVisible());
    EXPECT_STREQ(deck.GetCurrentAnimName(), "hover");
    EXPECT_TRUE(deck.GetTimeline()->getLoop());

    deck.SetAttachNode(nullptr, 2);
    EXPECT_EQ(deck.GetAttachNode(), nullptr);
    // Detaching does not leave the node loose: it moves under the world's root, hidden even though
    // slot 2 is still marked visible.
    EXPECT_EQ(deck.GetSceneNode()->getParent(), m_host.m_world.m_sceneRoot);
    EXPECT_FALSE(deck.GetSceneNode()->isVisible());

    // Slot 5 exists but is hidden; 12 and -1 do not exist. In all three cases the node is still
    // moved under the attach node. The detach at the end of the loop puts it back for the next
    // round.
    for (int slot : { 5, 12, -1 }) {
        SCOPED_TRACE(slot);
        deck.SetAttachNode(m_attachNode, slot);
        EXPECT_EQ(deck.GetSceneNode()->getParent(), m_attachNode);
        EXPECT_FALSE(deck.GetSceneNode()->isVisible()) << "the slot does not show there";
        deck.SetAttachNode(nullptr, slot);
    }
}

TEST_F(CollectableTest, WithoutRecordItPlaysNoClipAndWithoutWorldDetachedItLeavesTheScene)
{
    Collectable deck("deck.bdae");
    engine::scene::ISceneNode* bare = new engine::scene::CEmptySceneNode(-1);
    deck.SetAttachNode(bare, 0);
    EXPECT_EQ(deck.GetSceneNode()->getParent(), bare);
    EXPECT_EQ(deck.GetCurrentAnim(), -1);

    // Without a host there is no world root to move to. The host is put back straight after the
    // call, as the rest of the test and the teardown run with it.
    SkateScriptWrapper::SetHost(nullptr);
    deck.SetAttachNode(nullptr, 0);
    SkateScriptWrapper::SetHost(&m_host);
    EXPECT_EQ(deck.GetSceneNode()->getParent(), nullptr);
    EXPECT_TRUE(bare->getChildren().empty());
    // The test made this node and still holds its reference, since detaching only took the child
    // away.
    bare->drop();
}

// An index outside 0 to 11 still drives the visibility of the node, which all areas share, but is
// not allowed to reach a slot.
TEST_F(CollectableTest, OutsideTheAreasTheNodeFollowsButNoSlotChanges)
{
    Collectable deck("deck.bdae");
    deck.SetCollected(false, -1);
    EXPECT_TRUE(deck.GetSceneNode()->isVisible());
    deck.ResetRespawnTimer(100, 12);
    deck.SetCollected(true, 12);
    EXPECT_FALSE(deck.GetSceneNode()->isVisible());
    for (int area = 0; area < Collectable::kSlotCount; ++area) {
        EXPECT_TRUE(deck.GetSlot(area)->m_collected);
        EXPECT_EQ(deck.GetSlot(area)->m_respawnTimer, -1);
    }
    // The last valid index, to show that the limit lies between 11 and 12.
    deck.SetCollected(false, 11);
    EXPECT_TRUE(deck.GetSlot(11)->m_visible);
    EXPECT_FALSE(deck.GetSlot(11)->m_collected);
}

// The inner block ends the object's life while the attach node is still held by the fixture. The
// destructor must take the node out of its parent and must not move it under the world root as a
// detach does.
TEST_F(CollectableTest, DestroyedItLeavesItsAttachNode)
{
    {
        Collectable deck("deck.bdae");
        deck.SetAttachNode(m_attachNode, 0);
        ASSERT_EQ(m_attachNode->getChildren().getSize(), 1u);
    }
    EXPECT_TRUE(m_attachNode->getChildren().empty());
    EXPECT_TRUE(m_host.m_world.m_sceneRoot->getChildren().empty());
}

} // namespace
