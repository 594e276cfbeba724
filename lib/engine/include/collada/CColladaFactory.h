#pragma once
// The one place where the scene-file runtime creates objects: the database
// asks its factory for every node, mesh, material, light, camera, particle
// object and animator. A program changes what a file turns into by deriving
// from it and overriding single operations. Every created object carries
// one reference for the caller.

#include "collada/ColladaRecords.h"

namespace engine {
namespace scene {
class IColladaMesh;
class ISceneNode;
class ISceneNodeAnimator;
} // namespace scene
namespace collada {

class CCameraSceneNode;
class CColladaDatabase;
class CLightSceneNode;
class CMaterial;
class CRootSceneNode;
class CSceneNode;
class IRootSceneNode;

class CColladaFactory
{
public:
    constexpr CColladaFactory() = default;
    virtual ~CColladaFactory() = default;

    // A CSceneNodeAnimator over the file's clips, which the database fills.
    virtual scene::ISceneNodeAnimator* createAnimator(const CColladaDatabase& db, SLibraryAnimationClips* clips);
    virtual CLightSceneNode* createLight(const CColladaDatabase& db, SLight* light);
    virtual CMaterial* createMaterial(const CColladaDatabase& db, SMaterial* material, IRootSceneNode* root);
    virtual scene::IColladaMesh* createGeometry(const CColladaDatabase& db, SGeometry* geometry);
    virtual scene::IColladaMesh* createMorph(const CColladaDatabase& db, SController* controller);
    // node may be null: a plain node without record.
    virtual CSceneNode* createNode(const CColladaDatabase& db, SNode* node);
    virtual scene::ISceneNode* createBillboard(const CColladaDatabase& db, SNode* node);
    virtual CCameraSceneNode* createCameraNode(const CColladaDatabase& db, SCamera* camera);
    // userData: the node's user property record, for derived factories.
    virtual scene::ISceneNode* createMeshNode(const CColladaDatabase& db, scene::IColladaMesh* mesh,
                                              IRootSceneNode* root, void* userData);
    virtual scene::ISceneNode* createSkinNode(const CColladaDatabase& db, scene::IColladaMesh* mesh,
                                              IRootSceneNode* root, void* userData);
    virtual scene::ISceneNode* createModularSkinNode(const CColladaDatabase& db, scene::IColladaMesh* mesh,
                                                     IRootSceneNode* root, void* userData);
    // A root on the database, culled by its box (frustum_box).
    virtual CRootSceneNode* createScene(const CColladaDatabase& db);
    virtual scene::IColladaMesh* createSkin(const CColladaDatabase& db, SController* controller,
                                            res::vector<String>* names, IRootSceneNode* root);
    virtual scene::IColladaMesh* createModularSkin(const CColladaDatabase& db, SInstanceModularSkin* instance,
                                                   IRootSceneNode* root);
    virtual scene::ISceneNode* createParticleSystem(const CColladaDatabase& db, SEmitter* emitter,
                                                    res::vector<String>* forces, IRootSceneNode* root);
    virtual scene::ISceneNode* createParticleSystemGravityForce(const CColladaDatabase& db, SForce* force);
    virtual scene::ISceneNode* createParticleSystemWindForce(const CColladaDatabase& db, SForce* force);
    virtual scene::ISceneNode* createParticleSystemDeflectorForce(const CColladaDatabase& db, SForce* force);
};

} // namespace collada
} // namespace engine
