#include "video/CCommonGLDriver.h"

#include "CProcessBufferHeap.h"
#include "os/Printer.h"
#include "scene/CBatchBuffer.h"
#include "scene/IBatchList.h"
#include "scene/IMeshBuffer.h"
#include "video/CBatchListCompileData.h"
#include "video/CCommonGLTexture.h"
#include "video/IImage.h"
#include "video/IMaterialRenderer.h"
#include "video/ProcessBufferLayout.h"
#include "video/SProcessBufferBindingBase.h"
#include "video/SphereMapTexCoords.h"

#include <GLES/glext.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {
namespace video {

namespace {

constexpr u32 PositionBit = 0x1;
constexpr u32 NormalBit = 0x2;
constexpr u32 ColorBit = 0x4;
constexpr u32 TexCoordBit0 = 0x10;
constexpr u32 TexCoordBits = 0xF0;

// 65535 vertices of the largest vertex (44 bytes): the most one batch holds.
constexpr u32 MaxBatchVertexBytes = 2883540;
constexpr u32 MaxBatchVertices = 65535;

constexpr u16 DirtyView = 1u << ETS_VIEW;
constexpr u16 DirtyWorld = 1u << ETS_WORLD;
constexpr u16 DirtyProjection = 1u << ETS_PROJECTION;
constexpr u16 DirtyTextures = 0xFu << ETS_TEXTURE_0;
constexpr u16 DirtyMatrices = 0x7F;

const GLenum ZBufferFuncMap[8] = { GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS };
const GLenum VertexComponentTypeMap[7] = { GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT,
                                           GL_FLOAT, GL_FLOAT, GL_FLOAT };
const GLenum HWMappingMap[3] = { 0, GL_STATIC_DRAW, GL_DYNAMIC_DRAW };
const u32 IndexTypeSize[2] = { 2, 4 };

// The words of a unit's texture-environment record, in record order.
const GLenum TextureEnvParameters[15] = {
    GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB,     GL_COMBINE_ALPHA,   GL_SRC0_RGB,     GL_SRC0_ALPHA,
    GL_OPERAND0_RGB,     GL_OPERAND0_ALPHA,  GL_SRC1_RGB,        GL_SRC1_ALPHA,   GL_OPERAND1_RGB,
    GL_OPERAND1_ALPHA,   GL_SRC2_RGB,        GL_SRC2_ALPHA,      GL_OPERAND2_RGB, GL_OPERAND2_ALPHA,
};
const GLint TextureEnvInitialValues[15] = {
    GL_MODULATE,  GL_MODULATE,  GL_MODULATE,  GL_TEXTURE,   GL_TEXTURE,
    GL_SRC_COLOR, GL_SRC_ALPHA, GL_PREVIOUS,  GL_PREVIOUS,  GL_SRC_COLOR,
    GL_SRC_ALPHA, GL_CONSTANT,  GL_CONSTANT,  GL_SRC_ALPHA, GL_SRC_ALPHA,
};

GLenum componentType(u32 type)
{
    return type < 7 ? VertexComponentTypeMap[type] : GL_FLOAT;
}

void glColor(SColor color)
{
    glColor4ub(GLubyte(color.getRed()), GLubyte(color.getGreen()), GLubyte(color.getBlue()),
               GLubyte(color.getAlpha()));
}

void toFloats(SColor color, GLfloat* out)
{
    out[0] = color.getRed() / 255.0f;
    out[1] = color.getGreen() / 255.0f;
    out[2] = color.getBlue() / 255.0f;
    out[3] = color.getAlpha() / 255.0f;
}

void setEnabled(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

bool isFlaggedIdentity(const core::matrix4& m)
{
    return m.getDefinitelyIdentityMatrix();
}

bool isRenderTarget(const ITexture* texture)
{
    return texture && (texture->PendingParameters & CCommonGLTexture::RenderTargetBit);
}

// A pointer offset by a byte count, computed on addresses so that buffer
// object offsets (null-based) stay well defined.
const void* offsetPointer(const void* base, size_t bytes)
{
    return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(base) + bytes);
}

u32 readIndex(const void* indices, GLenum type, u32 k)
{
    return type == GL_UNSIGNED_INT ? static_cast<const u32*>(indices)[k] : static_cast<const u16*>(indices)[k];
}

// The matrix of a stored decoding scale and offset.
core::matrix4 makeDecodeMatrix(const core::vector3df& scale, const core::vector3df& offset)
{
    core::matrix4 m;
    m[0] = scale.X;
    m[5] = scale.Y;
    m[10] = scale.Z;
    m[12] = offset.X;
    m[13] = offset.Y;
    m[14] = offset.Z;
    return m;
}

} // namespace

// The GL driver's binding of a mesh buffer: where it was compiled to and the
// process array it keeps between frames.
class CCommonGLDriver::SBinding : public SProcessBufferBindingBase
{
public:
    ~SBinding() override { freeArray(); }
    u32 getDriverType() const override { return CCommonGLDriver::CommonDriverType; }

    void freeArray()
    {
        delete[] ProcessArray;
        ProcessArray = nullptr;
        Start = End = Mask = Stride = 0;
    }
};

CCommonGLDriver::STexGenBuffers::~STexGenBuffers()
{
    for (u32 i = MaxStages; i-- > 0;)
        engine::releaseProcessBuffer(Blocks[i]);
}

CCommonGLDriver::SHWBufferLink_opengl::SHWBufferLink_opengl(const scene::IMeshBuffer* meshBuffer)
    : SHWBufferLink(meshBuffer)
{
}

// Construction and the frame ----------------------------------------------------

CCommonGLDriver::CCommonGLDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize)
    : CNullDriver(fileSystem, screenSize)
{
    initCaches();
    QuadArrays.Position = { EVCT_FLOAT, &QuadVertices[0].X, sizeof(S2DVertex) };
    QuadArrays.TexCoord[0].Accessor = { EVCT_FLOAT, &QuadVertices[0].U, sizeof(S2DVertex) };
    QuadArrays.Color = { EVCT_UNSIGNED_BYTE, &QuadVertices[0].Color, sizeof(S2DVertex) };
}

void CCommonGLDriver::initCaches()
{
    CachedAmbient = SColor(255, 51, 51, 51);
    CachedDiffuse = SColor(255, 204, 204, 204);
    CachedSpecular = SColor(255, 0, 0, 0);
    CachedEmissive = SColor(255, 0, 0, 0);
    for (u32 i = 0; i < MaxStages; ++i) {
        CurrentTexture[i] = nullptr;
        STextureEnvironment& env = TextureEnv[i];
        std::copy(std::begin(TextureEnvInitialValues), std::end(TextureEnvInitialValues), env.Values);
        env.RgbScale = env.AlphaScale = 1.0f;
        env.LodBias = 0.0f;
    }
    for (core::matrix4& m : Matrices)
        m = core::IdentityMatrix;
}

CCommonGLDriver::~CCommonGLDriver()
{
    // The base destructor cannot reach the GL overrides any more.
    removeAllHardwareBuffers();
    if (DynamicBatch)
        DynamicBatch->drop();
    deleteMaterialRenders();
    for (const ITexture*& texture : CurrentTexture) {
        if (texture)
            texture->drop();
        texture = nullptr;
    }
}

bool CCommonGLDriver::initDriver(const core::dimension2d<s32>& screenSize, bool, bool stencilBuffer)
{
    return genericDriverInit(screenSize, stencilBuffer);
}

bool CCommonGLDriver::genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer)
{
    const c8* version = reinterpret_cast<const c8*>(glGetString(GL_VERSION));
    if (!version) {
        os::Printer::log("No OpenGL ES context is current: the driver cannot start.", ELL_ERROR);
        return false;
    }
    Name = L"";
    for (const c8* c = version; *c; ++c)
        Name += wchar_t(u8(*c));
    printVersion();
    const c8* renderer = reinterpret_cast<const c8*>(glGetString(GL_RENDERER));
    const c8* vendor = reinterpret_cast<const c8*>(glGetString(GL_VENDOR));
    if (renderer && vendor) {
        os::Printer::log(renderer, vendor, ELL_INFORMATION);
        VendorName = vendor;
    }

    initExtensions(stencilBuffer);

    ClearColor = SColor(0, 0, 0, 0);
    ClearDepth = 1.0f;
    glViewport(0, 0, screenSize.Width, screenSize.Height);
    setAmbientLight(SColorf(0.0f, 0.0f, 0.0f, 0.0f));
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);

    UserClipPlanes.set_used(0);
    UserClipPlaneEnabled.set_used(0);
    for (u32 i = 0; i < MaxUserClipPlanes; ++i) {
        UserClipPlanes.push_back(core::plane3df(core::vector3df(0.0f, 1.0f, 0.0f), 0.0f));
        UserClipPlaneEnabled.push_back(false);
    }

    DynamicBatch = new scene::CBatchBuffer(this);
    BatchVertexLimit = 16;
    FrameBatchVertexBytes = 32768;
    FrameBatchIndexBytes = 4096;
    SavedFrameVertexBytes = SavedFrameIndexBytes = 0;

    createMaterialRenderers();

    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    setRenderStates3DMode();
    glAlphaFunc(GL_GREATER, 0.5f);

    // The fog the device-independent driver starts with, now sent to GL.
    setFog(SColor(0, 255, 255, 255), true, 50.0f, 100.0f, 0.01f, false, false);

    // (u, v) -> (u, 1 - v), in the texture-matrix convention.
    TextureFlipMatrix = core::IdentityMatrix;
    TextureFlipMatrix[5] = -1.0f;
    TextureFlipMatrix[9] = 1.0f;

    glEnableClientState(GL_VERTEX_ARRAY);
    ClientArrayMask = DynamicBatch->getComponentMask();
    glMatrixMode(GL_MODELVIEW);

    clearBuffers(ECB_COLOR);
    return true;
}

bool CCommonGLDriver::beginScene()
{
    CNullDriver::beginScene();
    lendDynamicBatch(FrameBatchVertexBytes, FrameBatchIndexBytes);
    return true;
}

bool CCommonGLDriver::endScene()
{
    flush();
    glFlush();
    CNullDriver::endScene();
    u32 vertexBytes = 0, indexBytes = 0;
    releaseDynamicBatch(vertexBytes, indexBytes);
    return true;
}

void CCommonGLDriver::lendDynamicBatch(u32 vertexBytes, u32 indexBytes)
{
    vertexBytes = std::min(vertexBytes, MaxBatchVertexBytes);
    if (vertexBytes)
        DynamicBatch->setVertexBuffer(allocProcessBuffer(vertexBytes), vertexBytes, false, false);
    if (indexBytes)
        DynamicBatch->setIndexBuffer(allocProcessBuffer(indexBytes), indexBytes, false, false);
}

void CCommonGLDriver::releaseDynamicBatch(u32& vertexBytes, u32& indexBytes)
{
    vertexBytes = DynamicBatch->getVertexCapacityBytes();
    indexBytes = DynamicBatch->getIndexCapacityBytes() & ~1u;
    void* vertexBlock = DynamicBatch->getVertexBlock();
    void* indexBlock = DynamicBatch->getIndices();
    // Top of the heap first: the index block was taken last.
    DynamicBatch->setIndexBuffer(nullptr, 0, false, false);
    DynamicBatch->setVertexBuffer(nullptr, 0, false, false);
    engine::releaseProcessBuffer(indexBlock);
    engine::releaseProcessBuffer(vertexBlock);
}

bool CCommonGLDriver::swapBuffers(s32 clearFlags)
{
    // Presenting is the platform view's work; the device has nothing to do.
    if (clearFlags)
        clearBuffers(clearFlags);
    return true;
}

