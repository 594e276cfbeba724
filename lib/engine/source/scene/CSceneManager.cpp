/*
 * Runs a scene: it keeps the scene clock, draws the node tree pass by pass, loads meshes and finds
 * nodes. update moves the time on and hands it to the tree; drawAll then lets the active camera
 * and the nodes register, and fileForRendering culls them and files them in the list of their
 * pass. The lists keep plain node, data and material pointers with sort keys taken at
 * registration, so what they point to must live until renderList has drawn and emptied them. Nodes
 * to be deleted therefore wait in a queue, which holds a reference, until the passes are over.
 * Driver, cache, loaders, factories and camera are reference counted, and the destructor releases
 * them in a fixed order.
 */
#include "scene/CSceneManager.h"

#include "CColladaBinaryFileLoader.h"

#include "gui/ICursorControl.h"
#include "gui/IGUIEnvironment.h"
#include "io/IFileSystem.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "scene/CDefaultSceneNodeFactory.h"
#include "scene/CMeshCache.h"
#include "scene/IAnimatedMesh.h"
#include "scene/ICameraSceneNode.h"
#include "scene/IMeshLoader.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/ISceneNodeFactory.h"
#include "video/IMaterialRenderer.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <strings.h>

namespace engine {
namespace scene {

// Both counters are static, so all scene managers add to the same pair until a drawAll publishes
// and resets them.
u32 CSceneManager::Stats::calls = 0;
u32 CSceneManager::Stats::culled = 0;
// Held as a pointer so that the builder can be exchanged; loadColladaScene treats null as an
// unsupported format.
CSceneManager::ColladaSceneBuilder CSceneManager::s_colladaSceneBuilder = &CColladaBinaryFileLoader::buildScene;

namespace {

template <class T>
void grabIfSet(T* object)
{
    if (object)
        object->grab();
}

// Taking the pointer by reference lets it be nulled, so a second call on the same member does
// nothing.
template <class T>
void dropAndClear(T*& object)
{
    if (object)
        object->drop();
    object = nullptr;
}

// Gives back the one reference the list holds on each entry. Entries are not tested for null, so
// whatever fills such a list must keep null out.
template <class T>
void dropAll(core::array<T*>& list)
{
    for (u32 i = 0; i < list.size(); ++i)
        list[i]->drop();
    list.clear();
}

// The first node below start (start included) in pre-order that matches.
template <class Matches>
ISceneNode* findNode(ISceneNode* start, const Matches& matches)
{
    if (matches(start))
        return start;
    for (ISceneNode* child : start->getChildren())
        if (ISceneNode* found = findNode(child, matches))
            return found;
    return nullptr;
}

// Visits in the same pre-order as findNode but goes on below a match, so matching nodes nested in
// one another are all reported, parents first.
template <class Matches>
void collectNodes(ISceneNode* start, const Matches& matches, core::array<ISceneNode*>& out)
{
    if (matches(start))
        out.push_back(start);
    for (ISceneNode* child : start->getChildren())
        collectNodes(child, matches, out);
}

// The root is left out because the callers compare distances, and squaring keeps their order: 3
// and 4 compare like 9 and 16.
f32 squaredDistance(const core::vector3df& a, const core::vector3df& b)
{
    const f32 x = a.X - b.X, y = a.Y - b.Y, z = a.Z - b.Z;
    return x * x + y * y + z * z;
}

// -1, 0 or 1 as a is below, equal to or above b.
template <class T>
s32 order(const T& a, const T& b)
{
    // Uses nothing but operator<. Values that are unordered, such as a float NaN, come out as 0,
    // the same as equal ones.
    return a < b ? -1 : (b < a ? 1 : 0);
}

s32 orderColors(video::SColor a, video::SColor b)
{
    // The channels in memory order.
    if (s32 c = order(a.getRed(), b.getRed()))
        return c;
    if (s32 c = order(a.getGreen(), b.getGreen()))
        return c;
    if (s32 c = order(a.getBlue(), b.getBlue()))
        return c;
    return order(a.getAlpha(), b.getAlpha());
}

s32 orderTextureMatrices(const video::SMaterial& a, const video::SMaterial& b)
{
    for (u32 layer = 0; layer < video::SMaterial::MaxTextureLayers; ++layer) {
        const f32* m = a.getTextureMatrix(layer).pointer();
        const f32* n = b.getTextureMatrix(layer).pointer();
        if (m == n) // layers without a matrix share the identity
            continue;
        for (u32 i = 0; i < 16; ++i)
            if (s32 c = order(m[i], n[i]))
                return c;
    }
    return 0;
}

// The material order of the render lists after the sort keys, field by
// field in declaration order (never raw bytes, whose padding would decide).
s32 orderMaterialFields(const video::SMaterial& a, const video::SMaterial& b)
{
    if (&a == &b)
        return 0;
    const s32 typeA = s32(u32(a.getMaterialType()) << 4 | (a.getFlags() & 31));
    const s32 typeB = s32(u32(b.getMaterialType()) << 4 | (b.getFlags() & 31));
    if (s32 c = order(typeA, typeB))
        return c;
    using video::ITexture;
    // Textures compare by serial number and not by address, layer by layer, which brings materials
    // with the same textures next to each other.
    for (u32 layer = 0; layer < video::SMaterial::MaxTextureLayers; ++layer)
        if (s32 c = order(ITexture::serialOf(a.getTexture(layer)), ITexture::serialOf(b.getTexture(layer))))
            return c;
    // The flags are compared in full before the colours. Past this line both materials have the
    // same flags, which is why the colour material test further down can look at a alone.
    if (s32 c = order(a.getFlags(), b.getFlags()))
        return c;
    if (s32 c = order(a.getZBufferFuncWord(), b.getZBufferFuncWord()))
        return c;
    if (s32 c = orderColors(a.getAmbientColor(), b.getAmbientColor()))
        return c;
    if (s32 c = orderColors(a.getEmissiveColor(), b.getEmissiveColor()))
        return c;
    if (s32 c = orderColors(a.getSpecularColor(), b.getSpecularColor()))
        return c;
    if (s32 c = order(a.getShininess(), b.getShininess()))
        return c;
    if (s32 c = order(a.getThickness(), b.getThickness()))
        return c;
    if (s32 c = order(a.getMaterialTypeParam(), b.getMaterialTypeParam()))
        return c;
    if (s32 c = order(a.getMaterialTypeParam2(), b.getMaterialTypeParam2()))
        return c;
    // With colour material on, the vertex colours stand in for diffuse.
    if (!(a.getFlags() & video::EMF_COLOR_MATERIAL))
        if (s32 c = orderColors(a.getDiffuseColor(), b.getDiffuseColor()))
            return c;
    return orderTextureMatrices(a, b);
}

// Steps 2 on of both orderings: no material first, then the material
// order, then fewer vertices first. Every tie falls through to a total
// order, so the sort sees a strict weak ordering.
template <class Entry>
bool drawnBefore(const Entry& a, const Entry& b)
{
    // With exactly one material missing, the entry without it goes first. With both missing, the
    // node address decides, which keeps the entries of one node together.
    if (!a.Material || !b.Material) {
        if (a.Material || b.Material)
            return !a.Material;
        if (a.Node != b.Node)
            return a.Node < b.Node;
    } else if (a.MaterialKey != b.MaterialKey) {
        // The key is a hash, so this one integer compare settles most differing pairs cheaply.
        // Equal keys don't prove equal materials, so the class or the fields still have to decide.
        return a.MaterialKey < b.MaterialKey;
    } else if (a.MaterialClass && a.MaterialClass == b.MaterialClass) {
        // equal materials
    } else if (s32 c = orderMaterialFields(*a.Material, *b.Material)) {
        return c < 0;
    }
    // Reached when the materials count as equal, or when both are missing and the node is the
    // same.
    return a.VertexCount < b.VertexCount;
}

// Serves the entry types that have no layer and reports 0 for them. The two overloads below are
// not templates, so the compiler prefers them for the solid and transparent entries, which do
// carry a layer.
template <class Entry>
CSceneManager::SRenderedEntry renderedEntry(const Entry& entry)
{
    return { entry.Node, entry.Data, 0 };
}

CSceneManager::SRenderedEntry renderedEntry(const CSceneManager::SDefaultNodeEntry& entry)
{
    return { entry.Node, entry.Data, entry.Layer };
}

CSceneManager::SRenderedEntry renderedEntry(const CSceneManager::STransparentNodeEntry& entry)
{
    return { entry.Node, entry.Data, entry.Layer };
}

// Both out pointers are optional. An idle entry has a null node, so outside a pass the result is
// null.
ISceneNode* reportEntry(const CSceneManager::SRenderedEntry& entry, void** data, s32* layer)
{
    if (data)
        *data = entry.Data;
    if (layer)
        *layer = entry.Layer;
    return entry.Node;
}

} // namespace

// Takes a snapshot at registration: key, class and vertex count are stored, so comparisons during
// the sort need no calls into the node. A material changed after registering keeps its old place
// in the order for this frame.
CSceneManager::SDefaultNodeEntry CSceneManager::SDefaultNodeEntry::make(ISceneNode* node, void* data,
                                                                        const video::SMaterial* material, s32 layer,
                                                                        u32 materialClass)
{
    // Bringing the key up to date here is what comparing would do.
    return { node,
             data,
             material,
             layer,
             material ? material->getHashValue() : 0u,
             materialClass,
             node->getRenderVertexCount(data) };
}

// Same snapshot as for solid entries, plus the distance the caller has worked out.
CSceneManager::STransparentNodeEntry CSceneManager::STransparentNodeEntry::make(ISceneNode* node, void* data,
                                                                                const video::SMaterial* material,
                                                                                s32 layer, f32 distance,
                                                                                u32 materialClass)
{
    return { node,          data,
             material,      layer,
             distance,      material ? material->getHashValue() : 0u,
             materialClass, node->getRenderVertexCount(data) };
}

// Higher layers are drawn first: layer 2 comes before layer 1, whatever their materials are.
// Within a layer the material order groups equal materials.
bool CSceneManager::SDefaultNodeEntry::operator<(const SDefaultNodeEntry& other) const
{
    if (Layer != other.Layer)
        return Layer > other.Layer;
    return drawnBefore(*this, other);
}

bool CSceneManager::STransparentNodeEntry::operator<(const STransparentNodeEntry& other) const
{
    if (Layer != other.Layer)
        return Layer > other.Layer;
    // The farther entry goes first, so that nearer transparent surfaces blend over those behind
    // them. Material grouping matters here just for entries at the same distance.
    if (Distance != other.Distance)
        return Distance > other.Distance;
    return drawnBefore(*this, other);
}

// Construction and teardown ----------------------------------------------------

CSceneManager::CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
                             IMeshCache* cache, gui::IGUIEnvironment* guiEnvironment)
    : ISceneNode(nullptr, nullptr, -1), Driver(driver), FileSystem(fs), GUIEnvironment(guiEnvironment),
      CursorControl(cursorControl), MeshCache(cache)
{
    // The base class was constructed with null for its pointers, so the manager enters itself here
    // as the manager of its own root node.
    setSceneManager(this);
    grabIfSet(Driver);
    grabIfSet(FileSystem);
    grabIfSet(CursorControl);
    grabIfSet(GUIEnvironment);
    // Either way this manager ends up owning one reference: a grabbed one on a shared cache, or
    // the creation reference of a new one. The single drop in the destructor fits both.
    if (MeshCache)
        MeshCache->grab();
    else
        MeshCache = new CMeshCache;
    // The foreign mesh formats are not read by this engine: ".bdae" is the
    // one mesh format.
    MeshLoaderList.push_back(new CColladaBinaryFileLoader(this, FileSystem));
    // Registering grabs the factory, so the creation reference is dropped again and the list is
    // left as the owner.
    ISceneNodeFactory* factory = new CDefaultSceneNodeFactory(this);
    registerSceneNodeFactory(factory);
    factory->drop();
    // Marks where the loaders made here end. Entries from this index on were added from outside,
    // and adoptNewManager passes on just those.
    OwnMeshLoaderCount = MeshLoaderList.size();
}

CSceneManager::~CSceneManager()
{
    // The tree goes first, while everything its nodes may still reach lives;
    // the driver goes last.
    clearDeletionList();
    ISceneNode::removeAll();
    removeAnimators();
    removeBindedAnimators();
    // Releases the camera's reference through the same path as a camera change, after the tree has
    // let go of its own.
    setActiveCamera(nullptr);
    dropAndClear(FileSystem);
    dropAndClear(CursorControl);
    dropAndClear(GUIEnvironment);
    dropAll(MeshLoaderList);
    dropAndClear(MeshCache);
    dropAll(SceneNodeFactoryList);
    dropAll(SceneNodeAnimatorFactoryList);
    dropAndClear(Driver);
}

ISceneManager* CSceneManager::createNewSceneManager(bool cloneContent)
{
    // The new manager shares this one's driver, file system and mesh cache, so a mesh loaded
    // through one is found by the other. The creation reference goes to the caller.
    return adoptNewManager(new CSceneManager(Driver, FileSystem, CursorControl, MeshCache, GUIEnvironment),
                           cloneContent);
}

CSceneManager* CSceneManager::adoptNewManager(CSceneManager* manager, bool cloneContent)
{
    // The new manager made its own loaders; the added ones join it in the
    // same order, so that they keep their priority.
    for (u32 i = OwnMeshLoaderCount; i < MeshLoaderList.size(); ++i)
        manager->addExternalMeshLoader(MeshLoaderList[i]);
    if (cloneContent)
        manager->cloneMembers(this);
    return manager;
}

// Meshes and pre-compiled scenes -------------------------------------------------

IAnimatedMesh* CSceneManager::getMesh(const c8* fileName)
{
    if (!fileName)
        return nullptr;
    // The cache is asked first, so a name that is already loaded opens no file.
    if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(fileName))
        return cached;
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(fileName) : nullptr;
    if (!file) {
        os::Printer::log("Could not load mesh, because file could not be opened.", fileName, ELL_ERROR);
        return nullptr;
    }
    // The file was created here, so it is dropped here whether or not loading worked. The overload
    // below leaves the file's reference to its caller.
    IAnimatedMesh* mesh = loadMesh(file, fileName);
    file->drop();
    return mesh;
}

