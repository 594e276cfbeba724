#pragma once
// The OpenGL ES 1.1 fixed-function driver, device-independent part: the
// frame, the simple global states, the render-state cache (materials,
// texture stages and their environments, matrices, lights) and geometry
// submission (client arrays, the dynamic batch, compiling into batch lists,
// buffer objects and process buffers).
//
// Every GL state the driver sets is cached and only changes are sent; code
// that touches GL behind the driver's back restores what it changed; Debug
// builds compare the caches with GL at every endScene. GL errors are not
// checked after draws.
//
// CCommonGLDriver.cpp holds construction, the frame and options;
// CCommonGLDriver_StateCache.cpp the viewport, scissor, global states,
// materials, matrices and lights; CCommonGLDriver_Textures.cpp render
// targets, screenshots and the texture stages; CCommonGLDriver_Geometry.cpp
// client arrays, direct and batched draws; CCommonGLDriver_Batch.cpp the
// dynamic batch, batch lists, process buffers and buffer objects;
// CCommonGLDriver_2D.cpp the 2D pass; CCommonGLDriver_StencilShadow.cpp
// shadow volumes and the darkening quad.

#include "core/array.h"
#include "scene/EHardwareBufferFlags.h"
#include "video/CCommonGLExtensionHandler.h"
#include "video/CNullDriver.h"
#include "video/IMaterialRendererServices.h"
#include "video/S3DVertexComponentArrays.h"

#include <GLES/gl.h>

namespace engine {
namespace scene {
class CBatchBuffer;
}
namespace video {

class CCommonGLTexture;

class CCommonGLDriver : public CNullDriver, public IMaterialRendererServices, public CCommonGLExtensionHandler
{
public:
    static constexpr E_DRIVER_TYPE CommonDriverType = E_DRIVER_TYPE(8);

    // Where the driver is drawing: 3D after initialisation, 2D inside the
    // 2D pass.
    enum E_RENDER_MODE : u32
    {
        ERM_NONE = 0,
        ERM_2D,
        ERM_3D
    };

    // A mesh buffer's GL buffer objects.
    struct SHWBufferLink_opengl : public SHWBufferLink
    {
        explicit SHWBufferLink_opengl(const scene::IMeshBuffer* meshBuffer);

        u32 ChangedID_Vertex = 0;
        u32 ChangedID_Index = 0;
        scene::E_HARDWARE_MAPPING Mapped_Vertex = scene::EHM_NEVER;
        scene::E_HARDWARE_MAPPING Mapped_Index = scene::EHM_NEVER;
        GLuint VertexBufferName = 0;
        GLuint IndexBufferName = 0;
        u32 VertexBufferSize = 0;
        u32 IndexBufferSize = 0;
    };

    CCommonGLDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize);
    ~CCommonGLDriver() override;

    // Reads the GL implementation and sets GL's initial states; vsync is
    // the view's business.
    bool initDriver(const core::dimension2d<s32>& screenSize, bool vsync, bool stencilBuffer);

