/*
 * Checks who owns whom in the scene tree: moving and removing children, spreading the manager,
 * walking, cloning and tearing down. Nodes and animators are reference counted, so a test often
 * drops its own reference right after attaching, leaving the tree as the only owner. Journal nodes
 * and animators append their events to one string, and comparing that string checks the order of
 * the calls as well as their number. The journal is cleared after the setup wherever only the
 * later events matter.
 */
#include "SceneTestSupport.h"

#include "scene/CBillboardSceneNode.h"
#include "scene/CEmptySceneNode.h"
#include "scene/CLightSceneNode.h"
#include "scene/CParticleSystemSceneNode.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace engine::scene;
using scenetest::JournalAnimator;
using scenetest::TestSceneManager;

namespace {

// An empty node that notes its manager hook and its destruction.
class JournalNode : public CEmptySceneNode
{
public:
    // The journal is held by reference, so it must outlive the node; the tests declare it before
    // anything that writes to it.
    JournalNode(std::string& journal, const char* name) : CEmptySceneNode(-1), m_journal(journal) { setName(name); }
    ~JournalNode() override { m_journal += std::string(getName()) + ":destroyed;"; }
    void onChangedSceneManager() override { m_journal += std::string(getName()) + ":manager;"; }
    // The name doubles as the UID, which lets the UID search be tested with plain names.
    const c8* getUID() const override { return getName(); }

private:
    std::string& m_journal;
};

// A node kind that cannot be copied.
class PlainNode : public ISceneNode
{
public:
    // The class leaves cloning to the base, and the clone test relies on such a node being left
    // out of the copy.
    PlainNode() : ISceneNode(-1) { }
    void render(void*) override { }
    const core::aabbox3df& getBoundingBox() const override { return m_box; }

private:
    core::aabbox3df m_box;
};

// Removes itself (or another animator) from the node it runs on.
class RemovingAnimator : public ISceneNodeAnimator
{
public:
    // Without a victim it removes itself. The victim is not grabbed, so this pointer may outlive
    // the object it names.
    explicit RemovingAnimator(ISceneNodeAnimator* victim = nullptr) : m_victim(victim) { }
    void animateNode(ISceneNode* node, u32) override
    {
        // Counted before the removal, because removing itself may free this object and its fields
        // with it.
        ++runs;
        node->removeAnimator(m_victim ? m_victim : this);
    }
    ISceneNodeAnimator* createClone() override { return nullptr; }
    int runs = 0;

private:
    ISceneNodeAnimator* m_victim;
};

// Copies the child pointers in list order, so that a whole list can be compared at once. It takes
// no references.
std::vector<ISceneNode*> Children(const ISceneNode& parent)
{
    std::vector<ISceneNode*> children;
    for (ISceneNode* child : parent.getChildren())
        children.push_back(child);
    return children;
}

} // namespace

TEST(SceneNodeTree, MovingANodeKeepsItAliveUnderItsNewParentOnly)
{
    CEmptySceneNode first(-1), second(-1);
    CEmptySceneNode* node = new CEmptySceneNode(&first, nullptr, 1);
    // From here the first parent holds the only reference. The move has to secure the node before
    // the old parent lets go, or it would be freed on the way.
    node->drop();
    second.addChild(node);
    EXPECT_EQ(node->getReferenceCount(), 1);
    EXPECT_EQ(node->getParent(), &second);
    EXPECT_TRUE(first.getChildren().empty());
    EXPECT_EQ(second.getChildren().getSize(), 1u);
}

