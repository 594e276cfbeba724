/*
 * Checks how a level object gets its transform, names and scene node. Init looks up a record by
 * name in a level file, through a LevelPoints that keeps a file once it has been read; Load takes
 * either a record or the name of a model. Later calls to the object must reach the node it built,
 * and its end must give that node up. Most transforms are compared within a tolerance because they
 * pass through degree and quaternion conversions.
 */
#include "Game/World/GameObjectBasic.h"
#include "Game/World/LevelObject.h"
#include "Game/World/LevelPoints.h"
#include "support/CapturedLog.h"
#include "support/ColladaFixture.h"
#include "core/engineMath.h"
#include "packkit/LevelFileWriter.h"
#include "scene/ISceneNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::core::quaternion;
using engine::core::vector3df;

void ExpectNear(const vector3df& actual, const vector3df& expected)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-5f);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-5f);
    EXPECT_NEAR(actual.Z, expected.Z, 1e-5f);
}

class LevelObjectTest : public colladatest::ColladaFixture
{
protected:
    void SetUp() override { write("model.bdae", colladatest::sceneOf({ colladatest::nodeOf("body") })); }
};

TEST_F(LevelObjectTest, InitFindsTheRecordWhateverItsCaseAndLeavesTheObjectAloneOtherwise)
{
    packkit::LevelFileWriter level;
    level.placedObject({ "Other", { 9, 9, 9 }, {}, {} });
    // A record with other contents lies between the two objects, so finding the second one means
    // stepping over it by the right length.
    level.record(6).int32(0);
    level.placedObject({ "Skater_Start", { 1.5f, 2, -3 }, { 10, 20, 30 }, {} });
    write("start.gmap", level.bytes());

    LevelPoints points;
    LevelObject object(LevelObject::KIND_WORLD);
    EXPECT_TRUE(object.Init(points, "start.gmap", "sKATER_sTART"));
    ExpectNear(object.GetPosition(), vector3df(1.5f, 2, -3));
    // The values handed to the writer as 10, 20 and 30 come out as x 30, y 10 and z 20: the third
    // moves to the front.
    ExpectNear(object.GetAngles(), vector3df(30, 10, 20));

    EXPECT_FALSE(object.Init(points, "start.gmap", "nobody"));
    EXPECT_FALSE(object.Init(points, nullptr, "Other"));
    EXPECT_FALSE(object.Init(points, "start.gmap", nullptr));
    // The three failed calls must not have touched the object, so it still has the position from
    // the first one.
    ExpectNear(object.GetPosition(), vector3df(1.5f, 2, -3));
}

// A respawn places the skater again and again: the file is read once, and a
// file that could not be read is tried again.
TEST_F(LevelObjectTest, TheLevelFileIsReadOnceAndKept)
{
    LevelPoints points;
    LevelObject object(LevelObject::KIND_WORLD);
    testsupport::CaptureLog();
    // The file does not exist yet, and this failure must not be remembered, or the next Init could
    // not succeed.
    EXPECT_FALSE(object.Init(points, "later.gmap", "start"));
    EXPECT_EQ(testsupport::CapturedLog(), "ERROR: level file \"later.gmap\" has no record count\n");

    packkit::LevelFileWriter first;
    first.placedObject({ "start", { 1, 2, 3 }, {}, {} });
    write("later.gmap", first.bytes());
    EXPECT_TRUE(object.Init(points, "later.gmap", "start"));

    packkit::LevelFileWriter second;
    second.placedObject({ "start", { 7, 8, 9 }, {}, {} });
    write("later.gmap", second.bytes());
    // The file now says 7, 8, 9, but the same LevelPoints still answers with the 1, 2, 3 it read
    // before.
    EXPECT_TRUE(object.Init(points, "later.gmap", "start"));
    ExpectNear(object.GetPosition(), vector3df(1, 2, 3));
}

