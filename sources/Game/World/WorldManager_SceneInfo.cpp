// What the level's scene files say in their nodes' user properties: a
// SceneNodeGameData on every node of the information scenes (and of the
// static and animated scenes while their area's meshes are loaded), the
// nodes sorted into the world's per-area lists, zones and spawn zones built
// from box meshes, and the objects placed under "attach=" nodes.

#include "Game/World/WorldManager.h"

#include "Core/Logs.h"
#include "Game/ResManager/FileManager.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/AnimatedTriggerObject.h"
#include "Game/World/Collectable.h"
#include "Game/World/MeshBufferPositions.h"
#include "Game/World/SceneNodeGameData.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "Game/World/UserPropertyText.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/IMeshSceneNode.h"

#include <cassert>
#include <iterator>
#include <limits>

using engine::core::vector3df;
using engine::scene::ISceneNode;

namespace {

// The code for mesh nodes. ProcessZoneInformation and ProcessSpawnZoneInformation compare a node's
// type with it before ReadZoneBox casts the node to a mesh node, a cast that checks nothing
// itself.
constexpr engine::u32 kSceneInfoColladaMesh = engine::scene::makeNodeTypeCode('d', 'a', 'e', 'm');
constexpr engine::u32 kColladaNode = engine::scene::makeNodeTypeCode('d', 'a', 'e', 'n');
// Scene-node ids of zone subtrees and area volumes.
constexpr int kZoneSubtreeId = 1;
constexpr int kAreaVolumeSubtreeId = 8;
// Distances in the text are whole numbers of this unit: "lod=5" becomes a least distance of 500
// and "maxlod=30" a greatest one of 3000.
constexpr float kDistanceUnit = 100.0f;

SceneNodeGameData* DataOf(const ISceneNode* node)
{
    return GameDataOf(node);
}

const char* NameOf(const ISceneNode* node)
{
    return node->getName();
}

// A keyword and what a line starting with it does; the first match wins.
template <typename Context>
struct Keyword
{
    std::string_view word;
    // A plain function pointer, so the table entries can't capture anything; whatever they change
    // reaches them through the context. The value is a view into the text being parsed, so an
    // entry that keeps it has to copy it.
    void (*apply)(Context& context, std::string_view value);
};

// Tries the table from top to bottom and stops at the first word the line starts with. A word that
// begins with another word of the table therefore has to stand above it. A line that matches
// nothing is dropped silently.
template <typename Context, size_t N>
void ApplyKeywords(const Keyword<Context> (&keywords)[N], Context& context, std::string_view line)
{
    for (const Keyword<Context>& keyword : keywords) {
        if (UserPropertyText::StartsWith(line, keyword.word)) {
            keyword.apply(context, line.substr(keyword.word.size()));
            return;
        }
    }
}

// A zone name's subtree takes `subtreeId` and the node itself 0.
void MarkZoneSubtree(ISceneNode* node, int subtreeId)
{
    // The order matters: the subtree's ids are set first and the node's own 0 last, so that it
    // isn't overwritten.
    SceneNodeTraverseTools::SetID(node, subtreeId);
    node->setID(0);
}

// A node's user properties as they are parsed: the node, its record and
// the distances read so far.
struct NodeParse
{
    WorldManager& world;
    ISceneNode* node;
    SceneNodeGameData& data;
    NodePropertyRecord& record;
    // What a node gets when its text gives no distances: 0 and 20000, which scale to a range from
    // 0 to 2000000.
    unsigned minLod = 0;
    unsigned maxLod = 20000;
};

// "zone=", "spawnzone=", "ambientsound=", "challenge=": the record's flag
// and the zone name; the node's subtree gets id 1 and the node id 0.
template <bool NodePropertyRecord::*Flag>
void NamedZone(NodeParse& c, std::string_view value)
{
    // The flag is a template argument, not a parameter, because the keyword table holds plain
    // function pointers: each flag gets a function of its own. "zone=" and "challenge=" share one
    // flag, so the passes after parsing can't tell them apart.
    c.record.*Flag = true;
    c.record.zoneName = UserPropertyText::Name(value, NodePropertyRecord::kZoneNameLength, "zone name", NameOf(c.node));
    MarkZoneSubtree(c.node, kZoneSubtreeId);
}

// The six planes of a zone's box mesh (the first buffer, 24 vertices) in
// world space; other meshes leave the planes as they are.
void ReadZoneBox(ISceneNode* meshNode, ZonePlanes& planes)
{
    // The cast is unchecked, so callers must have made sure that the node is a mesh.
    engine::scene::IMesh* mesh = static_cast<engine::scene::IMeshSceneNode*>(meshNode)->getMesh();
    const engine::scene::IMeshBuffer* buffer = mesh && mesh->getMeshBufferCount() ? mesh->getMeshBuffer(0) : nullptr;
    if (!buffer) {
        Logs::warningf("the zone mesh \"%s\" has no buffer; its zone has no box", NameOf(meshNode));
        return;
    }
    const MeshBufferPositions positions(*buffer);
    if (positions.Count() != ZonePlanes::kVertexCount)
        return;
    vector3df vertices[ZonePlanes::kVertexCount];
    // The absolute transformation has to be up to date here; CollectSceneNodeInformation refreshes
    // its scenes before it reaches the zones.
    const engine::core::matrix4& transform = meshNode->getAbsoluteTransformation();
    for (int i = 0; i < ZonePlanes::kVertexCount; ++i) {
        vertices[i] = positions[unsigned(i)];
        transform.transformVect(vertices[i]);
    }
    planes.Build(vertices);
}

// What a zone mesh takes of its parent: the parent's visibility state
// becomes `parentState` and the zone the parent's zone name; then its box.
void ReadZone(ISceneNode* meshNode, int parentState, std::string& name, ZonePlanes& planes)
{
    // The name lives in the parent's property record, which CollectSceneNodeInformation throws
    // away once the zones are built. Called after that, this would still set the state and the box
    // but leave the name as it was.
    if (SceneNodeGameData* parent = DataOf(meshNode->getParent())) {
        parent->visibilityState = parentState;
        if (parent->propertyRecord)
            name = parent->propertyRecord->zoneName;
    }
    ReadZoneBox(meshNode, planes);
}

// Raises a counter of the skater up to `most`; a null counter (outside the
// skater's table) is logged and left.
void RaiseCounter(int* count, int most, const char* what, int index, const char* nodeName)
{
    if (!count) {
        Logs::warningf("the node \"%s\" counts %s %d, which the skater has no count for; ignored", nodeName, what,
                       index);
        return;
    }
    // The count stops at the limit instead of passing it. With the largest int as the limit, as
    // RaisePartCount gives it, this also keeps the increment from overflowing.
    if (*count < most)
        ++*count;
}

} // namespace

