// What the level's scene nodes say in their user properties: the game data
// of one text, the zones, sound zones and spawn zones of box meshes with
// their outward planes, level-of-detail boxes, and the objects placed under
// "attach=" nodes.

#include "support/WorldLevelFixture.h"

#include "Game/World/Collectable.h"
#include "Game/World/SceneNodeGameData.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "packkit/AnimatedModelWriter.h"
#include "support/CapturedLog.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace worldlevel;
using engine::core::vector3df;
using engine::scene::ISceneNode;

// The cast is unchecked and the result is dereferenced, so the node must already carry a
// SceneNodeGameData: one set by Parse, or one made by the world's collection.
SceneNodeGameData& DataOf(const ISceneNode* node)
{
    return *static_cast<SceneNodeGameData*>(node->getGameData());
}

class SceneInfo : public WorldLevelTest
{
protected:
    // Goes through the whole table, as Collect can fill any area, and releases the scenes while
    // the world still exists.
    void TearDown() override
    {
        for (ISceneNode*& scene : world->m_areaInfoScene2)
            WorldManager::ReleaseScene(scene);
        WorldLevelTest::TearDown();
    }
    // The scene as area `area`'s information scene 2, collected.
    ISceneNode* Collect(const Scene& scene, int area = 0)
    {
        // The scene is stored first because the collection is given only the area number and finds
        // the scene through this table. The area is part of the file name, as in info0.bdae, so
        // two areas do not share one file.
        world->m_areaInfoScene2[area] = Build(scene, "info" + std::to_string(area) + ".bdae");
        world->CollectSceneNodeInformation(area);
        return world->m_areaInfoScene2[area];
    }
    ISceneNode* Find(const char* name, int area = 0)
    {
        return SceneNodeTraverseTools::FindSceneNode(world->m_areaInfoScene2[area], name);
    }
    // A node with a fresh record, parsed from text.
    SceneNodeGameData& Parse(const std::string& text)
    {
        // The node and its record are both kept by the fixture until the test ends. The record is
        // set on the node before parsing. It lives on the heap, so the returned reference stays
        // valid when later calls make the vectors grow.
        ISceneNode* node = new engine::scene::CEmptySceneNode(-1);
        nodes.emplace_back(node);
        auto* data = new SceneNodeGameData;
        records.emplace_back(data);
        node->setGameData(data);
        world->ParseSceneNodeProperties(node, text.c_str());
        return *data;
    }

    // Scene nodes are reference counted, so the owning pointer gives back its reference where the
    // default deleter would delete the node.
    struct Dropper
    {
        void operator()(ISceneNode* node) const { node->drop(); }
    };
    std::vector<std::unique_ptr<ISceneNode, Dropper>> nodes;
    std::vector<std::unique_ptr<SceneNodeGameData>> records;
};

struct PropertyCase
{
    const char* text;
    // A std::function and not a plain function pointer, because one row captures a local value.
    std::function<void(const SceneNodeGameData&)> check;
};

