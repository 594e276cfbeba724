/*
 * Lets code that builds scenes from a database run against placeholder objects whose contents a
 * test can inspect. The factory's create calls return meshes sized by its buffer setting, and
 * nodes that hold a reference to the mesh they are given. Its counters add up what was requested
 * over the factory's lifetime and are not reset here. Particle systems and forces become plain
 * scene nodes, so only the counters tell them apart.
 */
#pragma once
// A scene-file factory that builds stand-in meshes and mesh nodes, for
// exercising construction before (or without) the real mesh classes: a
// mesh of a chosen number of buffers and a node that keeps its mesh and
// user data. Header only, so fuzz targets use it too.

#include "collada/CColladaFactory.h"
#include "collada/CSceneNode.h"
#include "scene/IColladaMesh.h"

#include <vector>

namespace testsupport {

class StandInMesh : public engine::scene::IColladaMesh
{
public:
    StandInMesh(const engine::collada::CColladaDatabase& db, engine::u32 buffers, E_TYPE type)
        : IColladaMesh(db), type(type)
    {
        // The number of binding slots doubles as the buffer count that getMeshBufferCount reports.
        // Each slot is set to null, so a reader finds no binding rather than a stray pointer.
        MaterialBindings.set_used(buffers);
        for (engine::u32 i = 0; i < buffers; ++i)
            MaterialBindings[i] = nullptr;
    }
    engine::u32 getMeshBufferCount() const override { return MaterialBindings.size(); }
    // Null for each index, even one below getMeshBufferCount: code under test that walks the
    // buffers has to check the pointer.
    engine::scene::IMeshBuffer* getMeshBuffer(engine::u32) const override { return nullptr; }
    engine::scene::IMeshBuffer* getMeshBuffer(const engine::video::SMaterial&) const override { return nullptr; }
    const engine::core::aabbox3df& getBoundingBox() const override { return box; }
    void setBoundingBox(const engine::core::aabbox3df& b) override { box = b; }
    void setMaterialFlag(engine::video::E_MATERIAL_FLAG, bool) override { }
    E_TYPE getType() const override { return type; }
    // Null past the end, and for any entry of a mesh that never had setMorph called. The pointer
    // leads into the vector, so a later setMorph may leave it dangling.
    engine::f32* getWeight(engine::u32 entry) override { return entry < weights.size() ? &weights[entry] : nullptr; }

    // A morph: the controller's id and a weight per entry (the base first),
    // as animations find them.
    void setMorph(const char* id, engine::u32 entries)
    {
        // Calling this again replaces the id and sets all weights back to zero.
        setId(id);
        weights.assign(entries, 0.0f);
    }

    E_TYPE type;
    engine::core::aabbox3df box;
    std::vector<engine::f32> weights;
};

class StandInMeshNode : public engine::collada::CSceneNode
{
public:
    // The mesh must not be null, since its reference count is raised at once. The user data is
    // only stored and stays the caller's.
    StandInMeshNode(const engine::collada::CColladaDatabase& db, engine::scene::IColladaMesh* mesh, void* userData,
                    engine::u32 type)
        : CSceneNode(db, nullptr), mesh(mesh), userData(userData), type(type)
    {
        // Paired with the drop in the destructor, so the mesh outlives the node's use of it. The
        // creator's own reference is untouched and still has to be dropped by whoever holds it.
        mesh->grab();
    }
    ~StandInMeshNode() override { mesh->drop(); }
    engine::scene::ESCENE_NODE_TYPE getType() const override { return engine::scene::ESCENE_NODE_TYPE(type); }

    engine::scene::IColladaMesh* mesh;
    void* userData;
    engine::u32 type;
};

// Static geometry, morphs, skins, particle systems and forces as
// stand-ins; everything else default.
class StandInMeshFactory : public engine::collada::CColladaFactory
{
public:
    using Database = engine::collada::CColladaDatabase;
    using Root = engine::collada::IRootSceneNode;

    engine::scene::IColladaMesh* createGeometry(const Database& db, engine::collada::SGeometry*) override
    {
        // The buffer count is read at creation, so changing it affects later meshes only.
        return new StandInMesh(db, buffers, engine::scene::IColladaMesh::STATIC);
    }
    engine::scene::IColladaMesh* createMorph(const Database& db, engine::collada::SController* controller) override
    {
        StandInMesh* mesh = new StandInMesh(db, buffers, engine::scene::IColladaMesh::MORPHING);
        const engine::collada::SMorphData* morph = controller->morph();
        // One weight per target plus one for the base: three targets give four entries, with the
        // base at index 0. A controller without morph data still gets the base entry.
        mesh->setMorph(controller->id.c_str(), engine::u32(morph ? morph->targets.size() + 1 : 1));
        return mesh;
    }
    engine::scene::IColladaMesh* createSkin(const Database& db, engine::collada::SController*,
                                            engine::res::vector<engine::collada::String>*, Root*) override
    {
        return new StandInMesh(db, buffers, engine::scene::IColladaMesh::SKINNED);
    }
    engine::scene::ISceneNode* createMeshNode(const Database& db, engine::scene::IColladaMesh* mesh, Root*,
                                              void* userData) override
    {
        ++meshNodes;
        return new StandInMeshNode(db, mesh, userData, engine::collada::ESNT_COLLADA_MESH);
    }
    engine::scene::ISceneNode* createSkinNode(const Database& db, engine::scene::IColladaMesh* mesh, Root*,
                                              void* userData) override
    {
        ++skinNodes;
        // Same node class as for a plain mesh; the type passed here is what getType reports, and
        // is the only difference.
        return new StandInMeshNode(db, mesh, userData, engine::collada::ESNT_COLLADA_SKIN);
    }

    engine::scene::ISceneNode* createParticleSystem(const Database& db, engine::collada::SEmitter*,
                                                    engine::res::vector<engine::collada::String>* forces,
                                                    Root*) override
    {
        // Adds up over all systems: lists of two and three names leave 5, and a null list adds
        // nothing.
        forceNames += forces ? forces->size() : 0;
        return new engine::collada::CSceneNode(db, nullptr);
    }
    engine::scene::ISceneNode* createParticleSystemGravityForce(const Database& db, engine::collada::SForce*) override
    {
        return force(db, 0);
    }
    engine::scene::ISceneNode* createParticleSystemWindForce(const Database& db, engine::collada::SForce*) override
    {
        return force(db, 1);
    }
    engine::scene::ISceneNode* createParticleSystemDeflectorForce(const Database& db, engine::collada::SForce*) override
    {
        return force(db, 2);
    }

    // Buffers given to each mesh made from now on; a test sets it before the scene is built.
    engine::u32 buffers = 2;
    int meshNodes = 0;
    int skinNodes = 0;
    // Indexed by kind: 0 gravity, 1 wind, 2 deflector.
    int forcesByType[3] = { 0, 0, 0 };
    int forceNames = 0;

private:
    // Counts the force and returns a plain node. The type indexes the array unchecked, so it has
    // to stay within 0 to 2.
    engine::scene::ISceneNode* force(const Database& db, int type)
    {
        ++forcesByType[type];
        return new engine::collada::CSceneNode(db, nullptr);
    }
};

} // namespace testsupport
