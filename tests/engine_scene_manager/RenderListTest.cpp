/*
 * Tests what the scene manager collects for a frame and the order in which it draws it. Probe
 * nodes register themselves in a pass with a material, vertex count and layer; drawAll then sorts
 * and draws the passes one after another, and the probes append their labels to the drawn list.
 * Comparing that list with the expected labels checks pass order, sorting and limits in one go.
 * Materials belong to the tests and are handed over by address, so they have to live as long as a
 * frame may use them.
 */
#include "SceneTestSupport.h"

#include "scene/CCameraSceneNode.h"
#include "scene/CLightSceneNode.h"
#include "video/CNullDriver.h"

using namespace scenetest;
using engine::scene::CSceneManager;

namespace {

// The shininess serves as an easy way to get two materials of the same type that do not compare
// equal.
video::SMaterial materialOf(video::E_MATERIAL_TYPE type, f32 shininess = 0.0f)
{
    video::SMaterial material;
    material.setMaterialType(type);
    material.setShininess(shininess);
    return material;
}

class RenderLists : public SceneFixture
{
};

} // namespace

TEST_F(RenderLists, DrawOrderPerPassAndLayer)
{
    // Each row: label, pass, layer, material, vertex count, position; the
    // expected order is the drawn order of the whole frame.
    const video::SMaterial solidA = materialOf(video::EMT_SOLID, 1.0f);
    const video::SMaterial solidB = materialOf(video::EMT_SOLID, 2.0f);
    const video::SMaterial transparent = materialOf(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    // Transparent entries of a layer go from the largest squared distance to the smallest: far
    // 2500, auto 400, offset 0 + 100, near 25. The layer comes before distance, so top-glass leads
    // although it is only 1 unit away. In the solid pass the higher layer likewise wins over its
    // large vertex count, and an entry without a material precedes those with one.
    addProbes({
        { "shadow", scene::ESNRP_SHADOW, 0, nullptr, -1, {}, 0 },
        { "far-glass", scene::ESNRP_TRANSPARENT, 0, &transparent, -1, { 0, 0, 50 }, 0 },
        { "near-glass", scene::ESNRP_TRANSPARENT, 0, &transparent, -1, { 0, 0, 5 }, 0 },
        { "offset-glass", scene::ESNRP_TRANSPARENT, 0, &transparent, -1, { 0, 0, 0 }, 100 }, // as far as 10 units
        { "auto-glass", scene::ESNRP_AUTOMATIC, 0, &transparent, -1, { 0, 0, 20 }, 0 },
        { "top-glass", scene::ESNRP_TRANSPARENT, 3, &transparent, -1, { 0, 0, 1 }, 0 },
        { "solid-b", scene::ESNRP_SOLID, 0, &solidB, -1, {}, 0 },
        { "solid-a-big", scene::ESNRP_SOLID, 0, &solidA, 300, {}, 0 },
        { "solid-a-small", scene::ESNRP_SOLID, 0, &solidA, 30, {}, 0 },
        { "solid-a-default", scene::ESNRP_SOLID, 0, &solidA, -1, {}, 0 },
        { "bare", scene::ESNRP_AUTOMATIC, 0, nullptr, -1, {}, 0 },
        { "layer5", scene::ESNRP_SOLID, 5, &solidB, 1000, {}, 0 },
        { "sky", scene::ESNRP_SKY_BOX, 0, nullptr, -1, {}, 0 },
    });
    // The same entries in every registration order give the same frame.
    std::vector<std::string> first;
    for (int round = 0; round < 2; ++round) {
        // Cleared for each round, because the probes append; the first frame is kept in a copy for
        // the comparison at the end.
        drawn.clear();
        smgr->drawAll();
        if (round == 0)
            first = drawn;
        // The children are copied out first, since removing nodes while walking the live list
        // would invalidate the walk.
        std::vector<scene::ISceneNode*> children;
        for (scene::ISceneNode* child : smgr->getChildren())
            children.push_back(child);
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            (*child)->grab();
            (*child)->remove();
            // Adding them from last to first reverses the registration order for the next frame.
            // The grab beforehand keeps a node alive while it has no parent.
            smgr->getRootSceneNode()->addChild(*child);
            (*child)->drop();
        }
    }
    // Places 0 to 2 belong to sky, layer5 and bare, so place 3 is the first sorted solid. Whether
    // material A or B leads depends on their sort keys, which this test leaves open. Within A the
    // order is fixed: the default count of -1, then 30, then 300.
    const bool solidAFirst = first[3] == "solid-a-default";
    const std::vector<std::string> solids = solidAFirst
        ? std::vector<std::string>{ "solid-a-default", "solid-a-small", "solid-a-big", "solid-b" }
        : std::vector<std::string>{ "solid-b", "solid-a-default", "solid-a-small", "solid-a-big" };
    std::vector<std::string> expected = { "sky", "layer5", "bare" };
    expected.insert(expected.end(), solids.begin(), solids.end());
    for (const char* label : { "shadow", "top-glass", "far-glass", "auto-glass", "offset-glass", "near-glass" })
        expected.push_back(label);
    EXPECT_EQ(first, expected);
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(smgr->getSceneNodeRenderPass(), scene::ESNRP_NONE);
}