TEST_F(SceneInfo, OneTextGivesTheNodesRecord)
{
    // The value -1 is read as an unsigned 32-bit number, which wraps to 4294967295, and is then
    // multiplied by 100 like any other distance. So maxlod=-1 means practically no limit.
    const float far = 4294967295.0f * 100.0f;
    // Each row gets a fresh record, so a field that its text does not set shows the default. For
    // NPC=n the slot is n - 1, so 2 gives 1, but 7 falls back to slot 0. An empty text creates no
    // property record at all, so its check must not read through the pointer.
    const PropertyCase cases[] = {
        { "lod=5",
          [](const SceneNodeGameData& d) {
              EXPECT_TRUE(d.propertyRecord->lod);
              // 5 * 100 = 500. Without a maxlod line the maximum stays at its default of 2000000.
              EXPECT_EQ(d.propertyRecord->minDistance, 500.0f);
              EXPECT_EQ(d.propertyRecord->maxDistance, 2000000.0f);
          } },
        { "maxlod=-1", [far](const SceneNodeGameData& d) { EXPECT_EQ(d.propertyRecord->maxDistance, far); } },
        { "ONLYLIP",
          [](const SceneNodeGameData& d) {
              // ONLYLIP ends in LIP, so a plain search for the shorter word would set both flags.
              EXPECT_TRUE(d.onlyLip);
              EXPECT_FALSE(d.lip);
          } },
        { "NPC=7", [](const SceneNodeGameData& d) { EXPECT_EQ(d.npcSlot, 0); } },
        { "NPC=2", [](const SceneNodeGameData& d) { EXPECT_EQ(d.npcSlot, 1); } },
        { "NPC2=7", [](const SceneNodeGameData& d) { EXPECT_EQ(d.npcSlot, 0); } },
        { "billboard360\r\n\r\nfreeride\ninvisible",
          [](const SceneNodeGameData& d) {
              // The longer word must not set the plain billboard flag too. The text also mixes
              // both line endings and has an empty line, none of which may stop the lines after it
              // from being read.
              EXPECT_TRUE(d.propertyRecord->billboard360);
              EXPECT_FALSE(d.propertyRecord->billboard);
              EXPECT_TRUE(d.freeRide);
              EXPECT_EQ(d.visibilityState, 2);
          } },
        { "glowspline=4\r\nglow=3",
          [](const SceneNodeGameData& d) {
              // glowspline starts with the word glow and comes first here, so the two keys must be
              // matched whole for 3 and 4 to land in their own fields.
              EXPECT_EQ(d.visibilityState, 1);
              EXPECT_EQ(d.glow, 3);
              EXPECT_EQ(d.glowSpline, 4);
          } },
        { "attach=first\r\nattach=./deck.bdae\r\nanim=spin\r\ntimelap=7\r\ntransfer=20\r\nhelicopter=1",
          [](const SceneNodeGameData& d) {
              // The text has two attach lines, and the later one replaces the earlier.
              EXPECT_EQ(d.attachName, "./deck.bdae");
              EXPECT_EQ(d.animationClip, "spin");
              EXPECT_EQ(d.timeLap, 7);
              EXPECT_EQ(d.transfer, 20);
              EXPECT_EQ(d.helicopter, 1);
          } },
        { "", [](const SceneNodeGameData& d) { EXPECT_EQ(d.propertyRecord, nullptr); } },
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.text);
        c.check(Parse(c.text));
    }
    // A separate call, since the checks in the table see only the record. The node just parsed is
    // the last in the list.
    Parse("glow=1");
    EXPECT_FALSE(nodes.back()->isVisible()) << "a glow node is hidden";
}

TEST_F(SceneInfo, GlowNodesOfAChallengeRaiseTheSkatersCountUpTo16)
{
    // The count is taken per node and does not depend on the order of the lines: these two texts
    // give 2 for challenge 4. The third names the challenge without a glow and adds nothing.
    Parse("challengeid=4\r\nglow=2");
    Parse("glow=2\r\nchallengeid=4");
    Parse("challengeid=4");
    Parse("challengeid=0\r\nglow=1");
    Parse("glow=0\r\nchallengeid=6");
    EXPECT_EQ(skater.m_glowCounts[4], 2);
    EXPECT_EQ(skater.m_glowCounts[0], 0) << "challenge 0 counts no glow";
    EXPECT_EQ(skater.m_glowCounts[6], 0) << "glow 0 counts nothing";
    // Twenty nodes against a limit of 16: the last four must leave the count where it is.
    for (int i = 0; i < 20; ++i)
        Parse("challengeid=5\r\nglow=1");
    EXPECT_EQ(skater.m_glowCounts[5], 16);
    Parse("grind=3\r\npart=1");
    EXPECT_EQ(skater.m_partCounts[3], 1);
    // Capturing starts here, so the messages found below can only come from the next two texts.
    testsupport::CaptureLog();
    Parse("challengeid=99\r\nglow=1");
    // Without a grind line the grind number is still -1, which is no valid index for the part
    // counts. The text is reported and not counted.
    Parse("part=1");
    const std::string log = testsupport::CapturedLog();
    EXPECT_NE(log.find("challenge 99"), std::string::npos) << log;
    EXPECT_NE(log.find("grind -1"), std::string::npos) << log;
}