IAnimatedMesh* CSceneManager::getMesh(io::IReadFile* file)
{
    if (!file)
        return nullptr;
    // The name alone decides: a file whose name is already cached is not read, even if its content
    // differs.
    if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(file->getFileName()))
        return cached;
    return loadMesh(file, file->getFileName());
}

IAnimatedMesh* CSceneManager::loadMesh(io::IReadFile* file, const c8* name)
{
    // The lower-case copy serves the extension test; the cache and the log get the name as it was
    // passed in.
    core::stringc lowerName(name);
    lowerName.make_lower();
    IAnimatedMesh* mesh = nullptr;
    // Runs from the last loader to the first, so a loader added later takes priority. i-- > 0
    // tests before it decrements: with 2 loaders it visits 1, then 0, and then stops without using
    // the wrapped index.
    for (u32 i = MeshLoaderList.size(); i-- > 0 && !mesh;) {
        if (!MeshLoaderList[i]->isALoadableFileExtension(lowerName.c_str()))
            continue;
        // A loader tried before may have moved the read position before giving up, so each attempt
        // starts at the beginning.
        file->seek(0);
        mesh = MeshLoaderList[i]->createMesh(file);
    }
    if (!mesh) {
        os::Printer::log("Could not load mesh, file format seems to be unsupported", name, ELL_ERROR);
        return nullptr;
    }
    MeshCache->addMesh(name, mesh);
    // Gives up the creation reference once the mesh is in the cache. The returned pointer then
    // relies on the cache, and callers must not drop it unless they grab it.
    mesh->drop();
    os::Printer::log("Loaded mesh", name, ELL_INFORMATION);
    return mesh;
}

