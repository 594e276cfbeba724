// The skater's shadow and the challenge arrow: one drawn instance of their
// model whose place, turn, material flags and visibility are what the world
// sets, and a named part that may be missing.

#include "RenderingEffects/Arrow.h"
#include "RenderingEffects/Shadow.h"
#include "support/MeshFixture.h"

#include "core/engineMath.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace engine;
using namespace colladatest;

// A model whose node `part`, raised by height, holds a quad with a bound
// material.
Scene ModelWith(const std::string& part, float height = 0)
{
    // The id is "part" in every model built here and the name alone varies, so whether an object
    // finds its part depends on the name. The node sits below "base", so the search has to go
    // deeper than the top node.
    Node node = nodeOf("part", {}, { geometryInstance("#quad", { 0 }) });
    node.name = part;
    node.position[2] = height;
    Scene scene = sceneOf({ nodeOf("base", { node }) });
    scene.geometries = { triangles("quad", 1) };
    scene.effects = { Effect("e") };
    scene.materials = { Material("m", 0) };
    return scene;
}

// One row for each effect object. The maker takes no path: the object loads its model under a
// fixed name while it is constructed, so `file` must be that name and must be written before make
// is called. flagsOff lists what the object clears on the model's material, flagsKept what it must
// leave as the file set it.
struct Kind
{
    const char* file;
    const char* part;
    std::function<std::unique_ptr<ModelEffectObject>()> make;
    std::vector<video::E_MATERIAL_FLAG> flagsOff;
    std::vector<video::E_MATERIAL_FLAG> flagsKept;
};

// The two rows differ in front face culling: the shadow keeps it, the arrow clears it together
// with back face culling.
const Kind kKinds[] = {
    { "PlayerShadow.bdae",
      "Player_Shadow",
      [] { return std::make_unique<Shadow>(); },
      { video::EMF_ZBUFFER, video::EMF_ZWRITE_ENABLE, video::EMF_BACK_FACE_CULLING },
      { video::EMF_FRONT_FACE_CULLING } },
    { "playerArrow.bdae",
      "arrow",
      [] { return std::make_unique<Arrow>(); },
      { video::EMF_ZBUFFER, video::EMF_ZWRITE_ENABLE, video::EMF_FRONT_FACE_CULLING, video::EMF_BACK_FACE_CULLING },
      {} },
};

class EffectObjects : public MeshFixture
{
protected:
    // The mesh node below node.
    scene::CColladaMeshSceneNode* meshOf(scene::ISceneNode* node)
    {
        // The cast below holds because collect is asked for this one node type. With several
        // meshes the first found is returned, with none null.
        std::vector<scene::ISceneNode*> found;
        collect(node, collada::ESNT_COLLADA_MESH, found);
        return found.empty() ? nullptr : static_cast<scene::CColladaMeshSceneNode*>(found[0]);
    }
};

TEST_F(EffectObjects, TheDrawnModelLosesTheChosenFlagsAndFindsItsPart)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.file);
        Scene file = ModelWith(kind.part, 7);
        // Front faces culled in the file, so that keeping the flag shows.
        file.materials[0].frontfaceCulling = 1;
        write(kind.file, file);
        std::unique_ptr<ModelEffectObject> object = kind.make();
        scene::ISceneNode* drawn = object->GetSceneNode();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(object->GetKind(), LevelObject::KIND_WORLD);
        EXPECT_EQ(drawn->getAutomaticCulling(), scene::EAC_OFF);
        ASSERT_NE(object->GetPart(), nullptr);
        EXPECT_TRUE(object->GetPart()->isSelfOrAncestor(drawn)) << "the part lies in the drawn model";
        EXPECT_STREQ(object->GetPart()->getName(), kind.part);
        // The test has updated no transform itself, so the 7 given to ModelWith shows up in the
        // absolute position only if the object has already done so.
        EXPECT_EQ(object->GetPart()->getAbsolutePosition(), core::vector3df(0, 0, 7)) << "placed as soon as found";
        scene::CColladaMeshSceneNode* mesh = meshOf(object->GetPart());
        ASSERT_NE(mesh, nullptr);
        const video::SMaterial& material = mesh->getMaterial(0);
        for (video::E_MATERIAL_FLAG flag : kind.flagsOff)
            EXPECT_FALSE(material.getFlag(flag)) << flag;
        for (video::E_MATERIAL_FLAG flag : kind.flagsKept)
            EXPECT_TRUE(material.getFlag(flag)) << flag;
    }
}

