// The scene-tree traversal tools over small hand-made trees.

#include "Utils/SceneNodeTraverseTools.h"
#include "Utils/TraverseFunctionCollect.h"
#include "Utils/TraverseTree.h"

#include "collada/CSceneNode.h"
#include "scene/ISceneNode.h"
#include "support/RecordingVideoDriver.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using scene::ISceneNode;
using Tools = SceneNodeTraverseTools;

// A node of a chosen type, user-property text and materials.
class ToolNode : public ISceneNode
{
public:
    // The property text is kept as a pointer and not copied, so it has to stay alive while the
    // node's text may be read.
    ToolNode(const char* name, u32 type = scene::ESNT_EMPTY, const char* property = nullptr)
        : ISceneNode(-1), m_type(type), m_property(property)
    {
        setName(name);
    }
    void render(void*) override { }
    const core::aabbox3df& getBoundingBox() const override { return box; }
    scene::ESCENE_NODE_TYPE getType() const override { return scene::ESCENE_NODE_TYPE(m_type); }
    const c8* getUserPropertyStr() const override { return m_property; }
    video::SMaterial& getMaterial(u32 i) override { return materials[i]; }
    u32 getMaterialCount() const override { return u32(materials.size()); }

    // Empty unless a test resizes it, so a plain node reports no materials. getMaterial() does not
    // check its index against the size.
    std::vector<video::SMaterial> materials;
    core::aabbox3df box;

private:
    u32 m_type;
    const char* m_property;
};

// The parent takes a reference of its own, so the one from new is given up here. The returned
// pointer is borrowed and valid while the node stays in the tree.
ToolNode* add(ISceneNode* parent, ToolNode* child)
{
    parent->addChild(child);
    child->drop();
    return child;
}

// Keeps the order of the list, so comparing names also checks the order of the walk.
std::vector<std::string> names(const core::list<ISceneNode*>& nodes)
{
    std::vector<std::string> out;
    for (ISceneNode* node : nodes)
        out.push_back(node->getName());
    return out;
}

const u32 MESH = collada::ESNT_COLLADA_MESH;

class TraverseTools : public ::testing::Test
{
protected:
    // Dropping the root releases the whole tree. This runs before the members are destroyed, so
    // the driver and its textures are still there while nodes with materials go.
    ~TraverseTools() override { root->drop(); }
    video::ITexture* texture(const char* name)
    {
        return driver.addTexture(core::dimension2d<s32>(2, 2), name, video::ECF_A8R8G8B8);
    }
    testsupport::RecordingVideoDriver driver;
    ToolNode* root = new ToolNode("Root");
};

// A node comes before its children, and a child's whole branch before the next sibling. A null
// condition accepts every node.
TEST_F(TraverseTools, WalksPreOrderAndCollectsByUserPropertyLines)
{
    ToolNode* a = add(root, new ToolNode("a", scene::ESNT_EMPTY, "GRIND\r\nMETAL"));
    add(a, new ToolNode("a1", scene::ESNT_EMPTY, "METAL\nGRIND"));
    add(root, new ToolNode("b"));
    core::list<ISceneNode*> all;
    TraverseFunctionCollect everything(&all, nullptr);
    TraverseTree(root, &everything);
    EXPECT_EQ(names(all), (std::vector<std::string>{ "Root", "a", "a1", "b" }));

    // Each word must begin some line of the text, in any order: "GRI" fits the line "GRIND", but
    // "RIND" does not. All words are required, letter case counts, and an empty list accepts even
    // nodes without text, such as "b".
    const struct
    {
        std::vector<const char*> words;
        std::vector<std::string> expected;
    } cases[] = {
        { { "GRIND", "METAL" }, { "a", "a1" } },
        { { "GRI" }, { "a", "a1" } },
        { { "RIND" }, {} },
        { { "GRIND", "WOOD" }, {} },
        { { "grind" }, {} },
        { {}, { "Root", "a", "a1", "b" } },
    };
    for (const auto& c : cases) {
        TraverseFunctionCollect::CollectConditionUserPropertyContains condition(
            const_cast<const char**>(c.words.data()), int(c.words.size()));
        core::list<ISceneNode*> found;
        TraverseFunctionCollect collect(&found, &condition);
        TraverseTree(root, &collect);
        EXPECT_EQ(names(found), c.expected) << (c.words.empty() ? "none" : c.words[0]);
    }
}