// Collectables move between nodes at every area change: the node's link in
// the child list moves with it (the same element address), so nothing is
// allocated, and the node ends its new parent's list as a new child does.
TEST(SceneNodeTree, AMovedNodeTakesItsLinkToTheEndOfItsNewParent)
{
    CEmptySceneNode first(-1), second(-1);
    CEmptySceneNode* moved = new CEmptySceneNode(&first, nullptr, 1);
    CEmptySceneNode* stays = new CEmptySceneNode(&first, nullptr, 2);
    CEmptySceneNode* there = new CEmptySceneNode(&second, nullptr, 3);
    for (ISceneNode* node : { moved, stays, there })
        node->drop();
    // The address of the list cell that holds the pointer, not of the node. The moved node is the
    // first child, so the first cell is its own.
    ISceneNode* const* link = &*first.getChildren().begin();

    second.addChild(moved);
    EXPECT_EQ(&*second.getChildren().getLast(), link);
    EXPECT_EQ(Children(first), std::vector<ISceneNode*>{ stays });
    EXPECT_EQ(Children(second), (std::vector<ISceneNode*>{ there, moved }));

    // Adding a node to the parent it already has only sends it to the end: there, moved becomes
    // moved, there. The count must not grow by it.
    second.addChild(there);
    EXPECT_EQ(Children(second), (std::vector<ISceneNode*>{ moved, there }));
    EXPECT_EQ(moved->getReferenceCount(), 1);
    EXPECT_EQ(there->getParent(), &second);
}

TEST(SceneNodeTree, AttachingASubtreeSpreadsTheManagerDeepestFirst)
{
    // Declared first and so destroyed last: the manager and the root go before the string that the
    // nodes write to.
    std::string journal;
    TestSceneManager manager;
    CEmptySceneNode root(nullptr, &manager, -1);
    JournalNode* top = new JournalNode(journal, "top");
    JournalNode* middle = new JournalNode(journal, "middle");
    JournalNode* leaf = new JournalNode(journal, "leaf");
    // The subtree is joined while it has no manager, which calls no hooks; the journal below holds
    // just the three events from attaching it to the root.
    top->addChild(middle);
    middle->addChild(leaf);
    root.addChild(top);
    EXPECT_EQ(journal, "leaf:manager;middle:manager;top:manager;");
    EXPECT_EQ(leaf->getSceneManager(), &manager);

    // Detaching clears the manager of the whole subtree, without hooks.
    top->grab();
    EXPECT_TRUE(root.removeChild(top));
    EXPECT_EQ(leaf->getSceneManager(), nullptr);
    EXPECT_EQ(middle->getSceneManager(), nullptr);
    // A node that is no longer a child is reported with false, and nothing is released a second
    // time.
    EXPECT_FALSE(root.removeChild(top));
    // With the creator's references gone, top alone keeps middle alive, and middle keeps leaf.
    middle->drop();
    leaf->drop();
    journal.clear();
    // Two references are left, the creator's and the grabbed one; the root's went with the
    // removal. The second drop destroys the subtree from the top down.
    top->drop();
    top->drop();
    EXPECT_EQ(journal, "top:destroyed;middle:destroyed;leaf:destroyed;");
}

TEST(SceneNodeTree, AddingAnAncestorAsChildIsRefused)
{
    CEmptySceneNode root(-1);
    CEmptySceneNode* child = new CEmptySceneNode(&root, nullptr, 1);
    CEmptySceneNode* grandChild = new CEmptySceneNode(child, nullptr, 2);
    child->drop();
    grandChild->drop();
    // Three ways to close a cycle: the grandparent, the parent and the node itself. Each call must
    // leave both the old links and the empty child list alone.
    grandChild->addChild(&root);
    grandChild->addChild(child);
    grandChild->addChild(grandChild);
    EXPECT_EQ(root.getParent(), nullptr);
    EXPECT_EQ(child->getParent(), &root);
    EXPECT_TRUE(grandChild->getChildren().empty());
    root.OnAnimate(0); // ends: no cycle
}