TEST_F(EffectObjects, PlacingAndTurningMoveWhatIsDrawn)
{
    write("PlayerShadow.bdae", ModelWith("Player_Shadow"));
    write("playerArrow.bdae", ModelWith("arrow"));
    Shadow shadow;
    Arrow arrow;
    shadow.setPosition(core::vector3df(1, 2, 3));
    arrow.SetPosition(core::vector3df(1, 2, 3));
    for (ModelEffectObject* object : std::initializer_list<ModelEffectObject*>{ &shadow, &arrow }) {
        object->SetRotation(core::vector3df(0, 90, 0));
        // The draw takes its world matrix from the absolute transform, so the model is put under
        // the root and updated after it has been placed and turned.
        smgr.getRootSceneNode()->addChild(object->GetSceneNode());
        object->GetSceneNode()->updateAbsolutePosition(true);
        // Both objects share one recording driver. Without this the second round would find two
        // draws.
        smgr.driver.draws.clear();
        meshOf(object->GetPart())->render(reinterpret_cast<void*>(1));
        ASSERT_EQ(smgr.driver.draws.size(), 1u);
        const core::matrix4& world = smgr.driver.draws[0].world;
        // The x axis is turned by the world matrix without its translation. A quarter turn about y
        // takes (1, 0, 0) onto the z axis, and the absolute value below accepts either direction.
        core::vector3df x(1, 0, 0);
        world.rotateVect(x);
        EXPECT_EQ(world.getTranslation(), core::vector3df(1, 2, 3));
        EXPECT_NEAR(x.X, 0.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(x.Z), 1.0f, 1e-5f) << "a quarter turn about y";
        EXPECT_EQ(object->GetSceneNode()->getRotation(), object->GetRotation());
    }
}

TEST_F(EffectObjects, ShowingAndHidingActOnTheModelAndItsPart)
{
    write("playerArrow.bdae", ModelWith("arrow"));
    Arrow arrow;
    arrow.SetVisible(false);
    EXPECT_FALSE(arrow.GetSceneNode()->isVisible());
    EXPECT_FALSE(arrow.GetPart()->isVisible());
    arrow.SetVisible(true);
    EXPECT_TRUE(arrow.GetSceneNode()->isVisible());
    EXPECT_TRUE(arrow.GetPart()->isVisible());
}

TEST_F(EffectObjects, AModelWithoutItsPartOrNoModelAtAllFailsNothing)
{
    // The file has the name the shadow loads, but its node has another name, so the model is there
    // and the part is null. Placing and hiding must still reach the model.
    write("PlayerShadow.bdae", ModelWith("Somebody_Else"));
    Shadow shadow;
    EXPECT_EQ(shadow.GetPart(), nullptr);
    ASSERT_NE(shadow.GetSceneNode(), nullptr);
    shadow.setPosition(core::vector3df(4, 5, 6));
    shadow.SetVisible(false);
    EXPECT_EQ(shadow.GetSceneNode()->getPosition(), core::vector3df(4, 5, 6));
    EXPECT_FALSE(shadow.GetSceneNode()->isVisible());

    Arrow none; // no "playerArrow.bdae"
    EXPECT_EQ(none.GetSceneNode(), nullptr);
    EXPECT_EQ(none.GetPart(), nullptr);
    none.SetVisible(true);
    none.SetPosition(core::vector3df(1, 1, 1));
    // The position is kept in the object itself, so it can be read back although there is no node
    // to move.
    EXPECT_EQ(none.GetPosition(), core::vector3df(1, 1, 1));
}

} // namespace
