// The GL driver: construction, the frame, options and the refused shader services.
#include "CCommonGLDriverShared.h"

#include "CProcessBufferHeap.h"
#include "os/Printer.h"
#include "scene/CBatchBuffer.h"
#include "video/GLCheck.h"
#include "video/IMaterialRenderer.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace engine {
namespace video {

using namespace commongl;

// Construction and the frame ----------------------------------------------------

CCommonGLDriver::CCommonGLDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize)
    : CNullDriver(fileSystem, screenSize)
{
    initCaches();
    // The accessors keep addresses inside QuadVertices, one S2DVertex apart, so that array must
    // stay in place for as long as they are used.
    QuadArrays.Position = { EVCT_FLOAT, &QuadVertices[0].X, sizeof(S2DVertex) };
    QuadArrays.TexCoord[0].Accessor = { EVCT_FLOAT, &QuadVertices[0].U, sizeof(S2DVertex) };
    QuadArrays.Color = { EVCT_UNSIGNED_BYTE, &QuadVertices[0].Color, sizeof(S2DVertex) };
}

void CCommonGLDriver::initCaches()
{
    // These are GL's own initial material colours: 0.2 ambient is 51 / 255 and 0.8 diffuse is 204
    // / 255. No GL call is made here, so the caches are right only while GL still has its
    // defaults.
    CachedAmbient = SColor(255, 51, 51, 51);
    CachedDiffuse = SColor(255, 204, 204, 204);
    CachedSpecular = SColor(255, 0, 0, 0);
    CachedEmissive = SColor(255, 0, 0, 0);
    for (u32 i = 0; i < MaxStages; ++i) {
        // The pointer is overwritten without a drop, so this must run before the driver holds any
        // texture.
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
    // The batch is created late in genericDriverInit, so it may be missing if the start failed.
    if (DynamicBatch)
        DynamicBatch->drop();
    deleteMaterialRenders();
    // Each occupied stage owns a reference to its texture, which is given back here.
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
    // Without a current context GL returns null here, and the start fails before any driver or GL
    // state has been set.
    const c8* version = reinterpret_cast<const c8*>(GL_CHECK(glGetString(GL_VERSION)));
    if (!version) {
        os::Printer::log("No OpenGL ES context is current: the driver cannot start.", ELL_ERROR);
        return false;
    }
    Name = L"";
    // Going through u8 keeps bytes above 127 from being sign-extended when they are widened.
    for (const c8* c = version; *c; ++c)
        Name += wchar_t(u8(*c));
    printVersion();
    const c8* renderer = reinterpret_cast<const c8*>(GL_CHECK(glGetString(GL_RENDERER)));
    const c8* vendor = reinterpret_cast<const c8*>(GL_CHECK(glGetString(GL_VENDOR)));
    if (renderer && vendor) {
        os::Printer::log(renderer, vendor, ELL_INFORMATION);
        VendorName = vendor;
    }

    initExtensions(stencilBuffer);

    ClearColor = SColor(0, 0, 0, 0);
    ClearDepth = 1.0f;
    GL_CHECK(glViewport(0, 0, screenSize.Width, screenSize.Height));
    setAmbientLight(SColorf(0.0f, 0.0f, 0.0f, 0.0f));
    GL_CHECK(glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST));
    GL_CHECK(glDepthFunc(GL_LEQUAL));
    GL_CHECK(glFrontFace(GL_CCW));

    // Both arrays are emptied and then filled in step, so that an index below MaxUserClipPlanes is
    // valid in each and every plane starts switched off.
    UserClipPlanes.set_used(0);
    UserClipPlaneEnabled.set_used(0);
    for (u32 i = 0; i < MaxUserClipPlanes; ++i) {
        UserClipPlanes.push_back(core::plane3df(core::vector3df(0.0f, 1.0f, 0.0f), 0.0f));
        UserClipPlaneEnabled.push_back(false);
    }

    // The batch has to exist before its component mask is read and before the clear at the end,
    // which flushes.
    DynamicBatch = new scene::CBatchBuffer(this);
    BatchVertexLimit = 16;
    // These are the sizes beginScene lends to the batch for each frame, in bytes.
    FrameBatchVertexBytes = 32768;
    FrameBatchIndexBytes = 4096;
    SavedFrameVertexBytes = SavedFrameIndexBytes = 0;

    createMaterialRenderers();

    GL_CHECK(glDisable(GL_BLEND));
    GL_CHECK(glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR));
    setRenderStates3DMode();
    GL_CHECK(glAlphaFunc(GL_GREATER, 0.5f));

    // The fog the device-independent driver starts with, now sent to GL.
    setFog(SColor(0, 255, 255, 255), true, 50.0f, 100.0f, 0.01f, false, false);

    // (u, v) -> (u, 1 - v), in the texture-matrix convention.
    TextureFlipMatrix = core::IdentityMatrix;
    // With v = 0.25 the result is -0.25 + 1 = 0.75. The offset sits in element 9 rather than 13,
    // so it is multiplied by the third texture coordinate, not the fourth.
    TextureFlipMatrix[5] = -1.0f;
    TextureFlipMatrix[9] = 1.0f;

    GL_CHECK(glEnableClientState(GL_VERTEX_ARRAY));
    // This mask stands for the client arrays switched on in GL; assertCachesMatchGL compares the
    // two in debug builds.
    ClientArrayMask = DynamicBatch->getComponentMask();
    GL_CHECK(glMatrixMode(GL_MODELVIEW));

    clearBuffers(ECB_COLOR);
    return true;
}

