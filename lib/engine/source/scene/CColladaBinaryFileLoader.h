#pragma once
// The mesh loader of ".bdae" scene files. A scene file is no mesh: loading
// one hangs its scene, with its animator, under the scene manager's root
// and answers no mesh.

#include "scene/IMeshLoader.h"

namespace engine {
namespace io {
class IFileSystem;
}
namespace scene {

class ISceneManager;
class ISceneNode;

class CColladaBinaryFileLoader : public IMeshLoader
{
public:
    // Files reach it open; the file system is not needed.
    CColladaBinaryFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);

    // ".bdae" anywhere in the name, case-sensitive.
    bool isALoadableFileExtension(const c8* fileName) const override;
    // Always null; a file that does not load adds nothing.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    // The scene of a ".bdae" file with its animator, for the scene
    // manager's loadColladaScene; null when it does not load.
    static ISceneNode* buildScene(io::IReadFile* file);

private:
    ISceneManager* m_manager;
};

} // namespace scene
} // namespace engine
