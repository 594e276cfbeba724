/*
 * Provides a driver whose device operations are empty or answer with fixed values, while its
 * bookkeeping (lights, options, counters, screen size) is real. A frame starts in beginScene,
 * which zeroes four protected counters; draw calls raise them, and endScene passes them to
 * FPSCounter, which the statistics getters read. Composite draws end in virtual simple ones, so a
 * derived driver that overrides the simple call gets the composite too. Mesh buffers with a
 * hardware copy are tracked as links in a map keyed by the mesh buffer, through hooks that create
 * nothing until a derived driver replaces them.
 */
#pragma once
// The device-independent driver: everything of IVideoDriver that needs no
// GPU. It draws nothing itself; the OpenGL ES driver derives from it and
// replaces what touches GL. Composite shapes, the 2D clipping routine, the
// orientation maths and texture editing are built on the simple operations
// so that every driver inherits them.
//
// The class is one definition in several sources, by concern:
// CNullDriver.cpp (construction, the frame and its statistics, global
// states, creation), CNullDriver_Textures.cpp (the texture manager's
// textures), CNullDriver_TextureEditing.cpp (colour keys and normal maps),
// CNullDriver_HardwareBuffers.cpp (mesh-buffer links), CNullDriver_Images.cpp
// (decoders, writers and images), CNullDriver_Materials.cpp (the
// material-renderer table, material attributes), CNullDriver_Shaders.cpp
// (shader materials, refused), CNullDriver_Drawing.cpp (composite shapes and
// the 2D clipping routine) and CNullDriver_Orientation.cpp (the orientation
// maths).

#include "core/map.h"
#include "io/IFileSystem.h"
#include "video/CFPSCounter.h"
#include "video/IGPUProgrammingServices.h"
#include "video/IVideoDriver.h"

namespace engine {
namespace video {

// A forward declaration is enough for the pointer kept below; a source that calls the manager or
// destroys it needs the full class.
class CTextureManager;

// Both interfaces are implemented here, yet getGPUProgrammingServices answers null, so a caller
// that asks the driver for shader services gets none unless a derived driver overrides it. Several
// methods are overload sets: a derived class that overrides one overload hides the others in its
// own scope unless it adds a using declaration.
class CNullDriver : public IVideoDriver, public IGPUProgrammingServices
{
public:
    // Ties a mesh buffer (grabbed) to its hardware copy; drivers extend it.
    struct SHWBufferLink
    {
        // Explicit, so that a mesh buffer pointer is not turned into a link by accident in a call
        // that expects one.
        explicit SHWBufferLink(const scene::IMeshBuffer* meshBuffer);
        // Virtual because drivers extend the link and the map holds it by this base type; deleting
        // it through the base pointer must run the derived destructor.
        virtual ~SHWBufferLink();
        // A copy would share the mesh buffer without a grab of its own, and the reference count
        // would no longer match the number of links.
        SHWBufferLink(const SHWBufferLink&) = delete;
        SHWBufferLink& operator=(const SHWBufferLink&) = delete;

        // Also the key under which registerHardwareBuffer files the link, so it must not change
        // while the link is in the map.
        const scene::IMeshBuffer* MeshBuffer;
        // Counted in frames, not in time: at 60 frames a second the limit of 20000 below is
        // reached after about 333 seconds, at 30 after twice that.
        u32 LastUsed = 0; // frames since the link was last drawn
    };

    // Frames a hardware buffer may go undrawn before it is freed.
    static constexpr u32 MaxUnusedHardwareBufferFrames = 20000;

    // The file system may be null; otherwise the driver keeps a reference to it until it is
    // destroyed. The viewport starts as the full screen.
    CNullDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize);
    ~CNullDriver() override;

