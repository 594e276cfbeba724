#pragma once
// One texture layer of a material: a texture (one reference held) and an
// optional texture matrix, owned by the layer and made on first need.

#include "core/CMatrix4.h"

namespace engine {
namespace video {

class ITexture;

class SMaterialLayer
{
public:
    SMaterialLayer() = default;
    SMaterialLayer(const SMaterialLayer& other);
    SMaterialLayer& operator=(const SMaterialLayer& other);
    ~SMaterialLayer();

    ITexture* getTexture() const { return Texture; }
    // Grabs the new texture and drops the old one.
    void setTexture(ITexture* texture);

    bool hasTextureMatrix() const { return TextureMatrix != nullptr; }
    // The layer's matrix, made as the identity on first use.
    core::matrix4& getTextureMatrix();
    // The layer's matrix, or the identity while it has none.
    const core::matrix4& getTextureMatrix() const;
    void setTextureMatrix(const core::matrix4& matrix);

    bool operator==(const SMaterialLayer& other) const;
    bool operator!=(const SMaterialLayer& other) const { return !(*this == other); }

private:
    ITexture* Texture = nullptr;
    core::matrix4* TextureMatrix = nullptr;
};

} // namespace video
} // namespace engine
