#pragma once
// What the GL implementation offers: its version, the extensions the engine
// reads, the limits it draws within, and the caches of the active and the
// client-active texture unit (every unit switch of the driver goes through
// them and is skipped when the unit is already current).

#include "EngineTypes.h"
#include "video/EDriverTypes.h"

#include "glesext/GlesExtensions.h"

#include <GLES/gl.h>

namespace engine {
namespace video {

class CCommonGLExtensionHandler
{
public:
    // The extensions the engine looks for, in the order of their names in
    // getFeatureName().
    enum EGLFeature : u32
    {
        EGL_ARB_multisample = 0,
        EGL_ARB_point_sprite,
        EGL_ARB_texture_non_power_of_two,
        EGL_EXT_blend_minmax,
        EGL_EXT_framebuffer_object,
        EGL_EXT_packed_depth_stencil,
        EGL_EXT_texture_filter_anisotropic,
        EGL_EXT_texture_lod_bias,
        EGL_IMG_texture_compression_pvrtc,
        EGL_OES_blend_equation_separate,
        EGL_OES_blend_func_separate,
        EGL_OES_blend_subtract,
        EGL_OES_compressed_ETC1_RGB8_texture,
        EGL_OES_depth24,
        EGL_OES_draw_texture,
        EGL_OES_element_index_uint,
        EGL_OES_framebuffer_object,
        EGL_OES_mapbuffer,
        EGL_OES_matrix_palette,
        EGL_OES_packed_depth_stencil,
        EGL_OES_point_size_array,
        EGL_OES_point_sprite,
        EGL_OES_rgb8_rgba8,
        EGL_OES_stencil8,
        EGL_OES_stencil_wrap,
        EGL_OES_texture_mirrored_repeat,
        EGL_OES_texture_npot,
        EGL_FEATURE_COUNT
    };

    static const c8* getFeatureName(EGLFeature feature);

    CCommonGLExtensionHandler();

    // Fetches the extension functions through the loader of whoever made
    // the context, EGL's own when null.
    void loadExtensionFunctions(glesext::ProcLoader loader);
    const glesext::GlesExtensions& getExtensionFunctions() const { return ExtensionFunctions; }

    // Reads version, extensions and limits from the current context.
    void initExtensions(bool stencilBuffer);
    // Parses a GL_VERSION text: major * 100 + the first decimal rounded up.
    static u16 parseVersion(const c8* versionText);
    // The features are exactly the names of the space-separated list.
    void scanExtensions(const c8* extensions);

    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const;
    bool queryOpenGLFeature(EGLFeature feature) const
    {
        return (FeatureAvailable[feature >> 5] >> (feature & 31)) & 1u;
    }

    // Texture-unit switches through the caches.
    void selectActiveTexture(GLenum unit);
    void selectClientActiveTexture(GLenum unit);
    GLenum getActiveTexture() const { return ActiveTextureUnit; }
    f32 getMaxAnisotropy() const { return MaxAnisotropy; }
    u16 getVersion() const { return Version; }

    static constexpr bool MultiTextureExtension = true;

protected:
    bool StencilBuffer = false;
    bool MultiSamplingExtension = false;
    bool AnisotropyExtension = false;
    u32 MaxTextureUnits = 1;
    u32 MaxLights = 1;
    u32 MaxIndices = 65535;
    f32 MaxAnisotropy = 1.0f;
    u32 MaxUserClipPlanes = 0;
    u32 MaxPaletteMatrices = 0;
    u32 MaxVertexUnits = 0;
    u16 Version = 0;
    GLenum ActiveTextureUnit = GL_TEXTURE0;
    GLenum ClientActiveTextureUnit = GL_TEXTURE0;

private:
    static constexpr u32 FeatureWords = (EGL_FEATURE_COUNT + 31) / 32;
    u32 FeatureAvailable[FeatureWords];
    glesext::GlesExtensions ExtensionFunctions;
};

} // namespace video
} // namespace engine
