// The level's collision world: static triangle-mesh bodies built from the
// collision scene of each area, switched on and off around the skater once
// a frame, and a near callback that keeps the narrow phase to pairs near
// the skater or the camera. No dynamics step ever runs.

#include "Game/World/WorldManager.h"

#include "Core/Logs.h"
#include "Game/Camera/GenericCamera.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/MeshBufferPositions.h"
#include "Game/World/World.h"
#include "Game/World/colObjectProperty.h"
#include "collada/CColladaDatabase.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ICameraSceneNode.h"
#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/IMeshSceneNode.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>

using engine::core::aabbox3df;
using engine::core::vector3df;
using engine::scene::ISceneNode;

namespace {

constexpr engine::u32 kCollisionColladaMesh = engine::scene::makeNodeTypeCode('d', 'a', 'e', 'm');
constexpr int kStaticFriction = 20;
constexpr float kGravity = -920.0f;
// Sizes the pools for contact manifolds and collision algorithms; Bullet takes further ones from
// the heap.
constexpr int kPoolSize = 512;
// Collision flags and activation states of Bullet.
constexpr int kNoContactResponse = btCollisionObject::CF_NO_CONTACT_RESPONSE;
constexpr int kCustomMaterialCallback = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
// A disabled pipe-switch body keeps this point as its box.
const btVector3 kParkedBox(0.0f, 0.0f, -100000.0f);
// How far beyond the culling radius a body stays on, across and up or down.
constexpr float kCullMargin = 500.0f;
constexpr float kCullHeight = 10000.0f;

bool Has(const char* text, const char* word)
{
    return text && std::strstr(text, word);
}

bool IsFinite(const vector3df& p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
}

// An inverted box, with a minimum above its maximum, is refused as well; a box of zero size
// passes.
bool IsFiniteBox(const aabbox3df& box)
{
    return IsFinite(box.MinEdge) && IsFinite(box.MaxEdge) && box.MinEdge.X <= box.MaxEdge.X &&
        box.MinEdge.Y <= box.MaxEdge.Y && box.MinEdge.Z <= box.MaxEdge.Z;
}

// What logs call a collision node: its name, else its id.
const char* LabelOf(const ISceneNode* node)
{
    // The name is dereferenced without a check, so a node passed here needs a name string, though
    // it may be empty.
    return *node->getName() ? node->getName() : node->getUID();
}

// The transform node whose text a mesh node's body takes: its nearest
// ancestor whose id holds "node", else the mesh node itself.
const char* TextOwnerOf(const ISceneNode* meshNode)
{
    for (const ISceneNode* node = meshNode->getParent(); node; node = node->getParent())
        if (Has(node->getUID(), "node"))
            return LabelOf(node);
    return LabelOf(meshNode);
}

btVector3 ToBullet(const vector3df& p)
{
    return btVector3(p.X, p.Y, p.Z);
}

// Bounds inclusive.
bool Inside(const btVector3& min, const btVector3& max, const vector3df& p)
{
    return p.X >= min.x() && p.X <= max.x() && p.Y >= min.y() && p.Y <= max.y() && p.Z >= min.z() && p.Z <= max.z();
}

// The near callback's reach: 200 units across, from 500 above to 50000 below.
bool Reaches(const btBroadphaseProxy& proxy, const vector3df& p)
{
    // Reads the box stored in the proxy, so a box written there by UpdateCollision counts. For a
    // point at height 1000, a box passes in height if its bottom is at most 1500 and its top at
    // least -49000.
    const btVector3& min = proxy.m_aabbMin;
    const btVector3& max = proxy.m_aabbMax;
    return min.x() <= p.X + 200.0f && min.y() <= p.Y + 200.0f && min.z() <= p.Z + 500.0f && max.x() >= p.X - 200.0f &&
        max.y() >= p.Y - 200.0f && max.z() >= p.Z - 50000.0f;
}

} // namespace

// The world --------------------------------------------------------------------