// Appends the node before its children, and callers rely on that order. A nested zone is parsed
// after the one around it, so its own ids stay on its subtree, and CollectLodInformation meets a
// "parentlod" node before the children that look for its box. A null node adds nothing.
void WorldManager::CollectSubtree(ISceneNode* node, NodeList& nodes)
{
    if (!node)
        return;
    nodes.push_back(node);
    for (ISceneNode* child : node->getChildren())
        CollectSubtree(child, nodes);
}

// Node properties ----------------------------------------------------------------

void WorldManager::ProcessSceneNodeInformation(ISceneNode* node)
{
    ParseSceneNodeProperties(node, node->getUserPropertyStr());
}

// Turns the node's text into its game data, which stays, and a property record, which the
// collecting functions drop when they are done. A node without text gets no record, so a null
// record means "nothing was said" to the passes that follow. The game data must exist before the
// call. Lines take effect in the order they stand in the text.
void WorldManager::ParseSceneNodeProperties(ISceneNode* node, const char* text)
{
    SceneNodeGameData* data = DataOf(node);
    assert(data);
    if (!data || !text || !*text)
        return;
    using Context = NodeParse;
    using Text = UserPropertyText;
    // The number 7 selects slot 0 and any other number slot 1, for both "NPC=" and "NPC2=":
    // "NPC=7" gives 0, "NPC2=3" gives 1. A slot of -1 marks a node without an NPC, which is what
    // ClassifyInformationNodes tests for.
    static constexpr auto npcSlot = [](Context& c, std::string_view value) {
        c.data.npcSlot = Text::Number(value) == 7 ? 0 : 1;
    };
    // "billboard360" has to stay above "billboard": the shorter word also begins such a line and
    // would set the wrong flag. The table is built once, on the first call, and shared by later
    // ones, so it must hold nothing that belongs to a single node.
    static const Keyword<Context> keywords[] = {
        { "parentlod", [](Context& c, std::string_view) { c.record.parentLod = true; } },
        { "lod=",
          [](Context& c, std::string_view value) {
              c.record.lod = true;
              // Kept as a local value for now; it is scaled and stored only after the last line
              // has been read.
              c.minLod = unsigned(Text::Number(value));
          } },
        { "maxlod=", [](Context& c, std::string_view value) { c.maxLod = unsigned(Text::Number(value)); } },
        { "billboard360", [](Context& c, std::string_view) { c.record.billboard360 = true; } },
        { "billboard", [](Context& c, std::string_view) { c.record.billboard = true; } },
        { "zone=", NamedZone<&NodePropertyRecord::zone> },
        { "spawnzone=", NamedZone<&NodePropertyRecord::spawnZone> },
        { "ambientsound=", NamedZone<&NodePropertyRecord::ambientSound> },
        { "challenge=", NamedZone<&NodePropertyRecord::zone> },
        { "area=",
          [](Context& c, std::string_view value) {
              c.record.areaVolume = true;
              c.record.areaVolumeName =
                  Text::Name(value, NodePropertyRecord::kAreaVolumeNameLength, "area name", NameOf(c.node));
              MarkZoneSubtree(c.node, kAreaVolumeSubtreeId);
          } },
        { "invisible", [](Context& c, std::string_view) { c.data.visibilityState = 2; } },
        { "freeride", [](Context& c, std::string_view) { c.data.freeRide = true; } },
        { "pickup", [](Context& c, std::string_view) { c.data.pickup = true; } },
        { "waypoint", [](Context& c, std::string_view) { c.data.waypoint = true; } },
        { "timelap=", [](Context& c, std::string_view value) { c.data.timeLap = Text::Number(value); } },
        { "arrows", [](Context& c, std::string_view) { c.data.arrows = true; } },
        { "transfer=", [](Context& c, std::string_view value) { c.data.transfer = Text::Number(value); } },
        { "GRIND", [](Context& c, std::string_view) { c.data.grind = true; } },
        { "WOOD", [](Context& c, std::string_view) { c.data.wood = true; } },
        { "METAL", [](Context& c, std::string_view) { c.data.metal = true; } },
        { "ASPHALT", [](Context& c, std::string_view) { c.data.asphalt = true; } },
        { "LIP", [](Context& c, std::string_view) { c.data.lip = true; } },
        { "ONLYLIP", [](Context& c, std::string_view) { c.data.onlyLip = true; } },
        { "PIPE_SWITCH", [](Context& c, std::string_view) { c.data.pipeSwitch = true; } },
        { "helicopter=", [](Context& c, std::string_view value) { c.data.helicopter = Text::Number(value); } },
        { "challengeid=",
          [](Context& c, std::string_view value) {
              // The glow count is kept per challenge, so it needs the id as well as the glow. When
              // the glow has been read already the count is raised here; when the id comes first,
              // the "glow=" entry does it.
              c.data.challengeId = Text::Number(value);
              if (c.data.glow > 0)
                  c.world.RaiseGlowCount(c.data.challengeId, NameOf(c.node));
          } },
        { "NPC=", npcSlot },
        { "grind=", [](Context& c, std::string_view value) { c.data.grindIndex = Text::Number(value); } },
        { "part=",
          [](Context& c, std::string_view value) {
              // The part is counted under the grind index read so far, so the "grind=" line has to
              // stand before the "part=" line in the node's text.
              c.data.part = Text::Number(value);
              c.world.RaisePartCount(c.data.grindIndex, NameOf(c.node));
          } },
        { "NPC2=", npcSlot },
        { "glow=",
          [](Context& c, std::string_view value) {
              // A glow starts hidden: besides the state, the scene node itself is switched off.
              c.data.visibilityState = 1;
              c.data.glow = Text::Number(value);
              c.node->setVisible(false);
              if (c.data.challengeId > 0)
                  c.world.RaiseGlowCount(c.data.challengeId, NameOf(c.node));
          } },
        { "glowspline=", [](Context& c, std::string_view value) { c.data.glowSpline = Text::Number(value); } },
        { "attach=", [](Context& c, std::string_view value) { c.data.attachName = std::string(value); } },
        { "anim=", [](Context& c, std::string_view value) { c.data.animationClip = std::string(value); } },
    };
    data->propertyRecord = std::make_unique<NodePropertyRecord>();
    NodeParse context{ *this, node, *data, *data->propertyRecord };
    UserPropertyText::ForEachLine(text, [&](std::string_view line) { ApplyKeywords(keywords, context, line); });
    // Scaled after the whole text has been read, so "lod=" and "maxlod=" may come in either order
    // and a missing one keeps its default.
    context.record.minDistance = float(context.minLod) * kDistanceUnit;
    context.record.maxDistance = float(context.maxLod) * kDistanceUnit;
}