// Texts are read whole: a word on a line past the first 256 characters.
TEST_F(TraverseTools, LongUserPropertyTextsAreReadWhole)
{
    // The word begins at character 302, after 300 letters and the two characters of the line
    // break.
    const std::string text = std::string(300, 'x') + "\r\nWOOD";
    add(root, new ToolNode("long", scene::ESNT_EMPTY, text.c_str()));
    const char* words[] = { "WOOD" };
    TraverseFunctionCollect::CollectConditionUserPropertyContains condition(words, 1);
    EXPECT_TRUE(condition.isTrue(*root->getChildren().begin()));
}

// The walk copies each child list after visiting its node, so the functor
// may detach the children of the node it is given.
TEST_F(TraverseTools, FunctorsMayRemoveChildrenOfTheNodeTheyAreGiven)
{
    // Detaches the children of "a" during the visit to "a" itself. Had the walk copied the child
    // list before that visit, it would go on to "gone" after its release.
    class Pruner : public TraverseFunction
    {
    public:
        void execute(ISceneNode* node) override
        {
            visited.push_back(node->getName());
            if (std::string(node->getName()) == "a")
                node->removeAll();
        }
        std::vector<std::string> visited;
    };
    ToolNode* a = add(root, new ToolNode("a"));
    add(a, new ToolNode("gone"));
    add(root, new ToolNode("b"));
    Pruner pruner;
    TraverseTree(root, &pruner);
    EXPECT_EQ(pruner.visited, (std::vector<std::string>{ "Root", "a", "b" }));
}

// Names match without regard to letter case and the root is left out, whereas the camera search
// also accepts the node it starts from. Both take the first match of the walk, not the one nearest
// the root.
TEST_F(TraverseTools, FindsNodesAndCamerasBelowTheRoot)
{
    ToolNode* a = add(root, new ToolNode("a"));
    ToolNode* deep = add(a, new ToolNode("Target"));
    ToolNode* shallow = add(root, new ToolNode("target"));
    ToolNode* camera = add(shallow, new ToolNode("cam", collada::ESNT_COLLADA_CAMERA));
    // "Target" lies one level deeper than "target" but is met first, because the branch of "a" is
    // walked to its end before the next child of the root.
    EXPECT_EQ(Tools::FindSceneNode(root, "TARGET"), deep);
    EXPECT_EQ(Tools::FindSceneNode(root, "root"), nullptr) << "never the root itself";
    EXPECT_EQ(Tools::FindSceneNode(root, "none"), nullptr);
    EXPECT_EQ(Tools::FindSceneCamera(root), camera);
    EXPECT_EQ(Tools::FindSceneCamera(camera), camera);
    EXPECT_EQ(Tools::FindSceneCamera(a), nullptr);
    ToolNode* engineCamera = add(deep, new ToolNode("engine", scene::ESNT_CAMERA));
    // The new camera hangs below "a" and so comes before the one found earlier; cameras of the
    // engine and of scene files count alike.
    EXPECT_EQ(Tools::FindSceneCamera(root), engineCamera);
}

