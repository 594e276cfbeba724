// The GL driver's textures: render targets, screenshots and the texture stages
// with their environments.
#include "CCommonGLDriverShared.h"

#include "CProcessBufferHeap.h"
#include "os/Printer.h"
#include "video/GLCheck.h"
#include "video/IImage.h"

namespace engine {
namespace video {

using namespace commongl;

// A null texture selects the screen. The order matters: send pending work, reject a texture of
// another driver, empty stage 0, unbind the old target, bind the new one and clear last. The
// rejection comes before any target state is touched, so after a false return the old target is
// still in place. Setting the current target again still unbinds and rebinds it.
bool CCommonGLDriver::setRenderTarget(ITexture* texture, s32 clearFlags)
{
    // Whatever this sends has to go out while the old target is still bound.
    flush();
    if (texture && texture->getDriverType() != getDriverType()) {
        os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
        return false;
    }
    // GL leaves the result undefined when a texture is sampled while it is being drawn to, so
    // stage 0 lets go of its texture before the switch.
    setTexture(0, nullptr);
    ResetRenderStates = true;
    if (RenderTargetTexture)
        static_cast<CCommonGLTexture*>(RenderTargetTexture)->unbindRTT();
    if (texture) {
        RenderTargetTexture = texture;
        CCommonGLTexture* target = static_cast<CCommonGLTexture*>(texture);
        target->bindRTT();
        target->setIsRenderTarget(true);
        RenderTargetSize = texture->getSize();
    } else {
        GL_CHECK(glViewport(0, 0, ScreenSize.Width, ScreenSize.Height));
        RenderTargetTexture = nullptr;
        // A size of 0 by 0 goes with the null target; the viewport above takes its extent from
        // ScreenSize instead.
        RenderTargetSize = core::dimension2d<s32>(0, 0);
    }
    // Done after the switch, so the clear hits the new target and not the old one.
    if (clearFlags)
        clearBuffers(clearFlags);
    return true;
}

// Marks the texture as made from a size alone, without image data. A null from the base class is
// passed on unmarked.
ITexture* CCommonGLDriver::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
    ITexture* texture = CNullDriver::addTexture(size, name, format);
    if (texture)
        static_cast<CCommonGLTexture*>(texture)->setMadeEmpty();
    return texture;
}

// The colour format is ignored; the other overload decides it.
ITexture* CCommonGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT)
{
    return addRenderTargetTexture(size, name, true, false);
}

ITexture* CCommonGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, bool flag1,
                                                  bool flag2)
{
    const bool mipMaps = getOption(EDO_TEXTURE_CREATE_MIP_MAPS);
    // Creation on either path below runs with mip maps off. The caller's setting is put back at
    // the single exit, also when creation failed, so an early return in between would leave the
    // option off.
    CNullDriver::setOption(EDO_TEXTURE_CREATE_MIP_MAPS, false);
    if (!name)
        name = "rt";
    ITexture* texture = nullptr;
    if (queryFeature(EVDF_FRAMEBUFFER_OBJECT)) {
        texture = createDeviceDependentRTTexture(size, name, flag1, flag2);
        if (texture) {
            addTexture(texture);
            // The list took its own reference in addTexture(), so the one from creation is given
            // up here.
            texture->drop();
        }
    } else {
        // The texture list owns this one too, as on the framebuffer path.
        texture = addTexture(size, name, ECF_A8R8G8B8);
        if (texture)
            static_cast<CCommonGLTexture*>(texture)->setIsRenderTarget(true);
    }
    CNullDriver::setOption(EDO_TEXTURE_CREATE_MIP_MAPS, mipMaps);
    return texture;
}

