/*
 * Builds the OpenGL ES 1.1 driver and adds to the common GL driver textures of its own class and
 * the table of built-in material renderers. createOpenGLES1Driver makes the object, loads the
 * extension functions, then initialises it, and hands the driver out only when that succeeds.
 * Textures made from an image or a native file pass through one validity test, so callers get
 * either a usable texture or null. Renderers are registered by position, so the order of the calls
 * decides which material type each one serves.
 */
#include "video/COpenGLESDriver.h"

#include "video/CCommonGLMaterialRenderer_2D_ALPHA.h"
#include "video/CCommonGLMaterialRenderer_DETAIL_MAP.h"
#include "video/CCommonGLMaterialRenderer_LIGHTMAP.h"
#include "video/CCommonGLMaterialRenderer_ONETEXTURE_BLEND.h"
#include "video/CCommonGLMaterialRenderer_REFLECTION_2_LAYER.h"
#include "video/CCommonGLMaterialRenderer_SOLID.h"
#include "video/CCommonGLMaterialRenderer_SOLID_2_LAYER.h"
#include "video/CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL.h"
#include "video/CCommonGLMaterialRenderer_SPHERE_MAP.h"
#include "video/CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR.h"
#include "video/CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL.h"
#include "video/CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF.h"
#include "video/CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER.h"
#include "video/CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA.h"
#include "video/CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA.h"
#include "video/CCommonGLMaterialRenderer_UNSUPPORTED.h"
#include "video/COpenGLESTexture.h"
#include "SEngineCreationParameters.h"

namespace engine {
namespace video {

COpenGLESDriver::~COpenGLESDriver()
{
    // Textures free their GL names while the context and driver still exist.
    deleteAllTextures();
}

namespace {

// A texture that got no GL name is a failure, never a texture to list.
ITexture* validOrNull(COpenGLESTexture* texture)
{
    if (texture->isValid())
        return texture;
    // Only the creation reference exists at this point, so dropping it destroys the texture and
    // leaves the caller nothing to release.
    texture->drop();
    return nullptr;
}

} // namespace

ITexture* COpenGLESDriver::createDeviceDependentTexture(IImage* image, const c8* name)
{
    return validOrNull(new COpenGLESTexture(image, name, this));
}

ITexture* COpenGLESDriver::createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool)
{
    return validOrNull(new COpenGLESTexture(file, name, this));
}

ITexture* COpenGLESDriver::createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name, bool,
                                                          bool)
{
    return new COpenGLESTexture(size, name, this);
}

void COpenGLESDriver::createMaterialRenderers()
{
    // One renderer per type, in type order; shared objects are registered
    // for every type they serve.
    const auto shared = [this](IMaterialRenderer* renderer, u32 types) {
        for (u32 i = 0; i < types; ++i)
            addMaterialRenderer(renderer);
        // The creation reference is given up only after the last registration, so the object stays
        // alive throughout the loop.
        renderer->drop();
    };
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SOLID(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SOLID_2_LAYER(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL(this));
    // Counting from 0, this fills positions 3 to 9, from lightmap to lightmap_light_m4, so the
    // detail map lands on 10.
    shared(new CCommonGLMaterialRenderer_LIGHTMAP(this), 7);
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_DETAIL_MAP(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SPHERE_MAP(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_REFLECTION_2_LAYER(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER(this));
    // Holds positions 18 to 23, the normal map and parallax map types. Without these six entries
    // the one-texture blend would slide from 24 to 18 and materials would pick the wrong renderer.
    shared(new CCommonGLMaterialRenderer_UNSUPPORTED(this), 6);
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_ONETEXTURE_BLEND(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_2D_ALPHA(this));
}

IVideoDriver* createOpenGLES1Driver(const SEngineCreationParameters& params, io::IFileSystem* fileSystem,
                                    CEngineDeviceIPhoneOS*)
{
    // The device presents nothing itself: the platform view shows the frame.
    COpenGLESDriver* driver = new COpenGLESDriver(fileSystem, params.WindowSize);
    // Runs before initDriver so that the extension functions are already loaded when
    // initialisation starts.
    driver->loadExtensionFunctions(params.GLLoader);
    if (!driver->initDriver(params.WindowSize, params.Vsync, params.Stencilbuffer)) {
        // Dropping the creation reference destroys the half-started driver, so a caller that gets
        // null owns nothing.
        driver->drop();
        return nullptr;
    }
    return driver;
}

} // namespace video
} // namespace engine