    // Frame and global states.
    bool beginScene() override;
    bool endScene() override;
    bool swapBuffers(s32 clearFlags) override;
    void clearBuffers(s32 flags) override;
    void setClearColor(const SColor& color) override { ClearColor = color; }
    SColor getClearColor() const override { return ClearColor; }
    void setClearDepth(f32 depth) override { ClearDepth = depth; }
    f32 getClearDepth() const override { return ClearDepth; }
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override
    {
        return CCommonGLExtensionHandler::queryFeature(feature);
    }
    void setViewPort(const core::rect<s32>& area) override;
    void OnResize(const core::dimension2d<s32>& size) override;
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;
    void setScissor(const core::rect<s32>& area) override;
    void resetScissor() override;
    void setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog, bool rangeFog) override;
    void setAmbientLight(const SColorf& color) override;
    void setColorMask(bool red, bool green, bool blue, bool alpha) override;
    void setDepthRange(f32 zNear, f32 zFar) override;
    bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) override;
    void enableClipPlane(u32 index, bool enable) override;
    bool setRenderTarget(ITexture* texture, s32 clearFlags) override;
    using CNullDriver::addTexture;
    // Marked made empty: its lock needs nothing read back from GL.
    ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
                         ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name,
                                     ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
    // Owned by the texture list on both paths; the flags go to the render
    // target's creation.
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, bool flag1, bool flag2);
    IImage* createScreenShot() override;
    void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) override { OrthoOrientation = orientation; }
    E_ORTHO_ORIENTATION getOrthoOrientation() const override { return OrthoOrientation; }
    void setOrientation3D(E_ORTHO_ORIENTATION orientation) override { Orientation3D = orientation; }
    E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation3D; }

    const wchar_t* getName() const override { return Name.c_str(); }
    core::stringc getVendorInfo() override { return VendorName; }
    u32 getMaximalPrimitiveCount() const override { return 65535; }
    u32 getMaximalDynamicLightAmount() const override { return MaxLights; }
    ECOLOR_FORMAT getColorFormat() const override { return ECF_R8G8B8; }
    E_DRIVER_TYPE getDriverType() const override { return CommonDriverType; }
    IGPUProgrammingServices* getGPUProgrammingServices() override;
    s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                          IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData) override;
    s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexEntryPoint, s32 vertexTarget,
                                   const c8* pixelShaderProgram, const c8* pixelEntryPoint, s32 pixelTarget,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;
    virtual void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount);
    virtual void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount);
    virtual bool setVertexShaderConstant(const c8* name, const f32* floats, int count);
    virtual bool setPixelShaderConstant(const c8* name, const f32* floats, int count);
    IVideoDriver* getVideoDriver() override { return this; }

    // Render-state cache.
    void setMaterial(const SMaterial& material) override;
    const SMaterial& getCurrentMaterial() const;
    void setRenderStates3DMode();
    void setRenderStates2DMode();
    // The 2D pass switches modes through these: entering 2D marks every
    // matrix for loading (the world matrix too, which 2D changes leave
    // alone), leaving it asks for a full material hand-over.
    void enter2DMode();
    void leave2DMode();
    E_RENDER_MODE getRenderMode() const { return CurrentRenderMode; }
    void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                              bool resetAllRenderstates) override;
    // Binds a texture to a stage (null unbinds); false for a stage beyond
    // the units or a texture of another driver.
    bool setTexture(u32 stage, const ITexture* texture);
    bool disableTextures(u32 fromStage = 0);
    const ITexture* getCurrentTexture(u32 stage) const { return stage < MaxStages ? CurrentTexture[stage] : nullptr; }
    void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& matrix) override;
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override;
    // Loads the dirty matrices into GL.
    void applyMatricesChanges(bool force);
    // Loads a texture matrix of the engine's layout into the active unit.
    static void loadTextureMatrix(const core::matrix4& matrix);
    void addDynamicLight(const SLight& light) override;
    void deleteAllDynamicLights() override;
    // Texture-environment parameters of the active unit, sent only when GL
    // does not have the value yet.
    void setTextureEnv(GLenum parameter, GLint value);
    void setTextureEnv(GLenum parameter, GLfloat value);
    // Software coordinate generation of a stage: 0 off, 1 sphere map, 2 the
    // simple sphere map from normals alone.
    void setTextureGeneration(u32 stage, u32 mode);
    u32 getMaxTextureUnits() const { return MaxTextureUnits; }

    // The 2D pass: pixels with the origin at the top-left, y down, turned by
    // the ortho orientation. Every rectangle and image goes through one quad
    // into the dynamic batch.
    bool beginScene2D() override;
    bool endScene2D() override;
    // Makes the material fit for 2D (unlit, no depth, no culling) and current.
    void set2DMaterial(SMaterial& material) override;
    void set2DTexture(const ITexture* texture, bool useAlphaChannel) override;
    void set2DUseVertexAlpha(bool useVertexAlpha) override;
    using CNullDriver::draw2DImage;
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture) override;
    // A run of sprites from the position, each moved right by the previous
    // one's width plus kerningWidth; an inverted source rectangle ends it.
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                     const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices, s32 kerningWidth,
                     const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture) override;
    // colors: top-left, bottom-left, bottom-right, top-right; null for white.
    void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect, const SColor* colors, bool useAlphaChannelOfTexture) override;
    void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = nullptr) override;
    // The corners in the order top-left, bottom-left, top-right, bottom-right.
    void draw2DRectangle(const core::rect<s32>& pos, SColor topLeft, SColor bottomLeft, SColor topRight,
                         SColor bottomRight, const core::rect<s32>* clip = nullptr) override;
    // The quad every 2D drawing ends in, textured by the current 2D texture.
    void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect, const SColor* colors,
                         const core::rect<s32>* clipRect) override;
    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color) override;

    // Stencil shadows; both do nothing without a stencil buffer and put
    // back every GL state they change.
    void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail) override;
    void drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge, SColor leftDownEdge,
                           SColor rightDownEdge) override;

    // Geometry submission.
    void drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
                                 u32 primitiveCount, E_VERTEX_TYPE vertexType, scene::E_PRIMITIVE_TYPE primitiveType,
                                 E_INDEX_TYPE indexType, IDriverBinding** binding) override;
    void drawMeshBuffer(const scene::IMeshBuffer* meshBuffer) override;
    void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color) override;
    void flush() override;
    void beginCompile(ICompileData* data) override;
    void endCompile() override;
    void setOption(u32 bits, bool on) override;
    IDriverBinding* createBinding() override;
    u32 getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 componentMask, E_PROCESS_BUFFER_TYPE type,
                         S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool keep) override;
    void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* data, u32 vertexStart, u32 stride) override;
    SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* meshBuffer) override;
    bool updateHardwareBuffer(SHWBufferLink* link) override;
    void drawHardwareBuffer(SHWBufferLink* link) override;
    void deleteHardwareBuffer(SHWBufferLink* link) override;
    // The vertex count below which a batchable draw goes into the dynamic
    // batch: the batch limit, capped by what the batch's block holds.
    u32 getBatchVertexThreshold() const;
    scene::CBatchBuffer* getDynamicBatch() const { return DynamicBatch; }

    // Open for the concrete driver.
    virtual ITexture* createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name, bool flag1,
                                                     bool flag2) = 0;
    virtual void createMaterialRenderers() = 0;

    // Binds on the active unit the texture the cache holds there, after code
    // that bound textures directly (texture construction).
    void restoreActiveTextureBinding();

