#pragma once
// The value through which everything reads a loaded scene file and builds
// engine objects from it: a counted reference to one cached resource and
// the factory (not owned) that creates every node, mesh, material, light and
// camera. Look-ups by id compare byte-wise and take the first match in file
// order; a reference ("#" + id) is compared from its second character.
//
// CColladaDatabase.cpp holds the resource, the look-ups and the building of
// nodes, meshes and materials; CColladaDatabase_Animation.cpp the side of
// animation (channel track kinds, the animation of a target, rest values
// and the animator of a whole file).

#include "EngineTypes.h"
#include "collada/ColladaRecords.h"

namespace engine {
namespace io {
class IReadFile;
}
namespace scene {
class IColladaMesh;
class ISceneNode;
class ISceneNodeAnimator;
} // namespace scene
namespace collada {

class CAnimationTrack;
class CColladaFactory;
class CImage;
class IAnimationTrackEx;
class CMaterial;
class CResFile;
class IRootSceneNode;

class CColladaDatabase
{
public:
    // Files of another version: 1 refuses them, anything else loads them
    // with warnings.
    static s32 VersionCheckBehavior;
    // A node with a single instance becomes that instance's node instead
    // of a group node above it.
    static bool OptimizeSceneNodes;
    // The factory of databases that name none.
    static CColladaFactory DefaultFactory;

    // No resource: builds no scene; look-ups must not be called.
    CColladaDatabase();
    // The cached (or newly loaded) file of the name.
    explicit CColladaDatabase(const c8* name, CColladaFactory* factory = &DefaultFactory);
    CColladaDatabase(CResFile* resource, CColladaFactory* factory);
    CColladaDatabase(const CColladaDatabase& other);
    CColladaDatabase& operator=(const CColladaDatabase& other);
    // Releases the resource; with auto-unload on, a resource that only the
    // cache still holds is unloaded.
    ~CColladaDatabase();

    CResFile* getResFile() const { return m_resource; }
    CColladaFactory* getFactory() const { return m_factory; }
    SCollada* getRoot() const;

    // Look-ups ---------------------------------------------------------------
    const c8* getVersion() const { return root().version.c_str(); }
    SAnimation* getAnimation(s32 index) const { return &root().animations[index]; }
    SGeometry* getGeometry(s32 index) const { return &root().geometries[index]; }
    SController* getController(s32 index) const { return &root().controllers[index]; }
    SLibraryAnimationClips* getAnimationClipLibrary() const { return &root().clipLibrary; }
    // The first node with the id in a pre-order walk of from and below it.
    SNode* getNode(const c8* id, SNode& from) const;
    SGeometry* getGeometry(const c8* id) const;
    SController* getController(const c8* id) const;
    SMaterial* getMaterial(const c8* id) const;
    SImage* getImage(const c8* id) const;
    // This file's material at a binding's index, null outside the list.
    SMaterial* getMaterial(s32 index) const { return root().materials.at(index); }

    // Animations ---------------------------------------------------------------
    // The first animation whose first channel animates target with a
    // matching type: any position type for a position type (1 to 4), either
    // rotation for a rotation (5, 9), any texture-transform component for
    // 256, else the same type and sub-index. Null without one.
    SAnimation* getAnimation(const c8* target, SChannel::Type type, u8 subIndex) const;
    // The same for the channel's target, type and sub-index; null for null.
    SAnimation* getBlendableAnimation(const SChannel* channel) const;
    // Points out at the rest value of an animatable property in this file
    // (node properties in its first visual scene only, the others by the id
    // of their light, controller or effect) and returns 1; 0 when there is
    // none, out then unused. A texture transform of an effect that is
    // missing rests at offsets 0, rotation 0 and scales 1.
    s32 getDefaultValue(const c8* target, SChannel::Type type, void** out, s32 subIndex) const;
    s32 getDefaultValue(const SChannel* channel, void** out) const;
    // A new bound track for the animation's first channel type (one
    // reference for the caller), or null for a type without one.
    CAnimationTrack* constructAnimation(SAnimation* animation) const;
    // The stateless track of the channel's type, or null.
    static IAnimationTrackEx* getAnimationTrackEx(const SChannel* channel);
    // The same for the animation's first channel; null for an animation its
    // kind cannot read.
    static IAnimationTrackEx* getAnimationTrackEx(const SAnimation* animation);