    bool beginScene() override;
    bool endScene() override;
    // Reports success though there is nothing to present, so a main loop that tests the result
    // keeps running on the null driver.
    bool swapBuffers(s32 clearFlags) override { return true; }
    void clearBuffers(s32 flags) override { }
    void setClearColor(const SColor& color) override { }
    // The clear getters do not echo their setters, which drop the value: after
    // setClearDepth(0.5f), getClearDepth still gives 1.0f.
    SColor getClearColor() const override { return SColor(); }
    void setClearDepth(f32 depth) override { }
    f32 getClearDepth() const override { return 1.0f; }
    void setClearStencil(s32 stencil) override { }
    s32 getClearStencil() const override { return 0; }
    bool beginScene2D() override { return true; }
    bool endScene2D() override { return true; }
    // Answers no for each feature, whatever disableFeature was told; a derived driver must
    // override this for the flags to have an effect on the answer.
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override { return false; }
    void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) override;
    bool checkDriverReset() override { return false; }
    // The matrix is dropped, and getTransform returns one shared matrix for each state, so code
    // must not set a transform here and expect to read it back.
    void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& matrix) override { }
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override;
    void setMaterial(const SMaterial& material) override { }
    void set2DMaterial(SMaterial& material) override { }
    void set2DTexture(const ITexture* texture, bool useAlphaChannel) override { }
    void set2DUseVertexAlpha(bool useVertexAlpha) override { }

    ITexture* getTexture(const c8* name) override;
    ITexture* getTexture(const core::stringc& name) override;
    ITexture* getTexture(io::IReadFile* file, bool flag = false) override;
    ITexture* getTextureByIndex(u32 index) override;
    u32 getTextureCount() const override;
    void renameTexture(ITexture* texture, const c8* name) override;
    ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
                         ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
    ITexture* addTexture(const c8* name, IImage* image) override;
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name,
                                     ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
    ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) override;
    void removeTexture(ITexture* texture) override;
    void removeAllTextures() override;
    void removeHardwareBuffer(const scene::IMeshBuffer* meshBuffer) override;
    void removeAllHardwareBuffers() override;
    void makeColorKeyTexture(ITexture* texture, SColor color) override;
    void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) override;
    void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) override;
    // Refuses any texture, which is why getCurrentRenderTargetSize can return the screen size.
    bool setRenderTarget(ITexture* texture, s32 clearFlags) override { return false; }
    void setViewPort(const core::rect<s32>& area) override { }
    ITexture* createDeviceDependentNativeTexture(const c8* name, s32 width, s32 height, s32 format, void* data) override
    {
        return nullptr;
    }
    // Gives a reference to the member, so a caller that keeps it sees later changes, for instance
    // from OnResize. Copy the rectangle to restore it afterwards.
    const core::rect<s32>& getViewPort() const override { return ViewPort; }

    void drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
                                 u32 primitiveCount, E_VERTEX_TYPE vertexType, scene::E_PRIMITIVE_TYPE primitiveType,
                                 E_INDEX_TYPE indexType, IDriverBinding** binding) override;
    void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color) override { }
    void draw3DTriangle(const core::triangle3df& triangle, SColor color) override;
    void draw3DBox(const core::aabbox3df& box, SColor color) override;
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) override;
    // The overload for a whole texture and the one for a list of rectangles both end here, so a
    // derived driver that implements this one gets those two as well.
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture) override
    {
    }
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                     const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices, s32 kerningWidth,
                     const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture) override;
    void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect, const SColor* colors, bool useAlphaChannelOfTexture) override
    {
    }
    void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = nullptr) override;
    // The single-colour overload calls this with the same colour four times. The corner order
    // differs from clip's: here the upper-right colour comes before the lower-right one.
    void draw2DRectangle(const core::rect<s32>& pos, SColor topLeft, SColor bottomLeft, SColor topRight,
                         SColor bottomRight, const core::rect<s32>* clip = nullptr) override
    {
    }
    // draw2DPolygon draws its outline through this, one call per edge.
    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color) override { }
    void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color, s32 vertexCount) override;
    void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect, const SColor* colors,
                         const core::rect<s32>* clipRect) override
    {
    }
    void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail) override { }
    void drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge, SColor leftDownEdge,
                           SColor rightDownEdge) override
    {
    }
    void drawMeshBuffer(const scene::IMeshBuffer* meshBuffer) override;

    void setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog, bool rangeFog) override;
    // A fixed answer, not tied to the formats of textures or to the options.
    ECOLOR_FORMAT getColorFormat() const override { return ECF_R5G6B5; }
    const core::dimension2d<s32>& getScreenSize() const override { return ScreenSize; }
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override { return ScreenSize; }

    s32 getFPS() const override { return FPSCounter.getFPS(); }
    u32 getPrimitiveCountDrawn(u32 mode = 0) const override;
    u32 getDrawCallCount() const override { return FPSCounter.getDrawCalls(); }
    u32 getDrawCall2DCount() const override { return FPSCounter.getDrawCalls2D(); }
    u32 getTextureBindingCount() const override { return FPSCounter.getTextureBindings(); }

    // Sets the used count to zero; pointers obtained from getDynamicLight must not be used after
    // this.
    void deleteAllDynamicLights() override { Lights.set_used(0); }
    // The light is stored without a check against getMaximalDynamicLightAmount, which is 0 here,
    // so getDynamicLightCount can exceed that maximum.
    void addDynamicLight(const SLight& light) override { Lights.push_back(light); }
    u32 getMaximalDynamicLightAmount() const override { return 0; }
    u32 getDynamicLightCount() const override { return Lights.size(); }
    const SLight* getDynamicLight(u32 index) const override;

    const wchar_t* getName() const override { return L"Engine NullDevice"; }
    void addExternalImageLoader(IImageLoader* loader) override;
    void addExternalImageWriter(IImageWriter* writer) override;
    // The largest u32, so checkPrimitiveCount cannot fail in this class. A derived driver with a
    // real limit lowers it here, and the check follows because it calls this virtual method.
    u32 getMaximalPrimitiveCount() const override { return 0xFFFFFFFF; }

    IImage* createImageFromFile(const c8* fileName) override;
    IImage* createImageFromFile(io::IReadFile* file) override;
    bool writeImageToFile(IImage* image, const c8* fileName, u32 param = 0) override;
    IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                bool ownForeignMemory = false, bool deleteMemory = true) override;
    IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) override;
    IImage* createImage(ECOLOR_FORMAT format, IImage* imageToCopy) override;
    IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                        const core::dimension2d<s32>& size) override;
    void OnResize(const core::dimension2d<s32>& size) override;

    s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = nullptr) override;
    IMaterialRenderer* getMaterialRenderer(u32 index) override;
    // Valid indices run from 0 to one less than this.
    u32 getMaterialRendererCount() const override { return MaterialRenderers.size(); }
    const c8* getMaterialRendererName(u32 index) const override;
    void setMaterialRendererName(s32 index, const c8* name) override;
    io::IAttributes* createAttributesFromMaterial(const SMaterial& material) override;
    void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) override;

    const SExposedVideoData& getExposedVideoData() override { return ExposedData; }
    E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
    // Null although the class implements the interface, so callers have to test the result before
    // they add shader materials through it.
    IGPUProgrammingServices* getGPUProgrammingServices() override { return nullptr; }
    scene::IMeshManipulator* getMeshManipulator() override { return nullptr; }
    IImage* createScreenShot() override { return nullptr; }
    ITexture* findTexture(const c8* filename) override;
    bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) override { return false; }
    void enableClipPlane(u32 index, bool enable) override { }
    core::stringc getVendorInfo() override { return core::stringc("Not available on this driver."); }
    void setAmbientLight(const SColorf& color) override { }
    // The size is only remembered; nothing is resized by the call. It is (0, 0) until somebody
    // sets it.
    void setMaxTextureSize(const core::dimension2d<s32>& size) override { MaxTextureSize = size; }
    const core::dimension2d<s32>& getMaxTextureSize() const override { return MaxTextureSize; }

    void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) override { }
    // Stays at EOO_0 whatever setOrthoOrientation received; getOrientation3D does the same for its
    // setter.
    E_ORTHO_ORIENTATION getOrthoOrientation() const override { return EOO_0; }
    void setOrientation3D(E_ORTHO_ORIENTATION orientation) override { }
    E_ORTHO_ORIENTATION getOrientation3D() const override { return EOO_0; }
    void Orientation3DProjectionTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) override;
    void Orientation3DViewTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) override;
    void Orientation3D_ScreenPos2Internal(s32& x, s32& y) override;
    void Orientation3D_Internal2ScreenPos(s32& x, s32& y) override;
    void setScissor(const core::rect<s32>& area) override { }
    void resetScissor() override { }
    void setColorMask(bool red, bool green, bool blue, bool alpha) override { }
    void setDepthRange(f32 zNear, f32 zFar) override { }
    // Opaque black throughout in this class, since setAmbientLight discards its colour and the
    // member is private.
    const SColorf& getAmbientLight() const override { return AmbientLight; }
    // True as soon as one of the given bits is on: with only A set, a query for A and B together
    // still answers true. Ask bit by bit to learn whether both are on.
    bool getOption(u32 bits) const override { return (Options & bits) != 0; }
    void setOption(u32 bits, bool on) override;
    void beginCompile(ICompileData* data) override { }
    void endCompile() override { }
    // 8: the null driver sets up no process buffers.
    u32 getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 componentMask, E_PROCESS_BUFFER_TYPE type,
                         S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool keep) override
    {
        return 8;
    }
    void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* data, u32 vertexStart, u32 stride) override { }
    // No binding exists on this driver, so code that caches one per mesh must cope with null.
    IDriverBinding* createBinding() override { return nullptr; }

    // Operations the driver adds.
    virtual void setTextureFullPathMode(bool on);
    virtual SHWBufferLink* getBufferLink(const scene::IMeshBuffer* meshBuffer);
    // This hook and the two after it are meant to be overridden together: one makes the link, one
    // refreshes it, one draws it. The defaults make no link, so on their own they leave the map
    // empty.
    virtual bool updateHardwareBuffer(SHWBufferLink* link) { return false; }
    virtual SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* meshBuffer) { return nullptr; }
    virtual void drawHardwareBuffer(SHWBufferLink* link) { }
    // endScene calls this once per frame after the statistics are recorded, so work done here
    // falls outside the counts of the frame just ended.
    virtual void updateAllHardwareBuffers();
    virtual void deleteHardwareBuffer(SHWBufferLink* link);
    virtual bool isHardwareBufferRecommend(const scene::IMeshBuffer* meshBuffer) const;

    s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                          IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData) override;
    s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;
    s32 addShaderMaterialFromFiles(const c8* vertexShaderFileName, const c8* pixelShaderFileName,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;
    s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexEntryPoint, s32 vertexTarget,
                                   const c8* pixelShaderProgram, const c8* pixelEntryPoint, s32 pixelTarget,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;
    s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderFileName, const c8* vertexEntryPoint,
                                            s32 vertexTarget, const c8* pixelShaderFileName, const c8* pixelEntryPoint,
                                            s32 pixelTarget, IShaderConstantSetCallBack* callback,
                                            E_MATERIAL_TYPE baseMaterial, s32 userData) override;
    s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, const c8* vertexEntryPoint,
                                            s32 vertexTarget, io::IReadFile* pixelShaderProgram,
                                            const c8* pixelEntryPoint, s32 pixelTarget,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData) override;

    // Returned without a grab: a caller that keeps it beyond the driver's life must take its own
    // reference. It is null when the constructor was given null.
    virtual io::IFileSystem* getFileSystem() const { return FileSystem; }
    // A texture of the driver's kind from an image, with its creation
    // reference; null in the null driver.
    virtual ITexture* createDeviceDependentTexture(IImage* image, const c8* name) { return nullptr; }
    // Null means no native texture could be made, which is the answer for each file here; a
    // derived driver overrides this to support its own format.
    virtual ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag)
    {
        return nullptr;
    }

    // Not virtual.
    void addTexture(ITexture* texture);
    void deleteAllTextures();
    s32 addAndDropMaterialRenderer(IMaterialRenderer* renderer);
    // The destructor calls this to empty the material-renderer table.
    void deleteMaterialRenders();
    // False, with an error logged, when count exceeds getMaximalPrimitiveCount().
    bool checkPrimitiveCount(u32 count) const;
    void printVersion() const;
    // The manager stays the driver's property and dies with it; callers must not delete it or hold
    // on to it.
    CTextureManager* getTextureManager() const { return TextureManager; }

    // Cuts a screen rectangle, its texture coordinates and (when colors is
    // not null) its corner colours (upper-left, lower-left, lower-right,
    // upper-right) to clipRect. False, with nothing changed, when they do
    // not meet; a rectangle touching an edge is kept, zero wide.
    static bool clip(core::rect<s32>& dest, core::rect<f32>& uv, const core::rect<s32>& clipRect, SColor* colors);