ISceneNode* CSceneManager::loadColladaScene(const c8* fileName)
{
    io::IReadFile* file = FileSystem && fileName ? FileSystem->createAndOpenFile(fileName) : nullptr;
    if (!file) {
        os::Printer::log("Could not load mesh, because file could not be opened.", fileName, ELL_ERROR);
        return nullptr;
    }
    ISceneNode* root = loadColladaScene(file);
    file->drop();
    return root;
}

ISceneNode* CSceneManager::loadColladaScene(io::IReadFile* file)
{
    if (!file)
        return nullptr;
    // The flag is forced on while the scene is built and put back afterwards. Between the two
    // there is no early return, so the old value comes back on failure as well.
    const bool createInstances = Parameters.getAttributeAsBool(CreateSceneInstancesParameter);
    Parameters.setAttribute(CreateSceneInstancesParameter, true);
    core::stringc lowerName(file->getFileName());
    lowerName.make_lower();
    ISceneNode* root = nullptr;
    // The extension is looked for anywhere in the lower-case name, and a result of 0 or more means
    // it was found. The mesh cache is not involved, so each call builds a new tree.
    if (lowerName.find(".bdae") >= 0 && s_colladaSceneBuilder)
        root = s_colladaSceneBuilder(file);
    if (root)
        os::Printer::log("Loaded mesh", file->getFileName(), ELL_INFORMATION);
    else
        os::Printer::log("Could not load mesh, file format seems to be unsupported", file->getFileName(), ELL_ERROR);
    Parameters.setAttribute(CreateSceneInstancesParameter, createInstances);
    return root;
}

