#pragma once
// A handle on the texture of an image record; a flip-book animation changes
// which texture it holds. The texture belongs to the loaded resource.

#include "IReferenceCounted.h"
#include "collada/IObject.h"

namespace engine {
namespace video {
class ITexture;
}
namespace collada {

class CImage : public IReferenceCounted, public IObject
{
public:
    CImage(const CColladaDatabase& database, SImage& image, video::ITexture* texture)
        : IObject(database), Texture(texture), Record(&image)
    {
        setId(image.id.c_str());
    }

    video::ITexture* Texture;
    SImage* Record;
};

} // namespace collada
} // namespace engine