TEST_F(TraverseTools, ReplaceTextureStopsAtTheFirstEmptyLayerOfMeshMaterials)
{
    video::ITexture* deck = texture("deck_old.png");
    video::ITexture* other = texture("wheel.png");
    video::ITexture* deck2 = texture("my_deck.png");
    video::ITexture* fresh = texture("new.png");
    ToolNode* group = add(root, new ToolNode("group"));
    ToolNode* mesh = add(group, new ToolNode("mesh", MESH));
    // Both nodes get the same materials, so a difference afterwards can only come from their
    // types.
    for (ToolNode* node : { group, mesh }) {
        node->materials.resize(2);
        node->materials[0].setTexture(0, deck);
        node->materials[0].setTexture(1, other);
        // Layer 2 stays empty on purpose: the search through a material ends there and does not
        // reach this texture.
        node->materials[0].setTexture(3, deck2);
        node->materials[1].setTexture(0, other);
        node->materials[1].setTexture(1, deck2);
    }
    Tools::ReplaceTexture(root, "", fresh);
    EXPECT_EQ(mesh->materials[0].getTexture(0), deck);
    // The text may stand anywhere in a texture's name, so it fits "deck_old.png" as well as
    // "my_deck.png".
    Tools::ReplaceTexture(root, "deck", fresh);
    EXPECT_EQ(mesh->materials[0].getTexture(0), fresh);
    EXPECT_EQ(mesh->materials[0].getTexture(1), other);
    EXPECT_EQ(mesh->materials[0].getTexture(3), deck2) << "past the empty layer 2";
    EXPECT_EQ(mesh->materials[1].getTexture(1), fresh);
    // Replacing a texture has to mark the material as changed, so that whoever checks the flags
    // notices it.
    EXPECT_NE(mesh->materials[1].getChangedFlags() & video::SMaterial::ED_TEXTURES, 0u);
    EXPECT_EQ(group->materials[0].getTexture(0), deck) << "only mesh nodes";
    Tools::ReplaceTexture(root, "DECK", other);
    EXPECT_EQ(mesh->materials[1].getTexture(1), fresh) << "letter case compared";
}

TEST_F(TraverseTools, MaterialCullingAndIdChangesReachEveryNode)
{
    ToolNode* a = add(root, new ToolNode("a"));
    ToolNode* b = add(a, new ToolNode("b", MESH));
    a->materials.resize(1);
    b->materials.resize(2);
    // This material already has the type that is set below, which makes it the one that must not
    // be marked.
    b->materials[1].setMaterialType(video::EMT_LIGHTMAP);
    for (video::SMaterial& m : b->materials)
        m.updateHashValue();
    b->materials[0].getHashValue();
    // Taken after the hash values are brought up to date, so a later difference can only stem from
    // the calls under test.
    const u32 unchanged = b->materials[1].getChangedFlags();
    Tools::SetMaterialType(root, video::EMT_LIGHTMAP);
    EXPECT_EQ(a->materials[0].getMaterialType(), video::EMT_LIGHTMAP);
    EXPECT_EQ(b->materials[0].getMaterialType(), video::EMT_LIGHTMAP);
    EXPECT_NE(b->materials[0].getChangedFlags() & video::SMaterial::ED_TYPE_AND_FLAGS, 0u);
    EXPECT_EQ(b->materials[1].getChangedFlags(), unchanged) << "same type: nothing marked";

    Tools::SetMaterialFlag(root, video::EMF_LIGHTING, false);
    EXPECT_FALSE(a->materials[0].getFlag(video::EMF_LIGHTING));
    EXPECT_FALSE(b->materials[1].getFlag(video::EMF_LIGHTING));
    Tools::SetCulling(root, scene::EAC_FRUSTUM_BOX);
    Tools::SetID(root, 42);
    // The root is in the list too: these tools change the node they are given along with
    // everything below it.
    for (ISceneNode* node :
         { static_cast<ISceneNode*>(root), static_cast<ISceneNode*>(a), static_cast<ISceneNode*>(b) }) {
        EXPECT_EQ(node->getAutomaticCulling(), scene::EAC_FRUSTUM_BOX);
        EXPECT_EQ(node->getID(), 42);
    }
}