// Without a skater nothing is counted, so the skater has to exist before the scenes are collected
// if its counts are to be filled.
void WorldManager::RaiseGlowCount(int challengeId, const char* nodeName)
{
    if (m_skater)
        RaiseCounter(m_skater->GlowCount(challengeId), kMaxGlowCount, "a glow of challenge", challengeId, nodeName);
}

void WorldManager::RaisePartCount(int grindIndex, const char* nodeName)
{
    if (m_skater)
        RaiseCounter(m_skater->PartCount(grindIndex), std::numeric_limits<int>::max(), "a part of grind", grindIndex,
                     nodeName);
}

// Collecting -------------------------------------------------------------------

SceneNodeGameData* WorldManager::NewGameData(ISceneNode* node, int area)
{
    // The node carries the record as a raw pointer and the record lives until FreeGameData deletes
    // it. Attachment slots borrow the same pointer without owning it.
    auto* data = new SceneNodeGameData;
    data->area = area;
    node->setGameData(data);
    return data;
}

// Deleting a null record does nothing, so a node without data may be passed. Clearing the pointer
// also matters to CreateDefaultStaticSceneNodeInformation, which skips nodes that still have data.
void WorldManager::FreeGameData(ISceneNode* node)
{
    delete DataOf(node);
    node->setGameData(nullptr);
}

