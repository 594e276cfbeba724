// The scene manager's creation operations: the stock nodes it builds, and the
// stock nodes, meshes, animators, selectors and writers it reports as not built.
#include "scene/CSceneManager.h"

#include "os/Printer.h"
#include "scene/CBillboardSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CCameraTargetTrackerSceneNode.h"
#include "scene/CEmptySceneNode.h"
#include "scene/CLightSceneNode.h"
#include "scene/CMeshCache.h"
#include "scene/CParticleSystemSceneNode.h"

namespace engine {
namespace scene {

// Node creation -------------------------------------------------------------

template <class Node>
Node* CSceneManager::attach(Node* node, ISceneNode* parent)
{
    (parent ? parent : this)->addChild(node);
    // The count of one from new is given up once the parent holds the node, so the parent decides
    // how long it lives. The order matters: dropped before addChild, the node would be destroyed
    // before it was attached. The returned pointer is borrowed, so a caller that keeps it beyond
    // the parent's hold must grab it, and must not drop it otherwise.
    node->drop();
    return node;
}

// Shared by the methods that have nothing to build. It only logs; each caller returns null itself,
// so code using those methods must test the result before touching it.
void CSceneManager::logNotBuilt(const c8* kind)
{
    // The kind goes in as the second text of the entry, so the message stays the same for each
    // component and only the kind tells them apart.
    os::Printer::log("This engine does not build the stock scene component", kind, ELL_WARNING);
}

// Builds a camera with a fixed look-at point and makes it the active one. A null parent puts it
// directly under the scene manager, as attach does for each node built here.
ICameraSceneNode* CSceneManager::addCameraSceneNode(ISceneNode* parent, const core::vector3df& position,
                                                    const core::vector3df& lookat, s32 id)
{
    ICameraSceneNode* camera = attach(new CCameraSceneNode(id, position, lookat), parent);
    // Creating a camera switches the view as a side effect. After two calls in a row the second
    // camera is active, so a caller that wants to keep the first must set it active again. The
    // camera is attached by now, so the parent's reference keeps it alive during this call.
    setActiveCamera(camera);
    return camera;
}

// The constructor takes the id first while this method takes it last, so keep the two orders apart
// when adding a parameter.
ILightSceneNode* CSceneManager::addLightSceneNode(ISceneNode* parent, const core::vector3df& position,
                                                  video::SColorf color, f32 radius, s32 id)
{
    return attach(new CLightSceneNode(id, position, color, radius), parent);
}

// Position and size change places on the way to the constructor. The two shades go on in the order
// given, top before bottom.
ISceneNode* CSceneManager::addBillboardSceneNode(ISceneNode* parent, const core::dimension2d<f32>& size,
                                                 const core::vector3df& position, s32 id, video::SColor shadeTop,
                                                 video::SColor shadeBottom)
{
    return attach(new CBillboardSceneNode(id, position, size, shadeTop, shadeBottom), parent);
}

// The caller gets a plain ISceneNode, so reaching particle functions such as the emitter takes a
// cast. The emitter choice is passed on unchanged to the node's constructor.
ISceneNode* CSceneManager::addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent, s32 id,
                                                      const core::vector3df& position, const core::vector3df& rotation,
                                                      const core::vector3df& scale)
{
    return attach(new CParticleSystemSceneNode(withDefaultEmitter, id, position, rotation, scale), parent);
}

// Takes no transform, unlike the other nodes built here; a caller that needs one sets it on the
// returned node.
ISceneNode* CSceneManager::addEmptySceneNode(ISceneNode* parent, s32 id)
{
    return attach(new CEmptySceneNode(id), parent);
}

// The parameters are unnamed because none is read. The given parent gains no child and the scene
// is unchanged, which holds for each node method here that logs and returns null.
ISceneNode* CSceneManager::addVolumeLightSceneNode(ISceneNode*, s32, u32, u32, video::SColor, video::SColor,
                                                   const core::vector3df&, const core::vector3df&,
                                                   const core::vector3df&)
{
    logNotBuilt("volume light scene node");
    return nullptr;
}

ISceneNode* CSceneManager::addCubeSceneNode(f32, ISceneNode*, s32, const core::vector3df&, const core::vector3df&,
                                            const core::vector3df&)
{
    logNotBuilt("cube scene node");
    return nullptr;
}

ISceneNode* CSceneManager::addSphereSceneNode(f32, s32, ISceneNode*, s32, const core::vector3df&,
                                              const core::vector3df&, const core::vector3df&)
{
    logNotBuilt("sphere scene node");
    return nullptr;
}

// The mesh is neither read nor grabbed, so the caller's reference to it stands exactly as before
// the call. The same goes for the mesh scene node below.
ISceneNode* CSceneManager::addAnimatedMeshSceneNode(IAnimatedMesh*, ISceneNode*, s32, const core::vector3df&,
                                                    const core::vector3df&, const core::vector3df&, bool)
{
    logNotBuilt("animated mesh scene node");
    return nullptr;
}

ISceneNode* CSceneManager::addMeshSceneNode(IMesh*, ISceneNode*, s32, const core::vector3df&, const core::vector3df&,
                                            const core::vector3df&, bool)
{
    logNotBuilt("mesh scene node");
    return nullptr;
}

ISceneNode* CSceneManager::addWaterSurfaceSceneNode(IMesh*, f32, f32, f32, ISceneNode*, s32, const core::vector3df&,
                                                    const core::vector3df&, const core::vector3df&)
{
    logNotBuilt("water surface scene node");
    return nullptr;
}

// Both overloads log the same kind, so the log does not tell whether an animated or a plain mesh
// was passed.
ISceneNode* CSceneManager::addOctTreeSceneNode(IAnimatedMesh*, ISceneNode*, s32, s32, bool)
{
    logNotBuilt("octree scene node");
    return nullptr;
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IMesh*, ISceneNode*, s32, s32, bool)
{
    logNotBuilt("octree scene node");
    return nullptr;
}

// The target is what the camera is given to track, while the parent is where it hangs in the tree;
// they may be different nodes. As with addCameraSceneNode, the new camera becomes the active one.
ICameraSceneNode* CSceneManager::addCameraSceneNodeTargetTraker(ISceneNode* target, ISceneNode* parent,
                                                                const core::vector3df& position, s32 id)
{
    ICameraSceneNode* camera = attach(new CCameraTargetTrackerSceneNode(id, position, target), parent);
    setActiveCamera(camera);
    return camera;
}

// Unlike the two camera methods that build a node, this one leaves the active camera as it was. A
// caller that goes on after the null result still renders through the earlier camera, if there was
// one.
ICameraSceneNode* CSceneManager::addCameraSceneNodeMaya(ISceneNode*, f32, f32, f32, s32)
{
    logNotBuilt("Maya camera animator");
    return nullptr;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeFPS(ISceneNode*, f32, f32, s32, SKeyMap*, s32, bool, f32)
{
    logNotBuilt("first-person camera animator");
    return nullptr;
}

// None of the six textures is grabbed, so the caller's references are untouched.
ISceneNode* CSceneManager::addSkyBoxSceneNode(video::ITexture*, video::ITexture*, video::ITexture*, video::ITexture*,
                                              video::ITexture*, video::ITexture*, ISceneNode*, s32)
{
    logNotBuilt("sky box scene node");
    return nullptr;
}

ISceneNode* CSceneManager::addSkyDomeSceneNode(video::ITexture*, u32, u32, f64, f64, ISceneNode*, s32)
{
    logNotBuilt("sky dome scene node");
    return nullptr;
}

// The file name is not opened or checked, so a missing height map gives the same warning and null
// as an existing one.
ISceneNode* CSceneManager::addTerrainSceneNode(const c8*, ISceneNode*, s32, const core::vector3df&,
                                               const core::vector3df&, const core::vector3df&, video::SColor, s32, s32,
                                               s32, bool)
{
    logNotBuilt("terrain scene node");
    return nullptr;
}

// Nothing is read from the file: its read position stays where it was and the caller still owns
// its reference.
ISceneNode* CSceneManager::addTerrainSceneNode(io::IReadFile*, ISceneNode*, s32, const core::vector3df&,
                                               const core::vector3df&, const core::vector3df&, video::SColor, s32, s32,
                                               s32, bool)
{
    logNotBuilt("terrain scene node");
    return nullptr;
}

ISceneNode* CSceneManager::addQuake3SceneNode(IMeshBuffer*, const void*, ISceneNode*, s32)
{
    logNotBuilt("Quake 3 shader scene node");
    return nullptr;
}

ISceneNode* CSceneManager::addDummyTransformationSceneNode(ISceneNode*, s32)
{
    logNotBuilt("dummy transformation scene node");
    return nullptr;
}

ISceneNode* CSceneManager::addTextSceneNode(gui::IGUIFont*, const wchar_t*, video::SColor, ISceneNode*,
                                            const core::vector3df&, s32)
{
    logNotBuilt("text scene node");
    return nullptr;
}

ISceneNode* CSceneManager::addBillboardTextSceneNode(gui::IGUIFont*, const wchar_t*, ISceneNode*,
                                                     const core::dimension2d<f32>&, const core::vector3df&, s32,
                                                     video::SColor, video::SColor)
{
    logNotBuilt("billboard text scene node");
    return nullptr;
}

// Generated meshes: a name already in the cache gives the cached mesh, as
// generating would; new geometry would come from the stock geometry creator.
IAnimatedMesh* CSceneManager::generatedMesh(const c8* name, const c8* kind)
{
    // A null name can't be looked up, so it gives null without a warning. The two null results
    // therefore differ in the log: silence means no name was given, a warning means the name was
    // not cached.
    if (!name)
        return nullptr;
    // The name alone decides, and the shape parameters are not compared. If a mesh cached as
    // "ball" has radius 10, addSphereMesh("ball", 5, 16, 16) still returns the mesh of radius 10.
    // No reference is added here, so a caller that keeps the mesh must grab it.
    if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(name))
        return cached;
    // Nothing is put in the cache on a miss, so asking again for the same name logs again.
    logNotBuilt(kind);
    return nullptr;
}

// Only the name reaches generatedMesh; the sizes, material and height are ignored even when the
// lookup succeeds. The other three mesh methods work the same way.
IAnimatedMesh* CSceneManager::addHillPlaneMesh(const c8* name, const core::dimension2d<f32>&,
                                               const core::dimension2d<u32>&, video::SMaterial*, f32,
                                               const core::dimension2d<f32>&, const core::dimension2d<f32>&)
{
    return generatedMesh(name, "hill plane mesh");
}

IAnimatedMesh* CSceneManager::addTerrainMesh(const c8* name, video::IImage*, video::IImage*,
                                             const core::dimension2d<f32>&, f32, const core::dimension2d<s32>&)
{
    return generatedMesh(name, "terrain mesh");
}

IAnimatedMesh* CSceneManager::addArrowMesh(const c8* name, video::SColor, video::SColor, u32, u32, f32, f32, f32, f32)
{
    return generatedMesh(name, "arrow mesh");
}

IAnimatedMesh* CSceneManager::addSphereMesh(const c8* name, f32, u32, u32)
{
    return generatedMesh(name, "sphere mesh");
}

// Stock animators, selectors and writers ---------------------------------------

ISceneNodeAnimator* CSceneManager::createRotationAnimator(const core::vector3df&)
{
    // By the library's convention the caller drops what a create method returns. Here the result
    // is null, so both the addAnimator call and the drop need a null check. This applies to all
    // the create methods that follow.
    logNotBuilt("rotation animator");
    return nullptr;
}

ISceneNodeAnimator* CSceneManager::createFlyCircleAnimator(const core::vector3df&, f32, f32, const core::vector3df&)
{
    logNotBuilt("fly-circle animator");
    return nullptr;
}

ISceneNodeAnimator* CSceneManager::createFlyStraightAnimator(const core::vector3df&, const core::vector3df&, u32, bool)
{
    logNotBuilt("fly-straight animator");
    return nullptr;
}

ISceneNodeAnimator* CSceneManager::createTextureAnimator(const core::array<video::ITexture*>&, s32, bool)
{
    logNotBuilt("texture animator");
    return nullptr;
}

// No removal is scheduled, so a node meant to vanish after the given time stays until something
// else removes it.
ISceneNodeAnimator* CSceneManager::createDeleteAnimator(u32)
{
    logNotBuilt("delete animator");
    return nullptr;
}

// Neither the selector nor the node is touched, so the node keeps moving without collision
// response from here.
ISceneNodeAnimator* CSceneManager::createCollisionResponseAnimator(ITriangleSelector*, ISceneNode*,
                                                                   const core::vector3df&, const core::vector3df&,
                                                                   const core::vector3df&, f32)
{
    logNotBuilt("collision response animator");
    return nullptr;
}

ISceneNodeAnimator* CSceneManager::createFollowSplineAnimator(s32, const core::array<core::vector3df>&, f32, f32)
{
    logNotBuilt("follow-spline animator");
    return nullptr;
}

// With no selector there is nothing to set on the node, which keeps whatever selector it had.
ITriangleSelector* CSceneManager::createTriangleSelector(IMesh*, ISceneNode*)
{
    logNotBuilt("triangle selector");
    return nullptr;
}

ITriangleSelector* CSceneManager::createTriangleSelectorFromBoundingBox(ISceneNode*)
{
    logNotBuilt("bounding-box triangle selector");
    return nullptr;
}

ITriangleSelector* CSceneManager::createOctTreeTriangleSelector(IMesh*, ISceneNode*, s32)
{
    logNotBuilt("octree triangle selector");
    return nullptr;
}

// Returns null rather than an empty collection, so callers can't add selectors to the result
// without testing it.
ITriangleSelector* CSceneManager::createMetaTriangleSelector()
{
    logNotBuilt("meta triangle selector");
    return nullptr;
}

ITriangleSelector* CSceneManager::createTerrainTriangleSelector(ISceneNode*, s32)
{
    logNotBuilt("terrain triangle selector");
    return nullptr;
}

// Returns null for every type; the type only decides whether a warning is logged.
IMeshWriter* CSceneManager::createMeshWriter(u32 type)
{
    // The three types listed are logged as not built. Any other value is not a writer type handled
    // here and gives null silently.
    if (type == EMWT_STL || type == EMWT_COLLADA || type == EMWT_NATIVE)
        logNotBuilt("mesh writer");
    return nullptr;
}

} // namespace scene
} // namespace engine
