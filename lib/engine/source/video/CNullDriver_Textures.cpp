// CNullDriver: the textures, kept by the texture manager that the engine
// factory made for the driver.

#include "video/CNullDriver.h"

#include "os/Printer.h"
#include "video/CTextureManager.h"
#include "video/ITexture.h"

namespace engine {
namespace video {

// Passes texture lookups, additions, renames and removals straight on to TextureManager and
// returns its answers unchanged. The pointer is used without a check, so the manager must be set
// before any of the forwarding methods is called. Render targets are the exception: they bypass
// the manager, and this driver supplies none.
ITexture* CNullDriver::getTexture(const c8* name)
{
    return TextureManager->getTexture(name);
}

ITexture* CNullDriver::getTexture(const core::stringc& name)
{
    // Goes through the overload for plain character pointers, so both forms of a name are looked
    // up the same way.
    return getTexture(name.c_str());
}

ITexture* CNullDriver::getTexture(io::IReadFile* file, bool flag)
{
    return TextureManager->getTexture(file, flag);
}

ITexture* CNullDriver::getTextureByIndex(u32 index)
{
    return TextureManager->getTextureByIndex(index);
}

u32 CNullDriver::getTextureCount() const
{
    return TextureManager->getTextureCount();
}

void CNullDriver::renameTexture(ITexture* texture, const c8* name)
{
    TextureManager->renameTexture(texture, name);
}

ITexture* CNullDriver::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
    return TextureManager->addTexture(size, name, format);
}

ITexture* CNullDriver::addTexture(const c8* name, IImage* image)
{
    return TextureManager->addTexture(name, image);
}

void CNullDriver::addTexture(ITexture* texture)
{
    TextureManager->addTexture(texture);
}

ITexture* CNullDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
    // Callers must be ready for null here, as createRenderTargetTexture is.
    return nullptr;
}

ITexture* CNullDriver::createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
    os::Printer::log("createRenderTargetTexture is deprecated, use addRenderTargetTexture istead", ELL_INFORMATION);
    // This older entry point has no format parameter, so it settles on ECF_A8R8G8B8.
    ITexture* texture = addRenderTargetTexture(size, name, ECF_A8R8G8B8);
    // The extra reference belongs to the caller, who has to drop it; a texture from
    // addRenderTargetTexture itself comes without one.
    if (texture)
        texture->grab();
    return texture;
}

void CNullDriver::removeTexture(ITexture* texture)
{
    TextureManager->removeTexture(texture);
}

void CNullDriver::removeAllTextures()
{
    TextureManager->removeAllTextures();
}

void CNullDriver::deleteAllTextures()
{
    TextureManager->deleteAllTextures();
}

ITexture* CNullDriver::findTexture(const c8* filename)
{
    return TextureManager->findTexture(filename);
}

void CNullDriver::setTextureFullPathMode(bool on)
{
    TextureManager->setFullPathMode(on);
}

} // namespace video
} // namespace engine
