// The static geometry of the areas: each area's near geometry compiled into
// a batch node from its batch-source scene (every "lod=" node a batch
// segment record that the level-of-detail code switches), all areas' far
// geometry compiled once into the low-resolution batch, and the static-mesh
// and animated scenes that an area keeps only while the skater's space
// (open or confined) suits it. Batches compile on the batch scene manager
// and then move under the world root.

#include "Game/World/WorldManager.h"

#include "Game/World/BatchSegmentInfo.h"
#include "Game/World/Collectable.h"
#include "Game/World/MyBatchNode.h"
#include "Game/World/SceneNodeGameData.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "Game/World/UserPropertyText.h"
#include "Game/World/World.h"
#include "Game/World/WorldDescriptor.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "collada/CColladaDatabase.h"
#include "collada/IRootSceneNode.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ISceneManager.h"

#include <strings.h>

#include <cstring>

using engine::scene::ISceneNode;

namespace {

// The type code that marks a scene's mesh nodes; CollectLowResolutionSegment stops at the first
// node that carries it.
constexpr engine::u32 kBatchColladaMesh = engine::scene::makeNodeTypeCode('d', 'a', 'e', 'm');
// A negative bias picks a finer mip level than the distance alone would, here by half a level, so
// textures look sharper.
constexpr float kMipmapBias = -0.5f;
// The static meshes never move (billboards only turn): a frame tests them in
// blocks of this width before node by node.
constexpr float kStaticMeshBlock = 250.0f;
// LoadAreaStaticMeshes compares this as a prefix: sizeof gives 18 with the terminator, so the "-
// 1" there leaves 17 characters to match, and whatever follows them is ignored.
constexpr char kWaterDescriptor[] = "./lombardst.array";

// Case is ignored, so "open_space" in the data counts as "OPEN_SPACE".
bool IsSpace(const std::string& spaceType, const char* name)
{
    return strcasecmp(spaceType.c_str(), name) == 0;
}

// An area without a space type counts as open here and as confined in IsConfined, so it suits
// either kind of space.
bool IsOpen(const std::string& spaceType)
{
    return spaceType.empty() || IsSpace(spaceType, "OPEN_SPACE");
}

bool IsConfined(const std::string& spaceType)
{
    return spaceType.empty() || IsSpace(spaceType, "CONFINED_SPACE");
}

// ReleaseScene gets a local copy of the base type, so nothing it does to that pointer reaches the
// caller's, which is therefore cleared here by hand.
void ReleaseBatch(MyBatchNode*& batch)
{
    ISceneNode* node = batch;
    WorldManager::ReleaseScene(node);
    batch = nullptr;
}

// A batch node with the world's settings, compiled from everything under
// the manager's root (where it hangs, hidden), then moved under `root`.
MyBatchNode* CompileBatch(engine::scene::ISceneManager& manager, ISceneNode* root)
{
    auto* batch = new MyBatchNode;
    manager.getRootSceneNode()->addChild(batch);
    batch->setVisible(false);
    batch->CompileForWorld();
    // With a null root the batch stays hidden under the manager's root, and the caller has to move
    // it away before that manager is cleared for the next compile.
    if (root)
        root->addChild(batch);
    return batch;
}

// The nodes whose user properties hold `word`, of each scene.
void CollectWhere(std::initializer_list<ISceneNode*> scenes, const char* word, WorldManager::NodeList& out)
{
    // Matches are appended, so `out` keeps what it already held. A null scene goes straight on to
    // CollectSubtree, which has to accept it: after a load at least one of the two game-mode
    // scenes is null.
    for (ISceneNode* scene : scenes) {
        WorldManager::NodeList nodes;
        WorldManager::CollectSubtree(scene, nodes);
        for (ISceneNode* node : nodes)
            if (const char* text = node->getUserPropertyStr(); text && UserPropertyText::Contains(text, word))
                out.push_back(node);
    }
}

ISceneNode* NodeOf(const SimpleAnimatedWorldObject* object)
{
    return object ? object->GetSceneNode() : nullptr;
}

} // namespace

// Area batches -----------------------------------------------------------------------