void CSceneManager::addExternalMeshLoader(IMeshLoader* externalLoader)
{
    if (!externalLoader)
        return;
    // The list takes its own reference and the caller keeps its own. Null is turned away above
    // because dropAll and loadMesh use the entries unchecked.
    externalLoader->grab();
    MeshLoaderList.push_back(externalLoader);
}

IMeshManipulator* CSceneManager::getMeshManipulator()
{
    return Driver ? Driver->getMeshManipulator() : nullptr;
}

// Look-ups ---------------------------------------------------------------------

ISceneNode* CSceneManager::getSceneNodeFromId(s32 id, ISceneNode* start)
{
    // Without a start node the search begins at the manager itself, which is also a node and can
    // be the match. If several nodes share an id, the first in pre-order is returned.
    return findNode(start ? start : this, [id](ISceneNode* node) { return node->getID() == id; });
}

ISceneNode* CSceneManager::getSceneNodeFromUID(const c8* uid, ISceneNode* start)
{
    return (start ? start : this)->getSceneNodeFromUID(uid);
}

ISceneNode* CSceneManager::getSceneNodeFromName(const c8* name, ISceneNode* start)
{
    if (!name)
        return nullptr;
    // Names are compared without regard to case, so "Door" finds a node called "door".
    return findNode(start ? start : this, [name](ISceneNode* node) { return strcasecmp(node->getName(), name) == 0; });
}

ISceneNode* CSceneManager::getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start)
{
    // ESNT_ANY matches at once, so asking for it returns the start node itself.
    return findNode(start ? start : this,
                    [type](ISceneNode* node) { return type == ESNT_ANY || node->getType() == type; });
}

void CSceneManager::getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes, ISceneNode* start)
{
    // Matches are appended; whatever outNodes already holds stays in it.
    collectNodes(
        start ? start : this, [type](ISceneNode* node) { return type == ESNT_ANY || node->getType() == type; },
        outNodes);
}

// Camera, events, clearing ---------------------------------------------------------

void CSceneManager::setActiveCamera(ICameraSceneNode* camera)
{
    // The new camera is grabbed before the old one is dropped. In the other order, setting the
    // current camera again could destroy it when this is its last reference.
    grabIfSet(camera);
    if (ActiveCamera)
        ActiveCamera->drop();
    ActiveCamera = camera;
}

bool CSceneManager::postEventFromUser(const SEvent& event)
{
    return ActiveCamera && ActiveCamera->OnEvent(event);
}

void CSceneManager::clear()
{
    removeAll();
}