void CCommonGLDriver::clearBuffers(s32 flags)
{
    flush();
    GLbitfield mask = 0;
    if (flags & ECB_COLOR) {
        glClearColor(ClearColor.getRed() / 255.0f, ClearColor.getGreen() / 255.0f,
                     ClearColor.getBlue() / 255.0f, ClearColor.getAlpha() / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & ECB_DEPTH) {
        updateDepthMask(true);
        LastMaterial.setFlag(EMF_ZWRITE_ENABLE, true);
        glClearDepthf(ClearDepth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask)
        glClear(mask);
}

void CCommonGLDriver::updateDepthMask(bool on)
{
    if (on == DepthMaskEnabled)
        return;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    DepthMaskEnabled = on;
}

// Viewport, scissor and global states ---------------------------------------------

const core::dimension2d<s32>& CCommonGLDriver::getCurrentRenderTargetSize() const
{
    return RenderTargetSize.Width ? RenderTargetSize : ScreenSize;
}

void CCommonGLDriver::setViewPort(const core::rect<s32>& area)
{
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    core::rect<s32> clamped = area;
    clamped.UpperLeftCorner.X = std::max(clamped.UpperLeftCorner.X, 0);
    clamped.UpperLeftCorner.Y = std::max(clamped.UpperLeftCorner.Y, 0);
    clamped.LowerRightCorner.X = std::min(clamped.LowerRightCorner.X, size.Width);
    clamped.LowerRightCorner.Y = std::min(clamped.LowerRightCorner.Y, size.Height);
    clamped.UpperLeftCorner.X = std::min(clamped.UpperLeftCorner.X, clamped.LowerRightCorner.X);
    clamped.UpperLeftCorner.Y = std::min(clamped.UpperLeftCorner.Y, clamped.LowerRightCorner.Y);
    const s32 width = clamped.LowerRightCorner.X - clamped.UpperLeftCorner.X;
    const s32 height = clamped.LowerRightCorner.Y - clamped.UpperLeftCorner.Y;
    if (width > 0 && height > 0)
        glViewport(clamped.UpperLeftCorner.X, size.Height - clamped.LowerRightCorner.Y, width, height);
    ViewPort = clamped;
}

void CCommonGLDriver::OnResize(const core::dimension2d<s32>& size)
{
    CNullDriver::OnResize(size);
    glViewport(0, 0, size.Width, size.Height);
}

void CCommonGLDriver::setScissor(const core::rect<s32>& area)
{
    flush();
    glEnable(GL_SCISSOR_TEST);
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    const s32 x0 = area.UpperLeftCorner.X, y0 = area.UpperLeftCorner.Y;
    const s32 x1 = area.LowerRightCorner.X, y1 = area.LowerRightCorner.Y;
    const s32 w = x1 - x0, h = y1 - y0;
    switch (Orientation3D) {
    case EOO_90:
        glScissor(y0, x0, h, w);
        break;
    case EOO_180:
        glScissor(size.Width - x1, y0, w, h);
        break;
    case EOO_270:
        glScissor(size.Width - y1, size.Height - x1, h, w);
        break;
    default:
        glScissor(x0, size.Height - y1, w, h);
        break;
    }
}

void CCommonGLDriver::resetScissor()
{
    glDisable(GL_SCISSOR_TEST);
}

void CCommonGLDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
                             bool rangeFog)
{
    CNullDriver::setFog(color, linearFog, start, end, density, pixelFog, rangeFog);
    glFogf(GL_FOG_MODE, GLfloat(linearFog ? GL_LINEAR : GL_EXP));
    if (linearFog) {
        glFogf(GL_FOG_START, start);
        glFogf(GL_FOG_END, end);
    } else {
        glFogf(GL_FOG_DENSITY, density);
    }
    glHint(GL_FOG_HINT, pixelFog ? GL_NICEST : GL_FASTEST);
    GLfloat rgba[4];
    toFloats(color, rgba);
    glFogfv(GL_FOG_COLOR, rgba);
}

void CCommonGLDriver::setAmbientLight(const SColorf& color)
{
    CNullDriver::setAmbientLight(color);
    const GLfloat rgba[4] = { color.r, color.g, color.b, color.a };
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, rgba);
}

void CCommonGLDriver::setColorMask(bool red, bool green, bool blue, bool alpha)
{
    flush();
    glColorMask(red, green, blue, alpha);
}

void CCommonGLDriver::setDepthRange(f32 zNear, f32 zFar)
{
    flush();
    glDepthRangef(zNear, zFar);
}

bool CCommonGLDriver::setClipPlane(u32 index, const core::plane3df& plane, bool enable)
{
    if (index >= MaxUserClipPlanes)
        return false;
    UserClipPlanes[index] = plane;
    enableClipPlane(index, enable);
    return true;
}

void CCommonGLDriver::enableClipPlane(u32 index, bool enable)
{
    if (index >= MaxUserClipPlanes)
        return;
    flush();
    if (enable) {
        if (UserClipPlaneEnabled[index])
            return;
        sendClipPlane(index);
        glEnable(GL_CLIP_PLANE0 + index);
    } else {
        glDisable(GL_CLIP_PLANE0 + index);
    }
    UserClipPlaneEnabled[index] = enable;
}

void CCommonGLDriver::sendClipPlane(u32 index)
{
    const core::plane3df& plane = UserClipPlanes[index];
    const GLfloat equation[4] = { plane.Normal.X, plane.Normal.Y, plane.Normal.Z, plane.D };
    glClipPlanef(GL_CLIP_PLANE0 + index, equation);
}

bool CCommonGLDriver::setRenderTarget(ITexture* texture, s32 clearFlags)
{
    flush();
    if (texture && texture->getDriverType() != getDriverType()) {
        os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
        return false;
    }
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
        glViewport(0, 0, ScreenSize.Width, ScreenSize.Height);
        RenderTargetTexture = nullptr;
        RenderTargetSize = core::dimension2d<s32>(0, 0);
    }
    if (clearFlags)
        clearBuffers(clearFlags);
    return true;
}

ITexture* CCommonGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name,
                                                  ECOLOR_FORMAT)
{
    return addRenderTargetTexture(size, name, true, false);
}