    // Construction: each result holds one reference for the caller -------------
    // The scene node of a new root with every visual scene the file
    // instances; null without resource.
    scene::ISceneNode* constructScene() const;
    static scene::ISceneNode* constructScene(const c8* name, CColladaFactory* factory = &DefaultFactory);
    static scene::ISceneNode* constructScene(io::IReadFile* file, bool withAnimator,
                                             CColladaFactory* factory = &DefaultFactory);
    scene::ISceneNode* constructVisualScene(SVisualScene* scene, IRootSceneNode* root) const;
    // Null when the node builds nothing (with OptimizeSceneNodes, a single
    // instance that builds nothing).
    scene::ISceneNode* constructNode(SNode* node, IRootSceneNode* root) const;

    scene::IColladaMesh* constructGeometry(SGeometry* geometry, IRootSceneNode* root) const;
    scene::IColladaMesh* constructGeometry(const c8* id, IRootSceneNode* root) const;
    scene::IColladaMesh* constructGeometry(SInstanceGeometry* instance, IRootSceneNode* root) const;
    // The geometry of another file, resolved against this one's folder and
    // built by the default factory.
    scene::IColladaMesh* constructGeometry(const c8* file, const c8* id, IRootSceneNode* root) const;
    scene::IColladaMesh* constructController(SController* controller, IRootSceneNode* root) const;
    scene::IColladaMesh* constructController(const c8* id, IRootSceneNode* root) const;
    scene::IColladaMesh* constructController(SInstanceController* instance, IRootSceneNode* root) const;
    scene::ISceneNode* constructEmitter(SInstanceEmitter* instance, IRootSceneNode* root) const;
    CMaterial* constructMaterial(const c8* id, IRootSceneNode* root) const;
    CImage* constructImage(const c8* id, IRootSceneNode* root) const;
    // The file's animator through the factory: a track per animation and
    // per flip-book image, with the file's events; null for a file with
    // none of these.
    scene::ISceneNodeAnimator* constructAnimator() const;

private:
    SCollada& root() const;
    // The scene of a loaded file, with its animator when asked, built with
    // auto-unload paused.
    static scene::ISceneNode* buildScene(CResFile* resource, CColladaFactory* factory, bool withAnimator);
    void take(CResFile* resource);
    void release();
    scene::ISceneNode* constructInstance(const SInstance& instance, SNode* node, IRootSceneNode* root) const;
    scene::ISceneNode* constructMeshInstance(const SInstance& instance, SNode* node, IRootSceneNode* root) const;
    // Binding i names the material of buffer i: in an external file (when
    // allowed and named) or at an index into this file's materials.
    void bindMaterials(scene::IColladaMesh* mesh, const SInstanceGeometry& instance, bool allowExternal) const;
    SMaterial* externalMaterial(scene::IColladaMesh* mesh, const SMaterialBinding& binding) const;
    scene::ISceneNode* constructForce(const c8* reference) const;
    // The node of that id in the first visual scene, or null.
    SNode* getSceneNode(const c8* id) const;
    void* getNodeRestValue(const c8* target, s32 type) const;
    void* getEffectRestValue(const c8* target, s32 type) const;
    f32* getMorphWeight(const c8* target, s32 subIndex) const;
    void setTargetsOfCameras(IRootSceneNode* root, scene::ISceneNode* scene) const;

    CResFile* m_resource = nullptr;
    CColladaFactory* m_factory;
};

} // namespace collada
} // namespace engine
