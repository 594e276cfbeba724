/*
 * Finds out what the current GL context can do and keeps the answers for the driver.
 * initExtensions() parses the version, turns the extension string into a bit set and then reads
 * the limits; the scan has to come first, because some limits may be asked for only when their
 * extension was found. queryFeature() later answers from those same bits, without calling GL. The
 * two unit selectors at the end keep the last unit sent and skip repeated switches.
 */
#include "video/CCommonGLExtensionHandler.h"

#include "os/Printer.h"
#include "video/GLCheck.h"

#include <GLES/glext.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace video {

namespace {

// Entry i is the name of enum value i and of bit i in FeatureAvailable, so table and enum must
// change together. An entry short at the end would be a null pointer, which scanExtensions() would
// pass to strlen.
const c8* const FeatureNames[CCommonGLExtensionHandler::EGL_FEATURE_COUNT] = {
    "GL_ARB_multisample",
    "GL_ARB_point_sprite",
    "GL_ARB_texture_non_power_of_two",
    "GL_EXT_blend_minmax",
    "GL_EXT_framebuffer_object",
    "GL_EXT_packed_depth_stencil",
    "GL_EXT_texture_filter_anisotropic",
    "GL_EXT_texture_lod_bias",
    "GL_IMG_texture_compression_pvrtc",
    "GL_OES_blend_equation_separate",
    "GL_OES_blend_func_separate",
    "GL_OES_blend_subtract",
    "GL_OES_compressed_ETC1_RGB8_texture",
    "GL_OES_depth24",
    "GL_OES_draw_texture",
    "GL_OES_element_index_uint",
    "GL_OES_framebuffer_object",
    "GL_OES_mapbuffer",
    "GL_OES_matrix_palette",
    "GL_OES_packed_depth_stencil",
    "GL_OES_point_size_array",
    "GL_OES_point_sprite",
    "GL_OES_rgb8_rgba8",
    "GL_OES_stencil8",
    "GL_OES_stencil_wrap",
    "GL_OES_texture_mirrored_repeat",
    "GL_OES_texture_npot",
};

// Texture stages a material can fill.
constexpr u32 MaterialTextureLayers = 4;

GLint getInteger(GLenum name)
{
    // Stays 0 when GL rejects the name and writes nothing; callers clamp from there.
    GLint value = 0;
    GL_CHECK(glGetIntegerv(name, &value));
    return value;
}

const c8* getString(GLenum name)
{
    return reinterpret_cast<const c8*>(GL_CHECK(glGetString(name)));
}

} // namespace

const c8* CCommonGLExtensionHandler::getFeatureName(EGLFeature feature)
{
    return feature < EGL_FEATURE_COUNT ? FeatureNames[feature] : "";
}

CCommonGLExtensionHandler::CCommonGLExtensionHandler()
{
    std::fill(std::begin(FeatureAvailable), std::end(FeatureAvailable), 0u);
}

// Reads the number around the first dot, so leading words in the text do no harm: a text ending in
// "1.5" gives 105, one ending in "1.0" gives 100. A null text or one without a dot gives 0.
u16 CCommonGLExtensionHandler::parseVersion(const c8* versionText)
{
    if (!versionText)
        return 0;
    const c8* dot = std::strchr(versionText, '.');
    if (!dot)
        return 0;
    // One character before the dot is taken as the major version, so just its last digit counts.
    const c8* start = dot > versionText ? dot - 1 : dot;
    c8 number[32];
    size_t length = 0;
    while (start[length] && start[length] != ' ' && length + 1 < sizeof number) {
        number[length] = start[length];
        ++length;
    }
    number[length] = 0;
    const f32 value = std::strtof(number, nullptr);
    // Written as a negated test so that a NaN fails too. The limit keeps the result inside 16
    // bits: the largest is 599 * 100 + 10 = 59910.
    if (!(value >= 0.0f && value < 600.0f))
        return 0;
    const f32 whole = std::floor(value);
    return u16(whole * 100.0f + std::ceil((value - whole) * 10.0f));
}