ITexture* CCommonGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name,
                                                  bool flag1, bool flag2)
{
    const bool mipMaps = getOption(EDO_TEXTURE_CREATE_MIP_MAPS);
    CNullDriver::setOption(EDO_TEXTURE_CREATE_MIP_MAPS, false);
    if (!name)
        name = "rt";
    ITexture* texture = nullptr;
    if (queryFeature(EVDF_FRAMEBUFFER_OBJECT)) {
        texture = createDeviceDependentRTTexture(size, name, flag1, flag2);
        if (texture) {
            addTexture(texture);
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
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const u32 pitch = image->getPitch();
    for (u32 y = 0; y < height; ++y) {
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

// Refused shader services ----------------------------------------------------------

IGPUProgrammingServices* CCommonGLDriver::getGPUProgrammingServices()
{
    os::Printer::log("Error: CCommonGLDriver::getGPUProgrammingServices() not supported.", ELL_INFORMATION);
    return nullptr;
}

s32 CCommonGLDriver::addShaderMaterial(const c8*, const c8*, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
    os::Printer::log("Error: CCommonGLDriver::addShaderMaterial() not supported.", ELL_INFORMATION);
    return 0;
}

s32 CCommonGLDriver::addHighLevelShaderMaterial(const c8*, const c8*, s32, const c8*, const c8*, s32,
                                                IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
    os::Printer::log("Error: CCommonGLDriver::addHighLevelShaderMaterial() not supported.", ELL_INFORMATION);
    return 0;
}

void CCommonGLDriver::setVertexShaderConstant(const f32*, s32, s32)
{
    os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
}

void CCommonGLDriver::setPixelShaderConstant(const f32*, s32, s32)
{
    os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
}

bool CCommonGLDriver::setVertexShaderConstant(const c8*, const f32*, int)
{
    os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
    return false;
}

bool CCommonGLDriver::setPixelShaderConstant(const c8*, const f32*, int)
{
    os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
    return false;
}

// Materials ----------------------------------------------------------------------

const SMaterial& CCommonGLDriver::getCurrentMaterial() const
{
    return DynamicBatch->getMaterial();
}

bool CCommonGLDriver::isSameBatchMaterial(const SMaterial& a, const SMaterial& b) const
{
    if (a.getHashValue() != b.getHashValue() || a.getMaterialType() != b.getMaterialType()
        || a.getAmbientColor() != b.getAmbientColor() || a.getEmissiveColor() != b.getEmissiveColor()
        || a.getSpecularColor() != b.getSpecularColor() || a.getShininess() != b.getShininess()
        || a.getThickness() != b.getThickness() || a.getFlags() != b.getFlags()
        || a.getZBufferFuncWord() != b.getZBufferFuncWord()
        || a.getMaterialTypeParam() != b.getMaterialTypeParam()
        || a.getMaterialTypeParam2() != b.getMaterialTypeParam2())
        return false;
    if (a.getDiffuseColor() != b.getDiffuseColor() && !a.getFlag(EMF_COLOR_MATERIAL))
        return false;
    for (u32 i = 0; i < SMaterial::MaxTextureLayers; ++i) {
        if (a.getTexture(i) != b.getTexture(i))
            return false;
    }
    return true;
}

bool CCommonGLDriver::isSameRenderMaterial(const SMaterial& a, const SMaterial& b)
{
    if (a.getHashValue() != b.getHashValue() || a.getMaterialType() != b.getMaterialType()
        || a.getAmbientColor() != b.getAmbientColor() || a.getDiffuseColor() != b.getDiffuseColor()
        || a.getEmissiveColor() != b.getEmissiveColor() || a.getSpecularColor() != b.getSpecularColor()
        || a.getShininess() != b.getShininess() || a.getThickness() != b.getThickness()
        || a.getFlags() != b.getFlags() || a.getZBufferFuncWord() != b.getZBufferFuncWord()
        || a.getMaterialTypeParam() != b.getMaterialTypeParam()
        || a.getMaterialTypeParam2() != b.getMaterialTypeParam2())
        return false;
    for (u32 i = 0; i < SMaterial::MaxTextureLayers; ++i) {
        const SMaterialLayer& la = a.getLayer(i);
        const SMaterialLayer& lb = b.getLayer(i);
        if (la.getTexture() != lb.getTexture())
            return false;
        // A layer without a matrix matches any matrix.
        if (la.hasTextureMatrix() && lb.hasTextureMatrix()) {
            const core::matrix4& ma = la.getTextureMatrix();
            const core::matrix4& mb = lb.getTextureMatrix();
            if (&ma != &mb && !(isFlaggedIdentity(ma) && isFlaggedIdentity(mb))
                && std::memcmp(ma.pointer(), mb.pointer(), sizeof(f32) * 16) != 0)
                return false;
        }
    }
    return true;
}

void CCommonGLDriver::setMaterial(const SMaterial& material)
{
    SMaterial& current = DynamicBatch->getMaterial();
    if (getOption(EDO_BATCHING) && !isSameBatchMaterial(material, current))
        flush();
    current = material;

    const u32 mask = scene::CBatchBuffer::getMaterialVertexMask(this, current);
    if (mask != DynamicBatch->getComponentMask())
        DynamicBatch->commitMaterialChanges(mask);

    for (u32 i = 0; i < MaxStages; ++i) {
        if (!(mask & (TexCoordBit0 << i)))
            continue;
        const E_TRANSFORMATION_STATE state = E_TRANSFORMATION_STATE(ETS_TEXTURE_0 + i);
        const SMaterialLayer& layer = current.getLayer(i);
        if (layer.hasTextureMatrix())
            setTransform(state, layer.getTextureMatrix());
        else if (!isFlaggedIdentity(Matrices[state]) || isRenderTarget(layer.getTexture()))
            setTransform(state, core::IdentityMatrix);
    }
}

void CCommonGLDriver::setRenderStates3DMode()
{
    if (CurrentRenderMode != ERM_3D) {
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        MatrixDirty |= DirtyView | DirtyWorld | DirtyProjection;
        ResetRenderStates = true;
    }
    handOverMaterial();
    CurrentRenderMode = ERM_3D;
}

void CCommonGLDriver::setRenderStates2DMode()
{
    handOverMaterial();
}

void CCommonGLDriver::enter2DMode()
{
    CurrentRenderMode = ERM_2D;
    MatrixDirty |= DirtyView | DirtyWorld | DirtyProjection;
}

void CCommonGLDriver::leave2DMode()
{
    CurrentRenderMode = ERM_3D;
    ResetRenderStates = true;
}

void CCommonGLDriver::handOverMaterial()
{
    const SMaterial& material = getCurrentMaterial();
    const u32 type = u32(material.getMaterialType());
    const u32 rendererCount = getMaterialRendererCount();
    if (ResetRenderStates || !isSameRenderMaterial(LastMaterial, material)) {
        const u32 lastType = u32(LastMaterial.getMaterialType());
        if (type != lastType && lastType < rendererCount)
            getMaterialRenderer(lastType)->onUnsetMaterial();
        if (type < rendererCount)
            getMaterialRenderer(type)->onSetMaterial(material, LastMaterial, ResetRenderStates, this);
        LastMaterial = material;
        ResetRenderStates = false;
    }
    if (type < rendererCount)
        getMaterialRenderer(type)->onRender(this, EVT_STANDARD);
}

void CCommonGLDriver::setMaterialColor(GLenum parameter, SColor& cached, SColor color)
{
    if (cached == color)
        return;
    GLfloat rgba[4];
    toFloats(color, rgba);
    glMaterialfv(GL_FRONT_AND_BACK, parameter, rgba);
    cached = color;
}

void CCommonGLDriver::setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial, bool reset)
{
    const u32 flags = material.getFlags();
    const u32 changed = reset ? ~0u : flags ^ lastMaterial.getFlags();

    if (reset || (flags & EMF_LIGHTING)) {
        setMaterialColor(GL_AMBIENT, CachedAmbient, material.getAmbientColor());
        if (!(flags & EMF_COLOR_MATERIAL)) {
            setMaterialColor(GL_DIFFUSE, CachedDiffuse, material.getDiffuseColor());
            if (ColorMaterialEnabled) {
                // Colour material overwrote both colours in GL: send the cached ones again.
                glDisable(GL_COLOR_MATERIAL);
                ColorMaterialEnabled = false;
                GLfloat rgba[4];
                toFloats(CachedAmbient, rgba);
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, rgba);
                toFloats(CachedDiffuse, rgba);
                glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, rgba);
            }
        } else {
            if (!ColorMaterialEnabled) {
                glEnable(GL_COLOR_MATERIAL);
                ColorMaterialEnabled = true;
            }
            CachedDiffuse = material.getDiffuseColor();
        }
        if (CachedShininess != material.getShininess()) {
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.getShininess());
            CachedShininess = material.getShininess();
        }
        if (material.getShininess() != 0.0f)
            setMaterialColor(GL_SPECULAR, CachedSpecular, material.getSpecularColor());
        setMaterialColor(GL_EMISSION, CachedEmissive, material.getEmissiveColor());
    }

    if (changed & EMF_GOURAUD_SHADING)
        glShadeModel((flags & EMF_GOURAUD_SHADING) ? GL_SMOOTH : GL_FLAT);
    if (changed & EMF_LIGHTING)
        setEnabled(GL_LIGHTING, flags & EMF_LIGHTING);
    if (changed & EMF_ZBUFFER)
        setEnabled(GL_DEPTH_TEST, flags & EMF_ZBUFFER);
    if (reset || material.getZBufferFunc() != lastMaterial.getZBufferFunc())
        glDepthFunc(ZBufferFuncMap[material.getZBufferFunc()]);

    IMaterialRenderer* renderer = getMaterialRenderer(u32(material.getMaterialType()));
    const bool transparent = renderer && renderer->isTransparent();
    updateDepthMask((flags & EMF_ZWRITE_ENABLE)
                    && !(transparent && !getOption(EDO_TRANSPARENT_KEEPS_DEPTH_WRITE)));

    if (changed & (EMF_BACK_FACE_CULLING | EMF_FRONT_FACE_CULLING)) {
        const bool back = flags & EMF_BACK_FACE_CULLING;
        const bool front = flags & EMF_FRONT_FACE_CULLING;
        if (!back && !front) {
            glDisable(GL_CULL_FACE);
        } else {
            glCullFace(back && front ? GL_FRONT_AND_BACK : (back ? GL_BACK : GL_FRONT));
            glEnable(GL_CULL_FACE);
        }
    }

    if (changed & EMF_FOG_ENABLE)
        setEnabled(GL_FOG, flags & EMF_FOG_ENABLE);
    if (changed & EMF_NORMALIZE_NORMALS)
        setEnabled(GL_NORMALIZE, flags & EMF_NORMALIZE_NORMALS);
    // GL refuses sizes that are not positive.
    if ((reset || material.getThickness() != lastMaterial.getThickness()) && material.getThickness() > 0.0f) {
        glPointSize(material.getThickness());
        glLineWidth(material.getThickness());
    }

    selectActiveTexture(GL_TEXTURE0);
}

// Texture stages ------------------------------------------------------------------

bool CCommonGLDriver::setTexture(u32 stage, const ITexture* texture)
{
    if (stage >= MaxTextureUnits)
        return false;
    const ITexture* previous = CurrentTexture[stage];
    if (previous == texture) {
        if (texture && (texture->PendingParameters & CCommonGLTexture::PendingMask)) {
            selectActiveTexture(GL_TEXTURE0 + stage);
            updateTextureParameters(texture);
        }
        return true;
    }

    selectActiveTexture(GL_TEXTURE0 + stage);
    if (texture)
        texture->grab();
    CurrentTexture[stage] = texture;

    if (!texture) {
        glDisable(GL_TEXTURE_2D);
        previous->drop();
        return true;
    }
    if (texture->getDriverType() != getDriverType()) {
        CurrentTexture[stage] = nullptr;
        texture->drop();
        if (previous) {
            glDisable(GL_TEXTURE_2D);
            previous->drop();
        }
        os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
        return false;
    }

    ++TextureBindings;
    // GL_TEXTURE_2D is on exactly while the stage holds a texture.
    if (!previous)
        glEnable(GL_TEXTURE_2D);
    else
        previous->drop();
    const CCommonGLTexture* glTexture = static_cast<const CCommonGLTexture*>(texture);
    if (queryOpenGLFeature(EGL_EXT_texture_lod_bias))
        setTextureEnv(GL_TEXTURE_LOD_BIAS_EXT, GLfloat(texture->LODBias));
    glBindTexture(GL_TEXTURE_2D, glTexture->getOpenGLTextureName());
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
    for (u32 i = fromStage; i < MaxTextureUnits; ++i)
        result &= setTexture(i, nullptr);
    return result;
}

void CCommonGLDriver::restoreActiveTextureBinding()
{
    const u32 stage = ActiveTextureUnit - GL_TEXTURE0;
    const ITexture* texture = stage < MaxStages ? CurrentTexture[stage] : nullptr;
    glBindTexture(GL_TEXTURE_2D, texture ? static_cast<const CCommonGLTexture*>(texture)->getOpenGLTextureName() : 0);
}

void CCommonGLDriver::setTextureEnv(GLenum parameter, GLint value)
{
    STextureEnvironment& env = TextureEnv[ActiveTextureUnit - GL_TEXTURE0];
    for (u32 i = 0; i < 15; ++i) {
        if (TextureEnvParameters[i] != parameter)
            continue;
        if (env.Values[i] != value) {
            glTexEnvi(GL_TEXTURE_ENV, parameter, value);
            env.Values[i] = value;
        }
        return;
    }
}

void CCommonGLDriver::setTextureEnv(GLenum parameter, GLfloat value)
{
    STextureEnvironment& env = TextureEnv[ActiveTextureUnit - GL_TEXTURE0];
    GLfloat* cached = parameter == GL_RGB_SCALE ? &env.RgbScale
        : parameter == GL_ALPHA_SCALE          ? &env.AlphaScale
        : parameter == GL_TEXTURE_LOD_BIAS_EXT ? &env.LodBias
                                               : nullptr;
    if (!cached || *cached == value)
        return;
    if (parameter == GL_TEXTURE_LOD_BIAS_EXT)
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, parameter, value);
    else
        glTexEnvf(GL_TEXTURE_ENV, parameter, value);
    *cached = value;
}

void CCommonGLDriver::setTextureGeneration(u32 stage, u32 mode)
{
    if (stage >= MaxStages)
        return;
    TexGenMode[stage] = mode;
    TexGenMask = mode ? (TexGenMask | (1u << stage)) : (TexGenMask & ~(1u << stage));
}

// Matrices -------------------------------------------------------------------------

void CCommonGLDriver::setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& matrix)
{
    switch (state) {
    case ETS_VIEW:
    case ETS_PROJECTION:
        flush();
        Matrices[state] = matrix;
        MatrixDirty |= u16(1u << state);
        break;
    case ETS_WORLD:
        // The batch holds vertices already moved by the world matrix.
        Matrices[state] = matrix;
        if (CurrentRenderMode != ERM_2D)
            MatrixDirty |= DirtyWorld;
        break;
    case ETS_TEXTURE_0:
    case ETS_TEXTURE_1:
    case ETS_TEXTURE_2:
    case ETS_TEXTURE_3: {
        const bool identity = isFlaggedIdentity(matrix) || matrix.isIdentity();
        const u32 layer = u32(state - ETS_TEXTURE_0);
        Matrices[state] = matrix;
        // A render target needs the flip matrix even under an identity.
        Matrices[state].setDefinitelyIdentityMatrix(identity && !isRenderTarget(getCurrentMaterial().getTexture(layer)));
        MatrixDirty |= u16(1u << state);
        break;
    }
    default:
        break;
    }
}

const core::matrix4& CCommonGLDriver::getTransform(E_TRANSFORMATION_STATE state) const
{
    return u32(state) < ETS_COUNT ? Matrices[state] : core::IdentityMatrix;
}

core::matrix4 CCommonGLDriver::getTurnedProjection() const
{
    core::matrix4 projection = Matrices[ETS_PROJECTION];
    if (CurrentRenderMode != ERM_2D || OrthoOrientation == EOO_0)
        return projection;
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    const f32 w = f32(size.Width), h = f32(size.Height);
    // Pixel centres and depth offset go: the turn lands on whole pixels.
    projection[12] = -1.0f;
    projection[13] = 1.0f;
    projection[14] = 0.0f;
    core::matrix4 turn;
    switch (OrthoOrientation) {
    case EOO_90: // (x, y) -> (y, H - x)
        turn[0] = 0.0f, turn[1] = -1.0f, turn[4] = 1.0f, turn[5] = 0.0f, turn[13] = h;
        break;
    case EOO_180: // (x, y) -> (W - x, H - y)
        turn[0] = -1.0f, turn[5] = -1.0f, turn[12] = w, turn[13] = h;
        break;
    default: // (x, y) -> (W - y, x)
        turn[0] = 0.0f, turn[1] = 1.0f, turn[4] = -1.0f, turn[5] = 0.0f, turn[12] = w;
        break;
    }
    return projection * turn;
}

