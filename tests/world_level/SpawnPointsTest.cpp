// Where the skater is put back: the spawn tables read from the level files
// when the world is made, the respawn nodes of the current area's spawn
// zones, and the targets of the flying-bullet challenges.

#include "support/WorldLevelFixture.h"

#include "Game/World/ChallengeSpawnPoint.h"
#include "Game/World/HelicopterSpawnPoint.h"
#include "Game/World/RoofTopSpawnPoint.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "packkit/LevelFileWriter.h"
#include "support/CapturedLog.h"

#include <string>
#include <vector>

namespace {

using namespace worldlevel;
using engine::core::vector3df;
using engine::scene::ISceneNode;

// The angles go in as the level file stores them. The spawn tables turn them into a rotation in
// the order (a3, a1, a2), so expected rotations differ from the arguments given here.
packkit::LevelFileWriter::PlacedObject Placed(const std::string& name, float x, float y, float z, float a1 = 0,
                                              float a2 = 0, float a3 = 0)
{
    packkit::LevelFileWriter::PlacedObject object;
    object.name = name;
    object.position[0] = x;
    object.position[1] = y;
    object.position[2] = z;
    object.angles[0] = a1;
    object.angles[1] = a2;
    object.angles[2] = a3;
    return object;
}

class SpawnTables : public WorldLevelTest
{
protected:
    void WriteLevel(const std::string& file, const std::vector<packkit::LevelFileWriter::PlacedObject>& objects)
    {
        packkit::LevelFileWriter level;
        for (const auto& object : objects)
            level.placedObject(object);
        write(file, level.bytes());
    }
    // The world made again, reading the files now in the folder.
    void Remake()
    {
        // The tables are read while the world is being made, so the level files must be written
        // first. The old world lets go of the fixture's skater before it is replaced, and the new
        // one has to be given it again.
        world->m_skater = nullptr;
        world = WorldManager::CreateInstance(&deviceScene);
        world->m_skater = &skater;
    }
};

TEST_F(SpawnTables, TheWorldReadsChallengeHelicopterAndRoofTopSpawnsFromTheLevelFiles)
{
    // The first name has a word before the key, so the key is searched for inside the name. 42 is
    // a number the table has no place for.
    WriteLevel("wonderland.gmap",
               { Placed("start challengeid=3", 10, 20, 30, 1, 2, 3), Placed("challengeid=7", 1, 1, 1),
                 Placed("challengeid=42", 5, 5, 5) });
    WriteLevel("roads.gmap", { Placed("challengeid=7", 70, 0, 0) });
    WriteLevel("beach.gmap", { Placed("megaRamp_top", 1, 2, 3), Placed("recoverMegaRamp", 4, 5, 6) });
    WriteLevel("lombardst.gmap", { Placed("rooftop=2", 8, 8, 8, 0, 0, 90), Placed("rooftop=10", 9, 9, 9) });
    // Capturing has to start before Remake, since the messages come while the files are read.
    testsupport::CaptureLog();
    Remake();
    const std::string log = testsupport::CapturedLog();

    const SpawnRecord three = ChallengeSpawnPoint::GetChallengeSpawn(3);
    EXPECT_EQ(three.challengeId, 3);
    EXPECT_EQ(three.position, vector3df(10, 20, 30));
    EXPECT_EQ(three.rotation, vector3df(3, 1, 2)) << "(a3, a1, a2)";
    EXPECT_EQ(ChallengeSpawnPoint::GetChallengeSpawn(7).position, vector3df(70, 0, 0)) << "the later file wins";
    // A challengeId of -1 marks a record that holds no spawn. Numbers outside the table get such a
    // record too, so a caller can test one field.
    for (int id : { 0, -1, 42 })
        EXPECT_EQ(ChallengeSpawnPoint::GetChallengeSpawn(id).challengeId, -1) << id;
    EXPECT_NE(log.find("challengeid=42"), std::string::npos);
    EXPECT_EQ(log.find("factory.gmap"), std::string::npos) << "a missing level has no spawn points, quietly";

    EXPECT_EQ(HelicopterSpawnPoint::GetHelicopterUp().position, vector3df(1, 2, 3));
    EXPECT_EQ(HelicopterSpawnPoint::GetHelicopterDown().position, vector3df(4, 5, 6)) << "only the down spawn";
    // The angles (0, 0, 90) become (90, 0, 0) by the same reordering as for challenges.
    EXPECT_EQ(RoofTopSpawnPoint::GetRespawnPosition(2).rotation, vector3df(90, 0, 0));
    // Rooftop 10 was in the file at (9, 9, 9) but is refused, and asking for it gives a zero
    // position.
    EXPECT_EQ(RoofTopSpawnPoint::GetRespawnPosition(10).position, vector3df(0, 0, 0));

    ChallengeSpawnPoint::SetChallengeFinishSpawn(vector3df(1, 2, 3), 4, 5, 6);
    // Unlike the angles from a file, these are kept in the order given, and the record carries no
    // challenge number.
    EXPECT_EQ(ChallengeSpawnPoint::GetChallengeFinishSpawn().rotation, vector3df(4, 5, 6));
    EXPECT_EQ(ChallengeSpawnPoint::GetChallengeFinishSpawn().challengeId, -1);
}

// Area 0: spawn zone "a" over (0..100)^3 with respawn nodes at (10, 10, 0)
// and (90, 90, 0); spawn zone "b" over (1000..1100)^3 with one at
// (1050, 1050, 0); a pipe-switch zone "p" over (2000..2100)^3 with one.
class Respawn : public WorldLevelTest
{
protected:
    void SetUp() override
    {
        WorldLevelTest::SetUp();
        Scene scene;
        scene.node("a", "", {}, { "spawnzone=a" })
            .mesh("a", { Scene::Box({ 0, 0, 0 }, { 100, 100, 100 }) })
            .node("a1", "a", { 10, 10, 0 })
            .node("a2", "a", { 90, 90, 0 });
        scene.node("b", "", { 1000, 1000, 0 }, { "spawnzone=b" })
            .mesh("b", { Scene::Box({ 0, 0, 0 }, { 100, 100, 100 }) })
            .node("b1", "b", { 50, 50, 0 });
        scene.node("p", "", { 2000, 2000, 0 }, { "spawnzone=p", "PIPE_SWITCH" })
            .mesh("p", { Scene::Box({ 0, 0, 0 }, { 100, 100, 100 }) })
            .node("p1", "p", { 50, 50, 0 });
        // The scene must be in the table before the collection runs, and the current area is set
        // last because the searches look only at that area's zones.
        world->m_areaInfoScene2[0] = Build(scene);
        world->CollectSceneNodeInformation(0);
        world->m_currentArea = 0;
    }
    void TearDown() override
    {
        WorldManager::ReleaseScene(world->m_areaInfoScene2[0]);
        WorldLevelTest::TearDown();
    }
    ISceneNode* Find(const char* name)
    {
        return SceneNodeTraverseTools::FindSceneNode(world->m_areaInfoScene2[0], name);
    }
    ISceneNode* Nearest(float x, float y, float z)
    {
        vector3df point(x, y, z);
        return world->GetNearestRespawnPoint(point);
    }
};

TEST_F(Respawn, TheNearestRespawnNodeOfTheZoneOrOfAllZonesOfTheArea)
{
    // Squared distances are 100 + 100 + 100 = 300 to a2 and 4900 + 4900 + 100 = 9900 to a1.
    EXPECT_EQ(Nearest(80, 80, 10), Find("a2"));
    // Both nodes are at 1600 + 1600 + 100 = 3300, so a later node must be strictly nearer to
    // replace the one already found.
    EXPECT_EQ(Nearest(50, 50, 10), Find("a1")) << "the first of equals";
    EXPECT_EQ(Nearest(1010, 1010, 10), Find("b1"));
    // Here all the zones' nodes compete: a2 is 410 away on each axis and b1 is 550.
    EXPECT_EQ(Nearest(500, 500, 0), Find("a2")) << "outside every zone: the nearest of all";
    // p1 would be much nearer, 150 on each axis against 850 for b1, so the result shows that its
    // zone is skipped while the skater's switch is off.
    EXPECT_EQ(Nearest(1900, 1900, 0), Find("b1")) << "the pipe-switch zone does not count";
    skater.m_pipeSwitch = true;
    EXPECT_EQ(Nearest(1900, 1900, 0), Find("p1"));
    EXPECT_EQ(world->GetSpawnZoneInformation(vector3df(2050, 2050, 10))->name, "p");
    // With no current area there is no table to look in, and both searches answer null even for a
    // point inside zone a.
    world->m_currentArea = -1;
    EXPECT_EQ(Nearest(80, 80, 10), nullptr);
    EXPECT_EQ(world->GetSpawnZoneInformation(vector3df(80, 80, 10)), nullptr);
}

TEST_F(Respawn, TheFlyingTargetFallsBackToTheLastMiddlePointAndMustBeNear)
{
    world->m_flyingMiddlePoints[4][0] = vector3df(100, 0, 0);
    world->m_flyingMiddlePoints[4][1] = vector3df(200, 0, 0);
    world->m_flyingMiddleCount[4] = 2;
    PlaceSkater(0, 0, 0);
    // No main target is set for this index, so the last middle point counts, at count - 1 = 1.
    EXPECT_EQ(world->getFlyingPositions(4), vector3df(200, 0, 0));
    world->m_flyingPositions[4] = vector3df(3001, 0, 0);
    // A main target that is too far gives the zero vector and does not fall back to the middle
    // points. The limit of 3000 is measured from the skater and is itself still accepted.
    EXPECT_EQ(world->getFlyingPositions(4), vector3df(0, 0, 0)) << "3001 units away";
    world->m_flyingPositions[4] = vector3df(3000, 0, 0);
    EXPECT_EQ(world->getFlyingPositions(4), vector3df(3000, 0, 0));
    world->m_flyingMiddlePoints[0][0] = vector3df(5, 0, 0); // beside the tables' end
    // The valid indexes run from 0 to 9. The point set just above would show up if an index
    // outside them were used to read the tables.
    for (int index : { -1, 10 })
        EXPECT_EQ(world->getFlyingPositions(index), vector3df(0, 0, 0));
}

} // namespace