bool CCommonGLDriver::beginScene()
{
    CNullDriver::beginScene();
    // The batch gets its memory for this frame here, and endScene takes it back.
    lendDynamicBatch(FrameBatchVertexBytes, FrameBatchIndexBytes);
    return true;
}

bool CCommonGLDriver::endScene()
{
    // The batched geometry lives in the lent blocks, so it must be drawn before they are released.
    // Flushing also comes before the check, because drawing can still change the cached state.
    flush();
    assertCachesMatchGL();
    GL_CHECK(glFlush());
    CNullDriver::endScene();
    // The sizes are required by the call but not used; the next frame lends the configured sizes
    // again.
    u32 vertexBytes = 0, indexBytes = 0;
    releaseDynamicBatch(vertexBytes, indexBytes);
    return true;
}

// Debug builds compare the caches with GL at the end of every frame, so that
// code which changed GL behind the driver's back is caught near its frame.
void CCommonGLDriver::assertCachesMatchGL() const
{
#ifndef NDEBUG
    const auto integer = [](GLenum name) {
        GLint value = 0;
        GL_CHECK(glGetIntegerv(name, &value));
        return value;
    };
    const auto enabled = [](GLenum cap) { return GL_CHECK(glIsEnabled(cap)) == GL_TRUE; };
    assert(GLuint(integer(GL_ARRAY_BUFFER_BINDING)) == BoundArrayBuffer && "array buffer binding");
    assert(GLuint(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING)) == BoundElementBuffer && "element buffer binding");
    assert(GLenum(integer(GL_ACTIVE_TEXTURE)) == ActiveTextureUnit && "active texture unit");
    assert(GLenum(integer(GL_CLIENT_ACTIVE_TEXTURE)) == ClientActiveTextureUnit && "client active texture unit");
    assert(enabled(GL_NORMAL_ARRAY) == ((ClientArrayMask & EVA_NORMAL) != 0) && "normal array");
    assert(enabled(GL_COLOR_ARRAY) == ((ClientArrayMask & EVA_COLOR) != 0) && "colour array");
    // GL keeps the texture coordinate array per client unit, so only the selected unit can be
    // compared: GL_TEXTURE1 gives EVA_TEXCOORD0 << 1.
    const u32 clientUnitBit = u32(EVA_TEXCOORD0) << (ClientActiveTextureUnit - GL_TEXTURE0);
    assert(enabled(GL_TEXTURE_COORD_ARRAY) == ((ClientArrayMask & clientUnitBit) != 0) && "texture coordinate array");
    assert(enabled(GL_COLOR_MATERIAL) == ColorMaterialEnabled && "colour material");
    if (ResetRenderStates)
        return; // the capabilities below are sent again before the next draw
    const u32 flags = LastMaterial.getFlags();
    assert(enabled(GL_LIGHTING) == ((flags & EMF_LIGHTING) != 0) && "lighting");
    assert(enabled(GL_FOG) == ((flags & EMF_FOG_ENABLE) != 0) && "fog");
    assert(enabled(GL_DEPTH_TEST) == ((flags & EMF_ZBUFFER) != 0) && "depth test");
    assert(enabled(GL_NORMALIZE) == ((flags & EMF_NORMALIZE_NORMALS) != 0) && "normalise");