void CCommonGLDriver::applyMatricesChanges(bool force)
{
    if (DrawingBatch != DrawingBatchBefore) {
        MatrixDirty |= DirtyView;
        if (!DrawingBatch && !isFlaggedIdentity(Matrices[ETS_WORLD]))
            MatrixDirty |= DirtyWorld;
        DrawingBatchBefore = DrawingBatch;
    }
    if (!force && !(MatrixDirty & DirtyMatrices))
        return;

    if (force || (MatrixDirty & DirtyView) || ((MatrixDirty & DirtyWorld) && !DrawingBatch)) {
        const core::matrix4& view = Matrices[ETS_VIEW];
        const core::matrix4& world = Matrices[ETS_WORLD];
        if (DrawingBatch || isFlaggedIdentity(world))
            glLoadMatrixf(view.pointer());
        else if (isFlaggedIdentity(view))
            glLoadMatrixf(world.pointer());
        else
            glLoadMatrixf((view * world).pointer());
        MatrixDirty &= u16(~(DirtyView | DirtyWorld));
        // GL keeps clip planes in eye space: send them under the new matrix.
        for (u32 i = 0; i < UserClipPlaneEnabled.size(); ++i) {
            if (UserClipPlaneEnabled[i])
                sendClipPlane(i);
        }
    }

    if (force || (MatrixDirty & DirtyProjection)) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(getTurnedProjection().pointer());
        glMatrixMode(GL_MODELVIEW);
        MatrixDirty &= u16(~DirtyProjection);
    }

    if (!DrawingBatch) {
        if (force || (MatrixDirty & BatchTextureMatricesLoaded))
            MatrixDirty = u16((MatrixDirty | DirtyTextures) & ~BatchTextureMatricesLoaded);
        if (!(MatrixDirty & DirtyTextures))
            return;
        glMatrixMode(GL_TEXTURE);
        for (u32 i = 0; i < MaxTextureUnits; ++i) {
            const u16 bit = u16(1u << (ETS_TEXTURE_0 + i));
            if (!(MatrixDirty & bit))
                continue;
            selectActiveTexture(GL_TEXTURE0 + i);
            const core::matrix4& stored = Matrices[ETS_TEXTURE_0 + i];
            if (isFlaggedIdentity(stored)) {
                glLoadIdentity();
            } else {
                const core::matrix4 m = isRenderTarget(getCurrentMaterial().getTexture(i))
                    ? stored * TextureFlipMatrix
                    : stored;
                // The engine keeps 2D translation in 8 and 9; GL wants it in 12 and 13.
                const GLfloat gl[16] = { m[0], m[1], 0, 0, m[4], m[5], 0, 0, 0, 0, 1, 0, m[8], m[9], 0, 1 };
                glLoadMatrixf(gl);
            }
        }
        glMatrixMode(GL_MODELVIEW);
        MatrixDirty &= u16(~DirtyTextures);
    } else if (force || !(MatrixDirty & BatchTextureMatricesLoaded)) {
        // The batch's coordinates are already transformed.
        glMatrixMode(GL_TEXTURE);
        for (u32 i = 0; i < MaxTextureUnits; ++i) {
            selectActiveTexture(GL_TEXTURE0 + i);
            glLoadIdentity();
        }
        glMatrixMode(GL_MODELVIEW);
        MatrixDirty = u16((MatrixDirty & ~DirtyTextures) | BatchTextureMatricesLoaded);
    }
}

// Lights ---------------------------------------------------------------------------

void CCommonGLDriver::addDynamicLight(const SLight& light)
{
    if (u32(LastLightIndex + 1) >= MaxLights)
        return;
    // GL takes the position in eye space under the current model-view.
    setTransform(ETS_WORLD, core::IdentityMatrix);
    applyMatricesChanges(false);
    ++LastLightIndex;
    CNullDriver::addDynamicLight(light);

    const GLenum id = GLenum(GL_LIGHT0 + LastLightIndex);
    GLfloat data[4];
    const auto put = [&data](const core::vector3df& v, f32 w) {
        data[0] = v.X, data[1] = v.Y, data[2] = v.Z, data[3] = w;
        return data;
    };
    switch (light.Type) {
    case ELT_SPOT:
        glLightfv(id, GL_SPOT_DIRECTION, put(light.Direction, 0.0f));
        glLightfv(id, GL_POSITION, put(light.Position, 1.0f));
        glLightf(id, GL_SPOT_EXPONENT, light.Falloff);
        glLightf(id, GL_SPOT_CUTOFF, light.OuterCone);
        break;
    case ELT_DIRECTIONAL:
        glLightfv(id, GL_POSITION, put(light.Direction, 0.0f));
        glLightf(id, GL_SPOT_EXPONENT, 0.0f);
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        break;
    case ELT_POINT:
        glLightfv(id, GL_POSITION, put(light.Position, 1.0f));
        glLightf(id, GL_SPOT_EXPONENT, 0.0f);
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        break;
    default:
        break;
    }
    const auto colour = [&data](const SColorf& c) {
        data[0] = c.r, data[1] = c.g, data[2] = c.b, data[3] = c.a;
        return data;
    };
    glLightfv(id, GL_DIFFUSE, colour(light.DiffuseColor));
    glLightfv(id, GL_SPECULAR, colour(light.SpecularColor));
    glLightfv(id, GL_AMBIENT, colour(light.AmbientColor));
    glLightf(id, GL_CONSTANT_ATTENUATION, light.Attenuation.X);
    glLightf(id, GL_LINEAR_ATTENUATION, light.Attenuation.Y);
    glLightf(id, GL_QUADRATIC_ATTENUATION, light.Attenuation.Z);
    glEnable(id);
}

void CCommonGLDriver::deleteAllDynamicLights()
{
    for (s32 i = 0; i <= LastLightIndex; ++i)
        glDisable(GLenum(GL_LIGHT0 + i));
    LastLightIndex = -1;
    CNullDriver::deleteAllDynamicLights();
}

// Drawing ---------------------------------------------------------------------------

u32 CCommonGLDriver::getBatchVertexThreshold() const
{
    const u32 held = DynamicBatch->getVertexCapacityBytes() / DynamicBatch->getVertexSize();
    return std::min(BatchVertexLimit, held);
}

bool CCommonGLDriver::flushesBeforeDirectDraws() const
{
    return getOption(EDO_BATCHING) && !getOption(EDO_NO_FLUSH_BEFORE_UNBATCHED_DRAW);
}

bool CCommonGLDriver::isBatchable(u32 vertexStart, u32 vertexEnd, u32 primitiveCount,
                                  scene::E_PRIMITIVE_TYPE primitiveType, E_INDEX_TYPE indexType) const
{
    if (!getOption(EDO_BATCHING) || indexType != EIT_16BIT || vertexEnd <= vertexStart || vertexEnd > 0xFFFF)
        return false;
    const u32 indexCount = scene::CBatchBuffer::getTriangleIndexCount(primitiveType, primitiveCount);
    const u32 vertexCount = vertexEnd - vertexStart;
    // Even an emptied batch must hold the whole draw.
    return indexCount && vertexCount < getBatchVertexThreshold() && vertexCount <= MaxBatchVertices
        && indexCount <= DynamicBatch->getIndexCapacityBytes() / 2;
}

void CCommonGLDriver::drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart,
                                              u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vertexType,
                                              scene::E_PRIMITIVE_TYPE primitiveType, E_INDEX_TYPE indexType,
                                              IDriverBinding** binding)
{
    if (!vertices)
        return;
    if (indices && isBatchable(vertexStart, vertexEnd, primitiveCount, primitiveType, indexType)) {
        drawBatched(vertices, indices, vertexStart, vertexEnd, primitiveCount, vertexType, primitiveType, binding);
        return;
    }
    if (CompileData) {
        // Only batchable geometry can be compiled.
        os::Printer::log("Draw left out of the compiled batches: it cannot be batched.", ELL_WARNING);
        return;
    }
    if (flushesBeforeDirectDraws())
        flush();
    drawDirect(vertices, indices, indices, vertexStart, vertexEnd, primitiveCount, vertexType, primitiveType,
               indexType, false);
}

void CCommonGLDriver::drawBatched(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
                                  u32 primitiveCount, E_VERTEX_TYPE vertexType,
                                  scene::E_PRIMITIVE_TYPE primitiveType, IDriverBinding** binding)
{
    const u32 vertexCount = vertexEnd - vertexStart;
    const u32 indexCount = scene::CBatchBuffer::getTriangleIndexCount(primitiveType, primitiveCount);
    if (DynamicBatch->getFreeVertexBytes() < vertexCount * DynamicBatch->getVertexSize()
        || DynamicBatch->getVertexCount() + vertexCount > MaxBatchVertices
        || DynamicBatch->getFreeIndexCount() < indexCount)
        flush();

    ScratchArrays.assign(vertices, vertexType);
    const u32 firstIndex = DynamicBatch->append(static_cast<const u16*>(indices), u16(vertexStart),
                                                primitiveCount, primitiveType);
    // Indices the batch refused (logged there): the draw leaves nothing behind.
    if (DynamicBatch->getIndexCount() != firstIndex + indexCount)
        return;
    const u32 firstVertex = DynamicBatch->append(ScratchArrays, u16(vertexStart), u16(vertexEnd));
    if (!CompileData)
        return;

    scene::IBatchList* list = static_cast<CBatchListCompileData*>(CompileData)->List;
    if (CompileBatch < 0)
        CompileBatch = s32(list->addBatch());
    CompileSegment = list->addSegment(u32(CompileBatch), u16(firstVertex), u16(firstVertex + vertexCount),
                                      firstIndex, firstIndex + indexCount);
    ++CompiledSegments;
    if (!binding)
        return;
    if (!*binding)
        *binding = createBinding();
    if ((*binding)->getDriverType() != CommonDriverType)
        return;
    SBinding* record = static_cast<SBinding*>(*binding);
    record->BatchList = list;
    record->Batch = u32(CompileBatch);
    record->Segment = CompileSegment;
}

void CCommonGLDriver::countDraw(u32 primitiveCount, bool in2D)
{
    PrimitivesDrawn = primitiveCount > 0xFFFFFFFFu - PrimitivesDrawn ? 0xFFFFFFFFu : PrimitivesDrawn + primitiveCount;
    if (in2D)
        ++DrawCalls2D;
    else
        ++DrawCalls;
}

void CCommonGLDriver::drawDirect(const void* vertices, const void* indices, const void* cpuIndices,
                                 u32 vertexStart, u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vertexType,
                                 scene::E_PRIMITIVE_TYPE primitiveType, E_INDEX_TYPE indexType,
                                 bool useBufferObjects)
{
    const bool in2D = CurrentRenderMode == ERM_2D;
    applyMatricesChanges(ResetRenderStates || (!in2D && CurrentRenderMode != ERM_3D));
    if (vertexStart == vertexEnd || primitiveCount == 0 || !checkPrimitiveCount(primitiveCount))
        return;
    GLenum glIndexType = GL_UNSIGNED_SHORT;
    if (indexType == EIT_32BIT) {
        if (!queryOpenGLFeature(EGL_OES_element_index_uint)) {
            os::Printer::log("32-bit indices are not supported by this GL implementation.", ELL_WARNING);
            return;
        }
        glIndexType = GL_UNSIGNED_INT;
    }
    S3DVertexComponentArrays arrays;
    arrays.assign(vertices, vertexType);
    if (!arrays.Position.Data)
        return;

    countDraw(primitiveCount, in2D);
    if (in2D)
        setRenderStates2DMode();
    else
        setRenderStates3DMode();

    u32 mask = DynamicBatch->getComponentMask();
    if (primitiveType == scene::EPT_POINTS || primitiveType == scene::EPT_POINT_SPRITES)
        mask &= ~(NormalBit | TexCoordBits);

    STexGenBuffers texGen;
    const u32 generated = (mask >> 4) & TexGenMask;
    if (generated) {
        if (useBufferObjects)
            os::Printer::log("CCommonGLDriver::drawVertexPrimitiveList", "software texgen from VBO not supported",
                             ELL_WARNING);
        else
            softTexGen(generated, texGen, arrays, vertexStart, vertexEnd);
    }

    const SArraySetup setup = setupArrays(mask, arrays, useBufferObjects);
    renderPrimitives(indices, cpuIndices, primitiveCount, primitiveType, glIndexType);
    undoArraySetup(setup);
}