protected:
    // Files a link that createHardwareBuffer made under its mesh buffer.
    void registerHardwareBuffer(SHWBufferLink* link) { HWBufferMap.insert(link->MeshBuffer, link); }

    // The per-frame counters, zeroed by beginScene and recorded by endScene.
    u32 PrimitivesDrawn = 0;
    // Raised once per drawVertexPrimitiveList, whatever the number of primitives.
    u32 DrawCalls = 0;
    // The base drawVertexPrimitiveList leaves this and TextureBindings alone; they are protected
    // so that a derived driver can raise them at its own 2D draws and binds.
    u32 DrawCalls2D = 0;
    u32 TextureBindings = 0;

    core::dimension2d<s32> ScreenSize;
    // The base setViewPort ignores its area, so a derived driver has to write this member itself
    // for getViewPort and OnResize to work with the true viewport.
    core::rect<s32> ViewPort;

private:
    struct SMaterialRenderer
    {
        core::stringc Name;
        // A plain pointer: the entry has no destructor that drops it, so removing an entry from
        // the table does not release the renderer by itself.
        IMaterialRenderer* Renderer = nullptr;
    };

    using HWBufferMapType = core::map<const scene::IMeshBuffer*, SHWBufferLink*>;

    // Locks a 16- or 32-bit texture for editing and unlocks it afterwards;
    // null with the matching error logged otherwise.
    static void* lockForEditing(ITexture* texture, const c8* formatError, const c8* lockError);

    // Set once in the constructor and used in the destructor without a null test, so the factory
    // has to return a manager.
    CTextureManager* TextureManager = nullptr;
    // Each entry stands for one reference that the destructor drops; code that adds a loader must
    // give the array a reference of its own. The same holds for SurfaceWriters.
    core::array<IImageLoader*> SurfaceLoaders;
    core::array<IImageWriter*> SurfaceWriters;
    core::array<SLight> Lights;
    core::array<SMaterialRenderer> MaterialRenderers;
    // Keyed by address, so two mesh buffers with the same content have separate links.
    HWBufferMapType HWBufferMap;
    io::IFileSystem* FileSystem = nullptr;
    core::matrix4 TransformationMatrix;
    CFPSCounter FPSCounter;
    // Both bits are on from the start. Change them through setOption, which keeps the texture
    // formats exclusive; a plain OR could leave two formats set.
    u32 Options = EDO_TEXTURE_ALWAYS_32_BIT | EDO_TEXTURE_CREATE_MIP_MAPS;
    f32 FogStart = 50.0f;
    f32 FogEnd = 100.0f;
    f32 FogDensity = 0.01f;
    // Alpha comes first: white with alpha 0.
    SColor FogColor = SColor(0, 255, 255, 255);
    bool LinearFog = true;
    bool PixelFog = false;
    bool RangeFog = false;
    SExposedVideoData ExposedData;
    // Holds enabled, the inverse of the flag given to disableFeature, and is filled by the
    // constructor.
    bool FeatureEnabled[EVDF_COUNT];
    core::dimension2d<s32> MaxTextureSize = core::dimension2d<s32>(0, 0);
    SColorf AmbientLight = SColorf(0.0f, 0.0f, 0.0f, 1.0f);
};

// A null driver with one null material renderer for every built-in type.
IVideoDriver* createNullDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize);

} // namespace video
} // namespace engine