TEST_F(SceneInfo, LongZoneNamesAreCutWithAWarning)
{
    testsupport::CaptureLog();
    // The two names have different limits: 300 letters come down to 63 for the zone, and 70 come
    // down to 65 for the area.
    const SceneNodeGameData& data = Parse("zone=" + std::string(300, 'z') + "\r\narea=" + std::string(70, 'a'));
    EXPECT_NE(testsupport::CapturedLog().find("is cut"), std::string::npos);
    EXPECT_EQ(data.propertyRecord->zoneName, std::string(63, 'z'));
    EXPECT_EQ(data.propertyRecord->areaVolumeName, std::string(65, 'a'));
}

// The box spans x 1000 to 1100, y 0 to 100 and z 0 to 50 in the world, as the node's position is
// added to the mesh. The record sits on the mesh node, not on the node that carries the text.
TEST_F(SceneInfo, AZoneBoxHasSixOutwardPlanesAndItsSubtreeIsMarked)
{
    Scene scene;
    scene.node("bowl", "", { 1000, 0, 0 }, { "zone=bowl", "challengeid=5", "has_NPC", "warpgmap=./beach.gmap" })
        .mesh("bowl", { Scene::Box({ 0, 0, 0 }, { 100, 100, 50 }) })
        .node("deep", "bowl");
    Collect(scene);
    ASSERT_EQ(world->m_zoneNodes[0].size(), 1u);
    ISceneNode* mesh = world->m_zoneNodes[0][0];
    const ZoneInformation& zone = *DataOf(mesh).zone;
    EXPECT_EQ(zone.name, "bowl");
    EXPECT_EQ(zone.challengeId, 5);
    EXPECT_TRUE(zone.npcZone);
    EXPECT_EQ(zone.warpLevel, "./beach.gmap");
    EXPECT_EQ(zone.box.planes[0].Normal, vector3df(1, 0, 0));
    // With the normal pointing out along x, a point's side is x + D: 1050 - 1100 = -50 is inside,
    // 1100 - 1100 = 0 is on the face and still counts as inside, and anything positive is outside.
    EXPECT_FLOAT_EQ(zone.box.planes[0].D, -1100.0f);
    EXPECT_EQ(zone.box.planes[5].Normal, vector3df(0, 0, -1));
    EXPECT_TRUE(zone.box.Contains(vector3df(1050, 50, 25)));
    EXPECT_TRUE(zone.box.Contains(vector3df(1100, 50, 25))) << "on a face";
    for (const vector3df& outside : { vector3df(1050, 50, 51), vector3df(999, 50, 25), vector3df(1050, 101, 25) })
        EXPECT_FALSE(zone.box.Contains(outside));
    ISceneNode* bowl = Find("bowl");
    // The named node keeps ID 0, while everything below it, the mesh as well as the child node, is
    // marked with 1.
    EXPECT_EQ(bowl->getID(), 0);
    EXPECT_EQ(mesh->getID(), 1);
    EXPECT_EQ(Find("deep")->getID(), 1);
    EXPECT_EQ(DataOf(bowl).visibilityState, 1);
    // The parsed texts last only as long as the collection, so whatever is needed later has to be
    // copied into a longer-lived record, as the zone's name is.
    EXPECT_EQ(DataOf(bowl).propertyRecord, nullptr) << "property records end with the collection";
}

// With all corners in one point the edges have no length, so the normal must stay zero and not
// turn into NaN when it is scaled to length one. Normal and D are then both 0, the distance of any
// point is 0, and no plane can refuse it.
TEST(ZonePlanes, AFlatFaceKeepsAZeroNormalAndRefusesNothing)
{
    vector3df vertices[ZonePlanes::kVertexCount];
    for (vector3df& vertex : vertices)
        vertex = vector3df(5, 5, 5);
    ZonePlanes planes;
    planes.Build(vertices);
    EXPECT_EQ(planes.planes[0].Normal, vector3df(0, 0, 0));
    EXPECT_TRUE(planes.Contains(vector3df(-1000, 0, 1000)));
}