void WorldManager::CreateCollisionWorld()
{
    // Bullet's world keeps bare pointers to the configuration, dispatcher, broadphase and solver,
    // so they are made before it and stay owned by this class until ReleaseCollisionWorld.
    engine::collada::CColladaDatabase::OptimizeSceneNodes = false;
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
    m_collisionConfiguration = new btDefaultCollisionConfiguration(info);
    m_dispatcher = new btCollisionDispatcher(m_collisionConfiguration);
    const btVector3 half(kWorldHalfSize, kWorldHalfSize, kWorldHalfSize);
    // The sweep's bounds and its number of handles are fixed here and cannot grow, which is why
    // localCreateRigidBody checks the count before adding a body.
    m_broadphase = new btAxisSweep3(-half, half, kMaxCollisionHandles);
    m_solver = new btSequentialImpulseConstraintSolver;
    m_collisionWorld = new btDiscreteDynamicsWorld(m_dispatcher, m_broadphase, m_solver, m_collisionConfiguration);
    // Without this callback a ghost object would not be told which objects overlap it.
    m_ghostPairCallback = new btGhostPairCallback;
    m_broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(m_ghostPairCallback);
    m_collisionWorld->setGravity(btVector3(0.0f, 0.0f, kGravity));
    // Disabled bodies are not active, so the boxes UpdateCollision writes
    // into their proxies stay through the collision passes.
    m_collisionWorld->setForceUpdateAllAabbs(false);
}

// Takes the world down from the outside in: objects leave it while the broadphase and dispatcher
// still exist, then the world goes, then what it pointed to. Pointers are set to null and lists
// cleared, so a second call finds nothing to delete.
void WorldManager::ReleaseCollisionWorld()
{
    if (m_collisionWorld) {
        if (m_ghostObject)
            m_collisionWorld->removeCollisionObject(m_ghostObject);
        btCollisionObjectArray& objects = m_collisionWorld->getCollisionObjectArray();
        // Removing an object shrinks the array and may move its last entry, so the loop runs from
        // the back.
        for (int i = objects.size() - 1; i >= 0; --i)
            m_collisionWorld->removeCollisionObject(objects[i]);
        delete m_collisionWorld;
        m_collisionWorld = nullptr;
    }
    delete m_ghostObject;
    m_ghostObject = nullptr;
    delete m_skaterShape;
    m_skaterShape = nullptr;
    // Triangle shapes point into the triangle meshes, so the shapes go first.
    m_collisionShapes.clear();
    m_triangleMeshes.clear();
    delete m_solver;
    delete m_broadphase;
    delete m_dispatcher;
    delete m_collisionConfiguration;
    delete m_ghostPairCallback;
    m_solver = nullptr;
    m_broadphase = nullptr;
    m_dispatcher = nullptr;
    m_collisionConfiguration = nullptr;
    m_ghostPairCallback = nullptr;
    // Bullet does not delete the user pointer or the motion state with a body, so both are deleted
    // by hand before it. The destructor of a body does not read its shape, which is already gone
    // here.
    for (std::vector<btRigidBody*>& bodies : m_areaBodies) {
        for (btRigidBody* body : bodies) {
            delete static_cast<colObjectProperty*>(body->getUserPointer());
            delete body->getMotionState();
            delete body;
        }
        bodies.clear();
    }
}

// Static bodies -----------------------------------------------------------------

void WorldManager::CreateStaticBodies(ISceneNode* node, const char* text, int area)
{
    // Walks the scene recursively. A child whose id holds "node" sets the text and the transform
    // for what follows, and a mesh turns them into a body. The text travels as a parameter, but
    // the transform is a member, so a mesh takes that of the last such node visited, at whatever
    // depth.
    if (!node)
        return;
    if (area < 0 || area >= kMaxAreas) {
        Logs::errorf("static bodies of area %d are refused: there are %d areas", area, kMaxAreas);
        return;
    }
    for (ISceneNode* child : node->getChildren()) {
        const char* uid = child->getUID();
        if (Has(uid, "node")) {
            text = child->getUserPropertyStr();
            // Only the node's own relative translation enters the transform; its rotation and
            // scale, and the offsets of its ancestors, do not.
            const vector3df origin = child->getRelativeTransformation().getTranslation();
            child->updateAbsolutePosition(false);
            m_staticBodyTransform.setIdentity();
            m_staticBodyTransform.setOrigin(ToBullet(origin));
        }
        // The type test has to pass before CreateNodeShape, which casts the node to a mesh node
        // unchecked. The tests for "node" and "mesh" do not exclude each other, so one child can
        // set the transform and then use it.
        btCollisionShape* shape =
            Has(uid, "mesh") && child->getType() == kCollisionColladaMesh ? CreateNodeShape(child) : nullptr;
        if (shape) {
            // Mass zero makes the body static. If the body is refused, the shape remains owned by
            // m_collisionShapes until the world is released.
            if (btRigidBody* body = localCreateRigidBody(0.0f, m_staticBodyTransform, shape, area)) {
                body->setFriction(kStaticFriction);
                AttachBodyProperty(body, text, area, TextOwnerOf(child));
            }
            // The text serves one mesh only: with two meshes under a node, the first body takes it
            // and the second gets null. Deeper levels clear just their own copy.
            text = nullptr;
        }
        CreateStaticBodies(child, text, area);
    }
}