#endif
}

void CCommonGLDriver::lendDynamicBatch(u32 vertexBytes, u32 indexBytes)
{
    // Vertex requests are capped at MaxBatchVertexBytes. A size of zero allocates nothing and
    // leaves that buffer of the batch as it is.
    vertexBytes = std::min(vertexBytes, MaxBatchVertexBytes);
    if (vertexBytes)
        DynamicBatch->setVertexBuffer(allocProcessBuffer(vertexBytes), vertexBytes, false, false);
    // The index block is taken after the vertex block, and releaseDynamicBatch relies on this
    // order.
    if (indexBytes)
        DynamicBatch->setIndexBuffer(allocProcessBuffer(indexBytes), indexBytes, false, false);
}

void CCommonGLDriver::releaseDynamicBatch(u32& vertexBytes, u32& indexBytes)
{
    // Capacities and block addresses are read first, since the batch loses them once its buffers
    // are set to null. The index size is rounded down to an even number of bytes: 4097 becomes
    // 4096.
    vertexBytes = DynamicBatch->getVertexCapacityBytes();
    indexBytes = DynamicBatch->getIndexCapacityBytes() & ~1u;
    void* vertexBlock = DynamicBatch->getVertexBlock();
    void* indexBlock = DynamicBatch->getIndices();
    // Top of the heap first: the index block was taken last.
    DynamicBatch->setIndexBuffer(nullptr, 0, false, false);
    DynamicBatch->setVertexBuffer(nullptr, 0, false, false);
    // The batch is already detached from both blocks, so it never points at released memory.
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
    // Geometry still waiting in the batch was submitted before the clear, so it has to be drawn
    // before it; drawn later, it would appear on top of the cleared picture.
    flush();
    GLbitfield mask = 0;
    if (flags & ECB_COLOR) {
        GL_CHECK(glClearColor(ClearColor.getRed() / 255.0f, ClearColor.getGreen() / 255.0f,
                              ClearColor.getBlue() / 255.0f, ClearColor.getAlpha() / 255.0f));
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & ECB_DEPTH) {
        // glClear obeys the depth mask, so with depth writes off the depth buffer would keep its
        // old contents.
        updateDepthMask(true);
        // The remembered material has to agree with the mask just set, or a later comparison
        // against it would start from the wrong state.
        LastMaterial.setFlag(EMF_ZWRITE_ENABLE, true);
        GL_CHECK(glClearDepthf(ClearDepth));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    // Stencil shadows leave their marks for the next frame unless cleared.
    if (flags & ECB_STENCIL) {
        GL_CHECK(glClearStencil(0));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask)
        GL_CHECK(glClear(mask));
}

void CCommonGLDriver::updateDepthMask(bool on)
{
    // The cache saves repeated GL calls, which holds only if depth writes are switched through
    // this method; a direct glDepthMask elsewhere would make it skip a needed change.
    if (on == DepthMaskEnabled)
        return;
    GL_CHECK(glDepthMask(on ? GL_TRUE : GL_FALSE));
    DepthMaskEnabled = on;
}

// Refused shader services ----------------------------------------------------------

IGPUProgrammingServices* CCommonGLDriver::getGPUProgrammingServices()
{
    // Callers receive null and must test for it before using the services.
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
    // The values are discarded; this overload has no result, so the log entry is the only sign of
    // the refusal.
    os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
}

void CCommonGLDriver::setPixelShaderConstant(const f32*, s32, s32)
{
    os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
}

bool CCommonGLDriver::setVertexShaderConstant(const c8*, const f32*, int)
{
    // The overloads that take a name also report the refusal by returning false.
    os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
    return false;
}

bool CCommonGLDriver::setPixelShaderConstant(const c8*, const f32*, int)
{
    os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
    return false;
}

void CCommonGLDriver::setOption(u32 bits, bool on)
{
    // Batched geometry must be drawn before batching goes off. During a compile the request is
    // ignored instead: only the batching bit is removed, and other options in the same call are
    // still switched off.
    if (!on && (bits & EDO_BATCHING)) {
        if (CompileData)
            bits &= ~u32(EDO_BATCHING);
        else
            flush();
    }
    CNullDriver::setOption(bits, on);
}

} // namespace video
} // namespace engine