TEST_F(RenderLists, RefusalsCountAsCulled)
{
    ProbeNode* node = addProbe("n", scene::ESNRP_SOLID);
    EXPECT_FALSE(smgr->registerNodeForRendering(node, nullptr, nullptr, scene::ESNRP_NONE));
    // 42 lies outside the known passes and must be turned down instead of picking a list.
    EXPECT_FALSE(smgr->registerNodeForRendering(node, nullptr, nullptr, scene::E_SCENE_NODE_RENDER_PASS(42)));
    EXPECT_FALSE(smgr->registerNodeForRendering(nullptr, nullptr, nullptr, scene::ESNRP_SOLID));
    EXPECT_TRUE(smgr->registerNodeForRendering(node, nullptr, nullptr, scene::ESNRP_CAMERA));
    // A camera already in the list is not taken a second time.
    EXPECT_FALSE(smgr->registerNodeForRendering(node, nullptr, nullptr, scene::ESNRP_CAMERA));
    smgr->drawAll();
    // 5 calls above, 1 from the walk; 4 refused.
    EXPECT_EQ(smgr->getParameters()->getAttributeAsInt("calls"), 6);
    EXPECT_EQ(smgr->getParameters()->getAttributeAsInt("culled"), 4);
    EXPECT_EQ(smgr->getParameters()->getAttributeAsInt("drawn"), 0);
    // Published values replace the old ones instead of piling up.
    smgr->drawAll();
    // The counters start again for each frame: now just the one call from the walk. The attribute
    // count of 3 shows that calls, culled and drawn were overwritten, not added anew.
    EXPECT_EQ(smgr->getParameters()->getAttributeAsInt("calls"), 1);
    EXPECT_EQ(smgr->getParameters()->getAttributeCount(), 3u);
}