TEST_F(SceneInfo, ASoundZoneThatIsAlsoAZoneHasOneRecordInBothLists)
{
    Scene scene;
    scene.node("pool", "", {}, { "zone=pool", "ambientsound=water.wav", "soundpriority=3" })
        .mesh("pool", { Scene::Box({ 0, 0, 0 }, { 10, 10, 10 }) });
    Collect(scene);
    ASSERT_EQ(world->m_zoneNodes[0].size(), 1u);
    ASSERT_EQ(world->m_soundZoneNodes.size(), 1u);
    // Both lists hold the same mesh node, so there is one record, and a change through either list
    // is seen in the other.
    EXPECT_EQ(world->m_soundZoneNodes[0], world->m_zoneNodes[0][0]);
    EXPECT_EQ(DataOf(world->m_soundZoneNodes[0]).zone->name, "water.wav") << "the later naming line wins";
    EXPECT_EQ(DataOf(world->m_soundZoneNodes[0]).zone->soundPriority, 3);
}

// The zone record is on the mesh node, but the points are the other nodes below the same parent,
// kept in scene order. The mesh itself is not one of them. The switch word is recognised although
// it does not start its line.
TEST_F(SceneInfo, ASpawnZoneListsItsParentsNodesAsRespawnPoints)
{
    Scene scene;
    scene.node("park", "", {}, { "spawnzone=park", "x PIPE_SWITCH" })
        .mesh("park", { Scene::Box({ 0, 0, 0 }, { 100, 100, 100 }) })
        .node("first", "park", { 10, 10, 0 })
        .node("second", "park", { 90, 90, 0 });
    Collect(scene);
    ASSERT_EQ(world->m_spawnZoneNodes[0].size(), 1u);
    const SpawnZoneInformation& zone = *DataOf(world->m_spawnZoneNodes[0][0]).spawnZone;
    EXPECT_EQ(zone.name, "park");
    EXPECT_TRUE(zone.pipeSwitch);
    EXPECT_EQ(zone.respawnPoints, (std::vector<ISceneNode*>{ Find("first"), Find("second") }));
    EXPECT_EQ(DataOf(Find("park")).visibilityState, 2);
}

// For meshes, the properties of the parent decide which list the mesh node goes into. The NPC node
// has no mesh and is listed itself.
TEST_F(SceneInfo, NodesAreSortedByTheirParentsProperties)
{
    Scene scene;
    scene.node("rail", "", {}, { "LIP", "GRIND" }).mesh("rail", { Scene::Polyline({ { 0, 0, 0 }, { 100, 0, 0 } }) });
    scene.node("coping", "", {}, { "LIP" }).mesh("coping", { Scene::Polyline({ { 0, 0, 0 }, { 0, 100, 0 } }) });
    scene.node("inside", "", {}, { "area=factory" }).mesh("inside", { Scene::Box({ 0, 0, 0 }, { 5, 5, 5 }) });
    scene.node("guy", "", {}, { "NPC=7" });
    Collect(scene);
    ASSERT_EQ(world->m_grindNodes[0].size(), 2u);
    EXPECT_TRUE(DataOf(world->m_grindNodes[0][0]).grind);
    // The rail's text has LIP before GRIND, so it is a fixed preference that decides, not the
    // order of the lines.
    EXPECT_FALSE(DataOf(world->m_grindNodes[0][0]).lip) << "grind is preferred";
    EXPECT_TRUE(DataOf(world->m_grindNodes[0][1]).lip);
    EXPECT_EQ(world->m_areaVolumeNodes[0].size(), 1u);
    EXPECT_EQ(world->m_npcNodes[0], (std::vector<ISceneNode*>{ Find("guy") }));
    EXPECT_EQ(Find("inside")->getID(), 0);
    // An area volume is marked with 8 where a zone gets 1, and again it is the mesh that is marked
    // while its parent keeps 0.
    EXPECT_EQ(world->m_areaVolumeNodes[0][0]->getID(), 8);
}

