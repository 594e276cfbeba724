#pragma once
// The engine material of a scene-file material record, shared by id among
// the mesh and particle nodes of one scene root.

#include "IReferenceCounted.h"
#include "collada/IObject.h"
#include "video/SMaterial.h"

namespace engine {
namespace collada {

class CImage;
class IRootSceneNode;

class CMaterial : public IReferenceCounted, public IObject
{
public:
    CMaterial(const CColladaDatabase& database, SMaterial& record) : IObject(database), Record(&record)
    {
        setId(record.id.c_str());
    }
    ~CMaterial() override;

    // Fills the engine material from the record and its effect. Images of
    // flip-books are shared through the root's image list.
    void prepareMaterial(IRootSceneNode* root);

    // When the flip-book image shows another texture than layer 0, layer 0
    // takes it (marking the textures changed). True when it changed.
    bool followImage();

    video::SMaterial Material;
    // The flip-book image of the diffuse slot (one reference held), or null.
    CImage* Image = nullptr;
    SMaterial* Record;

private:
    void prepareDiffuseTextures(const SEffect& effect, IRootSceneNode* root);
    // The root's image of that id, made and listed there when missing.
    CImage* sharedImage(const SImage& image, IRootSceneNode* root) const;
    void setImage(CImage* image);
    // The texture of a single image; null for none, a flip-book or a
    // missing texture.
    video::ITexture* textureOf(const SImage* image) const;
};

} // namespace collada
} // namespace engine
