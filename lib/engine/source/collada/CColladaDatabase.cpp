/*
 * Turns the records of a loaded scene file into live scene nodes, meshes, materials and images. A
 * database holds one counted reference on its CResFile and borrows a factory that creates most of
 * the objects. constructScene walks visual scenes, nodes and instances recursively, collecting
 * cameras, lights and some meshes in the root node on the way, and links cameras and particle
 * systems only once the whole tree stands. Records are found by id, and a missing one generally
 * yields null, which the callers pass over.
 */
#include "collada/CColladaDatabase.h"

#include "collada/CCameraSceneNode.h"
#include "CParticleSystemSceneNode.h"
#include "RecordLookup.h"
#include "collada/CColladaFactory.h"
#include "collada/CImage.h"
#include "collada/CLightSceneNode.h"
#include "collada/CResFile.h"
#include "collada/CResFileManager.h"
#include "collada/CRootSceneNode.h"
#include "os/Printer.h"
#include "scene/CColladaMeshSceneNode.h"
#include "scene/IColladaMesh.h"
#include "scene/ISceneNodeAnimator.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace engine {
namespace collada {

s32 CColladaDatabase::VersionCheckBehavior = 0;
// Shared by all databases. constructNode reads it for each record, so it has to be set before a
// scene is built.
bool CColladaDatabase::OptimizeSceneNodes = false;
// Used by default-constructed databases and for whatever is built from an external file, even when
// the referring database has a factory of its own.
CColladaFactory CColladaDatabase::DefaultFactory;

namespace {

// The id a reference ("#" + id) names: its first character is skipped
// unchecked.
const c8* idOf(const String& reference)
{
    // "#lamp" gives "lamp". An empty reference gives the empty string instead of a pointer past
    // its terminator. The result points into reference and is valid only as long as that string
    // is.
    const c8* text = reference.c_str();
    return *text ? text + 1 : text;
}

// Adds child under parent (when both exist) and gives up the caller's
// reference.
void adopt(scene::ISceneNode* parent, scene::ISceneNode* child)
{
    // Only child may be null, which is how a record that built nothing is passed over; parent must
    // exist.
    if (!child)
        return;
    // The parent takes the child before the caller's reference goes, so the child is never without
    // an owner.
    parent->addChild(child);
    child->drop();
}

void applyTransform(scene::ISceneNode* node, const SNode& record)
{
    node->setName(record.name.c_str());
    node->setPosition(core::vector3df(record.position[0], record.position[1], record.position[2]));
    node->setRotation(core::quaternion(record.rotation[0], record.rotation[1], record.rotation[2], record.rotation[3]));
    node->setScale(core::vector3df(record.scale[0], record.scale[1], record.scale[2]));
}

} // namespace

// Lifetime ----------------------------------------------------------------------

CColladaDatabase::CColladaDatabase() : m_factory(&DefaultFactory) { }

// The factory is borrowed: the destructor does not delete it, so it must outlive the database. If
// there is no cache, the database stays empty and getRoot returns null.
CColladaDatabase::CColladaDatabase(const c8* name, CColladaFactory* factory) : m_factory(factory)
{
    CResFileManager* cache = CResFileManager::s_Inst;
    take(cache ? cache->load(name, false, nullptr) : nullptr);
}

CColladaDatabase::CColladaDatabase(CResFile* resource, CColladaFactory* factory) : m_factory(factory)
{
    take(resource);
}

CColladaDatabase::CColladaDatabase(const CColladaDatabase& other) : m_factory(other.m_factory)
{
    // Both databases then share one resource, each with its own reference.
    take(other.m_resource);
}

CColladaDatabase& CColladaDatabase::operator=(const CColladaDatabase& other)
{
    // The copy takes the new reference; its destruction releases the old.
    CColladaDatabase copy(other);
    // Self-assignment works too: with the cache and this database as holders the count goes from 2
    // to 3 for the copy and back to 2, so the file is not unloaded.
    std::swap(m_resource, copy.m_resource);
    m_factory = other.m_factory;
    return *this;
}

CColladaDatabase::~CColladaDatabase()
{
    release();
}

void CColladaDatabase::take(CResFile* resource)
{
    // A resource whose count is not positive is treated as none at all, so it is neither grabbed
    // here nor dropped later.
    m_resource = resource && resource->getReferenceCount() > 0 ? resource : nullptr;
    if (m_resource)
        m_resource->grab();
}

// With auto-unload on, a resource that only the cache holds afterwards is
// unloaded.
void CColladaDatabase::release()
{
    CResFile* resource = m_resource;
    // Cleared first, so that a second release finds nothing to drop.
    m_resource = nullptr;
    if (!resource || resource->getReferenceCount() <= 0)
        return;
    // With a count of 1 this database is the last holder. The drop destroys the resource, so it
    // must not be looked at again, as the code further down does.
    if (resource->getReferenceCount() == 1) {
        resource->drop();
        return;
    }
    resource->drop();
    // A count of 2 falls to 1 here, but the remaining holder need not be the cache. Only when the
    // cache finds this very resource under its path is it unloaded; a count of 3 falls to 2 and
    // the file stays.
    CResFileManager* cache = CResFileManager::s_Inst;
    if (cache && cache->getAutoUnload() && resource->getReferenceCount() == 1 &&
        cache->get(resource->getPath().c_str(), false) == resource)
        cache->unload(resource->getPath().c_str(), false);
}

SCollada* CColladaDatabase::getRoot() const
{
    return m_resource ? m_resource->getRoot() : nullptr;
}

SCollada& CColladaDatabase::root() const
{
    // Look-ups need a file: an empty database builds nothing.
    assert(getRoot());
    // The assert is gone in builds with NDEBUG, so callers must make sure that a file is present.
    return *getRoot();
}

// Look-ups -----------------------------------------------------------------------

SNode* CColladaDatabase::getNode(const c8* id, SNode& from) const
{
    // Searches depth first, starting with the given node itself, so of several nodes with the same
    // id the first in document order wins. id must not be null.
    if (std::strcmp(from.id.c_str(), id) == 0)
        return &from;
    for (SNode& child : from.children)
        if (SNode* found = getNode(id, child))
            return found;
    return nullptr;
}

SGeometry* CColladaDatabase::getGeometry(const c8* id) const
{
    // The result points into the file's own data: it is not counted and lasts only while the
    // resource is loaded.
    return findById(root().geometries, id);
}

SController* CColladaDatabase::getController(const c8* id) const
{
    return findById(root().controllers, id);
}

SMaterial* CColladaDatabase::getMaterial(const c8* id) const
{
    return findById(root().materials, id);
}

SImage* CColladaDatabase::getImage(const c8* id) const
{
    return findById(root().images, id);
}

// Scenes ----------------------------------------------------------------------------

scene::ISceneNode* CColladaDatabase::constructScene() const
{
    // Tested here because the construction steps below dereference getRoot() without asking again.
    if (!getRoot())
        return nullptr;
    CRootSceneNode* root = m_factory->createScene(*this);
    if (!root)
        return nullptr;
    for (const SInstance& instance : getRoot()->sceneInstances) {
        if (instance.type != SInstance::VISUAL_SCENE)
            continue;
        // A url that matches no visual scene gives null, which constructVisualScene and adopt pass
        // through, so the other instances are still built.
        SVisualScene* visualScene = findById(getRoot()->visualScenes, idOf(instance.record->url));
        adopt(root, constructVisualScene(visualScene, root));
    }
    // These steps need the complete tree: a camera's target may be a node built after the camera.
    // Absolute transformations are brought up to date before the scene box is computed from the
    // nodes.
    root->updateAbsolutePosition(true);
    root->computeBoundingBox(root->getSceneBox());
    setTargetsOfCameras(root, root);
    // Entries of another node type, and null ones, fail the cast and are skipped.
    for (scene::ISceneNode* node : root->ParticleSystems)
        if (CParticleSystemSceneNode* system = dynamic_cast<CParticleSystemSceneNode*>(node))
            system->attach(root);
    root->setConstructed();
    return root;
}

// A camera targets the node whose UID its record names, or nothing.
void CColladaDatabase::setTargetsOfCameras(IRootSceneNode* root, scene::ISceneNode* scene) const
{
    // constructInstance stores what the factory returned without testing it, so the list can hold
    // null.
    for (CCameraSceneNode* camera : root->Cameras) {
        if (!camera)
            continue;
        const c8* uid = idOf(camera->getRecord()->target);
        // An empty target clears the target node, and the camera then looks down its own -z axis.
        camera->setTargetNode(*uid ? scene->getSceneNodeFromUID(uid) : nullptr);
    }
}

scene::ISceneNode* CColladaDatabase::buildScene(CResFile* resource, CColladaFactory* factory, bool withAnimator)
{
    if (!resource)
        return nullptr;
    // Declared before database and therefore destroyed after it, so the release in the database's
    // destructor still runs under the pause.
    CResFileManager::AutoUnloadPause pause;
    const CColladaDatabase database(resource, factory);
    scene::ISceneNode* scene = database.constructScene();
    // The animator is asked for only when there is a scene to carry it; otherwise nobody would
    // take over its reference.
    scene::ISceneNodeAnimator* animator = scene && withAnimator ? database.constructAnimator() : nullptr;
    if (animator) {
        scene->addAnimator(animator);
        // The scene keeps the animator from here on; this gives up the reference received from
        // constructAnimator.
        animator->drop();
    }
    return scene;
}

scene::ISceneNode* CColladaDatabase::constructScene(const c8* name, CColladaFactory* factory)
{
    CResFileManager* cache = CResFileManager::s_Inst;
    // A missing cache or a failed load arrives in buildScene as null and yields no scene.
    return buildScene(cache ? cache->load(name, false, nullptr) : nullptr, factory, true);
}

scene::ISceneNode* CColladaDatabase::constructScene(io::IReadFile* file, bool withAnimator, CColladaFactory* factory)
{
    CResFileManager* cache = CResFileManager::s_Inst;
    return buildScene(cache ? cache->load(file, false, nullptr, false) : nullptr, factory, withAnimator);
}

scene::ISceneNode* CColladaDatabase::constructVisualScene(SVisualScene* visualScene, IRootSceneNode* root) const
{
    if (!visualScene)
        return nullptr;
    // The visual scene becomes a grouping node of its own. It has no SNode behind it, hence the
    // null record.
    scene::ISceneNode* node = m_factory->createNode(*this, nullptr);
    if (!node)
        return nullptr;
    node->setName(visualScene->name.c_str());
    for (SNode& child : visualScene->nodes)
        adopt(node, constructNode(&child, root));
    return node;
}

// With OptimizeSceneNodes a node with a single instance is that instance's
// node; a single instance that builds nothing then leaves no node at all.
scene::ISceneNode* CColladaDatabase::constructNode(SNode* record, IRootSceneNode* root) const
{
    if (!record)
        return nullptr;
    scene::ISceneNode* group = nullptr;
    // A record with no instance, or with two or more, needs a group even when optimizing: there is
    // no single node that could carry its transformation and children. With three instances the
    // group gets three children, followed by the record's child nodes.
    if (!OptimizeSceneNodes || record->instances.count != 1) {
        group = record->billboard ? m_factory->createBillboard(*this, record) : m_factory->createNode(*this, record);
        if (!group)
            return nullptr;
    }
    scene::ISceneNode* node = group;
    for (const SInstance& instance : record->instances) {
        // With a group, each instance's node becomes its child and null is ignored. Without one
        // the loop runs exactly once, and node ends up as that single result, possibly null.
        scene::ISceneNode* made = constructInstance(instance, record, root);
        if (group)
            adopt(group, made);
        else
            node = made;
    }
    // Returning here leaves out the record's children as well, since they would have no parent.
    if (!node)
        return nullptr;
    // Applied to the group, the transformation moves all instances together. Without a group it is
    // set on the instance's own node and replaces the name and placement that node had.
    applyTransform(node, *record);
    for (SNode& child : record->children)
        adopt(node, constructNode(&child, root));
    return node;
}

// The caller owns one reference on the returned node and passes it on, as constructNode does
// through adopt. Types that are not handled, and ids that are not found, give null.
scene::ISceneNode* CColladaDatabase::constructInstance(const SInstance& instance, SNode* record,
                                                       IRootSceneNode* root) const
{
    switch (instance.type) {
    case SInstance::CAMERA: {
        SCamera* camera = findById(getRoot()->cameras, idOf(instance.record->url));
        if (!camera)
            return nullptr;
        CCameraSceneNode* node = m_factory->createCameraNode(*this, camera);
        // Remembered for setTargetsOfCameras. Without a root the camera is still built, but
        // nothing here aims it.
        if (root)
            root->Cameras.push_back(node);
        return node;
    }
    case SInstance::LIGHT: {
        SLight* light = findById(getRoot()->lights, idOf(instance.record->url));
        if (!light)
            return nullptr;
        CLightSceneNode* node = m_factory->createLight(*this, light);
        if (root)
            root->Lights.push_back(node);
        return node;
    }
    case SInstance::CONTROLLER:
    case SInstance::GEOMETRY:
    case SInstance::MODULAR_SKIN:
        return constructMeshInstance(instance, record, root);
    case SInstance::EMITTER: {
        SInstanceEmitter* emitter = instance.as<SInstanceEmitter>();
        scene::ISceneNode* node = constructEmitter(emitter, root);
        // A node exists only if emitter did, so this test also guards the access to emitter.
        if (node)
            node->setRenderingLayer(emitter->renderingLayer);
        return node;
    }
    case SInstance::FORCE:
        return constructForce(idOf(instance.record->url));
    default:
        return nullptr;
    }
}

// Builds the mesh first, then a node of the matching kind around it. record must not be null, as
// its user property is read at once.
scene::ISceneNode* CColladaDatabase::constructMeshInstance(const SInstance& instance, SNode* record,
                                                           IRootSceneNode* root) const
{
    void* userData = record->userProperty.get();
    scene::IColladaMesh* mesh = nullptr;
    scene::ISceneNode* node = nullptr;
    s32 layer = 0;
    if (instance.type == SInstance::MODULAR_SKIN) {
        SInstanceModularSkin* skin = instance.as<SInstanceModularSkin>();
        layer = skin->renderingLayer;
        // Unlike the other two branches, this one goes straight to the factory and binds no
        // materials here.
        mesh = m_factory->createModularSkin(*this, skin, root);
        node = mesh ? m_factory->createModularSkinNode(*this, mesh, root, userData) : nullptr;
    } else if (instance.type == SInstance::CONTROLLER) {
        SInstanceController* controller = instance.as<SInstanceController>();
        layer = controller->renderingLayer;
        mesh = constructController(controller, root);
        // The comparison relies on the order of the mesh types: SKINNED and those after it get a
        // skin node, those before it a plain mesh node.
        const bool skinned = mesh && mesh->getType() >= scene::IColladaMesh::SKINNED;
        if (mesh)
            node = skinned ? m_factory->createSkinNode(*this, mesh, root, userData)
                           : m_factory->createMeshNode(*this, mesh, root, userData);
    } else {
        SInstanceGeometry* geometry = instance.as<SInstanceGeometry>();
        layer = geometry->renderingLayer;
        mesh = constructGeometry(geometry, root);
        node = mesh ? m_factory->createMeshNode(*this, mesh, root, userData) : nullptr;
    }
    // The mesh came with a reference for this method. It is given up even when no node was made,
    // so the mesh does not leak; a node that uses it needs a reference of its own.
    if (mesh)
        mesh->drop();
    // The cast also turns a null node into null. By now the construct calls above have set the
    // material bindings.
    if (scene::CColladaMeshSceneNode* meshNode = dynamic_cast<scene::CColladaMeshSceneNode*>(node))
        meshNode->prepareMaterial();
    if (node) {
        node->setRenderingLayer(layer);
        // Plain geometry keeps the culling mode that its node was created with.
        if (instance.type != SInstance::GEOMETRY)
            node->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
    }
    return node;
}

// Meshes -----------------------------------------------------------------------------

scene::IColladaMesh* CColladaDatabase::constructGeometry(SGeometry* geometry, IRootSceneNode*) const
{
    // Geometry that serves only as a morph target is never shown by itself.
    if (!geometry || geometry->morphTargetOnly)
        return nullptr;
    return m_factory->createGeometry(*this, geometry);
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(const c8* id, IRootSceneNode* root) const
{
    return constructGeometry(getGeometry(id), root);
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(SInstanceGeometry* instance, IRootSceneNode* root) const
{
    if (!instance)
        return nullptr;
    const c8* file = instance->file.c_str();
    // An empty file name means that the geometry is in this file. Otherwise url is looked up in
    // the named one.
    scene::IColladaMesh* mesh = *file ? constructGeometry(file, idOf(instance->url), root)
                                      : constructGeometry(getGeometry(idOf(instance->url)), root);
    // The bindings belong to the instance, so they are resolved from this database even when the
    // mesh came from another file.
    if (mesh)
        bindMaterials(mesh, *instance, true);
    return mesh;
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(const c8* file, const c8* id, IRootSceneNode*) const
{
    CResFileManager* cache = CResFileManager::s_Inst;
    // The own resource is passed along with the file name, so an empty database cannot reach
    // external files and ends in the error below.
    CResFile* external = cache && m_resource ? cache->get(m_resource, file, true) : nullptr;
    if (!external) {
        os::Printer::log("File not found", file, ELL_ERROR);
        return nullptr;
    }
    // Has to outlive database, whose destructor releases the external file.
    CResFileManager::AutoUnloadPause pause;
    const CColladaDatabase database(external, &DefaultFactory);
    SGeometry* geometry = database.getGeometry(id);
    scene::IColladaMesh* mesh =
        geometry && !geometry->morphTargetOnly ? DefaultFactory.createGeometry(database, geometry) : nullptr;
    // Also reached when the geometry exists but is only a morph target. File "a.dae" with id "box"
    // is logged as "a.dae#box".
    if (!mesh) {
        const core::stringc where = core::stringc(file) + "#" + id;
        os::Printer::log("Geometry not found", where.c_str(), ELL_ERROR);
    }
    return mesh;
}

void CColladaDatabase::bindMaterials(scene::IColladaMesh* mesh, const SInstanceGeometry& instance,
                                     bool allowExternal) const
{
    // Takes the shorter of the two lists: three bindings on a mesh with two slots set two, while
    // two bindings on three slots leave the third as it was.
    const u32 count = core::min_(u32(instance.materialBindings.count), mesh->MaterialBindings.size());
    for (u32 i = 0; i < count; ++i) {
        const SMaterialBinding& binding = instance.materialBindings[s32(i)];
        const bool external = allowExternal && *binding.file.c_str();
        // A material that is not found is bound as null rather than skipped, so slot numbers keep
        // matching binding numbers.
        mesh->setMaterialBinding(i, external ? externalMaterial(mesh, binding) : getMaterial(binding.materialIndex));
    }
}

// The material stays a pointer into the other file's block, so the mesh
// keeps that file loaded.
SMaterial* CColladaDatabase::externalMaterial(scene::IColladaMesh* mesh, const SMaterialBinding& binding) const
{
    CResFileManager* cache = CResFileManager::s_Inst;
    CResFile* resource = cache ? cache->get(m_resource, binding.file.c_str(), true) : nullptr;
    const CColladaDatabase external(resource, &DefaultFactory);
    // Without a resource the external database is empty, and a look-up in it would trip the assert
    // in root().
    SMaterial* material = resource ? external.getMaterial(idOf(binding.url)) : nullptr;
    // Must happen before external goes out of scope: its release may unload a file that only the
    // cache still holds, and the material would dangle.
    if (material)
        mesh->keepResource(external);
    return material;
}

scene::IColladaMesh* CColladaDatabase::constructController(SController* controller, IRootSceneNode* root) const
{
    if (!controller)
        return nullptr;
    scene::IColladaMesh* mesh = nullptr;
    // Skins and morphs are registered with different lists of the root. A controller of neither
    // type yields no mesh.
    if (controller->type == SController::SKIN) {
        mesh = m_factory->createSkin(*this, controller, nullptr, root);
        if (mesh && root)
            root->addSkinnedMesh(mesh);
    } else if (controller->type == SController::MORPH) {
        mesh = m_factory->createMorph(*this, controller);
        if (mesh && root)
            root->MorphingMeshes.push_back(mesh);
    }
    return mesh;
}

scene::IColladaMesh* CColladaDatabase::constructController(const c8* id, IRootSceneNode* root) const
{
    return constructController(getController(id), root);
}

scene::IColladaMesh* CColladaDatabase::constructController(SInstanceController* instance, IRootSceneNode* root) const
{
    if (!instance)
        return nullptr;
    scene::IColladaMesh* mesh = constructController(getController(idOf(instance->url)), root);
    // External files are not allowed for controllers, so a file name in a binding is ignored and
    // the material index is used.
    if (mesh)
        bindMaterials(mesh, *instance, false);
    return mesh;
}

// Particles, materials, images ---------------------------------------------------------

// The node keeps the file's materials that the instance binds.
scene::ISceneNode* CColladaDatabase::constructEmitter(SInstanceEmitter* instance, IRootSceneNode* root) const
{
    SEmitter* emitter = instance ? findById(getRoot()->emitters, idOf(instance->url)) : nullptr;
    scene::ISceneNode* node =
        emitter ? m_factory->createParticleSystem(*this, emitter, &instance->forces, root) : nullptr;
    // Materials that are not found are left out, so positions in MaterialRecords can differ from
    // those of the bindings: three bindings with the second missing give two records.
    if (CParticleSystemSceneNode* system = dynamic_cast<CParticleSystemSceneNode*>(node))
        for (const SMaterialBinding& binding : instance->materialBindings)
            if (SMaterial* material = getMaterial(binding.materialIndex))
                system->MaterialRecords.push_back(material);
    return node;
}

scene::ISceneNode* CColladaDatabase::constructForce(const c8* id) const
{
    // Finds the force by id and lets its type choose the factory call; an unknown id or type gives
    // null.
    SForce* force = findById(getRoot()->forces, id);
    if (!force)
        return nullptr;
    switch (force->type) {
    case SForce::GRAVITY:
        return m_factory->createParticleSystemGravityForce(*this, force);
    case SForce::WIND:
        return m_factory->createParticleSystemWindForce(*this, force);
    case SForce::DEFLECTOR:
        return m_factory->createParticleSystemDeflectorForce(*this, force);
    default:
        return nullptr;
    }
}

CMaterial* CColladaDatabase::constructMaterial(const c8* id, IRootSceneNode* root) const
{
    SMaterial* material = getMaterial(id);
    return material ? m_factory->createMaterial(*this, material, root) : nullptr;
}

// A flip-book's image starts with the texture of its first entry.
CImage* CColladaDatabase::constructImage(const c8* id, IRootSceneNode*) const
{
    SImage* image = getImage(id);
    if (!image)
        return nullptr;
    s32 slot = image->textureSlot();
    // The first source is used only for its count, the second for its values. If these begin with
    // 7, 8, 9, the slot is 7; with a count of 0 nothing is read and the slot is -1.
    if (image->isFileList) {
        const SSource* sources = image->fileList->animation.sources.get();
        slot = sources[0].count > 0 ? *reinterpret_cast<const s32*>(sources[1].values.get()) : -1;
    }
    // Created directly, not through the factory; the new object belongs to the caller.
    return new CImage(*this, *image, slot);
}

} // namespace collada
} // namespace engine