void CSceneManager::removeAll()
{
    // The camera is released too, since it would otherwise outlive the tree. Until a new one is
    // set, nothing is culled and postEventFromUser returns false.
    ISceneNode::removeAll();
    setActiveCamera(nullptr);
}

E_SCENE_NODE_RENDER_PASS CSceneManager::setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass)
{
    // The old pass is returned so that a caller can put it back later.
    const E_SCENE_NODE_RENDER_PASS previous = CurrentRendertime;
    CurrentRendertime = pass;
    return previous;
}

const core::aabbox3df& CSceneManager::getBoundingBox() const
{
    // The root has no extent of its own, so it reports a single point at the origin. It is static
    // because the method returns a reference.
    static const core::aabbox3df empty(core::vector3df(0.0f, 0.0f, 0.0f));
    return empty;
}

// Factories --------------------------------------------------------------------

void CSceneManager::registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd)
{
    if (!factoryToAdd)
        return;
    factoryToAdd->grab();
    SceneNodeFactoryList.push_back(factoryToAdd);
}

ISceneNodeFactory* CSceneManager::getSceneNodeFactory(u32 index)
{
    return index < SceneNodeFactoryList.size() ? SceneNodeFactoryList[index] : nullptr;
}

void CSceneManager::registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd)
{
    if (!factoryToAdd)
        return;
    factoryToAdd->grab();
    SceneNodeAnimatorFactoryList.push_back(factoryToAdd);
}

ISceneNodeAnimatorFactory* CSceneManager::getSceneNodeAnimatorFactory(u32 index)
{
    return index < SceneNodeAnimatorFactoryList.size() ? SceneNodeAnimatorFactoryList[index] : nullptr;
}

const c8* CSceneManager::getSceneNodeTypeName(ESCENE_NODE_TYPE type)
{
    // Searches from the newest factory to the oldest, so a factory registered later can override a
    // type of the default one.
    for (u32 i = SceneNodeFactoryList.size(); i-- > 0;)
        if (const c8* name = SceneNodeFactoryList[i]->getCreateableSceneNodeTypeName(type))
            return name;
    return nullptr;
}

ISceneNode* CSceneManager::addSceneNode(const c8* sceneNodeTypeName, ISceneNode* parent)
{
    for (u32 i = SceneNodeFactoryList.size(); i-- > 0;)
        if (ISceneNode* node = SceneNodeFactoryList[i]->addSceneNode(sceneNodeTypeName, parent))
            return node;
    return nullptr;
}

const c8* CSceneManager::getAnimatorTypeName(s32 type)
{
    // Here the order is oldest first, unlike for scene nodes: the factory registered first wins
    // when two know the same type.
    for (u32 i = 0; i < SceneNodeAnimatorFactoryList.size(); ++i)
        if (const c8* name = SceneNodeAnimatorFactoryList[i]->getCreateableSceneNodeAnimatorTypeNameOf(type))
            return name;
    return nullptr;
}

// Attributes of the root ---------------------------------------------------------

void CSceneManager::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (!out)
        return;
    out->addString("Name", m_name.c_str());
    out->addInt("Id", m_id);
    out->addColorf("AmbientLight", AmbientLight);
}

void CSceneManager::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    if (!in)
        return;
    m_name = in->getAttributeAsString("Name");
    m_id = in->getAttributeAsInt("Id");
    AmbientLight = in->getAttributeAsColorf("AmbientLight");
    // The transform, visibility, culling and debug state of the root are not written by
    // serializeAttributes, so loading sets them to fixed defaults and nothing is left over from
    // the previous scene.
    setPosition(core::vector3df(0.0f, 0.0f, 0.0f));
    setRotation(core::quaternion());
    setScale(core::vector3df(1.0f, 1.0f, 1.0f));
    setVisible(true);
    setAutomaticCulling(EAC_BOX);
    setDebugDataVisible(0);
    m_stateFlags &= ~u32(ESNS_DEBUG_OBJECT);
    // Comes last so that the absolute transform is worked out from the values set above.
    updateAbsolutePosition(false);
}

// Registration ---------------------------------------------------------------------

bool CSceneManager::registerNodeForRendering(ISceneNode* node, const video::SMaterial* material, void* data,
                                             E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* position, s32 layer)
{
    // Every request is counted here, and each one that was not filed is counted as culled. That
    // covers a null node, a camera registered twice and an unknown pass as well as nodes out of
    // view.
    ++Stats::calls;
    const bool filed = fileForRendering(node, material, data, pass, position, layer);
    if (!filed)
        ++Stats::culled;
    return filed;
}