TEST(SceneNodeTree, InvisibleAndPausedNodesCutTheirWalks)
{
    std::string journal;
    TestSceneManager manager;
    CEmptySceneNode root(nullptr, &manager, -1);
    CEmptySceneNode* hidden = new CEmptySceneNode(&root, nullptr, 1);
    CEmptySceneNode* paused = new CEmptySceneNode(&root, nullptr, 2);
    // Lights stand at the ends of both branches because they register themselves with the manager,
    // which shows how far the registration walk came.
    CLightSceneNode* underHidden = new CLightSceneNode(3, core::vector3df(), video::SColorf(1, 1, 1), 1);
    CLightSceneNode* underPaused = new CLightSceneNode(4, core::vector3df(), video::SColorf(1, 1, 1), 1);
    hidden->addChild(underHidden);
    paused->addChild(underPaused);
    JournalAnimator* a = new JournalAnimator(journal, "hidden");
    JournalAnimator* b = new JournalAnimator(journal, "paused");
    hidden->addAnimator(a);
    paused->addAnimator(b);
    // Hiding stops all three walks. Pausing stops animation and time only, so the light under the
    // paused node still registers.
    hidden->setVisible(false);
    paused->SetOption(EOPF_PAUSED, true);
    journal.clear();

    root.OnAnimate(10);
    root.OnUpdateTime(10);
    root.OnRegisterSceneNode();
    EXPECT_EQ(journal, "");
    // Fatal, since the next line reads the first element.
    ASSERT_EQ(manager.registrations.size(), 1u);
    EXPECT_EQ(manager.registrations[0].node, underPaused);

    ISceneNode* created[] = { hidden, paused, underHidden, underPaused };
    for (ISceneNode* node : created)
        node->drop();
    a->drop();
    b->drop();
}

TEST(SceneNodeAnimators, SameAnimatorTwiceRunsTwiceAndBindsTwice)
{
    std::string journal;
    CEmptySceneNode node(-1);
    JournalAnimator* animator = new JournalAnimator(journal, "a");
    node.addAnimator(animator);
    node.addAnimator(animator);
    node.addBindedAnimator(animator);
    node.addBindedAnimator(animator);
    node.OnAnimate(0);
    node.OnUpdateTime(0);
    // The node's own list keeps the animator twice and runs it twice. The bound list keeps it once
    // and adds no third run, and the four add calls bind only twice.
    EXPECT_EQ(journal, "a:bind;a:bind;a:animate;a:animate;a:time;a:time;");
    EXPECT_EQ(node.getBindedAnimators().getSize(), 1u);
    // One reference from the creator, two from the own list and one from the bound list.
    EXPECT_EQ(animator->getReferenceCount(), 4);
    // Removes one entry per call, not every entry of that animator.
    node.removeAnimator(animator);
    EXPECT_EQ(node.getAnimators().getSize(), 1u);
    animator->drop();
}

TEST(SceneNodeAnimators, AnAnimatorMayRemoveItselfOrAnotherDuringTheWalk)
{
    CEmptySceneNode node(-1);
    RemovingAnimator* self = new RemovingAnimator();
    std::string journal;
    JournalAnimator* victim = new JournalAnimator(journal, "victim");
    // It stands right before its victim in the list, so it removes the very entry the walk would
    // visit next.
    RemovingAnimator* killer = new RemovingAnimator(victim);
    node.addAnimator(self);
    node.addAnimator(killer);
    node.addAnimator(victim);
    self->drop(); // the node holds the only reference: removal frees it
    killer->drop();
    victim->drop();
    journal.clear();

    node.OnAnimate(0); // under ASan: no freed cell or animator is touched
    // No animate event: the victim is gone before its turn comes.
    EXPECT_EQ(journal, "victim:unbind;victim:destroyed;");
    EXPECT_EQ(node.getAnimators().getSize(), 1u);
    // The killer now passes the address of an animator that no longer exists. Nothing may match
    // it, and the killer stays.
    node.OnAnimate(1);
    EXPECT_EQ(*node.getAnimators().begin(), killer);
}

TEST(SceneNodeAnimators, LastDropUnbindsAnimatorsBeforeReleasingChildren)
{
    std::string journal;
    JournalNode* parent = new JournalNode(journal, "parent");
    JournalNode* child = new JournalNode(journal, "child");
    parent->addChild(child);
    child->drop();
    JournalAnimator* bound = new JournalAnimator(journal, "bound");
    JournalAnimator* own = new JournalAnimator(journal, "own");
    parent->addBindedAnimator(bound);
    parent->addAnimator(own);
    bound->drop();
    own->drop();
    journal.clear();
    parent->drop();
    // The animators are let go while the node is still whole: in the base destructor it would be
    // too late, as "parent:destroyed" is written before that runs. Bound animators go first, then
    // its own, and the children last.
    EXPECT_EQ(journal, "bound:unbind;bound:destroyed;own:unbind;own:destroyed;parent:destroyed;child:destroyed;");
}