// Collects the area's information scenes and triggers into one list, parses each node, then sorts
// the nodes and builds the zones. The later steps read the property records, so parsing comes
// first and the records go last. An area out of range is ignored.
void WorldManager::CollectSceneNodeInformation(int area)
{
    if (area < 0 || area >= kMaxAreas)
        return;
    // Ids left in this scene are cleared before parsing, which gives the zone and area subtrees
    // theirs; done afterwards it would wipe those out.
    if (m_areaInfoScene2[area])
        SceneNodeTraverseTools::SetID(m_areaInfoScene2[area], 0);
    // A second collection of the area replaces the first.
    for (ISceneNode* node : m_infoNodes[area]) {
        // The data goes before the reference: dropping it may destroy the node, which must not be
        // touched after that.
        FreeGameData(node);
        node->drop();
    }
    for (NodeList* list : { &m_infoNodes[area], &m_infoLodNodes[area], &m_zoneNodes[area], &m_areaVolumeNodes[area],
                            &m_spawnZoneNodes[area], &m_grindNodes[area], &m_npcNodes[area] })
        list->clear();

    NodeList& nodes = m_infoNodes[area];
    for (ISceneNode* scene :
         { m_areaInfoScene2[area], m_areaInfoScene3[area], m_areaInfoScene1[area], m_areaCareerScene[area] }) {
        // Zone boxes, LOD centres and flying-bullet points are taken from absolute positions
        // further down, so these have to be current before parsing and building begin.
        if (scene)
            scene->updateAbsolutePosition(true);
        CollectSubtree(scene, nodes);
    }
    for (AnimatedTriggerObject* trigger : m_triggers[area])
        CollectSubtree(trigger ? trigger->GetSceneNode() : nullptr, nodes);

    for (ISceneNode* node : nodes) {
        // Each node gets a record, even one without text, so the steps below can use DataOf on the
        // list without a null check. The reference taken with it keeps the node alive until the
        // area is collected again or released.
        NewGameData(node, area);
        node->grab();
        ProcessSceneNodeInformation(node);
    }
    CollectLodInformation(nodes, m_infoLodNodes[area]);
    ClassifyInformationNodes(area);
    BuildZones(area);
    // The zones have copied their names by now, and the LOD distances have moved to the distance
    // records. Resetting any earlier would leave the three steps above with nothing to read.
    for (ISceneNode* node : nodes)
        DataOf(node)->propertyRecord.reset();
}

