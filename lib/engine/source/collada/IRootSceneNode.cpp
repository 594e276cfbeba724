#include "collada/IRootSceneNode.h"

#include "collada/CImage.h"
#include "collada/CMaterial.h"

namespace engine {
namespace collada {

IRootSceneNode::~IRootSceneNode()
{
    for (CMaterial* material : Materials)
        if (material)
            material->drop();
    for (CImage* image : Images)
        if (image)
            image->drop();
}

namespace {

void erase(core::list<scene::IColladaMesh*>& list, scene::IColladaMesh* mesh)
{
    for (core::list<scene::IColladaMesh*>::Iterator it = list.begin(); it != list.end();)
        if (*it == mesh)
            list.erase(it);
        else
            ++it;
}

} // namespace

void IRootSceneNode::removeMesh(scene::IColladaMesh* mesh)
{
    erase(SkinnedMeshes, mesh);
    erase(MorphingMeshes, mesh);
}

} // namespace collada
} // namespace engine
