// Binding: where each channel type's values go once the file's animator is
// attached to its scene, what the nodes it points into keep, and how
// letting go of it clears the targets.

#include "AnimatorFixture.h"

#include "collada/CImage.h"
#include "collada/CLightSceneNode.h"
#include "collada/CMaterial.h"

#include <cstring>

namespace animatortest {
namespace {

// Builds rig files, lets the fixture attach their animator, and compares the pointers in the
// animator's target list with the addresses of the scene fields they should hold. Targets follow
// the order of the animations in the file, with the tracks of flip-book images after them, so the
// indices in the tests depend on that order. Nodes are looked up by uid; materials, lights, morphs
// and images come from the lists of the scene root. Removing, re-adding or rebinding the animator
// then shows which targets and bound lists change. A test that takes the animator off its scene
// grabs it first and drops it at the end.
class Binding : public AnimatorFixture
{
protected:
    // Compares by pointer in the node's own list of bound animators. The uid must name a node of
    // the scene, since the lookup result is used unchecked.
    bool boundTo(const char* uid, scene::ISceneNodeAnimator* a) const
    {
        for (scene::ISceneNodeAnimator* bound : node(uid)->getBindedAnimators())
            if (bound == a)
                return true;
        return false;
    }
    // Returns null for an id the root does not list; callers use the result directly, so they must
    // pass ids of materials the rig really places.
    CMaterial* material(const char* id) const
    {
        for (CMaterial* m : root->Materials)
            if (std::strcmp(m->getId(), id) == 0)
                return m;
        return nullptr;
    }
};

// Ten written animations give eleven targets: the two-page image adds a track of its own at the
// end. The rows below are matched to the targets by index, so a new animation needs its row at the
// same position.
TEST_F(Binding, EachChannelTypeBindsItsTarget)
{
    // Morph sub-index 1 lands in weight 2: entry 0 of the weights belongs to no sub-index, so
    // sub-index k goes to entry k + 1.
    Scene file = rig({ keys("body", 2, { 0 }, { 1 }), keys("arm", 9, { 0 }, { 1 }), keys("hand", 12, { 0 }, { 1 }),
                       keys("morph1", 14, { 0 }, { 1 }, 1), keys("light1", 16, { 0 }, {}),
                       keys("hand", 20, { 0 }, { 1 }), keys("fx1", 21, { 0 }, {}), keys("fx1", 259, { 0 }, { 1 }),
                       keys("body", 30, { 0 }, { 1 }), keys("ghost", 1, { 0 }, { 1, 2, 3 }) });
    // Colour channels keep their keys as bytes, which is why animations 4 (the light) and 6 (the
    // effect) were written with no floats. The indices refer to the list above.
    file.animations[4].valueBytes = { 1, 2, 3 };
    file.animations[6].valueBytes = { 1, 2, 3, 4 };
    file.images = { Image{ "book", "", { "a.png", "b.png" } } };
    build(file);
    CSceneNodeAnimator* a = animator();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->getTargetCount(), 11);
    auto* face = dynamic_cast<testsupport::StandInMesh*>(*root->MorphingMeshes.begin());
    CLightSceneNode* light = *root->Lights.begin();
    CImage* book = nullptr;
    for (CImage* image : root->Images)
        book = std::strcmp(image->getId(), "book") == 0 ? image : book;
    ASSERT_NE(book, nullptr);
    struct Row
    {
        void* target;
        const char* node; // bound to this node, or null
        u32 animated; // the node's animation flags
    } const rows[] = {
        { (void*)&node("body")->getPosition(), "body", scene::ESNAF_POSITION },
        { (void*)&node("arm")->getRotation(), "arm", scene::ESNAF_ROTATION },
        { (void*)&node("hand")->getScale(), "hand", scene::ESNAF_SCALE },
        { &face->weights[2], nullptr, 0 },
        { &light->getLightData().DiffuseColor, nullptr, 0 },
        { node("hand"), "hand", scene::ESNAF_SCALE },
        { &material("mat1")->Material, nullptr, 0 },
        { &material("mat1")->Material, nullptr, 0 },
        { nullptr, nullptr, 0 }, // float parameters bind nothing
        { nullptr, nullptr, 0 }, // a node the scene lacks
        { &book->TextureSlot, nullptr, 0 },
    };
    // The mask 7 keeps the low bits in which the position, rotation and scale flags lie. "hand"
    // has both a scale and a visibility track and still shows the scale flag alone, so binding
    // visibility raises none of the three.
    for (s32 i = 0; i < 11; ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(a->Targets[u32(i)].Target, row.target) << i;
        if (row.node) {
            EXPECT_TRUE(boundTo(row.node, a)) << i;
            EXPECT_EQ(node(row.node)->getStateFlags() & 7, row.animated) << i;
        }
    }
    // The light's colour is a target, but it lives in the light data: the node that carries the
    // light is neither listed as bound nor flagged.
    EXPECT_FALSE(boundTo("lamp", a));
    EXPECT_EQ(node("lamp")->getStateFlags() & 7, 0u);
    // The list is compared whole and in channel order: "body" is named for its float parameter,
    // not for its position track, which binds.
    EXPECT_EQ(logger.at(ELL_WARNING),
              (std::vector<std::string>{ "Animation target not found; its channel is skipped: body",
                                         "Animation target not found; its channel is skipped: ghost" }));
}

// Materials are found by their effect: the first material of the effect in
// the root's list, for every material type; other types bind nothing. The
// lists are searched by name, not taken first.
TEST_F(Binding, ListTargetsAreFoundByName)
{
    // These ten types take targets 0 to 9, the three others 10 to 12, then light 13, morph 14 and
    // the two flip-books 15 and 16: 17 in all.
    const int32_t materialTypes[] = { 21, 25, 26, 47, 51, 56, 57, 61, 257, 261 };
    const int32_t otherTypes[] = { 28, 33, 46 };
    std::vector<Animation> animations;
    for (int32_t type : materialTypes)
        animations.push_back(oneKey("fx2", type));
    for (int32_t type : otherTypes)
        animations.push_back(oneKey("fx2", type));
    animations.push_back(oneKey("light2", 16));
    animations.push_back(oneKey("morph2", 14));
    // Each added object comes after the rig's own of its kind, so a search that took the first
    // entry would return the wrong address. Material "mat3" refers to effect index 1, "fx2", and
    // "box3" to material index 2, "mat3".
    Scene file = rig(animations);
    file.controllers.push_back(Controller("morph2", 1, { 1 }, { 0.5f }));
    file.visualScenes[0].nodes.push_back(nodeOf("face2", {}, { instanceOf(CONTROLLER, "#morph2") }));
    file.lights.push_back(Light{ "light2" });
    file.visualScenes[0].nodes.push_back(nodeOf("lamp2", {}, { instanceOf(LIGHT, "#light2") }));
    file.effects.push_back(Effect("fx2"));
    file.materials.push_back(Material("mat3", 1));
    file.visualScenes[0].nodes.push_back(nodeOf("box3", {}, { geometryInstance("#geo", { 2 }) }));
    // An image with a single file and no page list gets no track and is not in the root's list,
    // while a list of one page is enough for both.
    file.images = { Image{ "still", "still.png", {} }, Image{ "book", "", { "a.png", "b.png" } },
                    Image{ "page", "", { "b.png" } } };
    build(file);
    CSceneNodeAnimator* a = animator();
    ASSERT_EQ(a->getTargetCount(), 17);
    for (u32 i = 0; i < 10; ++i)
        EXPECT_EQ(a->Targets[i].Target, &material("mat3")->Material) << materialTypes[i];
    for (u32 i = 10; i < 13; ++i)
        EXPECT_EQ(a->Targets[i].Target, nullptr) << otherTypes[i - 10];
    EXPECT_EQ(a->Targets[13].Target, &(*++root->Lights.begin())->getLightData().DiffuseColor);
    auto* face2 = dynamic_cast<testsupport::StandInMesh*>(*++root->MorphingMeshes.begin());
    EXPECT_EQ(a->Targets[14].Target, &face2->weights[1]);
    ASSERT_EQ(root->Images.getSize(), 2u);
    EXPECT_EQ(a->Targets[15].Target, &(*root->Images.begin())->TextureSlot);
    EXPECT_STREQ((*root->Images.begin())->getId(), "book");
    EXPECT_EQ(a->Targets[16].Target, &(*++root->Images.begin())->TextureSlot);
    EXPECT_STREQ((*++root->Images.begin())->getId(), "page");
}

// A material bound through a flip-book shows the book's current page.
TEST_F(Binding, MaterialsTakeTheirFlipBooksPageWhenBound)
{
    // Four bytes for each of 2 x 2 pixels. Both pages have equal pixels, so the test tells them
    // apart by texture pointer, not by content.
    const std::vector<uint8_t> red(16, 255);
    ASSERT_TRUE(packkit::PngImageFile::write(folder.file("a.png"), 2, 2, red));
    ASSERT_TRUE(packkit::PngImageFile::write(folder.file("b.png"), 2, 2, red));
    Scene file = rig({ keys("fx1", 21, { 0 }, {}) });
    file.animations[0].valueBytes = { 1, 2, 3, 4 };
    file.images = { Image{ "book", "", { "a.png", "b.png" } } };
    // The chain from material to image: diffuse sampler 0 uses surface 0, which uses image 0, the
    // book.
    file.effects[0].surfaces = { 0 };
    file.effects[0].samplers = { 0 };
    file.effects[0].diffuseSampler = 0;
    build(file);
    CMaterial* mat1 = material("mat1");
    ASSERT_NE(mat1->Image, nullptr);
    // Moves the book to its second key by hand, without evaluating the animator. The material
    // still holds the earlier texture, which the next assertion confirms; otherwise the check
    // after binding would prove nothing.
    const SSource* sources = mat1->Image->Record->fileList->animation.sources.get();
    mat1->Image->TextureSlot = reinterpret_cast<const s32*>(sources[1].values.get())[1];
    ASSERT_NE(mat1->Image->getTexture(), mat1->Material.getTexture(0));
    mat1->Material.getHashValue(); // the key is up to date: no change pending
    animator()->forceBind();
    EXPECT_EQ(mat1->Material.getTexture(0), mat1->Image->getTexture());
    EXPECT_NE(mat1->Material.getChangedFlags() & video::SMaterial::ED_TEXTURES, 0u);
}

// Without a scene root above the bound node only node fields bind.
TEST_F(Binding, WithoutASceneRootOnlyNodesBind)
{
    build(rig({ slide("arm", { 0 }, { 1 }), oneKey("morph1", 14), oneKey("fx1", 26), oneKey("light1", 16) }));
    CSceneNodeAnimator* a = animator();
    // Keeps the animator alive between leaving the scene and joining the holder.
    a->grab();
    scene->removeAnimator(a);
    // The holder is a plain node with no parent, so a search upwards from it meets no scene root.
    // "arm" is still found because the scene hangs below the holder.
    scene::CEmptySceneNode* holder = new scene::CEmptySceneNode(-1);
    holder->addChild(scene);
    holder->addAnimator(a);
    EXPECT_EQ(a->Targets[0].Target, &node("arm")->getPosition());
    for (u32 i = 1; i < 4; ++i)
        EXPECT_EQ(a->Targets[i].Target, nullptr) << i;
    holder->removeAnimator(a);
    a->drop();
    holder->drop();
}

// The values reach the targets: a position-X track moves only X of the
// whole vector, the light takes the key colour, the morph its weight.
TEST_F(Binding, AppliedValuesLandInTheBoundTargets)
{
    // "body" rests at (1, 2, 3), so writing 7 to X must give (7, 2, 3). Colour bytes are divided
    // by 255: 255 becomes 1.0 and 51 becomes 0.2.
    Scene file =
        rig({ keys("body", 2, { 0 }, { 7 }), keys("morph1", 14, { 0 }, { 0.75f }, 0), keys("light1", 16, { 0 }, {}) });
    file.animations[2].valueBytes = { 255, 0, 51 };
    build(file);
    animator()->applyAnimationValues(0);
    EXPECT_EQ(node("body")->getPosition(), core::vector3df(7, 2, 3));
    auto* face = dynamic_cast<testsupport::StandInMesh*>(*root->MorphingMeshes.begin());
    EXPECT_EQ(face->weights, (std::vector<f32>{ 0, 0.75f, 0 }));
    const video::SColorf color = (*root->Lights.begin())->getLightData().DiffuseColor;
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.b, 0.2f);
}

