#pragma once
// A handle on the texture of an image record: a slot of the loaded
// resource's texture table, which a flip-book animation changes (its keys
// are such slots). The textures belong to the resource.

#include "IReferenceCounted.h"
#include "collada/CResFile.h"
#include "collada/IObject.h"

namespace engine {
namespace collada {

class CImage : public IReferenceCounted, public IObject
{
public:
    CImage(const CColladaDatabase& database, SImage& image, s32 textureSlot)
        : IObject(database), TextureSlot(textureSlot), Record(&image)
    {
        setId(image.id.c_str());
    }

    // The texture in the slot; null for an empty or unknown slot.
    video::ITexture* getTexture() const
    {
        const CResFile* resource = m_database.getResFile();
        return resource ? resource->getTexture(TextureSlot) : nullptr;
    }

    s32 TextureSlot;
    SImage* Record;
};

} // namespace collada
} // namespace engine