TEST(SceneNodeTree, UidSearchIgnoresCase)
{
    std::string journal;
    CEmptySceneNode root(-1);
    JournalNode* node = new JournalNode(journal, "skater_root");
    root.addChild(node);
    node->drop();
    EXPECT_EQ(root.getSceneNodeFromUID("SKATER_ROOT"), node);
    EXPECT_EQ(root.getSceneNodeFromUID("nobody"), nullptr);
    // A null UID matches nothing and must not reach the string comparison.
    EXPECT_EQ(root.getSceneNodeFromUID(nullptr), nullptr);
}

TEST(SceneNodeClone, MixedTreeIsCopiedWithoutTheKindsThatCannotBeCopied)
{
    std::string journal;
    CEmptySceneNode root(-1);
    CEmptySceneNode* group = new CEmptySceneNode(&root, nullptr, 1);
    group->setPosition(core::vector3df(1, 0, 0));
    group->setName("group");
    ISceneNode* kinds[] = { new CLightSceneNode(2, core::vector3df(), video::SColorf(1, 0, 0), 5),
                            new CBillboardSceneNode(3, core::vector3df(), core::dimension2df(2, 2)),
                            new CParticleSystemSceneNode(true, 4), new CEmptySceneNode(5), new PlainNode() };
    for (ISceneNode* kind : kinds) {
        group->addChild(kind);
        // Hands the node over to the group, which frees it at the end.
        kind->drop();
    }
    JournalAnimator* animator = new JournalAnimator(journal, "a");
    group->addAnimator(animator);
    animator->drop();

    ISceneNode* copy = group->clone();
    ASSERT_NE(copy, nullptr);
    // The plain clone call leaves the copy outside the tree, so the caller holds it and drops it
    // below.
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_STREQ(copy->getName(), "group");
    EXPECT_EQ(copy->getPosition(), core::vector3df(1, 0, 0));
    std::vector<ESCENE_NODE_TYPE> types;
    for (ISceneNode* child : copy->getChildren())
        types.push_back(child->getType());
    // The plain node is missing, and the others keep their order.
    EXPECT_EQ(types, (std::vector<ESCENE_NODE_TYPE>{ ESNT_LIGHT, ESNT_BILLBOARD, ESNT_PARTICLE_SYSTEM, ESNT_EMPTY }));
    EXPECT_EQ(copy->getAnimators().getSize(), 1u);
    // The apostrophe comes from createClone, so the copy has an animator of its own, already
    // bound, rather than a share in the original's.
    EXPECT_NE(journal.find("a':bind;"), std::string::npos);
    copy->drop();
    group->drop();
}

TEST(SceneNodeClone, EmptyNodeCopyJoinsTheSameParent)
{
    CEmptySceneNode root(-1);
    CEmptySceneNode* node = new CEmptySceneNode(&root, nullptr, 1);
    node->drop();
    // Called with two nulls, the clone goes under the original's parent, unlike the call without
    // arguments above.
    ISceneNode* copy = node->clone(nullptr, nullptr);
    EXPECT_EQ(copy->getParent(), &root);
    // The parent holds this one reference, so the test must not drop the copy.
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(root.getChildren().getSize(), 2u);
    EXPECT_EQ(copy->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
}

TEST(SceneNode, DefaultMaterialIsUsableAndMaterialHelpersSkipNodesWithout)
{
    CEmptySceneNode node(-1);
    EXPECT_EQ(node.getMaterialCount(), 0u);
    // The node has no materials, so every index is out of range; reading one must still reach a
    // usable object. The two setters after it have nothing to change, and the test passes by
    // getting through them.
    node.getMaterial(3).getMaterialType();
    node.setMaterialTexture(9, nullptr);
    node.setMaterialType(video::EMT_SOLID);
}