protected:
    bool genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer);

    E_RENDER_MODE CurrentRenderMode = ERM_NONE;
    bool ResetRenderStates = true;

private:
    static constexpr u32 MaxStages = 4;
    // Bits of MatrixDirty beyond the seven matrices.
    static constexpr u16 BatchTextureMatricesLoaded = 0x80;

    // The texture-environment words of one unit as GL has them.
    struct STextureEnvironment
    {
        GLint Values[15];
        GLfloat RgbScale;
        GLfloat AlphaScale;
        GLfloat LodBias;
    };

    // What setupArrays left for the draw to undo.
    struct SArraySetup
    {
        u32 Mask = 0;
        bool PositionMatrixPushed = false;
        u32 TextureMatrixPushedStages = 0;
    };

    // Process-buffer blocks of generated texture coordinates, released in
    // reverse order when the draw ends.
    struct STexGenBuffers
    {
        ~STexGenBuffers();
        void* Blocks[MaxStages] = { nullptr, nullptr, nullptr, nullptr };
    };

    class SBinding;
    // The arrays of a binding compiled into a batch list, pointed at its
    // segment's vertices there.
    static u32 pointIntoBatch(SBinding& record, u32 start, u32 mask, S3DVertexComponentArrays& arrays);

    // One vertex of the 2D quad, as the quad's component description reads it.
    struct S2DVertex
    {
        f32 X, Y, Z;
        f32 U, V;
        SColor Color;
    };

    void initCaches();
    void assertCachesMatchGL() const;
    void updateTextureParameters(const ITexture* texture);
    void handOverMaterial();
    bool isSameBatchMaterial(const SMaterial& a, const SMaterial& b) const;
    static bool isSameRenderMaterial(const SMaterial& a, const SMaterial& b);
    void setMaterialColor(GLenum parameter, SColor& cached, SColor color);
    void updateDepthMask(bool on);
    void drawDirect(const void* vertices, const void* indices, const void* cpuIndices, u32 vertexStart, u32 vertexEnd,
                    u32 primitiveCount, E_VERTEX_TYPE vertexType, scene::E_PRIMITIVE_TYPE primitiveType,
                    E_INDEX_TYPE indexType, bool useBufferObjects);
    void drawBatched(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd, u32 primitiveCount,
                     E_VERTEX_TYPE vertexType, scene::E_PRIMITIVE_TYPE primitiveType, IDriverBinding** binding);
    bool isBatchable(u32 vertexStart, u32 vertexEnd, u32 primitiveCount, scene::E_PRIMITIVE_TYPE primitiveType,
                     E_INDEX_TYPE indexType) const;
    void renderPrimitives(const void* indices, const void* cpuIndices, u32 primitiveCount,
                          scene::E_PRIMITIVE_TYPE primitiveType, GLenum indexType);
    SArraySetup setupArrays(u32 mask, const S3DVertexComponentArrays& arrays, bool useBufferObjects);
    void undoArraySetup(const SArraySetup& setup);
    void setupArrayEnables(u32 mask);
    void setArrayEnabled(u32 bit, bool on);
    void softTexGen(u32 stageMask, STexGenBuffers& buffers, S3DVertexComponentArrays& arrays, u32 start, u32 end);
    void countDraw(u32 primitiveCount, bool in2D);
    void drawMeshBufferDirect(const scene::IMeshBuffer* meshBuffer);
    void releaseDynamicBatch(u32& vertexBytes, u32& indexBytes);
    void lendDynamicBatch(u32 vertexBytes, u32 indexBytes);
    bool updateVertexHardwareBuffer(SHWBufferLink_opengl* link);
    bool updateIndexHardwareBuffer(SHWBufferLink_opengl* link);
    bool uploadBuffer(GLenum target, GLuint& name, u32& allocatedSize, const void* data, u32 size,
                      scene::E_HARDWARE_MAPPING hint);
    void bindBuffer(GLenum target, GLuint name);
    bool flushesBeforeDirectDraws() const;
    core::matrix4 getTurnedProjection() const;
    void sendClipPlane(u32 index);
    void drawQuads(const core::rect<s32>& dest, const core::rect<f32>& uv, const SColor* colors);
    // Sets a 2D alpha flag on the current material; 2D_ALPHA while either is on.
    void set2DAlphaFlag(E_MATERIAL_FLAG flag, bool on);
    void updateBatchMask();

    // Frame and globals.
    core::stringw Name;
    core::stringc VendorName;
    SColor ClearColor;
    f32 ClearDepth = 1.0f;
    ITexture* RenderTargetTexture = nullptr;
    core::dimension2d<s32> RenderTargetSize = core::dimension2d<s32>(0, 0);
    core::array<core::plane3df> UserClipPlanes;
    core::array<bool> UserClipPlaneEnabled;
    E_ORTHO_ORIENTATION OrthoOrientation = EOO_0;
    E_ORTHO_ORIENTATION Orientation3D = EOO_0;

    // Render-state cache.
    SMaterial LastMaterial;
    bool RefusingMaterial = false; // the current material's type has no working renderer
    SMaterial RefusedMaterial; // the last such material, told once
    SColor CachedAmbient;
    SColor CachedDiffuse;
    SColor CachedSpecular;
    SColor CachedEmissive;
    f32 CachedShininess = 0.0f;
    bool ColorMaterialEnabled = false;
    bool DepthMaskEnabled = true;
    const ITexture* CurrentTexture[MaxStages];
    STextureEnvironment TextureEnv[MaxStages];
    core::matrix4 Matrices[ETS_COUNT];
    u16 MatrixDirty = 0;
    bool DrawingBatch = false;
    bool DrawingBatchBefore = false;
    core::matrix4 TextureFlipMatrix;
    u32 BatchFlippedStages = 0; // the stages the batch's texture matrices flip
    s32 LastLightIndex = -1;

    // The 2D pass.
    core::matrix4 Saved3DMatrices[3]; // projection, world, view
    bool Batching2DWasOn = false;
    S2DVertex QuadVertices[4];
    S3DVertexComponentArrays QuadArrays;

    // Geometry submission.
    u32 ClientArrayMask = 1;
    S3DVertexComponentArrays ScratchArrays;
    GLuint BoundArrayBuffer = 0;
    GLuint BoundElementBuffer = 0;
    u32 TexGenMask = 0;
    u32 TexGenMode[MaxStages] = { 0, 0, 0, 0 };
    scene::CBatchBuffer* DynamicBatch = nullptr;
    u32 BatchVertexLimit = 16;
    u32 FrameBatchVertexBytes = 32768;
    u32 FrameBatchIndexBytes = 4096;
    ICompileData* CompileData = nullptr;
    s32 CompileBatch = -1;
    u32 CompileSegment = 0;
    u32 CompiledSegments = 0; // segments added by all compiles, to tell a draw that was kept
    u32 SavedFrameVertexBytes = 0;
    u32 SavedFrameIndexBytes = 0;
    u32 SavedBatchVertexLimit = 0;
    bool SavedBatching = false;
};

} // namespace video
} // namespace engine
