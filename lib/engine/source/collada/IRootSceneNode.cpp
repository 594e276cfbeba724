/*
 * Keeps a scene's materials and images, whose references it drops on destruction, and its lists of
 * skinned and morphing meshes, from which a mesh is removed without being dropped.
 */
#include "collada/IRootSceneNode.h"

#include "collada/CImage.h"
#include "collada/CMaterial.h"

#include <cstring>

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
    // Only the else branch steps forward: the loop relies on erase moving the iterator to the next
    // element.
    for (core::list<scene::IColladaMesh*>::Iterator it = list.begin(); it != list.end();)
        if (*it == mesh)
            list.erase(it);
        else
            ++it;
}

} // namespace

CMaterial* IRootSceneNode::findMaterial(const c8* id)
{
    for (CMaterial* listed : Materials)
        if (listed && std::strcmp(listed->getId(), id) == 0)
            return listed;
    CMaterial* made = getDatabase().constructMaterial(id, this);
    // The list takes over the new reference, which the destructor drops. A failed construction is
    // not listed, so the next call tries again.
    if (made)
        Materials.push_back(made);
    return made;
}

void IRootSceneNode::removeMesh(scene::IColladaMesh* mesh)
{
    erase(SkinnedMeshes, mesh);
    erase(MorphingMeshes, mesh);
}

} // namespace collada
} // namespace engine