bool CSceneManager::fileForRendering(ISceneNode* node, const video::SMaterial* material, void* data,
                                     E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* position, s32 layer)
{
    if (!node)
        return false;
    // The special value means the caller leaves the choice to the node. It has to be replaced
    // before the layer is stored, since the sort compares layers as plain numbers.
    if (layer == NODE_OWN_RENDERING_LAYER)
        layer = node->getRenderingLayer();
    switch (pass) {
    case ESNRP_CAMERA:
        // drawAll registers the active camera itself, and the walk over the tree may reach it
        // again. The second request is refused so that the camera renders once.
        for (u32 i = 0; i < CameraList.size(); ++i)
            if (CameraList[i].Node == node)
                return false;
        CameraList.push_back(SUnsortedNodeEntry{ node, data });
        return true;
    case ESNRP_LIGHT:
        // Lights are not culled, since a light out of view can still shine on visible nodes. Their
        // distance picks which ones fit the driver's limit.
        LightList.push_back(SDistanceNodeEntry{ node, data, lightDistance(node) });
        return true;
    case ESNRP_SKY_BOX:
        SkyBoxList.push_back(SUnsortedNodeEntry{ node, data });
        return true;
    case ESNRP_AUTOMATIC:
        if (isCulled(node))
            return false;
        // The material picks the list; a null material counts as solid. TransparentAsSolid sends
        // everything to the solid list.
        return isTransparentMaterial(material) && !TransparentAsSolid
            ? appendTransparent(node, material, data, position, layer)
            : appendSolid(node, material, data, layer);
    case ESNRP_SOLID:
        return !isCulled(node) && appendSolid(node, material, data, layer);
    case ESNRP_SHADOW:
        if (isCulled(node))
            return false;
        ShadowNodeList.push_back(SUnsortedNodeEntry{ node, data });
        return true;
    case ESNRP_TRANSPARENT:
        if (isCulled(node))
            return false;
        return TransparentAsSolid ? appendSolid(node, material, data, layer)
                                  : appendTransparent(node, material, data, position, layer);
    default:
        return false;
    }
}

bool CSceneManager::appendSolid(ISceneNode* node, const video::SMaterial* material, void* data, s32 layer)
{
    // The class is worked out before push_back runs, so materialClassOf still sees the lists
    // without this entry and can notice the first one of a frame.
    SolidNodeList.push_back(SDefaultNodeEntry::make(node, data, material, layer, materialClassOf(material)));
    return true;
}

bool CSceneManager::appendTransparent(ISceneNode* node, const video::SMaterial* material, void* data,
                                      const core::vector3df* position, s32 layer)
{
    // A node may pass its own sorting point, for instance for one part of a large mesh; otherwise
    // its world position is used.
    const core::vector3df at = position ? *position : node->getAbsoluteTransformation().getTranslation();
    // The offset is added to a squared distance, so it doesn't act as a length: a node 5 units
    // away with an offset of 10 sorts at 35. A larger value means drawn earlier.
    const f32 distance = squaredDistance(at, CamWorldPos) + node->getCameraOffset();
    TransparentNodeList.push_back(
        STransparentNodeEntry::make(node, data, material, layer, distance, materialClassOf(material)));
    return true;
}

u32 CSceneManager::materialClassOf(const video::SMaterial* material)
{
    // The numbers live as long as the entries that carry them: they start
    // again once both lists were drawn.
    if (SolidNodeList.empty() && TransparentNodeList.empty())
        MaterialClasses.clear();
    // Class 0 means "no class", and drawnBefore doesn't take two zeros as equal materials.
    return material ? MaterialClasses.classOf(*material, material->getHashValue()) : 0;
}

bool CSceneManager::isTransparentMaterial(const video::SMaterial* material)
{
    if (!material || !Driver)
        return false;
    const video::IMaterialRenderer* renderer = Driver->getMaterialRenderer(u32(material->getMaterialType()));
    return renderer && renderer->isTransparent();
}

f64 CSceneManager::lightDistance(ISceneNode* node) const
{
    const core::vector3df at = node->getAbsoluteTransformation().getTranslation();
    const core::aabbox3df& box = node->getBoundingBox();
    // This is the squared diagonal of the box, and half of it is taken off the squared distance,
    // so large lights rank as nearer. At 10 units, a box of 2 by 2 by 2 gives 100 - 0.5 * 12 = 94.
    const f32 extent = squaredDistance(box.MaxEdge, box.MinEdge);
    return f64(squaredDistance(at, CamWorldPos)) - 0.5 * f64(extent);
}

// Culling ----------------------------------------------------------------------------

bool CSceneManager::isCulled(const ISceneNode* node)
{
    // Without an active camera there is no frustum to test against, so the node is kept.
    if (!CullingEnabled || !ActiveCamera || !node)
        return false;
    const E_CULLING_TYPE type = node->getAutomaticCulling();
    if (type != EAC_BOX && type != EAC_FRUSTUM_BOX && type != EAC_FRUSTUM_BOX_3)
        return false;
    return boxIsCulled(node->getTransformedBoundingBox(), type);
}

// Tests a box handed in by the caller. CullingEnabled is not consulted here, and types other than
// the two named give false.
bool CSceneManager::isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type)
{
    if (!ActiveCamera || (type != EAC_BOX && type != EAC_FRUSTUM_BOX))
        return false;
    return boxIsCulled(box, type);
}