void WorldManager::CreateBatchSceneNodeInformation(int area)
{
    // Works in passes: the first reads each node's properties and makes the segments, the second
    // evens out the boxes among siblings, then the batch is compiled and the per-node game data
    // freed. The segments outlive that data, since m_batchSegments owns them. The old ones go
    // first, so a repeated call does not pile them up.
    DestroyBatchSceneNodeInformation(area);
    ISceneNode* source = m_areaBatchSource[area];
    NodeList nodes;
    CollectSubtree(source, nodes);
    // Absolute positions and transformed boxes are read below, so the whole subtree is brought up
    // to date first.
    if (source)
        source->updateAbsolutePosition(true);
    for (ISceneNode* node : nodes) {
        SceneNodeGameData* data = NewGameData(node, area);
        ProcessSceneNodeInformation(node);
        const NodePropertyRecord* record = data->propertyRecord.get();
        if (!record)
            continue;
        // A parent of level-of-detail nodes holds a box for them to share; its centre is the
        // parent's own position, not the middle of a mesh.
        if (record->parentLod) {
            data->box = std::make_unique<NodeBox>();
            data->box->centre = node->getAbsolutePosition();
        }
        if (!record->lod)
            continue;
        auto* segment = new BatchSegmentInfo;
        // The counter is shared by all areas and by the low-resolution segments, and destroying
        // segments does not wind it back, so a rebuilt area gets new numbers.
        segment->m_number = m_segmentCount++;
        segment->m_sourceNode = node;
        segment->m_box = node->getBoundingBox();
        segment->m_centre = node->getTransformedBoundingBox().getCenter();
        segment->m_minDistance = record->minDistance;
        segment->m_maxDistance = record->maxDistance;
        segment->m_helicopter = data->helicopter;
        m_batchSegments[area].push_back(segment);
        data->batchSegment = segment;
        // The child shown from distance zero lends its box to the parent. This works only if the
        // parent came earlier in the list, since the parent's box is made on its own turn in this
        // loop.
        SceneNodeGameData* parent = GameDataOf(node->getParent());
        if (record->minDistance == 0.0f && parent && parent->box)
            parent->box->box = segment->m_box;
    }
    // This waits until all nodes are read, because a far sibling can be listed before the near
    // one. With siblings covering 0 to 50 and 50 to 200 under one such parent, both end up with
    // the box of the first and the parent's position as centre.
    for (BatchSegmentInfo* segment : m_batchSegments[area]) {
        const SceneNodeGameData* parent = GameDataOf(segment->m_sourceNode->getParent());
        if (parent && parent->box) {
            segment->m_box = parent->box->box;
            segment->m_centre = parent->box->centre;
        }
    }
    CreateBatchSceneNode(area);
    // Freed only now, so that the links from nodes to segments are still in place while the batch
    // compiles.
    for (ISceneNode* node : nodes)
        FreeGameData(node);
}

void WorldManager::CreateBatchSceneNode(int area)
{
    if (!m_batchSceneManager)
        return;
    // CompileBatch takes in everything under the manager's root, so leftovers of an earlier
    // compile would end up in this area's batch too.
    m_batchSceneManager->clear();
    // Culling stays off until the compile is done, so that no node is left out for lying outside a
    // view.
    m_batchSceneManager->disableCulling();
    if (m_areaBatchSource[area])
        m_batchSceneManager->getRootSceneNode()->addChild(m_areaBatchSource[area]);
    m_batchSceneManager->update(engine::scene::SCENE_TIME_FROM_CLOCK);
    m_areaBatch[area] = CompileBatch(*m_batchSceneManager, nullptr);
    // CompileBatch hides the batch, so it is shown again once it hangs under the world root.
    AttachToRoot(m_areaBatch[area]);
    m_areaBatch[area]->setVisible(true);
    m_batchSceneManager->enableCulling();
}

// The segments are deleted, not just unlisted, so a pointer to one of them must not be kept across
// this call.
void WorldManager::DestroyBatchSceneNodeInformation(int area)
{
    for (BatchSegmentInfo* segment : m_batchSegments[area])
        delete segment;
    m_batchSegments[area].clear();
    ReleaseBatch(m_areaBatch[area]);
}