void CCommonGLDriver::setArrayEnabled(u32 bit, bool on)
{
    if (((ClientArrayMask & bit) != 0) == on)
        return;
    GLenum array = GL_TEXTURE_COORD_ARRAY;
    if (bit == NormalBit)
        array = GL_NORMAL_ARRAY;
    else if (bit == ColorBit)
        array = GL_COLOR_ARRAY;
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
    ClientArrayMask = on ? (ClientArrayMask | bit) : (ClientArrayMask & ~bit);
}

void CCommonGLDriver::setupArrayEnables(u32 mask)
{
    if (mask == ClientArrayMask)
        return;
    setArrayEnabled(NormalBit, mask & NormalBit);
    setArrayEnabled(ColorBit, mask & ColorBit);
    for (u32 i = 0; i < MaxStages; ++i) {
        const u32 bit = TexCoordBit0 << i;
        if ((mask ^ ClientArrayMask) & bit) {
            selectClientActiveTexture(GL_TEXTURE0 + i);
            setArrayEnabled(bit, mask & bit);
        }
    }
    ClientArrayMask = mask | PositionBit;
}

CCommonGLDriver::SArraySetup CCommonGLDriver::setupArrays(u32 mask, const S3DVertexComponentArrays& d,
                                                          bool useBufferObjects)
{
    SArraySetup setup;
    // With buffer objects every pointer becomes its distance from the
    // position, which starts the buffer.
    S3DVertexComponentArrays offsets;
    const S3DVertexComponentArrays* src = &d;
    if (useBufferObjects) {
        offsets = d;
        const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(d.Position.Data);
        const auto rebase = [base](void*& data) {
            if (data)
                data = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(data) - base);
        };
        offsets.Position.Data = nullptr;
        rebase(offsets.Normal.Data);
        rebase(offsets.Color.Data);
        for (auto& unit : offsets.TexCoord)
            rebase(unit.Accessor.Data);
        src = &offsets;
    }

    if (src->Position.Type != EVCT_FLOAT) {
        glPushMatrix();
        glMultMatrixf(makeDecodeMatrix(src->PositionScale, src->PositionOffset).pointer());
        setup.PositionMatrixPushed = true;
    }
    glVertexPointer(3, componentType(src->Position.Type), GLsizei(src->Position.Stride), src->Position.Data);

    if (mask & NormalBit) {
        if (!d.Normal.Data) {
            os::Printer::log("missing normal component", ELL_WARNING);
            setArrayEnabled(NormalBit, false);
            glNormal3f(0.0f, 0.0f, 1.0f);
            mask &= ~NormalBit;
        } else {
            setArrayEnabled(NormalBit, true);
            glNormalPointer(componentType(src->Normal.Type), GLsizei(src->Normal.Stride), src->Normal.Data);
        }
    } else {
        setArrayEnabled(NormalBit, false);
    }

    for (u32 i = 0; i < MaxStages; ++i) {
        const u32 bit = TexCoordBit0 << i;
        if (!((mask | ClientArrayMask) & bit))
            continue;
        selectClientActiveTexture(GL_TEXTURE0 + i);
        if (!(mask & bit)) {
            setArrayEnabled(bit, false);
            continue;
        }
        if (i >= S3DVertexComponentArrays::MaxTexCoordSets || !d.TexCoord[i].Accessor.Data) {
            os::Printer::log("missing tex coord component", ELL_WARNING);
            setArrayEnabled(bit, false);
            mask &= ~bit;
            continue;
        }
        setArrayEnabled(bit, true);
        const S3DVertexComponentArrays::STexCoords& unit = src->TexCoord[i];
        if (unit.Accessor.Type != EVCT_FLOAT) {
            selectActiveTexture(GL_TEXTURE0 + i);
            if (!setup.TextureMatrixPushedStages)
                glMatrixMode(GL_TEXTURE);
            glPushMatrix();
            core::matrix4 decode = makeDecodeMatrix(unit.Scale, unit.Offset);
            decode[10] = 1.0f;
            decode[14] = 0.0f;
            glMultMatrixf(decode.pointer());
            setup.TextureMatrixPushedStages |= 1u << i;
        }
        glTexCoordPointer(2, componentType(unit.Accessor.Type), GLsizei(unit.Accessor.Stride), unit.Accessor.Data);
    }

    if (mask & ColorBit) {
        const SMaterial& material = getCurrentMaterial();
        if (!d.Color.Data || (material.getFlag(EMF_LIGHTING) && !material.getColorMaterialSetting())) {
            setArrayEnabled(ColorBit, false);
            glColor(material.getDiffuseColor());
            mask &= ~ColorBit;
        } else {
            setArrayEnabled(ColorBit, true);
            glColor4ub(255, 255, 255, 255);
            glColorPointer(4, componentType(src->Color.Type), GLsizei(src->Color.Stride), src->Color.Data);
        }
    } else {
        setArrayEnabled(ColorBit, false);
    }

    setup.Mask = mask | PositionBit;
    ClientArrayMask = setup.Mask;
    return setup;
}

void CCommonGLDriver::undoArraySetup(const SArraySetup& setup)
{
    if (setup.TextureMatrixPushedStages) {
        for (u32 i = 0; i < MaxStages; ++i) {
            if (setup.TextureMatrixPushedStages & (1u << i)) {
                selectActiveTexture(GL_TEXTURE0 + i);
                glPopMatrix();
            }
        }
        glMatrixMode(GL_MODELVIEW);
    }
    if (setup.PositionMatrixPushed)
        glPopMatrix();
}

void CCommonGLDriver::renderPrimitives(const void* indices, const void* cpuIndices, u32 count,
                                       scene::E_PRIMITIVE_TYPE type, GLenum indexType)
{
    const SMaterial& material = getCurrentMaterial();
    const bool wireframe = material.getFlag(EMF_WIREFRAME);
    const bool pointCloud = !wireframe && material.getFlag(EMF_POINTCLOUD);
    const u32 indexSize = indexType == GL_UNSIGNED_INT ? 4 : 2;
    const auto elements = [&](GLenum mode, u32 first, u32 n) {
        glDrawElements(mode, GLsizei(n), indexType, offsetPointer(indices, size_t(first) * indexSize));
    };
    // Index lists put together here live in client memory.
    const auto clientElements = [&](GLenum mode, const u32* list, u32 n) {
        u32 wide[4];
        u16 narrow[4];
        for (u32 k = 0; k < n; ++k) {
            wide[k] = readIndex(cpuIndices, indexType, list[k]);
            narrow[k] = u16(wide[k]);
        }
        const GLuint bound = BoundElementBuffer;
        bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glDrawElements(mode, GLsizei(n), indexType,
                       indexType == GL_UNSIGNED_INT ? static_cast<const void*>(wide) : narrow);
        bindBuffer(GL_ELEMENT_ARRAY_BUFFER, bound);
    };

    if (type == scene::EPT_POINTS || type == scene::EPT_POINT_SPRITES) {
        const bool sprites = type == scene::EPT_POINT_SPRITES
            && (queryOpenGLFeature(EGL_ARB_point_sprite) || queryOpenGLFeature(EGL_OES_point_sprite));
        if (sprites) {
            glEnable(GL_POINT_SPRITE_OES);
            glTexEnvf(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, 1.0f);
        }
        glPointParameterf(GL_POINT_FADE_THRESHOLD_SIZE, 60.0f);
        if (material.getThickness() > 0.0f)
            glPointSize(material.getThickness());
        glDrawArrays(GL_POINTS, 0, GLsizei(count));
        if (sprites) {
            glTexEnvf(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, 0.0f);
            glDisable(GL_POINT_SPRITE_OES);
        }
        return;
    }
    if (!indices && !BoundElementBuffer)
        return;

    switch (type) {
    case scene::EPT_LINE_STRIP:
        elements(GL_LINE_STRIP, 0, count + 1);
        break;
    case scene::EPT_LINE_LOOP:
        elements(GL_LINE_LOOP, 0, count);
        break;
    case scene::EPT_LINES:
        elements(GL_LINES, 0, count * 2);
        break;
    case scene::EPT_TRIANGLE_STRIP:
        if (wireframe) {
            for (u32 k = 0; k < count; ++k)
                elements(GL_LINE_LOOP, k, 3);
        } else {
            elements(pointCloud ? GL_POINTS : GL_TRIANGLE_STRIP, 0, count + 2);
        }
        break;
    case scene::EPT_TRIANGLE_FAN:
        if (wireframe) {
            // The outline, then a spoke from the centre to every inner corner.
            elements(GL_LINE_LOOP, 0, count);
            if (cpuIndices) {
                for (u32 k = 2; k <= count; ++k) {
                    const u32 spoke[2] = { 0, k };
                    clientElements(GL_LINES, spoke, 2);
                }
            }
        } else {
            elements(pointCloud ? GL_POINTS : GL_TRIANGLE_FAN, 0, count + 2);
        }
        break;
    case scene::EPT_TRIANGLES:
        if (wireframe) {
            for (u32 k = 0; k < count; ++k)
                elements(GL_LINE_LOOP, k * 3, 3);
        } else {
            elements(pointCloud ? GL_POINTS : GL_TRIANGLES, 0, count * 3);
        }
        break;
    case scene::EPT_QUAD_STRIP:
        if (wireframe) {
            if (cpuIndices) {
                for (u32 k = 0; k < count; ++k) {
                    const u32 quad[4] = { 2 * k, 2 * k + 1, 2 * k + 3, 2 * k + 2 };
                    clientElements(GL_LINE_LOOP, quad, 4);
                }
            }
        } else {
            elements(pointCloud ? GL_POINTS : GL_TRIANGLE_STRIP, 0, (count + 1) * 2);
        }
        break;
    case scene::EPT_QUADS:
        if (pointCloud) {
            elements(GL_POINTS, 0, count * 4);
        } else {
            for (u32 k = 0; k < count; ++k)
                elements(wireframe ? GL_LINE_LOOP : GL_TRIANGLE_FAN, k * 4, 4);
        }
        break;
    case scene::EPT_POLYGON:
        elements(wireframe ? GL_LINE_LOOP : (pointCloud ? GL_POINTS : GL_TRIANGLE_FAN), 0, count);
        break;
    default:
        break;
    }
}