bool CSceneManager::boxIsCulled(const core::aabbox3df& box, E_CULLING_TYPE type) const
{
    const SViewFrustum* frustum = ActiveCamera->getViewFrustum();
    // The cheap test against the box around the frustum comes first and throws out distant nodes
    // before any plane is looked at. For EAC_BOX it is the whole test.
    const core::aabbox3df& view = frustum->boundingBox;
    // Boxes that touch overlap.
    if (box.MinEdge.X > view.MaxEdge.X || view.MinEdge.X > box.MaxEdge.X || box.MinEdge.Y > view.MaxEdge.Y ||
        view.MinEdge.Y > box.MaxEdge.Y || box.MinEdge.Z > view.MaxEdge.Z || view.MinEdge.Z > box.MaxEdge.Z)
        return true;
    static const u32 AllPlanes[] = { SViewFrustum::VF_FAR_PLANE,    SViewFrustum::VF_NEAR_PLANE,
                                     SViewFrustum::VF_LEFT_PLANE,   SViewFrustum::VF_RIGHT_PLANE,
                                     SViewFrustum::VF_BOTTOM_PLANE, SViewFrustum::VF_TOP_PLANE };
    // Near, top and bottom are left out: fewer planes to test, at the price of keeping some boxes
    // that the full set would reject.
    static const u32 SidePlanes[] = { SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_RIGHT_PLANE,
                                      SViewFrustum::VF_FAR_PLANE };
    const u32* planes;
    u32 count;
    if (type == EAC_FRUSTUM_BOX) {
        planes = AllPlanes;
        count = 6;
    } else if (type == EAC_FRUSTUM_BOX_3) {
        planes = SidePlanes;
        count = 3;
    } else {
        return false;
    }
    for (u32 i = 0; i < count; ++i) {
        const core::plane3df& plane = frustum->planes[planes[i]];
        // The corner farthest inside: if even it is outside, so is the box.
        const core::vector3df corner(plane.Normal.X >= 0.0f ? box.MinEdge.X : box.MaxEdge.X,
                                     plane.Normal.Y >= 0.0f ? box.MinEdge.Y : box.MaxEdge.Y,
                                     plane.Normal.Z >= 0.0f ? box.MinEdge.Z : box.MaxEdge.Z);
        // Normals point out of the frustum, so a positive value is outside. With normal (1, 0, 0)
        // and D = -10, a box from x 12 to 15 gives 12 - 10 = 2 and is culled, while one from 8 to
        // 15 gives -2 and stays. A box outside near an edge of the frustum may pass all planes; it
        // is then drawn needlessly but never lost.
        if (plane.Normal.dotProduct(corner) + plane.D > 0.0f)
            return true;
    }
    return false;
}

// The frame ------------------------------------------------------------------------------

void CSceneManager::update(f32 timeMs, bool onlyTime)
{
    // The special value sets the time from the engine clock; any other value is a step added to
    // the current time. The sum is kept in 64 bits so that small steps still count after a long
    // run.
    if (timeMs == SCENE_TIME_FROM_CLOCK)
        SceneTime = f64(os::Timer::getTime());
    else
        SceneTime += f64(timeMs);
    // A negative step may turn the time back, but not below zero. This also keeps the conversion
    // to an unsigned integer below defined. A time of 4294967301 reaches the nodes as 5.
    if (SceneTime < 0.0)
        SceneTime = 0.0;
    // The nodes see the time wrap at 32 bits, as the engine clock does.
    const u32 time = u32(u64(SceneTime));
    if (onlyTime)
        OnUpdateTime(time);
    else
        OnAnimate(time);
}

void CSceneManager::drawAll(ISceneNode* root)
{
    // Without a driver nothing is registered, so the lists don't fill up with entries that no pass
    // would empty.
    if (!beginFrame())
        return;
    // With no camera, distances are measured from the origin.
    CamWorldPos = core::vector3df(0.0f, 0.0f, 0.0f);
    if (ActiveCamera) {
        // Has to come before the tree registers: lights and transparent nodes work out their
        // distance from CamWorldPos as they are filed. It also means the active camera renders
        // when root is a subtree that doesn't contain it.
        ActiveCamera->OnRegisterSceneNode();
        CamWorldPos = ActiveCamera->getAbsolutePosition();
    }
    (root ? root : this)->OnRegisterSceneNode();

    // The order matters: cameras set the view, lights must be in place before anything lit is
    // drawn, and transparent nodes come last so that they blend over the finished solid picture.
    renderList(ESNRP_CAMERA, CameraList);
    renderLights();
    renderList(ESNRP_SKY_BOX, SkyBoxList);
    renderSolid();
    renderList(ESNRP_SHADOW, ShadowNodeList);
    renderTransparent();

    // The counts are handed over before they are reset for the next frame.
    endFrame(s32(Stats::calls), s32(Stats::culled));
    Stats::calls = 0;
    Stats::culled = 0;
}

bool CSceneManager::beginFrame()
{
    if (!Driver)
        return false;
    Parameters.setAttribute("drawn", 0);
    // Read from the parameters at each frame, so a change takes effect with the next drawAll.
    Driver->setOption(video::EDO_TRANSPARENT_KEEPS_DEPTH_WRITE,
                      Parameters.getAttributeAsBool("Allow_ZWrite_On_Transparent"));
    return true;
}