void WorldManager::BuildEmptyBatch(int area)
{
    m_areaBatchSource[area] = SafeConstructScene("");
    CreateBatchSceneNodeInformation(area);
    ReleaseScene(m_areaBatchSource[area]);
}

// The low-resolution batch ----------------------------------------------------------------

void WorldManager::CollectResBatchSceneNodeInformation()
{
    // Measures the low-resolution scene of each area, then hangs them all under one root and
    // compiles them together. The measuring comes first because it links each segment to the game
    // data of a mesh's parent, and the scenes are gone by the end.
    if (!m_batchSceneManager)
        return;
    m_batchSceneManager->clear();
    m_batchSceneManager->disableCulling();
    for (int area = 0; area < kMaxAreas; ++area)
        CollectLowResolutionSegment(area);
    for (ISceneNode* scene : m_areaLowRes) {
        if (!scene)
            continue;
        SceneNodeTraverseTools::SetMaterialFlag(scene, engine::video::EMF_LIGHTING, false);
        m_batchSceneManager->getRootSceneNode()->addChild(scene);
    }
    ReleaseBatch(m_lowResBatch);
    // The new batch goes straight under the scene root and is still hidden on return from here.
    m_lowResBatch = CompileBatch(*m_batchSceneManager, GetSceneRoot());
    m_batchSceneManager->enableCulling();
    // The scenes are used up once compiled; the segment, box and centre of each area are stored
    // apart from them and stay. The loop variable is a reference, so the release works on the
    // array's own pointer.
    for (ISceneNode*& scene : m_areaLowRes) {
        NodeList nodes;
        CollectSubtree(scene, nodes);
        for (ISceneNode* node : nodes)
            FreeGameData(node);
        ReleaseScene(scene);
    }
}

void WorldManager::CollectLowResolutionSegment(int area)
{
    ISceneNode* scene = m_areaLowRes[area];
    if (!scene)
        return;
    // Unlike CreateBatchSceneNode, this path runs no manager update, so the transforms are
    // refreshed here before a box is read.
    scene->updateAbsolutePosition(true);
    ISceneNode* boundingNode = SceneNodeTraverseTools::FindSceneNode(scene, "BOUNDING_BOX_LOWREZ");
    NodeList nodes;
    CollectSubtree(scene, nodes);
    ISceneNode* mesh = nullptr;
    // The first mesh in list order stands for the whole area; further meshes get no segment here.
    for (ISceneNode* node : nodes) {
        if (node->getType() == kBatchColladaMesh) {
            mesh = node;
            break;
        }
    }
    if (!mesh)
        return;
    ISceneNode* parent = mesh->getParent();
    SceneNodeGameData* parentData = GameDataOf(parent);
    // The segment is linked through the parent's game data, so a parent without any gets it here;
    // it is freed after the compile.
    if (!parentData && parent)
        parentData = NewGameData(parent, area);

    delete m_lowResSegment[area];
    auto* segment = new BatchSegmentInfo;
    segment->m_number = m_segmentCount++;
    segment->m_box = mesh->getTransformedBoundingBox();
    segment->m_centre = segment->m_box.getCenter();
    m_lowResSegment[area] = segment;
    if (parentData)
        parentData->batchSegment = segment;

    // The segment keeps the box of the mesh, while the area's box comes from the bounding node if
    // the scene has one, so the two can differ. The bounding node is hidden once it is measured.
    ISceneNode* boxNode = boundingNode ? boundingNode : mesh;
    boxNode->updateAbsolutePosition(false);
    m_lowResBox[area] = boxNode->getTransformedBoundingBox();
    m_lowResCentre[area] = m_lowResBox[area].getCenter();
    if (boundingNode)
        boundingNode->setVisible(false);
}

// Area static meshes ----------------------------------------------------------------------