void CCommonGLDriver::softTexGen(u32 stageMask, STexGenBuffers& buffers, S3DVertexComponentArrays& arrays,
                                 u32 start, u32 end)
{
    const core::matrix4& view = Matrices[ETS_VIEW];
    const core::matrix4& world = Matrices[ETS_WORLD];
    const core::matrix4 modelView = isFlaggedIdentity(view) ? world : (isFlaggedIdentity(world) ? view : view * world);
    const bool floatNormals = arrays.Normal.Data && arrays.Normal.Type == EVCT_FLOAT;
    const u8* normals = floatNormals ? static_cast<const u8*>(arrays.Normal.Data) + size_t(start) * arrays.Normal.Stride
                                     : nullptr;

    for (u32 i = 0; i < S3DVertexComponentArrays::MaxTexCoordSets; ++i) {
        if (!(stageMask & (1u << i)))
            continue;
        const u32 mode = TexGenMode[i];
        if (mode == 1) {
            if (!arrays.Position.Data || arrays.Position.Type != EVCT_FLOAT) {
                os::Printer::log("CCommonGLDriver::softTexGen", "software texgen from non float position not supported",
                                 ELL_ERROR);
                continue;
            }
            if (!arrays.Normal.Data) {
                os::Printer::log("COpenGLESDriver::softTexGen", "requesting sphere map tex gen with no normals", ELL_ERROR);
                continue;
            }
        }
        if (!floatNormals) {
            os::Printer::log("CCommonGLDriver::softTexGen", "software texgen from non float normals not supported",
                             ELL_ERROR);
            continue;
        }
        engine::releaseProcessBuffer(buffers.Blocks[i]);
        buffers.Blocks[i] = allocProcessBuffer(size_t(end) * 8);
        if (!buffers.Blocks[i]) {
            os::Printer::log("CCommonGLDriver::softTexGen", "failed to allocate process buffer for tex gen", ELL_ERROR);
            continue;
        }
        u8* out = static_cast<u8*>(buffers.Blocks[i]) + size_t(start) * 8;
        if (mode == 1) {
            const u8* positions = static_cast<const u8*>(arrays.Position.Data) + size_t(start) * arrays.Position.Stride;
            computeSphereMapTexCoords(modelView, nullptr, start, end, positions, arrays.Position.Stride, normals,
                                      arrays.Normal.Stride, out, 8, Orientation3D);
        } else {
            computeSimpleSphereMapTexCoords(modelView, start, end, normals, arrays.Normal.Stride, out, 8, false,
                                            Orientation3D);
        }
        S3DVertexComponentArrays::STexCoords& unit = arrays.TexCoord[i];
        unit.Accessor = { EVCT_FLOAT, buffers.Blocks[i], 8 };
        unit.Scale = core::vector3df(1.0f, 1.0f, 1.0f);
        unit.Offset = core::vector3df(0.0f, 0.0f, 0.0f);
    }
}

void CCommonGLDriver::drawMeshBuffer(const scene::IMeshBuffer* meshBuffer)
{
    if (!meshBuffer)
        return;
    if (!CompileData) {
        if (SHWBufferLink* link = getBufferLink(meshBuffer)) {
            drawHardwareBuffer(link);
            return;
        }
    }
    IDriverBinding* binding = meshBuffer->getDriverBinding();
    const u32 segmentsBefore = CompiledSegments;
    drawVertexPrimitiveList(meshBuffer->getVertices(), meshBuffer->getIndices(), meshBuffer->getVertexIndexStart(),
                            meshBuffer->getVertexIndexEnd(),
                            scene::getPrimitiveCount(meshBuffer->getPrimitiveType(), meshBuffer->getIndexCount()),
                            meshBuffer->getVertexType(), meshBuffer->getPrimitiveType(), meshBuffer->getIndexType(),
                            &binding);
    // The mesh buffer owns its binding; a new one is handed to it.
    if (binding != meshBuffer->getDriverBinding())
        const_cast<scene::IMeshBuffer*>(meshBuffer)->setDriverBinding(binding);
    if (CompileData && CompiledSegments != segmentsBefore) {
        scene::SCompileInfo info;
        info.MeshBuffer = meshBuffer;
        static_cast<CBatchListCompileData*>(CompileData)->List->setSegmentCompileInfo(u32(CompileBatch), CompileSegment,
                                                                                      info);
    }
}

void CCommonGLDriver::drawMeshBufferDirect(const scene::IMeshBuffer* meshBuffer)
{
    drawDirect(meshBuffer->getVertices(), meshBuffer->getIndices(), meshBuffer->getIndices(),
               meshBuffer->getVertexIndexStart(), meshBuffer->getVertexIndexEnd(),
               scene::getPrimitiveCount(meshBuffer->getPrimitiveType(), meshBuffer->getIndexCount()),
               meshBuffer->getVertexType(), meshBuffer->getPrimitiveType(), meshBuffer->getIndexType(), false);
}

void CCommonGLDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
    flush();
    setRenderStates3DMode();
    countDraw(1, false);
    applyMatricesChanges(false);
    setupArrayEnables(PositionBit);
    glColor(color);
    const GLfloat points[6] = { start.X, start.Y, start.Z, end.X, end.Y, end.Z };
    glVertexPointer(3, GL_FLOAT, 0, points);
    glDrawArrays(GL_LINES, 0, 2);
}

// The dynamic batch and compiling ---------------------------------------------------------

void CCommonGLDriver::flush()
{
    if (!DynamicBatch || DynamicBatch->getIndexCount() == 0)
        return;
    if (CompileData) {
        scene::IBatchList* list = static_cast<CBatchListCompileData*>(CompileData)->List;
        if (CompileBatch >= 0 && list->getSegmentCount(u32(CompileBatch))) {
            scene::CBatchBuffer* copy = new scene::CBatchBuffer(DynamicBatch);
            list->setBuffer(u32(CompileBatch), copy);
            copy->drop();
            CompileBatch = -1;
        }
        DynamicBatch->clear();
        return;
    }
    // The batch's vertices are already transformed: it draws under the view
    // matrix alone and identity texture matrices.
    DrawingBatch = true;
    const u16* indices = DynamicBatch->getIndices();
    drawDirect(DynamicBatch->getVertices(), indices, indices, 0, DynamicBatch->getVertexCount(),
               DynamicBatch->getIndexCount() / 3, EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES, EIT_16BIT, false);
    DynamicBatch->clear();
    DrawingBatch = false;
}

void CCommonGLDriver::beginCompile(ICompileData* data)
{
    if (CompileData || !data || data->getType() != 0 || !static_cast<CBatchListCompileData*>(data)->List) {
        os::Printer::log("Compile refused: one is running or the data names no batch list.", ELL_WARNING);
        return;
    }
    flush();
    SavedBatching = getOption(EDO_BATCHING);
    CNullDriver::setOption(EDO_BATCHING, true);
    CompileData = data;
    CompileBatch = -1;
    releaseDynamicBatch(SavedFrameVertexBytes, SavedFrameIndexBytes);
    const CBatchListCompileData* compile = static_cast<CBatchListCompileData*>(data);
    lendDynamicBatch(compile->VertexBytes, compile->IndexBytes);
    SavedBatchVertexLimit = BatchVertexLimit;
    // Every draw that fits the block is batched.
    BatchVertexLimit = DynamicBatch->getVertexCapacityBytes() / 12;
}

void CCommonGLDriver::endCompile()
{
    if (!CompileData)
        return;
    flush();
    CompileData = nullptr;
    CompileBatch = -1;
    u32 vertexBytes = 0, indexBytes = 0;
    releaseDynamicBatch(vertexBytes, indexBytes);
    lendDynamicBatch(SavedFrameVertexBytes, SavedFrameIndexBytes);
    BatchVertexLimit = SavedBatchVertexLimit;
    setOption(EDO_BATCHING, SavedBatching);
}

void CCommonGLDriver::setOption(u32 bits, bool on)
{
    if (!on && (bits & EDO_BATCHING)) {
        if (CompileData)
            bits &= ~u32(EDO_BATCHING);
        else
            flush();
    }
    CNullDriver::setOption(bits, on);
}

// Bindings and process buffers ------------------------------------------------------------

IDriverBinding* CCommonGLDriver::createBinding()
{
    return new SBinding();
}

namespace {

// An address computed without pointer arithmetic, so that bases re-based
// below their block stay well defined.
u8* rebased(const void* base, s64 bytes)
{
    return reinterpret_cast<u8*>(reinterpret_cast<std::uintptr_t>(base) + std::uintptr_t(bytes));
}

} // namespace

u32 CCommonGLDriver::getProcessBuffer(u32 start, u32 end, u32 mask, E_PROCESS_BUFFER_TYPE type,
                                      S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool allocate)
{
    SBinding* record = nullptr;
    if (binding && *binding && (*binding)->getDriverType() == CommonDriverType)
        record = static_cast<SBinding*>(*binding);
    const bool empty = end <= start || !mask;

    if (type == EPBT_SCRATCH) {
        if (record && (record->ProcessArray || record->BatchList))
            return EPBR_NONE;
        if (empty)
            return EPBR_NOTHING;
        const u32 stride = detail::getStrides(mask, arrays);
        void* block = allocProcessBuffer(size_t(end - start) * stride);
        if (!block)
            return EPBR_NONE;
        detail::assignPointers(rebased(block, -s64(start) * stride), stride, mask, arrays);
        return EPBR_FILL;
    }

    if (!binding)
        return EPBR_NONE;
    if (!*binding) {
        *binding = createBinding();
        record = static_cast<SBinding*>(*binding);
    }
    if (!record)
        return EPBR_NONE;

    if (record->BatchList) {
        record->freeArray();
        scene::CBatchBuffer* buffer = record->BatchList->getBuffer(record->Batch);
        if (!buffer)
            return EPBR_NONE;
        u16 first = 0, last = 0;
        record->BatchList->getSegmentVertexRange(record->Batch, record->Segment, first, last);
        const S3DVertexComponentArrays& source = *static_cast<const S3DVertexComponentArrays*>(buffer->getVertices());
        const s64 shift = s64(first) - s64(start);
        const auto point = [shift](S3DVertexComponentArrays::SAccessor& to, const S3DVertexComponentArrays::SAccessor& from) {
            to = from;
            to.Data = from.Data ? rebased(from.Data, shift * from.Stride) : nullptr;
        };
        point(arrays.Position, source.Position);
        if (mask & NormalBit)
            point(arrays.Normal, source.Normal);
        if (mask != PositionBit && mask != (PositionBit | NormalBit)) {
            if (mask & ColorBit)
                point(arrays.Color, source.Color);
            for (u32 i = 0; i < S3DVertexComponentArrays::MaxTexCoordSets; ++i) {
                if (mask & (TexCoordBit0 << i))
                    point(arrays.TexCoord[i].Accessor, source.TexCoord[i].Accessor);
            }
        }
        return EPBR_FILL_IN_BATCH;
    }

    if (record->ProcessArray && record->Start == start && record->End == end && record->Mask == mask) {
        if (empty)
            return EPBR_FILL;
        const u32 stride = detail::getStrides(mask, arrays);
        detail::assignPointers(rebased(record->ProcessArray, -s64(start) * stride), stride, mask, arrays);
        return EPBR_FILL;
    }
    if (!allocate)
        return record->ProcessArray ? EPBR_MISMATCH : EPBR_NONE;
    record->freeArray();
    if (empty)
        return EPBR_NOTHING;
    const u32 stride = detail::getStrides(mask, arrays);
    record->ProcessArray = new u8[size_t(end - start) * stride];
    record->Start = start;
    record->End = end;
    record->Mask = mask;
    record->Stride = stride;
    detail::assignPointers(rebased(record->ProcessArray, -s64(start) * stride), stride, mask, arrays);
    return EPBR_FILL;
}

void CCommonGLDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* data, u32 start, u32 stride)
{
    if (type == EPBT_SCRATCH) {
        if (data)
            engine::releaseProcessBuffer(rebased(data, s64(start) * stride));
        return;
    }
    IDriverBinding* binding = static_cast<IDriverBinding*>(data);
    if (binding && binding->getDriverType() == CommonDriverType)
        static_cast<SBinding*>(binding)->freeArray();
}

// Buffer objects ---------------------------------------------------------------------

