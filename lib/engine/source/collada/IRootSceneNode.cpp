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

} // namespace collada
} // namespace engine