void CCommonGLExtensionHandler::scanExtensions(const c8* extensions)
{
    // Old bits go first, so a second scan does not add to the first and a null list leaves no
    // features.
    std::fill(std::begin(FeatureAvailable), std::end(FeatureAvailable), 0u);
    if (!extensions)
        return;
    const c8* token = extensions;
    while (*token) {
        const c8* end = token;
        while (*end && *end != ' ')
            ++end;
        const size_t length = size_t(end - token);
        for (u32 i = 0; i < EGL_FEATURE_COUNT; ++i) {
            // Length and text must both match, so a longer extension name that merely starts with
            // a known one does not count. Double spaces yield a token of length 0, which matches
            // no name.
            if (std::strlen(FeatureNames[i]) == length && std::strncmp(FeatureNames[i], token, length) == 0)
                FeatureAvailable[i >> 5] |= 1u << (i & 31);
        }
        token = *end ? end + 1 : end;
    }
}

// Needs a current context, since the values come from GL calls made here.
void CCommonGLExtensionHandler::initExtensions(bool stencilBuffer)
{
    Version = parseVersion(getString(GL_VERSION));
    if (Version >= 101)
        os::Printer::log("OpenGL|ES driver version is 1.1 or better.", ELL_INFORMATION);
    else
        os::Printer::log("OpenGL|ES driver version is not 1.1 or better.", ELL_WARNING);

    scanExtensions(getString(GL_EXTENSIONS));

    MultiSamplingExtension = queryOpenGLFeature(EGL_ARB_multisample);
    AnisotropyExtension = queryOpenGLFeature(EGL_EXT_texture_filter_anisotropic);
    StencilBuffer = stencilBuffer;

    // Kept between 1 and 4: a report of 8 gives 4, and 0 gives 1. The max runs on the signed
    // value, as a negative one would turn huge as u32.
    MaxTextureUnits = std::min<u32>(u32(std::max(getInteger(GL_MAX_TEXTURE_UNITS), 1)), MaterialTextureLayers);
    MaxLights = u32(std::max(getInteger(GL_MAX_LIGHTS), 0));
    if (AnisotropyExtension) {
        // Preset to 1, meaning no anisotropy, in case the query writes nothing.
        GLfloat anisotropy = 1.0f;
        GL_CHECK(glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy));
        MaxAnisotropy = anisotropy;
    }
    if (queryOpenGLFeature(EGL_OES_matrix_palette)) {
        MaxPaletteMatrices = u32(std::max(getInteger(GL_MAX_PALETTE_MATRICES_OES), 0));
        MaxVertexUnits = u32(std::max(getInteger(GL_MAX_VERTEX_UNITS_OES), 0));
    } else {
        MaxPaletteMatrices = 0;
        MaxVertexUnits = 0;
    }
}

void CCommonGLExtensionHandler::loadExtensionFunctions(glesext::ProcLoader loader)
{
    // A failed load is logged and start-up goes on; the caller is not told.
    if (!ExtensionFunctions.load(loader))
        os::Printer::log("No OES framebuffer functions: render targets copy the screen, and only textures made "
                         "empty can be locked.",
                         ELL_WARNING);
}

// Some answers are fixed, two depend on the extension bits, where either of two extension names
// will do, and a feature not listed counts as missing.
bool CCommonGLExtensionHandler::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
    switch (feature) {
    case EVDF_RENDER_TO_TARGET:
    case EVDF_MULTITEXTURE:
    case EVDF_BILINEAR_FILTER:
    case EVDF_MIP_MAP:
    case EVDF_MIP_MAP_AUTO_UPDATE:
    case EVDF_VERTEX_BUFFER_OBJECT:
        return true;
    case EVDF_TEXTURE_NPOT:
        return queryOpenGLFeature(EGL_ARB_texture_non_power_of_two) || queryOpenGLFeature(EGL_OES_texture_npot);
    case EVDF_FRAMEBUFFER_OBJECT:
        return queryOpenGLFeature(EGL_EXT_framebuffer_object) || queryOpenGLFeature(EGL_OES_framebuffer_object);
    default:
        return false;
    }
}

void CCommonGLExtensionHandler::selectActiveTexture(GLenum unit)
{
    // Right only as long as unit switches go through here; a direct glActiveTexture would leave
    // the cache stale. The initial GL_TEXTURE0 matches a new context.
    if (unit == ActiveTextureUnit)
        return;
    GL_CHECK(glActiveTexture(unit));
    ActiveTextureUnit = unit;
}

void CCommonGLExtensionHandler::selectClientActiveTexture(GLenum unit)
{
    if (unit == ClientActiveTextureUnit)
        return;
    GL_CHECK(glClientActiveTexture(unit));
    ClientActiveTextureUnit = unit;
}

} // namespace video
} // namespace engine
