/*
 * Turns the records of a loaded scene file into run-time objects, with one creation method for
 * each kind. Most methods only choose the class and pass the record on, but materials, scene roots
 * and particle systems get one more set-up step before they are returned. The factory keeps no
 * track of what it makes, so each new object belongs to the caller. Apart from the clip library
 * and a geometry's mesh data, arguments are not tested for null here.
 */
#include "collada/CColladaFactory.h"

#include "CBillboardSceneNode.h"
#include "CColladaMesh.h"
#include "CColladaModularSkinnedMesh.h"
#include "CColladaMorphingMesh.h"
#include "CColladaSkinnedMesh.h"
#include "CDeflectorForceSceneNode.h"
#include "CGravityForceSceneNode.h"
#include "CModularSkinnedMeshSceneNode.h"
#include "CParticleSystemSceneNode.h"
#include "CSkinnedMeshSceneNode.h"
#include "CWindForceSceneNode.h"
#include "collada/CCameraSceneNode.h"
#include "collada/CMaterial.h"
#include "collada/CSceneNodeAnimator.h"
#include "collada/CLightSceneNode.h"
#include "collada/CRootSceneNode.h"
#include "scene/CColladaMeshSceneNode.h"

namespace engine {
namespace collada {

// The animator holds on to a clip library by reference, so without one there is no animator, and
// constructAnimator returns that null to its own caller.
scene::ISceneNodeAnimator* CColladaFactory::createAnimator(const CColladaDatabase& db, SLibraryAnimationClips* clips)
{
    return clips ? new CSceneNodeAnimator(db, *clips) : nullptr;
}

// The record is dereferenced at once, so light must not be null.
CLightSceneNode* CColladaFactory::createLight(const CColladaDatabase& db, SLight* light)
{
    return new CLightSceneNode(db, *light);
}

CMaterial* CColladaFactory::createMaterial(const CColladaDatabase& db, SMaterial* material, IRootSceneNode* root)
{
    CMaterial* made = new CMaterial(db, *material);
    // Preparation is a separate step after construction because it needs the root, which the
    // constructor is not given.
    made->prepareMaterial(root);
    return made;
}

// A geometry without mesh data has nothing to draw.
scene::IColladaMesh* CColladaFactory::createGeometry(const CColladaDatabase& db, SGeometry* geometry)
{
    // The CColladaMesh constructor reads the mesh data straight away, so this test has to come
    // before it.
    return geometry->mesh ? new scene::CColladaMesh(db, *geometry) : nullptr;
}

scene::IColladaMesh* CColladaFactory::createMorph(const CColladaDatabase& db, SController* controller)
{
    return new CColladaMorphingMesh(db, *controller, true, nullptr);
}

CSceneNode* CColladaFactory::createNode(const CColladaDatabase& db, SNode* node)
{
    return new CSceneNode(db, node);
}

scene::ISceneNode* CColladaFactory::createBillboard(const CColladaDatabase& db, SNode* node)
{
    return new CBillboardSceneNode(db, node);
}

CCameraSceneNode* CColladaFactory::createCameraNode(const CColladaDatabase& db, SCamera* camera)
{
    return new CCameraSceneNode(db, *camera);
}

// The node is made without a scene record and with id -1, so its getUID answers with the mesh's
// id. The node grabs the mesh for itself, which leaves the caller's own reference for the caller
// to drop.
scene::ISceneNode* CColladaFactory::createMeshNode(const CColladaDatabase&, scene::IColladaMesh* mesh,
                                                   IRootSceneNode* root, void*)
{
    return new scene::CColladaMeshSceneNode(mesh, root, nullptr, -1);
}

// Takes the same arguments as createMeshNode, so the caller can treat both alike; the database and
// the last argument are unused.
scene::ISceneNode* CColladaFactory::createSkinNode(const CColladaDatabase&, scene::IColladaMesh* mesh,
                                                   IRootSceneNode* root, void*)
{
    return new CSkinnedMeshSceneNode(mesh, root, nullptr, -1);
}

scene::ISceneNode* CColladaFactory::createModularSkinNode(const CColladaDatabase&, scene::IColladaMesh* mesh,
                                                          IRootSceneNode* root, void*)
{
    return new CModularSkinnedMeshSceneNode(mesh, root, nullptr, -1);
}

CRootSceneNode* CColladaFactory::createScene(const CColladaDatabase& db)
{
    CRootSceneNode* root = new CRootSceneNode(db);
    // Sets the culling mode on the root before anyone else sees it.
    root->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
    return root;
}

scene::IColladaMesh* CColladaFactory::createSkin(const CColladaDatabase& db, SController* controller,
                                                 res::vector<String>* names, IRootSceneNode* root)
{
    return new scene::CColladaSkinnedMesh(db, *controller, names, root, true, nullptr);
}

scene::IColladaMesh* CColladaFactory::createModularSkin(const CColladaDatabase& db, SInstanceModularSkin* instance,
                                                        IRootSceneNode* root)
{
    return new scene::CColladaModularSkinnedMesh(db, instance, root, -1, true, nullptr);
}

scene::ISceneNode* CColladaFactory::createParticleSystem(const CColladaDatabase& db, SEmitter* emitter,
                                                         res::vector<String>* forces, IRootSceneNode* root)
{
    CParticleSystemSceneNode* node = new CParticleSystemSceneNode(db, *emitter, forces, root);
    // Initialisation follows construction here, so callers must not repeat it.
    node->initParticleSystem();
    return node;
}

// This and the two force methods below differ only in the class they make. Each dereferences the
// force, which must not be null.
scene::ISceneNode* CColladaFactory::createParticleSystemGravityForce(const CColladaDatabase& db, SForce* force)
{
    return new particle_system::CGravityForceSceneNode(db, *force);
}

scene::ISceneNode* CColladaFactory::createParticleSystemWindForce(const CColladaDatabase& db, SForce* force)
{
    return new particle_system::CWindForceSceneNode(db, *force);
}

scene::ISceneNode* CColladaFactory::createParticleSystemDeflectorForce(const CColladaDatabase& db, SForce* force)
{
    return new particle_system::CDeflectorForceSceneNode(db, *force);
}

} // namespace collada
} // namespace engine