// Binding the same node again must take no further reference and add no second list entry. Binding
// another node replaces the bound node, yet entries made through the first stay.
TEST_F(Binding, BindingTwiceBindsOnceAndASecondNodeKeepsTheFirstsEntries)
{
    build(rig({ slide("arm", { 0 }, { 1 }) }));
    CSceneNodeAnimator* a = animator();
    // Read after the build has already bound once, so an equal count later means the repeated call
    // took nothing.
    const s32 references = a->getReferenceCount();
    a->onBind(scene);
    EXPECT_EQ(a->getReferenceCount(), references);
    EXPECT_EQ(node("arm")->getBindedAnimators().getSize(), 1u);

    scene::ISceneNode* body = node("body");
    a->onBind(body);
    EXPECT_EQ(a->BoundNode, body);
    EXPECT_TRUE(boundTo("arm", a));
    EXPECT_EQ(a->Targets[0].Target, &node("arm")->getPosition());
}

// A node that lets go clears the targets that point into it; the bound
// node letting go takes the animator out of every bound list.
TEST_F(Binding, LettingGoClearsTheTargets)
{
    build(rig({ slide("arm", { 0 }, { 1 }), slide("hand", { 0 }, { 1 }), oneKey("fx1", 21) }));
    CSceneNodeAnimator* a = animator();
    // Only the target inside "arm" is cleared; "hand" and the bound node stay as they were.
    node("arm")->removeBindedAnimator(a);
    EXPECT_EQ(a->Targets[0].Target, nullptr);
    EXPECT_NE(a->Targets[1].Target, nullptr);
    EXPECT_EQ(a->BoundNode, scene);

    // Without this reference, removing the animator from the scene could destroy it before the
    // checks that follow.
    a->grab();
    scene->removeAnimator(a);
    EXPECT_EQ(a->BoundNode, nullptr);
    EXPECT_FALSE(boundTo("hand", a));
    for (u32 i = 0; i < a->Targets.size(); ++i)
        EXPECT_EQ(a->Targets[i].Target, nullptr) << i;
    // Attaching again resolves the cleared targets afresh.
    scene->addAnimator(a);
    EXPECT_EQ(a->Targets[1].Target, &node("hand")->getPosition());

    // Has the same effect on targets and lists as removal, but is called on the animator itself,
    // without taking it off the scene.
    a->forceUnbindAll();
    EXPECT_EQ(a->BoundNode, nullptr);
    EXPECT_FALSE(boundTo("hand", a));
    EXPECT_EQ(a->Targets[1].Target, nullptr);
    a->drop();
}

