/*
 * Answers a mesh request with a scene: createMesh has buildScene construct the node tree, then
 * attaches it to the root of the stored manager.
 */
#include "CColladaBinaryFileLoader.h"

#include "collada/CColladaDatabase.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"

#include <cstring>

namespace engine {
namespace scene {

CColladaBinaryFileLoader::CColladaBinaryFileLoader(ISceneManager* manager, io::IFileSystem*) : m_manager(manager)
{
    setDebugName("CColladaFileLoader");
}

bool CColladaBinaryFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    // The match is not tied to the end, so "a.bdae.bak" passes too.
    return fileName && std::strstr(fileName, ".bdae") != nullptr;
}

IAnimatedMesh* CColladaBinaryFileLoader::createMesh(io::IReadFile* file)
{
    ISceneNode* scene = buildScene(file);
    if (scene) {
        m_manager->getRootSceneNode()->addChild(scene);
        // Releases the reference from buildScene once the root has the child.
        scene->drop();
    }
    return nullptr;
}

ISceneNode* CColladaBinaryFileLoader::buildScene(io::IReadFile* file)
{
    return collada::CColladaDatabase::constructScene(file, true);
}

} // namespace scene
} // namespace engine