TEST_F(SceneInfo, ALodChildOfAParentLodNodeTakesItsParentsBox)
{
    Scene scene;
    scene.node("group", "", { 500, 0, 0 }, { "parentlod" })
        .node("near", "group", {}, { "lod=0", "maxlod=50" })
        .mesh("near", { Scene::Box({ 0, 0, 0 }, { 20, 20, 20 }) });
    scene.node("alone", "", { 0, 300, 0 }, { "lod=10" }).mesh("alone", { Scene::Box({ 0, 0, 0 }, { 4, 4, 4 }) });
    Collect(scene);
    // The group itself is not listed: it has no distances of its own and only supplies the box for
    // the child below it.
    ASSERT_EQ(world->m_infoLodNodes[0].size(), 2u);
    const SceneNodeGameData& group = DataOf(Find("group"));
    ASSERT_NE(group.box, nullptr);
    const DistanceRecord& near = *DataOf(Find("near")).distance;
    // 50 * 100 = 5000. The box and centre are compared with the group's record, so distances for
    // the child are measured from the shared box.
    EXPECT_EQ(near.maxDistance, 5000.0f);
    EXPECT_EQ(near.box.MinEdge, group.box->box.MinEdge);
    EXPECT_EQ(near.centre, group.box->centre);
    const DistanceRecord& alone = *DataOf(Find("alone")).distance;
    EXPECT_EQ(alone.minDistance, 1000.0f);
    EXPECT_EQ(alone.centre, vector3df(0, 300, 0)) << "its own position without a parent box";
}

TEST_F(SceneInfo, AttachNodesPlaceObjectsAndCollectablesAreReused)
{
    // One model with a clip named spin serves both files; the names differ only so that the attach
    // texts can tell them apart.
    packkit::AnimatedModelWriter prop;
    prop.meshNode("body").clip("spin", 0, 1000);
    write("prop.bdae", prop.bytes());
    write("deck.bdae", prop.bytes());
    Scene scene;
    scene.node("a", "", {}, { "attach=prop.bdae", "anim=spin" });
    scene.node("b", "", {}, { "attach=deck.bdae" });
    scene.node("c", "", {}, { "attach=deck.bdae" });
    scene.node("d", "", {}, { "attach=deck.bdae" });
    world->m_areaInfoScene2[0] = Build(scene);
    // The second argument chooses the kind: false places a SimpleAnimatedWorldObject, true a
    // collectable. The scene was only built, not collected, so each node is handed over by hand.
    world->CollectAttachableSceneNode(Find("a"), false, 0);
    ASSERT_EQ(world->m_attachedObjects[0].size(), 1u);
    SimpleAnimatedWorldObject& object = *world->m_attachedObjects[0][0];
    EXPECT_EQ(object.GetSceneNode()->getParent(), Find("a"));
    EXPECT_STREQ(object.GetCurrentAnimName(), "spin");

    world->CollectAttachableSceneNode(Find("b"), true, 0);
    // The first collectable is still attached to b in this area, so it cannot be taken for c.
    world->CollectAttachableSceneNode(Find("c"), true, 0);
    ASSERT_EQ(world->m_collectables.size(), 2u) << "no free one: a second is made";
    EXPECT_EQ(world->m_collectables[1]->GetAttachNode(), Find("c"));
    // Clearing the attach node for area 0 makes the first collectable free again, and the next
    // request takes it without the list growing.
    world->m_collectables[0]->SetAttachNode(nullptr, 0);
    world->CollectAttachableSceneNode(Find("d"), true, 0);
    EXPECT_EQ(world->m_collectables.size(), 2u);
    EXPECT_EQ(world->m_collectables[0]->GetAttachNode(), Find("d"));
    // All four nodes are remembered, whether they got an object, a new collectable or a reused
    // one.
    EXPECT_EQ(world->m_attachNodes[0].size(), 4u);
}