void WorldManager::RefreshAreaStaticMeshes(int area, const char* descriptorFile)
{
    const AreaInfo& info = m_areas[area];
    bool load = false;
    // Without a valid current area only open areas load, and alwaysLoaded has no say.
    if (m_lodArea < 0 || m_lodArea >= kMaxAreas) {
        load = IsOpen(info.spaceType);
    } else {
        const std::string& space = m_areas[m_lodArea].spaceType;
        // An empty type is caught here as open, so only a written "CONFINED_SPACE" reaches the
        // second branch; another word leaves `load` false, even for an always-loaded area. In a
        // confined area, an "OPEN_SPACE" one is unloaded unless alwaysLoaded is set, while one
        // without a type loads.
        if (IsOpen(space))
            load = info.alwaysLoaded || IsOpen(info.spaceType);
        else if (IsSpace(space, "CONFINED_SPACE"))
            load = info.alwaysLoaded || IsConfined(info.spaceType);
    }
    // Both calls return at once when the area is already in the wanted state, so asking again
    // reloads nothing.
    if (load)
        LoadAreaStaticMeshes(area, descriptorFile);
    else
        UnloadAreaStaticMeshes(area);
}

// Goes through the addresses of the slots so that each is null afterwards. LoadAreaStaticMeshes
// relies on this, as it fills just one of the two game-mode slots.
void WorldManager::ReleaseAnimatedScenes(int area)
{
    for (SimpleAnimatedWorldObject** scene :
         { &m_areaAnimated[area], &m_areaAnimatedFreeRide[area], &m_areaAnimatedGame[area] }) {
        delete *scene;
        *scene = nullptr;
    }
}