// A morph weight matches by URI and sub-index whatever the type; others by
// URI and type whatever the sub-index.
TEST_F(Binding, CompatibleTargetsMatchAsTheirTypeSays)
{
    build(rig({ keys("morph1", 14, { 0 }, { 1 }, 1), keys("arm", 2, { 0 }, { 1 }) }));
    CSceneNodeAnimator* a = animator();
    // Four probes in order: the same morph weight matches, sub-index 2 instead of 1 does not,
    // "arm" with sub-index 5 matches, and "arm" with type 3 instead of 2 does not.
    write("probe.bdae",
          rig({ keys("morph1", 14, { 0 }, { 1 }, 1), keys("morph1", 14, { 0 }, { 1 }, 2),
                keys("arm", 2, { 0 }, { 1 }, 5), keys("arm", 3, { 0 }, { 1 }) }));
    const CColladaDatabase probe("probe.bdae");
    // Only the address counts: nothing is evaluated here, so no value is written through it.
    int slot = 0;
    EXPECT_TRUE(a->setCompatibleTarget(probe.getAnimation(0)->channels[0], &slot));
    EXPECT_EQ(a->Targets[0].Target, &slot);
    EXPECT_FALSE(a->hasCompatibleTarget(probe.getAnimation(1)->channels[0]));
    EXPECT_TRUE(a->setCompatibleTarget(probe.getAnimation(2)->channels[0], &slot));
    EXPECT_EQ(a->Targets[1].Target, &slot);
    EXPECT_FALSE(a->setCompatibleTarget(probe.getAnimation(3)->channels[0], nullptr));
    a->setTarget("arm", nullptr);
    EXPECT_EQ(a->Targets[1].Target, nullptr);
}

TEST_F(Binding, TheAnimatorReleasesItsTimeline)
{
    build(rig({ slide("arm", { 0 }, { 1 }) }));
    scene::ITimelineController* controller = animator()->getTimelineCtrl();
    // The extra reference keeps the controller readable after its animator is gone. A count of 1
    // then means that only this one is left.
    controller->grab();
    scene->removeAnimators();
    EXPECT_EQ(controller->getReferenceCount(), 1);
    controller->drop();
}

} // namespace
} // namespace animatortest
