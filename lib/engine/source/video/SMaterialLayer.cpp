/*
 * Holds one counted reference to a texture and a texture matrix that is allocated only when
 * needed. A null matrix pointer stands for the identity, which the const getter and the comparison
 * read without allocating. Copies share the texture but get a matrix of their own.
 */
#include "video/SMaterialLayer.h"

#include "MemHint.h"
#include "video/ITexture.h"

#include <memory>
#include <new>

namespace engine {
namespace video {

namespace {

core::matrix4* newMatrix(const core::matrix4& value)
{
    return new (EMH_DEFAULT) core::matrix4(value);
}

void deleteMatrix(core::matrix4* matrix)
{
    if (!matrix)
        return;
    // Memory from the hinted operator new goes back through the matching operator delete, which
    // runs no destructor, hence the explicit call.
    std::destroy_at(matrix);
    operator delete(matrix, EMH_DEFAULT);
}

} // namespace

SMaterialLayer::SMaterialLayer(const SMaterialLayer& other)
{
    *this = other;
}

SMaterialLayer::~SMaterialLayer()
{
    setTexture(nullptr);
    deleteMatrix(TextureMatrix);
}

SMaterialLayer& SMaterialLayer::operator=(const SMaterialLayer& other)
{
    if (this == &other)
        return *this;
    setTexture(other.Texture);
    if (other.TextureMatrix)
        setTextureMatrix(*other.TextureMatrix);
    else {
        deleteMatrix(TextureMatrix);
        TextureMatrix = nullptr;
    }
    return *this;
}

void SMaterialLayer::setTexture(ITexture* texture)
{
    // Grabbing first keeps a texture alive when it is set again and this layer holds its last
    // reference.
    if (texture)
        texture->grab();
    if (Texture)
        Texture->drop();
    Texture = texture;
}

core::matrix4& SMaterialLayer::getTextureMatrix()
{
    // The caller may write through the result, so the shared identity cannot be returned; even a
    // read through a non-const layer allocates.
    if (!TextureMatrix)
        TextureMatrix = newMatrix(core::IdentityMatrix);
    return *TextureMatrix;
}

const core::matrix4& SMaterialLayer::getTextureMatrix() const
{
    return TextureMatrix ? *TextureMatrix : core::IdentityMatrix;
}

void SMaterialLayer::setTextureMatrix(const core::matrix4& matrix)
{
    // Overwriting in place keeps references from getTextureMatrix valid.
    if (TextureMatrix)
        *TextureMatrix = matrix;
    else
        TextureMatrix = newMatrix(matrix);
}

bool SMaterialLayer::operator==(const SMaterialLayer& other) const
{
    // One matrix, or none on both sides (the common case), is equal to itself.
    return Texture == other.Texture &&
        (TextureMatrix == other.TextureMatrix || getTextureMatrix() == other.getTextureMatrix());
}

} // namespace video
} // namespace engine