TEST_F(LevelObjectTest, ARecordGivesTheTransformAndBoundedNames)
{
    Structs::GameObjectBasic record;
    // Both names are longer than the object keeps: 40 characters are cut to 31 and 70 to 63.
    record.name = std::string(40, 'n');
    record.secondName = std::string(70, 's');
    record.id = 12;
    record.position[0] = 5;
    record.position[2] = -7;
    record.rotation[0] = 180;
    record.rotation[1] = -180;
    record.rotation[2] = 10;
    // Scale is held in percent, so 250 becomes 2.5; the two entries left alone come out as 1.
    record.scale[1] = 250;

    LevelObject object(6);
    object.Load(record);
    EXPECT_EQ(object.GetName(), std::string(31, 'n'));
    EXPECT_EQ(object.GetSecondName(), std::string(63, 's'));
    EXPECT_EQ(object.GetId(), 12);
    EXPECT_EQ(object.GetKind(), 6);
    ExpectNear(object.GetPosition(), vector3df(5, 0, -7));
    ExpectNear(object.GetScale(), vector3df(1.0f, 2.5f, 1.0f));
    // Half turns about x and y together equal one half turn about z, so 180, -180 and 10 become 0,
    // 0 and 180 + 10 = 190.
    ExpectNear(object.GetAngles(), vector3df(0, 0, 190));
    EXPECT_EQ(object.GetRotation(), quaternion(vector3df(0, 0, 190) * engine::core::DEGTORAD));
    EXPECT_EQ(object.GetSceneNode(), nullptr);

    object.Update(33);
    ExpectNear(object.GetPreviousPosition(), vector3df(5, 0, -7));
}

TEST_F(LevelObjectTest, SetRotationTurnsTheNodeByDegreesAndSetPositionMovesIt)
{
    LevelObject object(LevelObject::KIND_WORLD);
    object.Load("model.bdae");
    engine::scene::ISceneNode* node = object.GetSceneNode();
    ASSERT_NE(node, nullptr);

    object.SetRotation(vector3df(0, 90, 0));
    object.SetPosition(vector3df(1, 2, 3));
    const engine::core::matrix4& transform = node->getAbsoluteTransformation();
    vector3df x(1, 0, 0), y(0, 1, 0);
    transform.rotateVect(x);
    transform.rotateVect(y);
    // A quarter turn about y: the y axis stays, the x axis becomes the z axis.
    ExpectNear(x, vector3df(0, 0, 1));
    ExpectNear(y, vector3df(0, 1, 0));
    ExpectNear(transform.getTranslation(), vector3df(1, 2, 3));
    EXPECT_EQ(object.GetRotation(), node->getRotation());
}

TEST_F(LevelObjectTest, DestroyingTheObjectDetachesAndReleasesItsNode)
{
    // A second scene built from the same model serves only as a parent for the object's node.
    engine::scene::ISceneNode* parent = engine::collada::CColladaDatabase::constructScene("model.bdae");
    ASSERT_NE(parent, nullptr);
    engine::scene::ISceneNode* node = nullptr;
    {
        LevelObject object(LevelObject::KIND_WORLD);
        object.Load("model.bdae");
        node = object.GetSceneNode();
        ASSERT_NE(node, nullptr);
        parent->addChild(node);
        // The test's own reference keeps the node alive after the object is gone, so it can still
        // be examined. The count of 3 is the object, the parent and the test.
        node->grab();
        EXPECT_EQ(node->getReferenceCount(), 3);
    }
    EXPECT_EQ(node->getParent(), nullptr);
    // Object and parent have both let go, which leaves the test's reference; the drop below gives
    // that one back.
    EXPECT_EQ(node->getReferenceCount(), 1);
    size_t children = 0;
    for (engine::scene::ISceneNode* child : parent->getChildren())
        children += child == node;
    EXPECT_EQ(children, 0u);
    node->drop();
    parent->drop();

    // A model that cannot be loaded leaves the object without a node, and its destructor has to
    // cope with that.
    LevelObject unbuilt(LevelObject::KIND_WORLD);
    unbuilt.Load("missing.bdae");
    EXPECT_EQ(unbuilt.GetSceneNode(), nullptr);
}

} // namespace