void CSceneManager::endFrame(s32 calls, s32 culled)
{
    // Runs after all passes, when the lists are empty and no entry can point to a node that is
    // freed here.
    clearDeletionList();
    CurrentRendertime = ESNRP_NONE;
    Parameters.setAttribute("calls", calls);
    Parameters.setAttribute("culled", culled);
}

void CSceneManager::renderLights()
{
    // Lights stay in the driver until removed, so last frame's are cleared before the current ones
    // add themselves.
    Driver->deleteAllDynamicLights();
    Driver->setAmbientLight(AmbientLight);
    if (LightList.size() >= 2)
        LightList.sort();
    const u32 limit = Driver->getMaximalDynamicLightAmount();
    // With 11 lights and a limit of 8, the first 8 in sort order render. renderList still empties
    // the whole list, so the other 3 don't carry over.
    renderList(ESNRP_LIGHT, LightList, LightList.size() < limit ? LightList.size() : limit);
}

void CSceneManager::renderSolid()
{
    // The option holds for the solid pass alone and is switched off before the passes that follow.
    Driver->setOption(video::EDO_NO_FLUSH_BEFORE_UNBATCHED_DRAW, true);
    sortAndRender(ESNRP_SOLID, SolidNodeList);
    Driver->setOption(video::EDO_NO_FLUSH_BEFORE_UNBATCHED_DRAW, false);
}

void CSceneManager::renderTransparent()
{
    sortAndRender(ESNRP_TRANSPARENT, TransparentNodeList);
}

template <class Entry>
void CSceneManager::sortAndRender(E_SCENE_NODE_RENDER_PASS pass, core::array<Entry>& list)
{
    if (list.size() >= 2)
        list.sort();
    // The array's sorted flag skips the sort: an entry changed in place
    // without clearing it would be drawn out of order.
    assert(std::is_sorted(list.const_pointer(), list.const_pointer() + list.size()) &&
           "render lists are drawn in their sort order");
    renderList(pass, list);
}

template <class Entry>
void CSceneManager::renderList(E_SCENE_NODE_RENDER_PASS pass, core::array<Entry>& list, u32 count)
{
    // Stands for "no entry", so that getCurrentRenderedNode and getNextRenderedNode return null
    // outside a pass and past the end of a list.
    static const SRenderedEntry none = { nullptr, nullptr, 0 };
    CurrentRendertime = pass;
    CurrentRenderedEntry = NextRenderedEntry;
    NextRenderedEntry = count ? renderedEntry(list[0]) : none;
    for (u32 i = 0; i < count; ++i) {
        CurrentRenderedEntry = NextRenderedEntry;
        // The look-ahead lets a node ask during its render what follows it. For a list of A and B,
        // A sees B as next and B sees null. The entry is copied out, so the list may grow
        // meanwhile.
        NextRenderedEntry = i + 1 < count ? renderedEntry(list[i + 1]) : none;
        CurrentRenderedEntry.Node->render(CurrentRenderedEntry.Data);
    }
    // Cleared before the list is emptied, so no later query reports a node from a finished pass.
    // An entry added to the same list during the loop is not drawn, since count is fixed, and is
    // discarded with the rest.
    CurrentRenderedEntry = none;
    NextRenderedEntry = none;
    // Emptied, not freed: the next frame fills the same storage.
    list.set_used(0);
}

// The template's body is in a .cpp file, so these instantiations make it available to other source
// files for the four entry types.
template void CSceneManager::renderList(E_SCENE_NODE_RENDER_PASS, core::array<SUnsortedNodeEntry>&, u32);
template void CSceneManager::renderList(E_SCENE_NODE_RENDER_PASS, core::array<SDistanceNodeEntry>&, u32);
template void CSceneManager::renderList(E_SCENE_NODE_RENDER_PASS, core::array<SDefaultNodeEntry>&, u32);
template void CSceneManager::renderList(E_SCENE_NODE_RENDER_PASS, core::array<STransparentNodeEntry>&, u32);

ISceneNode* CSceneManager::getCurrentRenderedNode(void** data, s32* layer) const
{
    return reportEntry(CurrentRenderedEntry, data, layer);
}

ISceneNode* CSceneManager::getNextRenderedNode(void** data, s32* layer) const
{
    return reportEntry(NextRenderedEntry, data, layer);
}

// Deletion queue ---------------------------------------------------------------------

void CSceneManager::addToDeletionQueue(ISceneNode* node)
{
    if (!node)
        return;
    // The reference keeps the node alive until the queue is worked off, even if its parent lets go
    // of it sooner. A node queued twice holds two references, one for each entry.
    node->grab();
    DeletionList.push_back(node);
}

void CSceneManager::clearDeletionList()
{
    // The size is read again at each step, so a node queued by one of these remove calls is
    // handled in the same run.
    for (u32 i = 0; i < DeletionList.size(); ++i) {
        // The node leaves the tree first, while the queue's reference still keeps it alive; the
        // drop after it may be the one that destroys it.
        DeletionList[i]->remove();
        DeletionList[i]->drop();
    }
    DeletionList.clear();
}

} // namespace scene
} // namespace engine