TEST_F(RenderLists, TransparentAsSolidDrawsInTheSolidPass)
{
    const video::SMaterial glass = materialOf(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    ProbeNode* node = addProbe("glass", scene::ESNRP_TRANSPARENT, &glass);
    node->setRenderingLayer(0);
    // A lower layer than the glass, so the solid node would come first if transparent entries were
    // still drawn after the solid pass. With the switch on they share one list, where the higher
    // layer goes first, and the glass also moves ahead of the shadow.
    addProbe("solid", scene::ESNRP_SOLID, nullptr)->setRenderingLayer(-1);
    addProbe("shadow", scene::ESNRP_SHADOW);
    smgr->setRegisterTransparentPassAsSolid(true);
    smgr->drawAll();
    EXPECT_EQ(drawn, (std::vector<std::string>{ "glass", "solid", "shadow" }));
}

TEST_F(RenderLists, CurrentAndNextEntriesDuringAPass)
{
    // Static, so that the lambda can reach it without a capture. It would keep its contents if the
    // test were repeated in one process, hence the clear.
    static std::vector<std::string> seen;
    seen.clear();
    auto probe = [](ProbeNode* self) {
        scene::ISceneManager* smgr = self->getSceneManager();
        // Starts at a value neither node uses, so that a layer the call failed to fill in would
        // show in the text.
        s32 layer = -1;
        EXPECT_EQ(smgr->getCurrentRenderedNode(nullptr, &layer), self);
        scene::ISceneNode* next = smgr->getNextRenderedNode();
        seen.push_back(self->label + ">" + (next ? next->getName() : "null") + "@" + std::to_string(layer));
        EXPECT_EQ(smgr->getSceneNodeRenderPass(), scene::ESNRP_SOLID);
    };
    for (const char* label : { "a", "b" }) {
        ProbeNode* node = addProbe(label, scene::ESNRP_SOLID);
        // Layer 2 is drawn before layer 1, so a sees b as the next node, and b, the last, sees
        // null.
        node->setRenderingLayer(label[0] == 'a' ? 2 : 1);
        node->onRender = probe;
    }
    smgr->drawAll();
    EXPECT_EQ(seen, (std::vector<std::string>{ "a>b@2", "b>null@1" }));
    // After the frame neither entry may still point to a node, which could be deleted by then.
    EXPECT_EQ(smgr->getCurrentRenderedNode(), nullptr);
    EXPECT_EQ(smgr->getNextRenderedNode(), nullptr);
}

TEST_F(RenderLists, NearestLightsUpToTheDriverLimit)
{
    // Key: squared distance less half the squared box extent. The big light
    // at 10 (key 100 - 0.5 * 3 * 40^2) comes before the small one at 3.
    struct Light
    {
        const char* label;
        f32 z;
        f32 halfSize;
    };
    // The keys, smallest first: big 100 - 2400 = -2300, near 9 - 6 = 3, mid 64 - 6 = 58, far 900 -
    // 6 = 894. The driver takes two lights, so mid and far are left out.
    for (const Light& light :
         { Light{ "far", 30, 1 }, Light{ "near", 3, 1 }, Light{ "big", 10, 20 }, Light{ "mid", 8, 1 } }) {
        ProbeNode* node = addProbe(light.label, scene::ESNRP_LIGHT);
        node->box = core::aabbox3df(core::vector3df(-light.halfSize), core::vector3df(light.halfSize));
        node->setPosition(core::vector3df(0, 0, light.z));
        node->updateAbsolutePosition(false);
    }
    smgr->drawAll();
    EXPECT_EQ(drawn, (std::vector<std::string>{ "big", "near" }));
}

TEST_F(RenderLists, SolidOrderingIsAStrictWeakOrdering)
{
    // Materials that differ only in fields the key does not hash, a null
    // material, shared nodes: irreflexive, asymmetric and transitive.
    video::SMaterial materials[4] = { materialOf(video::EMT_SOLID), materialOf(video::EMT_SOLID, 1.0f),
                                      materialOf(video::EMT_SOLID), materialOf(video::EMT_TRANSPARENT_ADD_COLOR) };
    // The changes to this material leave it different from the first one while the sort key stays
    // the same, so the comparison has to settle the tie by other means.
    materials[2].setDiffuseColor(video::SColor(255, 1, 2, 3));
    materials[2].setTextureMatrix(0, core::matrix4().setScale(2.0f));
    ProbeNode* a = new ProbeNode("a", nullptr, scene::ESNRP_SOLID, nullptr, 3);
    ProbeNode* b = new ProbeNode("b", nullptr, scene::ESNRP_SOLID, nullptr, 7);
    // Two nodes, five materials including null and two layers make 20 entries, and the loops try
    // all 8000 triples. A comparison that breaks these rules gives a sort undefined results, not
    // just an odd order.
    std::vector<CSceneManager::SDefaultNodeEntry> entries;
    for (ProbeNode* node : { a, b })
        for (const video::SMaterial* material :
             { &materials[0], &materials[1], &materials[2], &materials[3], static_cast<video::SMaterial*>(nullptr) })
            for (s32 layer : { 0, 1 })
                entries.push_back(CSceneManager::SDefaultNodeEntry::make(node, nullptr, material, layer));
    for (const auto& x : entries) {
        EXPECT_FALSE(x < x);
        for (const auto& y : entries) {
            if (x < y) {
                EXPECT_FALSE(y < x);
            }
            for (const auto& z : entries) {
                if (x < y && y < z) {
                    EXPECT_TRUE(x < z);
                }
            }
        }
    }
    // These nodes were never added to a scene, so the test holds their last references; the
    // entries point to them until here.
    a->drop();
    b->drop();
}

TEST_F(RenderLists, EqualMaterialsAtTwoAddressesSortAsOne)
{
    // b differs from the a's only in its texture matrix, which the key does
    // not hash: the a's draw together by vertex count, b after them.
    const video::SMaterial a1 = materialOf(video::EMT_SOLID, 1.0f);
    const video::SMaterial a2 = materialOf(video::EMT_SOLID, 1.0f);
    video::SMaterial b = materialOf(video::EMT_SOLID, 1.0f);
    b.setTextureMatrix(0, core::matrix4().setScale(2.0f));
    // Pins the premise: were the keys different, the key alone would separate b and the tie would
    // go untested.
    ASSERT_EQ(a1.getHashValue(), b.getHashValue());
    addProbe("a1-30", scene::ESNRP_SOLID, &a1, 30);
    addProbe("b-1", scene::ESNRP_SOLID, &b, 1);
    addProbe("a2-10", scene::ESNRP_SOLID, &a2, 10);
    addProbe("a1-20", scene::ESNRP_SOLID, &a1, 20);
    smgr->drawAll();
    // Going by key and vertex count alone would put b-1 first, and telling a1 from a2 by address
    // would split 10 from 20 and 30. This order needs a comparison by content.
    EXPECT_EQ(drawn, (std::vector<std::string>{ "a2-10", "a1-20", "a1-30", "b-1" }));
}

TEST_F(RenderLists, MaterialsOfADrawnFrameAreNotComparedAgain)
{
    // The first frame's material is gone before the second registers an
    // equal one (the sanitizer sees a stale comparison).
    video::SMaterial* gone = new video::SMaterial(materialOf(video::EMT_SOLID, 1.0f));
    ProbeNode* first = addProbe("first", scene::ESNRP_SOLID, gone);
    smgr->drawAll();
    // The node has to leave the scene before its material is deleted, or the next frame would
    // register it with a dangling pointer.
    first->remove();
    delete gone;
    const video::SMaterial kept = materialOf(video::EMT_SOLID, 1.0f);
    addProbe("second", scene::ESNRP_SOLID, &kept);
    drawn.clear();
    smgr->drawAll();
    EXPECT_EQ(drawn, std::vector<std::string>{ "second" });
}

namespace {

// What each drawn node saw of the driver's option around unbatched draws.
std::vector<std::string> s_noFlushSeen;
// Runs from inside a probe's draw, so it catches the option as it stands in the middle of the
// pass.
void recordNoFlush(ProbeNode* node)
{
    const bool on = node->getSceneManager()->getVideoDriver()->getOption(video::EDO_NO_FLUSH_BEFORE_UNBATCHED_DRAW);
    s_noFlushSeen.push_back(node->label + (on ? " on" : " off"));
}

} // namespace

TEST_F(RenderLists, OnlyTheSolidPassDrawsWithoutFlushingTheBatch)
{
    const video::SMaterial glass = materialOf(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    const std::pair<const char*, scene::E_SCENE_NODE_RENDER_PASS> passes[] = {
        { "sky", scene::ESNRP_SKY_BOX },
        { "solid", scene::ESNRP_SOLID },
        { "shadow", scene::ESNRP_SHADOW },
        { "glass", scene::ESNRP_TRANSPARENT },
    };
    // The glass gets a transparent material to match its pass; the others do without one.
    for (const auto& [label, pass] : passes)
        addProbe(label, pass, pass == scene::ESNRP_TRANSPARENT ? &glass : nullptr)->onRender = recordNoFlush;
    s_noFlushSeen.clear();
    smgr->drawAll();
    EXPECT_EQ(s_noFlushSeen, (std::vector<std::string>{ "sky off", "solid on", "shadow off", "glass off" }));
    // The option must be off again after the frame, so that draws outside the scene flush the
    // batch as usual.
    EXPECT_FALSE(driver->getOption(video::EDO_NO_FLUSH_BEFORE_UNBATCHED_DRAW));
}

TEST_F(RenderLists, LowerSortKeysDrawFirst)
{
    // The type sits in the key's top bits: solid 0x0, two-layer decal 0xC, two-layer 0xE.
    const video::SMaterial solid = materialOf(video::EMT_SOLID);
    const video::SMaterial decal = materialOf(video::EMT_SOLID_2_LAYER_DECAL);
    const video::SMaterial twoLayer = materialOf(video::EMT_SOLID_2_LAYER);
    // Checks the keys themselves first, so that a change in their layout is reported here and not
    // as a puzzling draw order.
    ASSERT_LT(solid.getHashValue(), decal.getHashValue());
    ASSERT_LT(decal.getHashValue(), twoLayer.getHashValue());
    // Registered in an order that is neither the expected one nor its reverse, so an unsorted or
    // backwards list would fail.
    addProbe("two-layer", scene::ESNRP_SOLID, &twoLayer);
    addProbe("solid", scene::ESNRP_SOLID, &solid);
    addProbe("decal", scene::ESNRP_SOLID, &decal);
    smgr->drawAll();
    EXPECT_EQ(drawn, (std::vector<std::string>{ "solid", "decal", "two-layer" }));
}