// Gives each "lod=" node its distances and the box and centre that go with them. Two passes are
// needed because the children of a "parentlod" node share one box, taken from the child whose
// least distance is 0, and that child may come after its siblings. With children "lod=0" and
// "lod=30", both end up with the first one's box and the parent's centre.
void WorldManager::CollectLodInformation(const NodeList& nodes, NodeList& lodNodes)
{
    for (ISceneNode* node : nodes) {
        SceneNodeGameData* data = DataOf(node);
        const NodePropertyRecord* record = data ? data->propertyRecord.get() : nullptr;
        if (!record)
            continue;
        if (record->parentLod) {
            data->box = std::make_unique<NodeBox>();
            data->box->centre = node->getTransformedBoundingBox().getCenter();
        }
        if (!record->lod)
            continue;
        if (!data->distance)
            data->distance = std::make_unique<DistanceRecord>();
        data->distance->minDistance = record->minDistance;
        data->distance->maxDistance = record->maxDistance;
        SceneNodeGameData* parent = DataOf(node->getParent());
        // Comparing a float for equality works here: the distance is a whole number times 100, so
        // "lod=0" gives exactly 0.
        if (record->minDistance == 0.0f && parent && parent->box)
            parent->box->box = node->getBoundingBox();
        lodNodes.push_back(node);
    }
    for (ISceneNode* node : lodNodes) {
        const SceneNodeGameData* parent = DataOf(node->getParent());
        DistanceRecord* distance = DataOf(node)->distance.get();
        if (!parent || !distance)
            continue;
        if (parent->box) {
            distance->box = parent->box->box;
            distance->centre = parent->box->centre;
        } else {
            // Without a "parentlod" parent the node stands for itself, with its transformed box
            // and its own absolute position.
            distance->box = node->getTransformedBoundingBox();
            distance->centre = node->getAbsolutePosition();
        }
    }
}

// Sorts meshes by what their parent's text says, since the properties stand on the node above the
// mesh. The tests are a chain, so a mesh enters at most one of the zone, area volume, spawn zone
// and grind lists, and a parent marked both "zone=" and "GRIND" makes a zone. NPC nodes go by
// their own data, whatever their type.
void WorldManager::ClassifyInformationNodes(int area)
{
    for (ISceneNode* node : m_infoNodes[area]) {
        SceneNodeGameData* data = DataOf(node);
        if (data->npcSlot != -1)
            m_npcNodes[area].push_back(node);
        const SceneNodeGameData* parent = DataOf(node->getParent());
        const NodePropertyRecord* record = parent ? parent->propertyRecord.get() : nullptr;
        if (node->getType() != kSceneInfoColladaMesh || !record)
            continue;
        if (record->zone) {
            m_zoneNodes[area].push_back(node);
        } else if (record->areaVolume) {
            m_areaVolumeNodes[area].push_back(node);
        } else if (record->spawnZone) {
            m_spawnZoneNodes[area].push_back(node);
        } else if (parent->grind || parent->lip || parent->onlyLip) {
            // Just one flag is copied down to the mesh, grind before lip before lip only. The
            // material, challenge and part stay on the parent, where UpdateAreaSpline reads them
            // when it picks a rail.
            if (parent->grind)
                data->grind = true;
            else if (parent->lip)
                data->lip = true;
            else
                data->onlyLip = true;
            m_grindNodes[area].push_back(node);
        }
        // Outside the chain above, so a mesh can be a sound zone as well as a member of another
        // list. This list is shared by all areas.
        if (record->ambientSound)
            m_soundZoneNodes.push_back(node);
    }
}

void WorldManager::BuildZones(int area)
{
    for (ISceneNode* node : m_zoneNodes[area]) {
        DataOf(node)->zone = std::make_unique<ZoneInformation>();
        ProcessZoneInformation(node);
    }
    for (ISceneNode* node : m_spawnZoneNodes[area]) {
        DataOf(node)->spawnZone = std::make_unique<SpawnZoneInformation>();
        ProcessSpawnZoneInformation(node);
    }
    // The sound list isn't split by area, so it can hold nodes of areas collected earlier. The
    // test for an existing zone skips those, and also the nodes that the first loop has just built
    // as ordinary zones.
    for (ISceneNode* node : m_soundZoneNodes) {
        SceneNodeGameData* data = DataOf(node);
        if (data && !data->zone) {
            data->zone = std::make_unique<ZoneInformation>();
            ProcessZoneInformation(node);
        }
    }
}

// Zones ------------------------------------------------------------------------------

void WorldManager::ProcessZoneInformation(ISceneNode* node)
{
    SceneNodeGameData* data = DataOf(node);
    if (node->getType() != kSceneInfoColladaMesh || !data || !data->zone)
        return;
    ZoneInformation& zone = *data->zone;
    ISceneNode* parent = node->getParent();
    // State 1 is the one a "glow=" line sets as well; spawn zones pass 2, the state of
    // "invisible".
    ReadZone(node, 1, zone.name, zone.box);
    ParseZoneProperties(node, zone, parent ? parent->getUserPropertyStr() : nullptr);
}