// A mesh with one buffer gives a plain shape, one with more a compound. The choice falls on the
// count before the buffers are read, so of two buffers with one unusable comes a compound with a
// single child. No mesh or no buffer gives null.
btCollisionShape* WorldManager::CreateNodeShape(ISceneNode* meshNode)
{
    engine::scene::IMesh* mesh = static_cast<engine::scene::IMeshSceneNode*>(meshNode)->getMesh();
    const engine::u32 count = mesh ? mesh->getMeshBufferCount() : 0;
    btCompoundShape* compound = nullptr;
    if (count > 1) {
        compound = new btCompoundShape(true);
        // Owned from the start, so a compound that ends up without children is still freed with
        // the others.
        m_collisionShapes.emplace_back(compound);
    }
    btCollisionShape* last = nullptr;
    for (engine::u32 i = 0; i < count; ++i) {
        const engine::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        btCollisionShape* shape = buffer ? CreateMeshShape(*buffer, LabelOf(meshNode)) : nullptr;
        if (!shape)
            continue;
        last = shape;
        if (compound) {
            compound->addChildShape(btTransform::getIdentity(), shape);
            compound->recalculateLocalAabb();
        }
    }
    if (!compound)
        return last;
    // A compound without a child has no box the broadphase could hold.
    return compound->getNumChildShapes() ? compound : nullptr;
}

btCollisionShape* WorldManager::CreateMeshShape(const engine::scene::IMeshBuffer& buffer, const char* nodeName)
{
    const MeshBufferPositions positions(buffer);
    if (!positions.IsValid()) {
        Logs::warningf("a collision buffer of the node \"%s\" has no positions; it is left out", nodeName);
        return nullptr;
    }
    std::vector<vector3df> points(positions.Count());
    for (unsigned i = 0; i < positions.Count(); ++i)
        points[i] = positions[i];
    const engine::u16* source = buffer.getIndices();
    // Rounds down to whole triangles: 10 indices become 9. A buffer without indices gives an empty
    // list, for which the overload below returns null.
    const engine::u32 indexCount = source ? buffer.getIndexCount() / 3 * 3 : 0;
    std::vector<int> indices(source, source + indexCount);
    return CreateMeshShape(points, indices, buffer.getBoundingBox(), nodeName);
}

