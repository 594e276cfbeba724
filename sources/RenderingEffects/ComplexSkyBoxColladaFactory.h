#pragma once
// Builds a sky scene file: its meshes become ComplexSkyBoxSceneNodes, which
// follow the camera and draw in the sky-box pass; everything else is made
// as the runtime's own factory makes it. One is made for a single
// constructScene call.

#include "collada/CColladaFactory.h"

class ComplexSkyBoxColladaFactory : public engine::collada::CColladaFactory
{
public:
    // A sky-box node at the origin, unscaled and unturned; userData unused.
    engine::scene::ISceneNode* createMeshNode(const engine::collada::CColladaDatabase& db,
                                              engine::scene::IColladaMesh* mesh, engine::collada::IRootSceneNode* root,
                                              void* userData) override;
};