TEST_F(TraverseTools, LodBiasTurnsOnTrilinearFilteringOfMipmappedTextures)
{
    video::ITexture* mipmapped = texture("mip.png");
    video::ITexture* flat = texture("flat.png");
    // The pending bits are set by hand, so the mipmap bit tells the two textures apart and a bit
    // added later must come from the tool.
    mipmapped->PendingParameters = video::ITexture::EPP_HAS_MIPMAPS;
    flat->PendingParameters = 0;
    root->materials.resize(3);
    root->materials[0].setTexture(0, mipmapped);
    root->materials[1].setTexture(0, flat);
    // Layer 0 of this material is empty and the texture sits in layer 1; it is the same texture as
    // in the first material.
    root->materials[2].setTexture(1, mipmapped);
    Tools::SetMipmapLodBias(root, -0.5f);
    EXPECT_FLOAT_EQ(mipmapped->LODBias, -0.5f);
    EXPECT_EQ(mipmapped->MinFilter, video::ITexture::ETF_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(mipmapped->MagFilter, video::ITexture::ETF_LINEAR);
    // The whole value is compared, so nothing but the bias and the minifying filter may have been
    // marked. The magnifying filter is linear without a bit of its own.
    EXPECT_EQ(mipmapped->PendingParameters,
              u32(video::ITexture::EPP_HAS_MIPMAPS | video::ITexture::EPP_LOD_BIAS | video::ITexture::EPP_MIN_FILTER));
    EXPECT_EQ(flat->PendingParameters, 0u);
    EXPECT_FLOAT_EQ(flat->LODBias, 0);
    // With the bits reset and the same bias given again, no new bit may appear, so repeating the
    // call costs no further texture update.
    mipmapped->PendingParameters = video::ITexture::EPP_HAS_MIPMAPS;
    Tools::SetMipmapLodBias(root, -0.5f);
    EXPECT_EQ(mipmapped->PendingParameters, u32(video::ITexture::EPP_HAS_MIPMAPS)) << "nothing changed";
}

// Boxes are built from the leaves upwards, each in the space of its own node, with the position
// and scale of the children applied.
TEST_F(TraverseTools, GroupBoxesCoverTheirDescendantsRelativeToTheirPosition)
{
    root->setPosition(core::vector3df(10, 0, 0));
    ToolNode* group = add(root, new ToolNode("group"));
    group->setPosition(core::vector3df(0, 5, 0));
    ToolNode* left = add(group, new ToolNode("left"));
    left->setPosition(core::vector3df(-2, 0, 0));
    left->box = core::aabbox3df(-1, -1, -1, 1, 1, 1);
    ToolNode* right = add(group, new ToolNode("right"));
    right->setPosition(core::vector3df(3, 0, 0));
    right->setScale(core::vector3df(2, 2, 2));
    right->box = core::aabbox3df(0, 0, 0, 1, 1, 1);
    // Brings the absolute transforms of the whole tree up to date after the positions and the
    // scale were set, before any box is worked out.
    root->updateAbsolutePosition(true);
    root->getTransformedBoundingBox(); // cached before the rebuild
    Tools::ReconstructBoundingBox(root);
    // The left child spans x -1 to 1 moved by -2, so -3 to -1. The right one spans 0 to 1, doubled
    // and moved by 3, so 3 to 5. Together they reach from -3 to 5.
    EXPECT_EQ(group->box, core::aabbox3df(-3, -1, -1, 5, 2, 2));
    // The group stands at y 5, which lifts its -1 to 2 to 4 to 7. The root's own x of 10 is not
    // part of its box.
    EXPECT_EQ(root->box, core::aabbox3df(-3, 4, -1, 5, 7, 2));
    EXPECT_EQ(left->box, core::aabbox3df(-1, -1, -1, 1, 1, 1)) << "leaves keep their box";
    // Here the root's position is added, -3 + 10 = 7 and 5 + 10 = 15, so the rebuild must also
    // have discarded the cached box.
    EXPECT_EQ(root->getTransformedBoundingBox(), core::aabbox3df(7, 4, -1, 15, 7, 2));
}

// The order matters: once the lamp is gone, "door_PIVOT" has no children and can go in the same
// call. "wheel_PIVOT" keeps its mesh and stays.
TEST_F(TraverseTools, UselessNodesAreRemovedChildrenFirst)
{
    ToolNode* pivot = add(root, new ToolNode("door_PIVOT"));
    add(pivot, new ToolNode("lamp", scene::ESNT_LIGHT));
    ToolNode* kept = add(root, new ToolNode("wheel_PIVOT"));
    add(kept, new ToolNode("wheel", MESH));
    // The two cameras differ in type alone: the engine's own kind is removed and the one from a
    // scene file is kept.
    add(root, new ToolNode("engineCam", scene::ESNT_CAMERA));
    add(root, new ToolNode("fileCam", collada::ESNT_COLLADA_CAMERA));
    Tools::RemoveUselessNodes(root);
    core::list<ISceneNode*> left;
    TraverseFunctionCollect collect(&left, nullptr);
    TraverseTree(root, &collect);
    EXPECT_EQ(names(left), (std::vector<std::string>{ "Root", "wheel_PIVOT", "wheel", "fileCam" }));
}

} // namespace