// Copies the geometry, drops bad triangles and builds a quantised tree over the rest. Bullet
// refers to the arrays without copying them, so vertices, indices and their Bullet view live
// together in one CollisionMesh, which has to outlast the shape.
btCollisionShape* WorldManager::CreateMeshShape(const std::vector<vector3df>& positions,
                                                const std::vector<int>& indices, const aabbox3df& box,
                                                const char* nodeName)
{
    auto mesh = std::make_unique<CollisionMesh>();
    mesh->vertices.reserve(4 * positions.size());
    // The quantisation bounds must hold every vertex, whatever the file's box says.
    bool bounded = IsFiniteBox(box);
    aabbox3df bounds = box;
    for (const vector3df& p : positions) {
        // Stored as four floats, the last one padding, to match the stride given to Bullet below.
        // Non-finite vertices are kept too, because leaving one out would shift the indices of
        // those after it.
        mesh->vertices.insert(mesh->vertices.end(), { p.X, p.Y, p.Z, 0.0f });
        if (!IsFinite(p))
            continue;
        // A usable file box is only ever widened. Otherwise the first finite vertex starts the
        // bounds: (1, 2, 3) and then (4, 0, 3) give (1, 0, 3) to (4, 2, 3).
        if (bounded)
            bounds.addInternalPoint(p);
        else
            bounds.reset(p);
        bounded = true;
    }
    size_t dropped = 0;
    mesh->indices.reserve(indices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        bool usable = true;
        // The range of an index is tested before it is used to look up its position, so the order
        // of these conditions matters.
        for (size_t k = t; k < t + 3; ++k)
            usable =
                usable && indices[k] >= 0 && size_t(indices[k]) < positions.size() && IsFinite(positions[indices[k]]);
        if (usable)
            mesh->indices.insert(mesh->indices.end(), indices.begin() + t, indices.begin() + t + 3);
        else
            ++dropped;
    }
    if (dropped)
        Logs::warningf("the collision mesh of the node \"%s\" has %zu triangles with a non-finite vertex or an index "
                       "past its vertices; they are left out",
                       nodeName, dropped);
    // Past this point at least one triangle is left, so at least one vertex was finite and the
    // bounds hold real values.
    if (mesh->indices.empty())
        return nullptr;
    mesh->mesh = std::make_unique<btTriangleIndexVertexArray>(int(mesh->indices.size() / 3), mesh->indices.data(),
                                                              int(3 * sizeof(int)), int(positions.size()),
                                                              mesh->vertices.data(), int(4 * sizeof(float)));
    auto* shape =
        new btBvhTriangleMeshShape(mesh->mesh.get(), true, ToBullet(bounds.MinEdge), ToBullet(bounds.MaxEdge), true);
    // Moving the pointer leaves the CollisionMesh where it is, so the addresses the shape holds
    // stay valid.
    m_triangleMeshes.push_back(std::move(mesh));
    m_collisionShapes.emplace_back(shape);
    return shape;
}

// Makes a body and files it under its area, whose list owns it from then on, motion state
// included. A null result means that nothing was added to the world; the shape never changes
// owner.
btRigidBody* WorldManager::localCreateRigidBody(float mass, const btTransform& transform, btCollisionShape* shape,
                                                int area)
{
    if (!m_collisionWorld || area < 0 || area >= kMaxAreas)
        return nullptr;
    // Counts every handle in the broadphase, so other objects in the world use up the same limit.
    if (m_broadphase->getNumHandles() >= kMaxStaticBodies) {
        Logs::errorf("area %d: the collision world holds its %d bodies already; a body is left out", area,
                     kMaxStaticBodies);
        return nullptr;
    }
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass != 0.0f)
        shape->calculateLocalInertia(mass, inertia);
    auto* motion = new btDefaultMotionState(transform);
    auto* body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, motion, shape, inertia));
    m_collisionWorld->addRigidBody(body);
    btBroadphaseProxy* proxy = body->getBroadphaseHandle();
    // UpdateCollision and the near callback read the box straight from the proxy, so it is set
    // here to the exact box of the shape.
    shape->getAabb(body->getWorldTransform(), proxy->m_aabbMin, proxy->m_aabbMax);
    // The flag makes Bullet call its contact-added callback for this body; it is added to the
    // flags already set, which mark the body as static.
    body->setCollisionFlags(body->getCollisionFlags() | kCustomMaterialCallback);
    m_areaBodies[area].push_back(body);
    return body;
}

void WorldManager::AttachBodyProperty(btRigidBody* body, const char* text, int area, const char* nodeName)
{
    body->setUserPointer(new colObjectProperty(colObjectProperty::FromText(text, area, nodeName, m_direction)));
}

// Culling -----------------------------------------------------------------------

void WorldManager::EnableBody(btCollisionObject& body, bool enabled)
{
    // A zero group and mask match no other object, so a disabled body gets no new pairs and is
    // passed over by filtered queries. When enabled, it joins the default group and no longer the
    // static one Bullet chose on adding it.
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = enabled ? btBroadphaseProxy::DefaultFilter : 0;
    proxy->m_collisionFilterMask = enabled ? btBroadphaseProxy::AllFilter : 0;
    const int flags = body.getCollisionFlags();
    body.setCollisionFlags(enabled ? flags & ~kNoContactResponse : flags | kNoContactResponse);
    // setActivationState cannot leave DISABLE_SIMULATION.
    body.forceActivationState(enabled ? ACTIVE_TAG : DISABLE_SIMULATION);
}

