#pragma once
// What a scene under construction collects for the animators and the later
// passes of construction: its particle systems, skinned and morphing meshes,
// cameras, lights (both possibly with null entries), and the materials and
// images shared by its mesh nodes (each held by one reference).

#include "collada/IObject.h"
#include "core/list.h"

namespace engine {
namespace scene {
class IColladaMesh;
class ISceneNode;
} // namespace scene
namespace collada {

class CCameraSceneNode;
class CImage;
class CLightSceneNode;
class CMaterial;

class IRootSceneNode : public IObject
{
public:
    explicit IRootSceneNode(const CColladaDatabase& database) : IObject(database) { }
    // Drops the materials and images; the scene graph holds the rest.
    virtual ~IRootSceneNode();

    virtual void addSkinnedMesh(scene::IColladaMesh* mesh) { SkinnedMeshes.push_back(mesh); }
    // Takes a mesh that is let go off the skinned and morphing lists, so
    // that no list names it once it is destroyed.
    void removeMesh(scene::IColladaMesh* mesh);
    // The material of the id shared by the scene's nodes: the first listed,
    // else one made through the database and listed; null when neither is
    // possible.
    CMaterial* findMaterial(const c8* id);
    // Declares the scene still (placed once; neither it nor its nodes move
    // or animate after, though a node may turn about its origin): its children are then grouped in blocks about
    // blockSize wide, and a frame animates and registers only the children
    // of blocks in view. A scene that moves after all is grouped again.
    virtual void setStill(f32 blockSize) = 0;

    core::list<scene::ISceneNode*> ParticleSystems;
    core::list<scene::IColladaMesh*> SkinnedMeshes;
    core::list<scene::IColladaMesh*> MorphingMeshes;
    core::list<CCameraSceneNode*> Cameras;
    core::list<CMaterial*> Materials;
    core::list<CImage*> Images;
    core::list<CLightSceneNode*> Lights;
};

} // namespace collada
} // namespace engine
