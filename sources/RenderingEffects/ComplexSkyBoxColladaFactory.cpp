/*
 * Turns each mesh the loader hands over into a sky node with no record and id -1, leaving its
 * placement to that constructor's defaults.
 */
#include "RenderingEffects/ComplexSkyBoxColladaFactory.h"

#include "RenderingEffects/ComplexSkyBoxSceneNode.h"

engine::scene::ISceneNode* ComplexSkyBoxColladaFactory::createMeshNode(const engine::collada::CColladaDatabase&,
                                                                       engine::scene::IColladaMesh* mesh,
                                                                       engine::collada::IRootSceneNode* root, void*)
{
    return new ComplexSkyBoxSceneNode(mesh, root, nullptr, -1);
}