// Fills the zone from its parent's text, while positions are taken from the mesh node itself. The
// zone must have been created already; what the text doesn't mention keeps its present value.
void WorldManager::ParseZoneProperties(ISceneNode* meshNode, ZoneInformation& zone, const char* text)
{
    struct Context
    {
        WorldManager& world;
        ISceneNode* node;
        ZoneInformation& zone;
        int area;
    };
    using Text = UserPropertyText;
    // Static, so that the table's lambdas can call it without capturing it.
    static constexpr auto name = [](Context& c, std::string_view value, const char* what) {
        return Text::Name(value, ZoneInformation::kNameLength, what, NameOf(c.node));
    };
    // "flyingbulletmiddle=" has to stay above "flyingbullet", which would otherwise take its lines
    // and record the middle point as the target.
    static const Keyword<Context> keywords[] = {
        { "challengeid=", [](Context& c, std::string_view value) { c.zone.challengeId = Text::Number(value); } },
        { "timelap=", [](Context& c, std::string_view value) { c.zone.timeLap = Text::Number(value); } },
        { "timelapend", [](Context& c, std::string_view) { c.zone.timeLapEnd = true; } },
        { "transfer=",
          [](Context& c, std::string_view value) {
              c.zone.transferFlag = true;
              c.zone.transfer = Text::Number(value);
          } },
        { "roofchallenge", [](Context& c, std::string_view) { c.zone.roofChallenge = true; } },
        { "flyingbulletmiddle=",
          [](Context& c, std::string_view value) {
              c.zone.flyingMiddleIndex = Text::Number(value);
              c.world.AddFlyingMiddlePoint(c.area, c.zone.flyingMiddleIndex, c.node->getAbsolutePosition(),
                                           NameOf(c.node));
          } },
        { "flyingbullet",
          [](Context& c, std::string_view) {
              c.zone.flyingBullet = true;
              c.world.SetFlyingPosition(c.area, c.node->getAbsolutePosition(), NameOf(c.node));
          } },
        { "valvechallenge", [](Context& c, std::string_view) { c.zone.valveChallenge = true; } },
        { "manualstart", [](Context& c, std::string_view) { c.zone.manualStart = true; } },
        { "manualend", [](Context& c, std::string_view) { c.zone.manualEnd = true; } },
        { "warpgmap=", [](Context& c, std::string_view value) { c.zone.warpLevel = name(c, value, "warp level"); } },
        { "warpname=", [](Context& c, std::string_view value) { c.zone.warpName = name(c, value, "warp point"); } },
        { "donotstop", [](Context& c, std::string_view) { c.zone.doNotStop = true; } },
        { "ambientsound=",
          [](Context& c, std::string_view value) {
              // The view needn't end in a null character, so it is copied to a string first; the
              // copy lives until the call returns.
              c.zone.ambientSound = FileManager::_GetId(std::string(value).c_str());
          } },
        { "soundpriority=", [](Context& c, std::string_view value) { c.zone.soundPriority = Text::Number(value); } },
        { "KOTH=start", [](Context& c, std::string_view) { c.zone.kothStart = true; } },
        { "KOTH=middle", [](Context& c, std::string_view) { c.zone.kothMiddle = true; } },
        { "KOTH=end", [](Context& c, std::string_view) { c.zone.kothEnd = true; } },
        { "glowzone=", [](Context& c, std::string_view value) { c.zone.glowZone = Text::Number(value); } },
    };
    const SceneNodeGameData* data = DataOf(meshNode);
    // Without data the area is -1, which the range checks of the flying-bullet tables turn away.
    Context context{ *this, meshNode, zone, data ? data->area : -1 };
    UserPropertyText::ForEachLine(text, [&](std::string_view line) {
        // A line with this text anywhere in it marks an NPC zone and does nothing else: it is
        // never compared with the keywords, even if it starts with one.
        if (Text::Contains(line, "_NPC"))
            zone.npcZone = true;
        else
            ApplyKeywords(keywords, context, line);
    });
}