TEST_F(SceneInfo, StaticInformationMatchesCollectablesToTheirNodesAndIsReleased)
{
    packkit::AnimatedModelWriter deck;
    deck.meshNode("body");
    write("deck.bdae", deck.bytes());
    Scene scene;
    scene.node("spot", "", {}, { "attach=deck.bdae" });
    scene.node("tree", "", {}, { "billboard" });
    world->m_areaStaticMeshes[1] = Build(scene, "static.bdae");
    ISceneNode* spot = SceneNodeTraverseTools::FindSceneNode(world->m_areaStaticMeshes[1], "spot");
    world->CollectAttachableSceneNode(spot, true, 1);
    // Comes after the collectable is attached, because this step links the collectable's slot to
    // the record it makes for the same node.
    world->CreateDefaultStaticSceneNodeInformation(1);
    EXPECT_EQ(world->m_billboardNodes[1].size(), 1u);
    const Collectable::Slot& slot = *world->m_collectables[0]->GetSlot(1);
    EXPECT_EQ(slot.m_attachRecord, &DataOf(spot));
    EXPECT_FALSE(slot.m_collected);
    // The records are taken off the nodes before the scene is released, while the nodes still
    // exist. The scene is released by hand at the end because the fixture's tear-down covers only
    // the information scenes.
    world->DestroyDefaultStaticSceneNodeInformation(1);
    EXPECT_EQ(spot->getGameData(), nullptr);
    EXPECT_TRUE(world->m_staticNodes[1].empty());
    WorldManager::ReleaseScene(world->m_areaStaticMeshes[1]);
}

// The developer key that puts the collectables back acts on the current
// area's slots only.
TEST_F(SceneInfo, ResettingCollectablesSetsTheCurrentAreasSlots)
{
    packkit::AnimatedModelWriter deck;
    deck.meshNode("body");
    write("deck.bdae", deck.bytes());
    Scene scene;
    scene.node("spot", "", {}, { "attach=deck.bdae" });
    world->m_areaStaticMeshes[1] = Build(scene, "static.bdae");
    ISceneNode* spot = SceneNodeTraverseTools::FindSceneNode(world->m_areaStaticMeshes[1], "spot");
    world->CollectAttachableSceneNode(spot, true, 1);
    world->CreateDefaultStaticSceneNodeInformation(1);
    // A reference into the collectable, so the checks below see each change without fetching the
    // slot again.
    const Collectable::Slot& slot = *world->m_collectables[0]->GetSlot(1);
    world->m_currentArea = 1;
    // The argument is written to the slot as it is: true marks it collected, false puts it back.
    world->ResetCollectables(true);
    EXPECT_TRUE(slot.m_collected);
    world->ResetCollectables(false);
    EXPECT_FALSE(slot.m_collected);
    // The slot was left at false for area 1, so a reset that ignored the current area would turn
    // it to true here.
    world->m_currentArea = 0;
    world->ResetCollectables(true);
    EXPECT_FALSE(slot.m_collected) << "another area";
    world->DestroyDefaultStaticSceneNodeInformation(1);
    WorldManager::ReleaseScene(world->m_areaStaticMeshes[1]);
}

TEST_F(SceneInfo, FlyingBulletPointsOutsideTheTablesAreIgnored)
{
    ISceneNode* node = new engine::scene::CEmptySceneNode(-1);
    // The parser stores the node's place in the world, so the absolute position has to be brought
    // up to date before the text is read.
    node->setPosition(vector3df(7, 8, 9));
    node->updateAbsolutePosition(false);
    // The record is a local and the node keeps a pointer to it, so the node is dropped at the end
    // of the test, before the record goes out of scope.
    SceneNodeGameData data;
    node->setGameData(&data);
    ZoneInformation zone;
    testsupport::CaptureLog();
    // Area 3 lies inside the tables and area 10 just past their end. The same text is read for
    // both, so only area 3 may end up with a target.
    for (int area : { 3, 10 }) {
        data.area = area;
        world->ParseZoneProperties(node, zone, "flyingbullet\r\nflyingbulletmiddle=0\r\nflyingbulletmiddle=3");
    }
    EXPECT_NE(testsupport::CapturedLog().find("outside the tables"), std::string::npos);
    EXPECT_EQ(world->m_flyingPositions[3], vector3df(7, 8, 9));
    // Middle index 0 is stored and index 3 is refused, so the count stays at 1 and does not cover
    // an unset point.
    EXPECT_EQ(world->m_flyingMiddleCount[3], 1);
    EXPECT_EQ(world->m_flyingMiddlePoints[3][0], vector3df(7, 8, 9));
    EXPECT_TRUE(zone.flyingBullet);
    node->drop();
}

} // namespace