// Reads the framebuffer as RGBA into a scratch buffer, then copies it into an RGB image with the
// rows turned over. The caller gets the reference that createImage() made and has to drop it.
IImage* CCommonGLDriver::createScreenShot()
{
    flush();
    IImage* image = createImage(ECF_R8G8B8, ScreenSize);
    if (!image)
        return nullptr;
    u8* pixels = static_cast<u8*>(image->lock());
    const u32 width = u32(ScreenSize.Width), height = u32(ScreenSize.Height);
    u8* rgba = static_cast<u8*>(allocProcessBuffer(size_t(width) * height * 4));
    if (!pixels || !rgba) {
        engine::releaseProcessBuffer(rgba);
        image->drop();
        return nullptr;
    }
    // RGBA bytes are what every ES implementation can read.
    GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 4));
    // Rows of four-byte pixels are multiples of 4, so the pack alignment adds no padding and the
    // buffer needs exactly width * height * 4 bytes.
    GL_CHECK(glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, rgba));
    const u32 pitch = image->getPitch();
    for (u32 y = 0; y < height; ++y) {
        // GL delivers the bottom row first while the image starts at the top: with a height of
        // 480, image row 0 comes from buffer row 479. Source rows are width * 4 bytes apart, image
        // rows follow the image's own pitch.
        const u8* in = rgba + size_t(height - 1 - y) * width * 4;
        u8* out = pixels + size_t(y) * pitch;
        for (u32 x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    engine::releaseProcessBuffer(rgba);
    image->unlock();
    return image;
}

// Texture stages ------------------------------------------------------------------

bool CCommonGLDriver::setTexture(u32 stage, const ITexture* texture)
{
    // CurrentTexture mirrors what GL has bound on the stages and holds a reference to each texture
    // in it. A stage beyond the usable units gives false, which a caller may ignore when it sets a
    // layer the hardware lacks.
    if (stage >= MaxTextureUnits)
        return false;
    const ITexture* previous = CurrentTexture[stage];
    // Nothing to bind, but sampling settings changed since the last bind must still be sent, and
    // that needs this unit active. Without pending settings the active unit is left as it was.
    if (previous == texture) {
        if (texture && (texture->PendingParameters & CCommonGLTexture::PendingMask)) {
            selectActiveTexture(GL_TEXTURE0 + stage);
            updateTextureParameters(texture);
        }
        return true;
    }

    selectActiveTexture(GL_TEXTURE0 + stage);
    // The new texture is grabbed before the old one is dropped, so the stage holds its reference
    // before anything can be released.
    if (texture)
        texture->grab();
    CurrentTexture[stage] = texture;

    if (!texture) {
        GL_CHECK(glDisable(GL_TEXTURE_2D));
        // Previous cannot be null here: null over null already returned above.
        previous->drop();
        return true;
    }
    if (texture->getDriverType() != getDriverType()) {
        // The stage ends up empty, not back on its previous texture, and both references are
        // released to match.
        CurrentTexture[stage] = nullptr;
        texture->drop();
        if (previous) {
            GL_CHECK(glDisable(GL_TEXTURE_2D));
            previous->drop();
        }
        os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
        return false;
    }

    ++TextureBindings;
    // GL_TEXTURE_2D is on exactly while the stage holds a texture.
    if (!previous)
        GL_CHECK(glEnable(GL_TEXTURE_2D));
    else
        previous->drop();
    const CCommonGLTexture* glTexture = static_cast<const CCommonGLTexture*>(texture);
    // The environment belongs to the active unit, which was selected above; the cache in
    // setTextureEnv() skips an unchanged bias.
    if (queryOpenGLFeature(EGL_EXT_texture_lod_bias))
        setTextureEnv(GL_TEXTURE_LOD_BIAS_EXT, GLfloat(texture->LODBias));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, glTexture->getOpenGLTextureName()));
    // Must follow the bind, because GL texture parameters apply to the texture bound at that
    // moment.
    if (texture->PendingParameters & CCommonGLTexture::PendingMask)
        updateTextureParameters(texture);
    return true;
}

void CCommonGLDriver::updateTextureParameters(const ITexture* texture)
{
    // Sampling settings are the texture's own state, sent lazily on binding.
    const_cast<CCommonGLTexture*>(static_cast<const CCommonGLTexture*>(texture))->updateParameters();
}

bool CCommonGLDriver::disableTextures(u32 fromStage)
{
    bool result = true;
    // The &= has no short cut, so one failing stage does not keep the later ones from being
    // emptied. A fromStage at or past MaxTextureUnits does nothing and gives true.
    for (u32 i = fromStage; i < MaxTextureUnits; ++i)
        result &= setTexture(i, nullptr);
    return result;
}

// Puts GL's binding on the active unit back in line with CurrentTexture, for use after code that
// bound another texture there directly. An empty stage gets name 0.
void CCommonGLDriver::restoreActiveTextureBinding()
{
    const u32 stage = ActiveTextureUnit - GL_TEXTURE0;
    const ITexture* texture = stage < MaxStages ? CurrentTexture[stage] : nullptr;
    GL_CHECK(glBindTexture(GL_TEXTURE_2D,
                           texture ? static_cast<const CCommonGLTexture*>(texture)->getOpenGLTextureName() : 0));
}

// Works on the active unit, so select the stage first. A value equal to the cached one is not
// sent, which holds only while no other code calls glTexEnv directly. A parameter absent from
// TextureEnvParameters is silently dropped.
void CCommonGLDriver::setTextureEnv(GLenum parameter, GLint value)
{
    STextureEnvironment& env = TextureEnv[ActiveTextureUnit - GL_TEXTURE0];
    for (u32 i = 0; i < 15; ++i) {
        if (TextureEnvParameters[i] != parameter)
            continue;
        if (env.Values[i] != value) {
            GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, parameter, value));
            env.Values[i] = value;
        }
        return;
    }
}

// The float twin caches three parameters in named fields and ignores others. Which overload runs
// depends on the argument type, so a scale has to be written 2.0f, not 2, to reach this cache.
void CCommonGLDriver::setTextureEnv(GLenum parameter, GLfloat value)
{
    STextureEnvironment& env = TextureEnv[ActiveTextureUnit - GL_TEXTURE0];
    GLfloat* cached = parameter == GL_RGB_SCALE ? &env.RgbScale
        : parameter == GL_ALPHA_SCALE           ? &env.AlphaScale
        : parameter == GL_TEXTURE_LOD_BIAS_EXT  ? &env.LodBias
                                                : nullptr;
    if (!cached || *cached == value)
        return;
    // The LOD bias sits under its own GL target, apart from the rest of the environment.
    if (parameter == GL_TEXTURE_LOD_BIAS_EXT)
        GL_CHECK(glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, parameter, value));
    else
        GL_CHECK(glTexEnvf(GL_TEXTURE_ENV, parameter, value));
    *cached = value;
}

void CCommonGLDriver::setTextureGeneration(u32 stage, u32 mode)
{
    if (stage >= MaxStages)
        return;
    TexGenMode[stage] = mode;
    // The mask keeps one bit per stage with a non-zero mode: with mask 1, a mode on stage 2 gives
    // 5, and mode 0 on it gives 1 again.
    TexGenMask = mode ? (TexGenMask | (1u << stage)) : (TexGenMask & ~(1u << stage));
}

} // namespace video
} // namespace engine