// The index from the text chooses the place in the table, so the points of an area may be read in
// any order. The area, the index and the number of points so far are checked before anything is
// written.
void WorldManager::AddFlyingMiddlePoint(int area, int index, const vector3df& point, const char* nodeName)
{
    if (area < 0 || area >= kFlyingAreas || index < 0 || index >= kFlyingMiddlePoints ||
        m_flyingMiddleCount[area] >= kFlyingMiddlePoints) {
        Logs::warningf("the zone \"%s\" of area %d gives a flying-bullet middle point %d outside the tables; ignored",
                       nodeName, area, index);
        return;
    }
    m_flyingMiddlePoints[area][index] = point;
    ++m_flyingMiddleCount[area];
}

// One target is kept per area, so a later zone's position replaces an earlier one's.
void WorldManager::SetFlyingPosition(int area, const vector3df& point, const char* nodeName)
{
    if (area < 0 || area >= kFlyingAreas) {
        Logs::warningf("the zone \"%s\" of area %d gives a flying-bullet target outside the tables; ignored", nodeName,
                       area);
        return;
    }
    m_flyingPositions[area] = point;
}

void WorldManager::ProcessSpawnZoneInformation(ISceneNode* node)
{
    SceneNodeGameData* data = DataOf(node);
    if (node->getType() != kSceneInfoColladaMesh || !data || !data->spawnZone)
        return;
    SpawnZoneInformation& zone = *data->spawnZone;
    ISceneNode* parent = node->getParent();
    ReadZone(node, 2, zone.name, zone.box);
    if (!parent)
        return;
    // The respawn points are plain nodes that are siblings of the box mesh. They are kept as bare
    // pointers, and hold because the information list has a reference to the same nodes.
    for (ISceneNode* child : parent->getChildren())
        if (child->getType() == kColladaNode)
            zone.respawnPoints.push_back(child);
    UserPropertyText::ForEachLine(parent->getUserPropertyStr(), [&zone](std::string_view line) {
        // Matches anywhere in the line, whereas the node keyword of the same name has to begin it.
        if (UserPropertyText::Contains(line, "PIPE_SWITCH"))
            zone.pipeSwitch = true;
    });
}

// Static and animated scenes ------------------------------------------------------------

void WorldManager::CreateDefaultStaticSceneNodeInformation(int area)
{
    if (area < 0 || area >= kMaxAreas)
        return;
    NodeList& nodes = m_staticNodes[area];
    for (NodeList* list : { &nodes, &m_staticLodNodes[area], &m_billboardNodes[area], &m_billboard360Nodes[area],
                            &m_animatedNodes[area] })
        list->clear();
    CollectSubtree(m_areaStaticMeshes[area], nodes);
    for (SimpleAnimatedWorldObject* scene :
         { m_areaAnimated[area], m_areaAnimatedFreeRide[area], m_areaAnimatedGame[area] })
        CollectSubtree(scene ? scene->GetSceneNode() : nullptr, nodes);
    for (Collectable* collectable : m_collectables)
        CollectSubtree(collectable->GetSceneNode(), nodes);
    // The main animated scene is listed a second time on its own; the free-ride and game scenes
    // are in the common list only.
    CollectSubtree(m_areaAnimated[area] ? m_areaAnimated[area]->GetSceneNode() : nullptr, m_animatedNodes[area]);

    for (ISceneNode* node : nodes) {
        // A node that already has data keeps it and isn't parsed again, which would raise the
        // skater's glow and part counts twice.
        if (DataOf(node))
            continue;
        // Unlike the information nodes, these are not grabbed, so they have to stay alive until
        // DestroyDefaultStaticSceneNodeInformation has gone through the list.
        const SceneNodeGameData* data = NewGameData(node, area);
        ProcessSceneNodeInformation(node);
        if (!data->propertyRecord)
            continue;
        if (data->propertyRecord->billboard)
            m_billboardNodes[area].push_back(node);
        else if (data->propertyRecord->billboard360)
            m_billboard360Nodes[area].push_back(node);
    }
    CollectLodInformation(nodes, m_staticLodNodes[area]);

    for (ISceneNode* node : m_attachNodes[area]) {
        SceneNodeGameData* data = DataOf(node);
        if (!data)
            continue;
        for (Collectable* collectable : m_collectables) {
            Collectable::Slot* slot = collectable->GetSlot(area);
            // Each attach node takes the first collectable of its name whose slot in this area is
            // still free, then stops. Two nodes naming the same object thus fill the slots of two
            // collectables, not one slot twice.
            if (slot && !slot->m_attachRecord && data->attachName == collectable->GetName()) {
                slot->m_attachRecord = data;
                slot->m_visible = node->isVisible();
                slot->m_collected = false;
                break;
            }
        }
    }
    for (ISceneNode* node : nodes)
        if (SceneNodeGameData* data = DataOf(node))
            data->propertyRecord.reset();
}