void CCommonGLDriver::bindBuffer(GLenum target, GLuint name)
{
    GLuint& bound = target == GL_ARRAY_BUFFER ? BoundArrayBuffer : BoundElementBuffer;
    if (bound == name)
        return;
    glBindBuffer(target, name);
    bound = name;
}

CNullDriver::SHWBufferLink* CCommonGLDriver::createHardwareBuffer(const scene::IMeshBuffer* meshBuffer)
{
    if (!meshBuffer || (meshBuffer->getHardwareMappingHint_Vertex() == scene::EHM_NEVER
                        && meshBuffer->getHardwareMappingHint_Index() == scene::EHM_NEVER))
        return nullptr;
    SHWBufferLink_opengl* link = new SHWBufferLink_opengl(meshBuffer);
    link->Mapped_Vertex = meshBuffer->getHardwareMappingHint_Vertex();
    link->Mapped_Index = meshBuffer->getHardwareMappingHint_Index();
    link->ChangedID_Vertex = meshBuffer->getChangedID_Vertex();
    link->ChangedID_Index = meshBuffer->getChangedID_Index();
    registerHardwareBuffer(link);
    if (!updateHardwareBuffer(link)) {
        deleteHardwareBuffer(link);
        return nullptr;
    }
    return link;
}

bool CCommonGLDriver::updateHardwareBuffer(SHWBufferLink* base)
{
    if (!base)
        return false;
    SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(base);
    const scene::IMeshBuffer* meshBuffer = link->MeshBuffer;
    if (link->Mapped_Vertex != scene::EHM_NEVER
        && (link->ChangedID_Vertex != meshBuffer->getChangedID_Vertex() || !link->VertexBufferName)) {
        // The counter is taken only once GL has the data, so a failed upload is tried again.
        if (!updateVertexHardwareBuffer(link))
            return false;
        link->ChangedID_Vertex = meshBuffer->getChangedID_Vertex();
    }
    if (link->Mapped_Index == scene::EHM_NEVER
        || (link->ChangedID_Index == meshBuffer->getChangedID_Index() && link->IndexBufferName))
        return true;
    if (!updateIndexHardwareBuffer(link))
        return false;
    link->ChangedID_Index = meshBuffer->getChangedID_Index();
    return true;
}

bool CCommonGLDriver::uploadBuffer(GLenum target, GLuint& name, u32& allocatedSize, const void* data, u32 size,
                                   scene::E_HARDWARE_MAPPING hint)
{
    bool allocate = allocatedSize < size;
    if (!name) {
        glGenBuffers(1, &name);
        if (!name)
            return false;
        allocate = true;
    }
    bindBuffer(target, name);
    while (glGetError() != GL_NO_ERROR) {
    }
    if (allocate) {
        glBufferData(target, GLsizeiptr(size), data, HWMappingMap[hint == scene::EHM_DYNAMIC ? 2 : 1]);
        allocatedSize = size;
    } else {
        glBufferSubData(target, 0, GLsizeiptr(size), data);
    }
    const bool ok = glGetError() == GL_NO_ERROR;
    bindBuffer(target, 0);
    if (!ok)
        allocatedSize = 0;
    return ok;
}

bool CCommonGLDriver::updateVertexHardwareBuffer(SHWBufferLink_opengl* link)
{
    const scene::IMeshBuffer* meshBuffer = link->MeshBuffer;
    S3DVertexComponentArrays arrays;
    arrays.assign(meshBuffer->getVertices(), meshBuffer->getVertexType());
    // One interleaved block that starts with the position, or nothing.
    const u8* position = static_cast<const u8*>(arrays.Position.Data);
    const u32 stride = arrays.Position.Stride;
    if (!position || !stride)
        return false;
    const auto inside = [position, stride](const S3DVertexComponentArrays::SAccessor& a) {
        const u8* p = static_cast<const u8*>(a.Data);
        return !p || (a.Stride == stride && p >= position && p < position + stride);
    };
    if (!inside(arrays.Normal) || !inside(arrays.Color) || !inside(arrays.TexCoord[0].Accessor)
        || !inside(arrays.TexCoord[1].Accessor))
        return false;
    return uploadBuffer(GL_ARRAY_BUFFER, link->VertexBufferName, link->VertexBufferSize, position,
                        stride * meshBuffer->getVertexCount(), link->Mapped_Vertex);
}

bool CCommonGLDriver::updateIndexHardwareBuffer(SHWBufferLink_opengl* link)
{
    const scene::IMeshBuffer* meshBuffer = link->MeshBuffer;
    const u32 size = meshBuffer->getIndexCount() * IndexTypeSize[meshBuffer->getIndexType() == EIT_32BIT ? 1 : 0];
    if (!meshBuffer->getIndices() || !size)
        return false;
    return uploadBuffer(GL_ELEMENT_ARRAY_BUFFER, link->IndexBufferName, link->IndexBufferSize,
                        meshBuffer->getIndices(), size, link->Mapped_Index);
}

void CCommonGLDriver::drawHardwareBuffer(SHWBufferLink* base)
{
    if (!base)
        return;
    SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(base);
    const scene::IMeshBuffer* meshBuffer = link->MeshBuffer;
    if (flushesBeforeDirectDraws())
        flush();
    const bool uploaded = updateHardwareBuffer(link);
    link->LastUsed = 0;
    if (!uploaded) {
        drawMeshBufferDirect(meshBuffer);
        return;
    }
    const bool vertexBuffer = link->Mapped_Vertex != scene::EHM_NEVER;
    const bool indexBuffer = link->Mapped_Index != scene::EHM_NEVER;
    if (vertexBuffer)
        bindBuffer(GL_ARRAY_BUFFER, link->VertexBufferName);
    if (indexBuffer)
        bindBuffer(GL_ELEMENT_ARRAY_BUFFER, link->IndexBufferName);
    drawDirect(meshBuffer->getVertices(), indexBuffer ? nullptr : meshBuffer->getIndices(), meshBuffer->getIndices(),
               0, meshBuffer->getVertexCount(),
               scene::getPrimitiveCount(meshBuffer->getPrimitiveType(), meshBuffer->getIndexCount()),
               meshBuffer->getVertexType(), meshBuffer->getPrimitiveType(), meshBuffer->getIndexType(), vertexBuffer);
    if (vertexBuffer)
        bindBuffer(GL_ARRAY_BUFFER, 0);
    if (indexBuffer)
        bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CCommonGLDriver::deleteHardwareBuffer(SHWBufferLink* base)
{
    if (!base)
        return;
    SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(base);
    const auto release = [this](GLenum target, GLuint& name) {
        if (!name)
            return;
        // GL unbinds a deleted buffer; the cache follows.
        GLuint& bound = target == GL_ARRAY_BUFFER ? BoundArrayBuffer : BoundElementBuffer;
        if (bound == name)
            bound = 0;
        glDeleteBuffers(1, &name);
        name = 0;
    };
    release(GL_ARRAY_BUFFER, link->VertexBufferName);
    release(GL_ELEMENT_ARRAY_BUFFER, link->IndexBufferName);
    CNullDriver::deleteHardwareBuffer(link);
}

// The 2D pass --------------------------------------------------------------------------

bool CCommonGLDriver::beginScene2D()
{
    flush();
    Batching2DWasOn = getOption(EDO_BATCHING);
    CNullDriver::setOption(EDO_BATCHING, true);

    Saved3DMatrices[0] = Matrices[ETS_PROJECTION];
    Saved3DMatrices[1] = Matrices[ETS_WORLD];
    Saved3DMatrices[2] = Matrices[ETS_VIEW];
    setTransform(ETS_VIEW, core::IdentityMatrix);
    setTransform(ETS_WORLD, core::IdentityMatrix);
    setTransform(ETS_TEXTURE_0, core::IdentityMatrix);
    setTransform(ETS_TEXTURE_1, core::IdentityMatrix);
    enter2DMode();

    SMaterial material;
    material.setFlag(EMF_LIGHTING, false);
    material.setFlag(EMF_ZBUFFER, false);
    material.setFlag(EMF_BACK_FACE_CULLING, false);
    material.setEmissiveColor(SColor(0, 0, 0, 0));
    set2DMaterial(material);
    ResetRenderStates = true;

    // Pixels: origin top-left, y down, pixel centres 0.375 inside.
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    const f32 w = f32(size.Width), h = f32(size.Height);
    core::matrix4 projection;
    projection.makeIdentity();
    projection[0] = 2.0f / w;
    projection[5] = -2.0f / h;
    projection[10] = 0.5f;
    projection[12] = -1.0f + 0.75f / w;
    projection[13] = 1.0f - 0.75f / h;
    projection[14] = 0.5f;
    setTransform(ETS_PROJECTION, projection);
    return true;
}

bool CCommonGLDriver::endScene2D()
{
    flush();
    if (!Batching2DWasOn)
        CNullDriver::setOption(EDO_BATCHING, false);
    leave2DMode();
    setTransform(ETS_WORLD, Saved3DMatrices[1]);
    setTransform(ETS_VIEW, Saved3DMatrices[2]);
    setTransform(ETS_PROJECTION, Saved3DMatrices[0]);
    return true;
}

void CCommonGLDriver::set2DMaterial(SMaterial& material)
{
    if (material.getFlags() & (EMF_LIGHTING | EMF_ZBUFFER | EMF_ZWRITE_ENABLE | EMF_BACK_FACE_CULLING)) {
        const bool alpha = material.getFlags() & (EMF_2D_USE_VERTEX_ALPHA | EMF_2D_USE_TEXTURE_ALPHA);
        material.setMaterialType(alpha ? EMT_2D_ALPHA : EMT_SOLID);
        material.setFlag(EMF_ZBUFFER, false);
        material.setFlag(EMF_ZWRITE_ENABLE, false);
        material.setFlag(EMF_LIGHTING, false);
        material.setFlag(EMF_COLOR_MATERIAL, true);
        material.setFlag(EMF_BACK_FACE_CULLING, false);
    }
    if (!isSameBatchMaterial(material, getCurrentMaterial())) {
        flush();
        setMaterial(material);
    }
}

void CCommonGLDriver::updateBatchMask()
{
    const u32 mask = scene::CBatchBuffer::getMaterialVertexMask(this, DynamicBatch->getMaterial());
    if (mask != DynamicBatch->getComponentMask())
        DynamicBatch->commitMaterialChanges(mask);
}

void CCommonGLDriver::set2DTexture(const ITexture* texture, bool useAlphaChannel)
{
    SMaterial& material = DynamicBatch->getMaterial();
    if (material.getTexture(0) == texture && material.getFlag(EMF_2D_USE_TEXTURE_ALPHA) == useAlphaChannel)
        return;
    if (getOption(EDO_BATCHING))
        flush();
    material.setTexture(0, const_cast<ITexture*>(texture));
    set2DAlphaFlag(EMF_2D_USE_TEXTURE_ALPHA, useAlphaChannel);
}

void CCommonGLDriver::set2DUseVertexAlpha(bool useVertexAlpha)
{
    if (DynamicBatch->getMaterial().getFlag(EMF_2D_USE_VERTEX_ALPHA) == useVertexAlpha)
        return;
    if (getOption(EDO_BATCHING))
        flush();
    set2DAlphaFlag(EMF_2D_USE_VERTEX_ALPHA, useVertexAlpha);
}

void CCommonGLDriver::set2DAlphaFlag(E_MATERIAL_FLAG flag, bool on)
{
    SMaterial& material = DynamicBatch->getMaterial();
    material.setFlag(flag, on);
    const bool alpha = material.getFlags() & (EMF_2D_USE_VERTEX_ALPHA | EMF_2D_USE_TEXTURE_ALPHA);
    material.setMaterialType(alpha ? EMT_2D_ALPHA : EMT_SOLID);
    updateBatchMask();
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
                                  bool useAlphaChannelOfTexture)
{
    set2DTexture(texture, useAlphaChannelOfTexture);
    const core::rect<s32> dest(destPos, core::dimension2d<s32>(std::abs(sourceRect.getWidth()),
                                                               std::abs(sourceRect.getHeight())));
    const SColor colors[4] = { color, color, color, color };
    draw2DRectangle(dest, sourceRect, colors, clipRect);
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                                  const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                                  s32 kerningWidth, const core::rect<s32>* clipRect, SColor color,
                                  bool useAlphaChannelOfTexture)
{
    if (!texture)
        return;
    set2DTexture(texture, useAlphaChannelOfTexture);
    const SColor colors[4] = { color, color, color, color };
    core::position2d<s32> target = pos;
    for (u32 i = 0; i < indices.size(); ++i) {
        // Indices outside the rectangle list are skipped, not read.
        if (indices[i] < 0 || u32(indices[i]) >= sourceRects.size())
            continue;
        const core::rect<s32>& source = sourceRects[u32(indices[i])];
        if (source.getWidth() < 0 || source.getHeight() < 0)
            return;
        const core::rect<s32> dest(target, core::dimension2d<s32>(source.getWidth(), source.getHeight()));
        draw2DRectangle(dest, source, colors, clipRect);
        target.X += source.getWidth() + kerningWidth;
    }
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                                  const SColor* colors, bool useAlphaChannelOfTexture)
{
    if (!texture)
        return;
    set2DTexture(texture, useAlphaChannelOfTexture);
    const SColor white[4] = { SColor(255, 255, 255, 255), SColor(255, 255, 255, 255), SColor(255, 255, 255, 255),
                              SColor(255, 255, 255, 255) };
    draw2DRectangle(destRect, sourceRect, colors ? colors : white, clipRect);
}

void CCommonGLDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
    set2DTexture(nullptr, false);
    const SColor colors[4] = { color, color, color, color };
    draw2DRectangle(pos, core::rect<s32>(0, 0, 0, 0), colors, clip);
}