// Prefers the ghost object, which is what takes part in collision, then the skater's scene node,
// then the origin if neither exists.
vector3df WorldManager::SkaterCollisionPosition() const
{
    if (m_ghostObject) {
        const btVector3& origin = m_ghostObject->getWorldTransform().getOrigin();
        return vector3df(origin.x(), origin.y(), origin.z());
    }
    ISceneNode* node = m_skater ? m_skater->GetSceneNode() : nullptr;
    return node ? node->getAbsolutePosition() : vector3df(0.0f, 0.0f, 0.0f);
}

const ISceneNode* WorldManager::ActiveCameraNode() const
{
    return m_activeCamera ? m_activeCamera->GetCamera() : nullptr;
}

// Free ride turns these bodies off whatever the skater's own switch says.
bool WorldManager::PipeSwitchBodiesOff() const
{
    return (m_skater && m_skater->GetPipeSwitch()) || World::GetInstance().m_gameMode == World::MODE_FREE_RIDE;
}

// Runs once until m_collisionCulled is cleared elsewhere; further calls do nothing, even with
// another radius or `force`. The camera passed in is ignored: the position comes from the active
// camera.
void WorldManager::UpdateCollision(engine::scene::ICameraSceneNode*, float radius, bool force)
{
    if (m_collisionCulled)
        return;
    m_collisionCulled = true;
    const vector3df skater = SkaterCollisionPosition();
    // The camera keeps bodies on only while a camera animation runs; otherwise the skater alone
    // decides.
    const ISceneNode* cameraNode = m_cameraAnimActive ? ActiveCameraNode() : nullptr;
    const vector3df camera = cameraNode ? cameraNode->getAbsolutePosition() : vector3df(0.0f, 0.0f, 0.0f);
    const bool pipeSwitchOff = PipeSwitchBodiesOff();
    // With a radius of 1000 the margin is 1500 across, so a box from 0 to 100 on X stays on for a
    // skater between -1500 and 1600.
    const btVector3 margin(radius + kCullMargin, radius + kCullMargin, kCullHeight);
    for (const std::vector<btRigidBody*>& bodies : m_areaBodies) {
        for (btRigidBody* body : bodies) {
            btBroadphaseProxy* proxy = body->getBroadphaseHandle();
            const auto* property = static_cast<const colObjectProperty*>(body->getUserPointer());
            if (property && property->m_pipeSwitch) {
                if (pipeSwitchOff) {
                    EnableBody(*body, false);
                    // The point lies so deep that Reaches fails for it as well: with the skater at
                    // height 0, a top of -100000 is below the limit of -50000.
                    proxy->m_aabbMin = proxy->m_aabbMax = kParkedBox;
                    continue;
                }
                // Back in play: the body's own box replaces the parked point.
                body->getCollisionShape()->getAabb(body->getWorldTransform(), proxy->m_aabbMin, proxy->m_aabbMax);
            }
            // Forcing turns on all the remaining bodies whatever the distance; parked pipe-switch
            // bodies have already been skipped above.
            if (force) {
                EnableBody(*body, true);
                continue;
            }
            const btVector3 min = proxy->m_aabbMin - margin;
            const btVector3 max = proxy->m_aabbMax + margin;
            EnableBody(*body, Inside(min, max, skater) || (cameraNode && Inside(min, max, camera)));
        }
    }
}

// Lets Bullet's own narrow phase run for a pair only if both boxes reach the same point, the
// skater's or the camera's; one box near each is not enough. With neither node at hand, no pair
// gets through. The camera counts here even when no camera animation runs, unlike in
// UpdateCollision.
void customNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    const WorldManager* world = WorldManager::s_worldManager;
    const ISceneNode* skater = world && world->m_skater ? world->m_skater->GetSceneNode() : nullptr;
    const ISceneNode* camera = world ? world->ActiveCameraNode() : nullptr;
    const auto bothReach = [&pair](const ISceneNode* node) {
        if (!node)
            return false;
        const vector3df p = node->getAbsolutePosition();
        return Reaches(*pair.m_pProxy0, p) && Reaches(*pair.m_pProxy1, p);
    };
    if (bothReach(skater) || bothReach(camera))
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}