void WorldManager::LoadAreaStaticMeshes(int area, const char* descriptorFile)
{
    AreaInfo& info = m_areas[area];
    if (info.staticMeshesLoaded)
        return;
    info.staticMeshesLoaded = true;
    // Whatever an earlier load or unload left goes before the slots are filled again, or the old
    // scenes would be lost without a release.
    DestroyDefaultStaticSceneNodeInformation(area);
    ReleaseScene(m_areaStaticMeshes[area]);
    m_areaStaticMeshScene[area] = nullptr;
    ReleaseAnimatedScenes(area);
    m_attachedObjects[area].clear();
    m_attachNodes[area].clear();
    DestroyBatchSceneNodeInformation(area);
    // A static switch for the whole database: it has to be set before the scenes below are built,
    // and it is not put back here.
    engine::collada::CColladaDatabase::OptimizeSceneNodes = false;

    if (!descriptorFile || !*descriptorFile) {
        m_areaBatchSource[area] = SafeConstructScene("");
        m_areaStaticMeshes[area] = SafeConstructScene("");
    } else {
        using D = WorldDescriptor;
        const WorldDescriptor descriptor(descriptorFile);
        m_areaBatchSource[area] = SafeConstructScene(descriptor.GetText(D::TEXT_BATCH_SOURCE));
        m_areaStaticMeshes[area] = SafeConstructScene(descriptor.GetText(D::TEXT_STATIC_MESH_SCENE));
        for (ISceneNode* scene : { m_areaBatchSource[area], m_areaStaticMeshes[area] }) {
            SceneNodeTraverseTools::ReconstructBoundingBox(scene);
            SceneNodeTraverseTools::SetMipmapLodBias(scene, kMipmapBias);
        }
        const char* animated = descriptor.GetText(D::TEXT_ANIMATED_AREA);
        const bool water = std::strncmp(descriptorFile, kWaterDescriptor, sizeof kWaterDescriptor - 1) == 0;
        m_areaAnimated[area] = SafeConstructAnimatedScene(animated, animated, water ? "water_fx" : nullptr);
        // The mode is read once per load. A later change of mode does not swap these scenes until
        // the area has been unloaded and loaded again.
        const bool freeRide = World::GetInstance().m_gameMode == World::MODE_FREE_RIDE;
        const char* other = descriptor.GetText(freeRide ? D::TEXT_ANIMATED_FREE_RIDE : D::TEXT_ANIMATED_NOT_FREE_RIDE);
        (freeRide ? m_areaAnimatedFreeRide : m_areaAnimatedGame)[area] =
            SafeConstructAnimatedScene(other, other, nullptr);
        for (ISceneNode* node : { NodeOf(m_areaAnimated[area]), NodeOf(m_areaAnimatedFreeRide[area]) })
            if (node)
                SceneNodeTraverseTools::ReconstructBoundingBox(node);

        NodeList own;
        NodeList collectables;
        CollectWhere({ NodeOf(m_areaAnimated[area]) }, "attach", own);
        CollectWhere({ NodeOf(m_areaAnimatedGame[area]), NodeOf(m_areaAnimatedFreeRide[area]) }, "attach",
                     collectables);
        // Attach nodes and records from an earlier load are dropped before the new ones are
        // collected. A collectable may have no slot in this area.
        for (Collectable* collectable : m_collectables) {
            collectable->SetAttachNode(nullptr, area);
            if (Collectable::Slot* slot = collectable->GetSlot(area))
                slot->m_attachRecord = nullptr;
        }
        for (ISceneNode* node : collectables)
            CollectAttachableSceneNode(node, true, area);
        for (ISceneNode* node : own)
            CollectAttachableSceneNode(node, false, area);
        for (Collectable* collectable : m_collectables)
            collectable->SetAttachNode(nullptr, area);

        // Material changes to the batch source have to come before
        // CreateBatchSceneNodeInformation, which compiles them into the batch; the source is
        // released right after.
        SceneNodeTraverseTools::SetMaterialTypeWhere(m_areaBatchSource[area], "mask",
                                                     engine::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
        SceneNodeTraverseTools::SetMaterialTypeWhere(m_areaStaticMeshes[area], "mask",
                                                     engine::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
        SceneNodeTraverseTools::SetMaterialTypeWhere(NodeOf(m_areaAnimatedGame[area]), "mask",
                                                     engine::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
        SceneNodeTraverseTools::SetMaterialTypeWhere(m_areaBatchSource[area], "vertexalpha",
                                                     engine::video::EMT_TRANSPARENT_VERTEX_ALPHA);
        SceneNodeTraverseTools::SetMaterialTypeWhere(m_areaStaticMeshes[area], "vertexalpha",
                                                     engine::video::EMT_TRANSPARENT_VERTEX_ALPHA);
        for (ISceneNode* scene : { m_areaBatchSource[area], m_areaStaticMeshes[area], NodeOf(m_areaAnimated[area]),
                                   NodeOf(m_areaAnimatedFreeRide[area]), NodeOf(m_areaAnimatedGame[area]) })
            SceneNodeTraverseTools::SetMaterialFlag(scene, engine::video::EMF_LIGHTING, false);
    }
    for (ISceneNode* node : { NodeOf(m_areaAnimated[area]), NodeOf(m_areaAnimatedFreeRide[area]),
                              NodeOf(m_areaAnimatedGame[area]), m_areaStaticMeshes[area] })
        AttachToRoot(node);
    // A scene whose root is of another type is left as it is and simply gets no blocks.
    if (auto* still = dynamic_cast<engine::collada::IRootSceneNode*>(m_areaStaticMeshes[area]))
        still->setStill(kStaticMeshBlock);
    // A second pointer to the same scene that owns nothing: it is set to null whenever
    // m_areaStaticMeshes is released.
    m_areaStaticMeshScene[area] = m_areaStaticMeshes[area];
    CreateDefaultStaticSceneNodeInformation(area);
    CreateBatchSceneNodeInformation(area);
    ReleaseScene(m_areaBatchSource[area]);
}

// Does not leave the slots empty: the area is rebuilt as in a load without a descriptor, so it
// again has a static scene and goes through the same two create calls. The cleared flag lets the
// next load run in full.
void WorldManager::UnloadAreaStaticMeshes(int area)
{
    AreaInfo& info = m_areas[area];
    if (!info.staticMeshesLoaded)
        return;
    info.staticMeshesLoaded = false;
    DestroyDefaultStaticSceneNodeInformation(area);
    DestroyBatchSceneNodeInformation(area);
    ReleaseScene(m_areaStaticMeshes[area]);
    m_areaStaticMeshScene[area] = nullptr;
    m_attachNodes[area].clear();
    ReleaseAnimatedScenes(area);
    m_areaStaticMeshes[area] = SafeConstructScene("");
    m_areaBatchSource[area] = SafeConstructScene("");
    CreateDefaultStaticSceneNodeInformation(area);
    CreateBatchSceneNodeInformation(area);
    ReleaseScene(m_areaBatchSource[area]);
}