void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& pos, SColor topLeft, SColor bottomLeft, SColor topRight,
                                      SColor bottomRight, const core::rect<s32>* clip)
{
    set2DTexture(nullptr, false);
    const SColor colors[4] = { topLeft, bottomLeft, bottomRight, topRight };
    draw2DRectangle(pos, core::rect<s32>(0, 0, 0, 0), colors, clip);
}

void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                                      const SColor* colors, const core::rect<s32>* clipRect)
{
    core::rect<s32> dest = destRect;
    core::rect<f32> uv(0.0f, 0.0f, 0.0f, 0.0f);
    const ITexture* texture = getCurrentMaterial().getTexture(0);
    if (!texture) {
        if (clipRect) {
            // Clamped into the clip; a rectangle outside shrinks to a line or point.
            core::rect<s32>& r = dest;
            r.LowerRightCorner.X = std::min(r.LowerRightCorner.X, clipRect->LowerRightCorner.X);
            r.LowerRightCorner.Y = std::min(r.LowerRightCorner.Y, clipRect->LowerRightCorner.Y);
            r.UpperLeftCorner.X = std::max(r.UpperLeftCorner.X, clipRect->UpperLeftCorner.X);
            r.UpperLeftCorner.Y = std::max(r.UpperLeftCorner.Y, clipRect->UpperLeftCorner.Y);
            r.UpperLeftCorner.X = std::min(r.UpperLeftCorner.X, r.LowerRightCorner.X);
            r.UpperLeftCorner.Y = std::min(r.UpperLeftCorner.Y, r.LowerRightCorner.Y);
        }
    } else {
        const core::dimension2d<s32>& size = texture->getOriginalSize();
        const f32 w = f32(size.Width), h = f32(size.Height);
        uv = core::rect<f32>(f32(sourceRect.UpperLeftCorner.X) / w, f32(sourceRect.UpperLeftCorner.Y) / h,
                             f32(sourceRect.LowerRightCorner.X) / w, f32(sourceRect.LowerRightCorner.Y) / h);
        if (isRenderTarget(texture)) {
            // Render targets hold their rows bottom-up.
            uv.UpperLeftCorner.Y = 1.0f - uv.UpperLeftCorner.Y;
            uv.LowerRightCorner.Y = 1.0f - uv.LowerRightCorner.Y;
        }
        if (clipRect && !clip(dest, uv, *clipRect, nullptr))
            return;
    }
    drawQuads(dest, uv, colors);
}

// The quad's vertices: bottom-right, top-right, bottom-left, top-left.
void CCommonGLDriver::drawQuads(const core::rect<s32>& dest, const core::rect<f32>& uv, const SColor* colors)
{
    static const u16 indices[6] = { 0, 1, 2, 2, 1, 3 };
    const f32 x0 = f32(dest.UpperLeftCorner.X), y0 = f32(dest.UpperLeftCorner.Y);
    const f32 x1 = f32(dest.LowerRightCorner.X), y1 = f32(dest.LowerRightCorner.Y);
    const f32 u0 = uv.UpperLeftCorner.X, v0 = uv.UpperLeftCorner.Y;
    const f32 u1 = uv.LowerRightCorner.X, v1 = uv.LowerRightCorner.Y;
    QuadVertices[0] = { x1, y1, 0.0f, u1, v1, colors[2] };
    QuadVertices[1] = { x1, y0, 0.0f, u1, v0, colors[3] };
    QuadVertices[2] = { x0, y1, 0.0f, u0, v1, colors[1] };
    QuadVertices[3] = { x0, y0, 0.0f, u0, v0, colors[0] };
    drawVertexPrimitiveList(&QuadArrays, indices, 0, 4, 2, EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES, EIT_16BIT,
                            nullptr);
}

void CCommonGLDriver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color)
{
    set2DTexture(nullptr, false);
    // Quads queued before the line stay before it.
    flush();
    setRenderStates2DMode();
    countDraw(1, true);
    applyMatricesChanges(false);
    setupArrayEnables(PositionBit);
    glColor(color);
    const GLfloat points[6] = { f32(start.X), f32(start.Y), 0.0f, f32(end.X), f32(end.Y), 0.0f };
    glVertexPointer(3, GL_FLOAT, 0, points);
    glDrawArrays(GL_LINES, 0, 2);
}

// Stencil shadows ------------------------------------------------------------------------

namespace {

// The GL states the shadow operations change, noted before and put back after.
struct SShadowStates
{
    SShadowStates()
    {
        for (u32 i = 0; i < Count; ++i)
            Enabled[i] = glIsEnabled(Capabilities[i]);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &DepthMask);
        glGetBooleanv(GL_COLOR_WRITEMASK, ColorMask);
        glGetIntegerv(GL_DEPTH_FUNC, &DepthFunc);
        glGetIntegerv(GL_STENCIL_FUNC, &StencilFunc);
        glGetIntegerv(GL_STENCIL_REF, &StencilRef);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &StencilMask);
        glGetIntegerv(GL_STENCIL_FAIL, &StencilFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &StencilDepthFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &StencilPass);
        glGetIntegerv(GL_CULL_FACE_MODE, &CullFace);
        glGetIntegerv(GL_SHADE_MODEL, &ShadeModel);
        glGetIntegerv(GL_FRONT_FACE, &FrontFace);
        glGetIntegerv(GL_BLEND_SRC, &BlendSource);
        glGetIntegerv(GL_BLEND_DST, &BlendTarget);
    }
    ~SShadowStates()
    {
        for (u32 i = 0; i < Count; ++i) {
            if (Enabled[i])
                glEnable(Capabilities[i]);
            else
                glDisable(Capabilities[i]);
        }
        glDepthMask(DepthMask);
        glColorMask(ColorMask[0], ColorMask[1], ColorMask[2], ColorMask[3]);
        glDepthFunc(GLenum(DepthFunc));
        glStencilFunc(GLenum(StencilFunc), StencilRef, GLuint(StencilMask));
        glStencilOp(GLenum(StencilFail), GLenum(StencilDepthFail), GLenum(StencilPass));
        glCullFace(GLenum(CullFace));
        glShadeModel(GLenum(ShadeModel));
        glFrontFace(GLenum(FrontFace));
        glBlendFunc(GLenum(BlendSource), GLenum(BlendTarget));
    }
    SShadowStates(const SShadowStates&) = delete;
    SShadowStates& operator=(const SShadowStates&) = delete;

    static constexpr u32 Count = 6;
    static constexpr GLenum Capabilities[Count] = { GL_LIGHTING,  GL_FOG,   GL_STENCIL_TEST,
                                                    GL_CULL_FACE, GL_BLEND, GL_POLYGON_OFFSET_FILL };
    GLboolean Enabled[Count];
    GLboolean DepthMask = GL_TRUE;
    GLboolean ColorMask[4] = { GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE };
    GLint DepthFunc = GL_LESS, StencilFunc = GL_ALWAYS, StencilRef = 0, StencilMask = -1;
    GLint StencilFail = GL_KEEP, StencilDepthFail = GL_KEEP, StencilPass = GL_KEEP;
    GLint CullFace = GL_BACK, ShadeModel = GL_SMOOTH, FrontFace = GL_CCW;
    GLint BlendSource = GL_ONE, BlendTarget = GL_ZERO;
};

} // namespace

void CCommonGLDriver::drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail)
{
    if (!StencilBuffer || !triangles || count <= 0)
        return;
    // Draws queued before the volume stay before it.
    flush();
    applyMatricesChanges(false);
    if (CurrentRenderMode == ERM_3D) {
        const u32 type = u32(getCurrentMaterial().getMaterialType());
        if (type < getMaterialRendererCount())
            getMaterialRenderer(type)->onUnsetMaterial();
        ResetRenderStates = true;
    }

    const SShadowStates saved;
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 1.0f);
    setupArrayEnables(PositionBit);
    glVertexPointer(3, GL_FLOAT, sizeof(core::vector3df), triangles);
    glStencilMask(~0u);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glEnable(GL_CULL_FACE);
    countDraw(u32(count) / 3, false);
    if (!zfail) {
        // Depth pass: front faces in front of the scene count in, back faces out.
        glCullFace(GL_BACK);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glCullFace(GL_FRONT);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        glDrawArrays(GL_TRIANGLES, 0, count);
    } else {
        // Depth fail: back faces behind the scene count in, front faces out.
        glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
        glCullFace(GL_FRONT);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glStencilOp(GL_KEEP, GL_DECR, GL_KEEP);
        glCullFace(GL_BACK);
        glDrawArrays(GL_TRIANGLES, 0, count);
    }
}

void CCommonGLDriver::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
                                        SColor leftDownEdge, SColor rightDownEdge)
{
    if (!StencilBuffer)
        return;
    flush();
    disableTextures(0);

    const SShadowStates saved;
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDepthMask(GL_FALSE);
    // The overlay lies over the whole scene, whatever its depth.
    glDepthFunc(GL_ALWAYS);
    glShadeModel(GL_FLAT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    countDraw(2, false);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // 10 % beyond every edge of the screen, in device coordinates.
    const GLfloat positions[12] = { -1.1f, 1.1f, 0.9f, -1.1f, -1.1f, 0.9f, 1.1f, 1.1f, 0.9f, 1.1f, -1.1f, 0.9f };
    const SColor colors[4] = { leftUpEdge, leftDownEdge, rightUpEdge, rightDownEdge };
    setupArrayEnables(PositionBit | ColorBit);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (clearStencilBuffer)
        glClear(GL_STENCIL_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace video
} // namespace engine