// Has to run before the area's meshes are unloaded, since it writes to each listed node.
void WorldManager::DestroyDefaultStaticSceneNodeInformation(int area)
{
    if (area < 0 || area >= kMaxAreas)
        return;
    for (ISceneNode* node : m_staticNodes[area])
        FreeGameData(node);
    for (NodeList* list : { &m_staticNodes[area], &m_staticLodNodes[area], &m_billboardNodes[area],
                            &m_billboard360Nodes[area], &m_animatedNodes[area] })
        list->clear();
}

// Attachments ------------------------------------------------------------------------

void WorldManager::CollectAttachableSceneNode(ISceneNode* node, bool collectable, int area)
{
    if (!node || area < 0 || area >= kMaxAreas)
        return;
    // Remembered before the text is read, so a node without an "attach=" line is in the list too.
    m_attachNodes[area].push_back(node);
    std::string name;
    std::string clip;
    UserPropertyText::ForEachLine(node->getUserPropertyStr(), [&](std::string_view line) {
        // The 7 here and the 5 below are the lengths of the two keywords, which leave just the
        // value. If a keyword is repeated, its last line counts.
        if (UserPropertyText::StartsWith(line, "attach="))
            name = std::string(line.substr(7));
        else if (UserPropertyText::StartsWith(line, "anim="))
            clip = std::string(line.substr(5));
    });
    if (name.empty())
        return;
    SimpleAnimatedWorldObject* object = nullptr;
    if (collectable) {
        // A collectable of the same name that hangs on no node is used again instead of loading
        // another, and keeps the animation it already has, because the function returns before the
        // clip is set.
        for (Collectable* free : m_collectables) {
            if (!free->GetAttachNode() && name == free->GetName()) {
                free->SetAttachNode(node, area);
                return;
            }
        }
        // Owned by this list until ReleaseSceneNodeInformation deletes it. New ones go at the end
        // because a replay frame stores the collected state by position in the list: changing the
        // order would make a recording restore the wrong objects.
        m_collectables.push_back(new Collectable(name.c_str()));
        m_collectables.back()->SetAttachNode(node, area);
        object = m_collectables.back();
    } else {
        // The area owns the object, while its scene node hangs under the attach node. Loading
        // comes first so that there is a scene node to add.
        m_attachedObjects[area].push_back(std::make_unique<SimpleAnimatedWorldObject>(LevelObject::KIND_WORLD));
        object = m_attachedObjects[area].back().get();
        object->Load(name.c_str(), name.c_str());
        node->addChild(object->GetSceneNode());
    }
    if (!clip.empty())
        object->SetAnim(clip.c_str(), true, 1.0f);
}

// Release ----------------------------------------------------------------------------------

void WorldManager::ReleaseSceneNodeInformation()
{
    // Collectables leave their attach nodes first, while those nodes still exist; the loop below
    // gives up the references that may be keeping them alive.
    for (Collectable* collectable : m_collectables)
        collectable->SetAttachNode(nullptr, 0);
    for (int area = 0; area < kMaxAreas; ++area) {
        for (ISceneNode* node : m_infoNodes[area]) {
            FreeGameData(node);
            node->drop();
        }
        for (NodeList* list : { &m_infoNodes[area], &m_infoLodNodes[area], &m_zoneNodes[area], &m_areaVolumeNodes[area],
                                &m_spawnZoneNodes[area], &m_grindNodes[area], &m_npcNodes[area] })
            list->clear();
        DestroyDefaultStaticSceneNodeInformation(area);
        // Cleared after the static lists, which may include the scene nodes of these objects, as
        // those were added below the level's own nodes.
        m_attachedObjects[area].clear();
        m_attachNodes[area].clear();
    }
    m_soundZoneNodes.clear();
    // Deleted last: the static lists contain the collectables' scene nodes, and freeing their game
    // data above needs those nodes alive.
    for (Collectable* collectable : m_collectables)
        delete collectable;
    m_collectables.clear();
}

// Marks the collectables as collected or not for the current area, so the area has to be set
// before the call.
void WorldManager::ResetCollectables(bool collected)
{
    for (Collectable* collectable : m_collectables)
        collectable->SetCollected(collected, m_currentArea);
}
