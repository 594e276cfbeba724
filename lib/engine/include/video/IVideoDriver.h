#pragma once
// The one interface through which the scene graph, the Flash renderer and
// the game draw: frame brackets, transforms, materials, textures, 3D and 2D
// drawing, lights, images, material renderers, screen orientation, the
// options word, batching hooks, per-frame scratch memory and statistics.

#include "EngineTypes.h"
#include "IReferenceCounted.h"
#include "core/CMatrix4.h"
#include "core/aabbox3d.h"
#include "core/array.h"
#include "core/dimension2d.h"
#include "core/plane3d.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "core/string.h"
#include "core/triangle3d.h"
#include "core/vector3d.h"
#include "scene/EPrimitiveTypes.h"
#include "video/EColorFormat.h"
#include "video/EDriverTypes.h"
#include "video/S3DVertex.h"
#include "video/SColor.h"
#include "video/SColorf.h"
#include "video/SExposedVideoData.h"
#include "video/SLight.h"
#include "video/SMaterial.h"

namespace engine {
namespace io {
class IAttributes;
class IReadFile;
} // namespace io
namespace scene {
class IMeshBuffer;
class IMeshManipulator;
} // namespace scene
namespace video {

class IDriverBinding;
class IGPUProgrammingServices;
class IImage;
class IImageLoader;
class IImageWriter;
class IMaterialRenderer;
class ITexture;
struct S3DVertexComponentArrays;

class IVideoDriver : public virtual IReferenceCounted
{
public:
    // What a batched scene node hands to beginCompile.
    class ICompileData
    {
    public:
        virtual ~ICompileData() = default;
        virtual u32 getType() const = 0;
    };

    // Frame brackets. clearFlags and flags combine the E_CLEAR_BUFFER bits.
    virtual bool beginScene() = 0;
    virtual bool endScene() = 0;
    virtual bool swapBuffers(s32 clearFlags) = 0;
    virtual void clearBuffers(s32 flags) = 0;
    virtual void setClearColor(const SColor& color) = 0;
    virtual SColor getClearColor() const = 0;
    virtual void setClearDepth(f32 depth) = 0;
    virtual f32 getClearDepth() const = 0;
    virtual void setClearStencil(s32 stencil) = 0;
    virtual s32 getClearStencil() const = 0;
    virtual bool beginScene2D() = 0;
    virtual bool endScene2D() = 0;

    virtual bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const = 0;
    virtual void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) = 0;
    virtual bool checkDriverReset() = 0;

    virtual void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& matrix) = 0;
    virtual const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const = 0;
    virtual void setMaterial(const SMaterial& material) = 0;
    virtual void set2DMaterial(SMaterial& material) = 0;
    virtual void set2DTexture(const ITexture* texture, bool useAlphaChannel) = 0;
    virtual void set2DUseVertexAlpha(bool useVertexAlpha) = 0;

    // Textures (borrowed pointers unless stated).
    virtual ITexture* getTexture(const c8* name) = 0;
    virtual ITexture* getTexture(const core::stringc& name) = 0;
    virtual ITexture* getTexture(io::IReadFile* file, bool flag = false) = 0;
    virtual ITexture* getTextureByIndex(u32 index) = 0;
    virtual u32 getTextureCount() const = 0;
    virtual void renameTexture(ITexture* texture, const c8* name) = 0;
    virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
                                 ECOLOR_FORMAT format = ECF_A8R8G8B8) = 0;
    virtual ITexture* addTexture(const c8* name, IImage* image) = 0;
    virtual ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name,
                                             ECOLOR_FORMAT format = ECF_A8R8G8B8) = 0;
    // Deprecated: the caller owns one reference of the result.
    virtual ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) = 0;
    virtual void removeTexture(ITexture* texture) = 0;
    virtual void removeAllTextures() = 0;
    virtual void removeHardwareBuffer(const scene::IMeshBuffer* meshBuffer) = 0;
    virtual void removeAllHardwareBuffers() = 0;
    virtual void makeColorKeyTexture(ITexture* texture, SColor color) = 0;
    virtual void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) = 0;
    virtual void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) = 0;
    virtual bool setRenderTarget(ITexture* texture, s32 clearFlags) = 0;
    virtual void setViewPort(const core::rect<s32>& area) = 0;
    virtual ITexture* createDeviceDependentNativeTexture(const c8* name, s32 width, s32 height, s32 format,
                                                         void* data) = 0;
    virtual const core::rect<s32>& getViewPort() const = 0;

    // 3D drawing. Vertex type 3 means vertices points at an
    // S3DVertexComponentArrays; binding may be null.
    virtual void drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
                                         u32 primitiveCount, E_VERTEX_TYPE vertexType,
                                         scene::E_PRIMITIVE_TYPE primitiveType, E_INDEX_TYPE indexType,
                                         IDriverBinding** binding) = 0;
    virtual void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color) = 0;
    virtual void draw3DTriangle(const core::triangle3df& triangle, SColor color) = 0;
    virtual void draw3DBox(const core::aabbox3df& box, SColor color) = 0;

    // 2D drawing in pixels, origin top-left, y down.
    virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) = 0;
    virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                             const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
                             bool useAlphaChannelOfTexture) = 0;
    // A run of sprites: each index picks a source rectangle; the target
    // moves right by its width plus kerningWidth.
    virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                             const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                             s32 kerningWidth, const core::rect<s32>* clipRect, SColor color,
                             bool useAlphaChannelOfTexture) = 0;
    // colors: four corners (upper-left, lower-left, lower-right, upper-right) or null.
    virtual void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                             const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, const SColor* colors,
                             bool useAlphaChannelOfTexture) = 0;
    virtual void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = nullptr) = 0;
    // The corners' colours in the order top-left, bottom-left, top-right, bottom-right.
    virtual void draw2DRectangle(const core::rect<s32>& pos, SColor topLeft, SColor bottomLeft, SColor topRight,
                                 SColor bottomRight, const core::rect<s32>* clip = nullptr) = 0;
    virtual void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color) = 0;
    virtual void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color, s32 vertexCount) = 0;
    virtual void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                                 const SColor* colors, const core::rect<s32>* clipRect) = 0;
    virtual void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail) = 0;
    virtual void drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge, SColor leftDownEdge,
                                   SColor rightDownEdge) = 0;
    virtual void drawMeshBuffer(const scene::IMeshBuffer* meshBuffer) = 0;

    virtual void setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
                        bool rangeFog) = 0;
    virtual ECOLOR_FORMAT getColorFormat() const = 0;
    virtual const core::dimension2d<s32>& getScreenSize() const = 0;
    virtual const core::dimension2d<s32>& getCurrentRenderTargetSize() const = 0;

    // Statistics of the last recorded frame.
    virtual s32 getFPS() const = 0;
    // mode 0: last frame, 1: per second over the last window, else the total.
    virtual u32 getPrimitiveCountDrawn(u32 mode = 0) const = 0;
    virtual u32 getDrawCallCount() const = 0;
    virtual u32 getDrawCall2DCount() const = 0;
    virtual u32 getTextureBindingCount() const = 0;

    virtual void deleteAllDynamicLights() = 0;
    virtual void addDynamicLight(const SLight& light) = 0;
    virtual u32 getMaximalDynamicLightAmount() const = 0;
    virtual u32 getDynamicLightCount() const = 0;
    // Null for an index out of range.
    virtual const SLight* getDynamicLight(u32 index) const = 0;

    virtual const wchar_t* getName() const = 0;
    virtual void addExternalImageLoader(IImageLoader* loader) = 0;
    virtual void addExternalImageWriter(IImageWriter* writer) = 0;
    virtual u32 getMaximalPrimitiveCount() const = 0;

    // Images: new objects with one reference for the caller, or null.
    virtual IImage* createImageFromFile(const c8* fileName) = 0;
    virtual IImage* createImageFromFile(io::IReadFile* file) = 0;
    virtual bool writeImageToFile(IImage* image, const c8* fileName, u32 param = 0) = 0;
    virtual IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                        bool ownForeignMemory = false, bool deleteMemory = true) = 0;
    virtual IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) = 0;
    virtual IImage* createImage(ECOLOR_FORMAT format, IImage* imageToCopy) = 0;
    virtual IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                                const core::dimension2d<s32>& size) = 0;
    virtual void OnResize(const core::dimension2d<s32>& size) = 0;

    // The material-renderer table: entry i serves material type i.
    virtual s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = nullptr) = 0;
    virtual IMaterialRenderer* getMaterialRenderer(u32 index) = 0;
    virtual u32 getMaterialRendererCount() const = 0;
    virtual const c8* getMaterialRendererName(u32 index) const = 0;
    virtual void setMaterialRendererName(s32 index, const c8* name) = 0;
    virtual io::IAttributes* createAttributesFromMaterial(const SMaterial& material) = 0;
    virtual void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) = 0;

    virtual const SExposedVideoData& getExposedVideoData() = 0;
    virtual E_DRIVER_TYPE getDriverType() const = 0;
    virtual IGPUProgrammingServices* getGPUProgrammingServices() = 0;
    virtual scene::IMeshManipulator* getMeshManipulator() = 0;
    virtual IImage* createScreenShot() = 0;
    virtual ITexture* findTexture(const c8* filename) = 0;
    virtual bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) = 0;
    virtual void enableClipPlane(u32 index, bool enable) = 0;
    virtual core::stringc getVendorInfo() = 0;
    virtual void setAmbientLight(const SColorf& color) = 0;
    virtual void setMaxTextureSize(const core::dimension2d<s32>& size) = 0;
    virtual const core::dimension2d<s32>& getMaxTextureSize() const = 0;

    // Screen orientation of the 2D pass and of the 3D view.
    virtual void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) = 0;
    virtual E_ORTHO_ORIENTATION getOrthoOrientation() const = 0;
    virtual void setOrientation3D(E_ORTHO_ORIENTATION orientation) = 0;
    virtual E_ORTHO_ORIENTATION getOrientation3D() const = 0;
    // Turn the 16 values of a projection or view matrix for an orientation.
    virtual void Orientation3DProjectionTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) = 0;
    virtual void Orientation3DViewTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) = 0;
    // Between the player's screen and the framebuffer, by getOrientation3D().
    virtual void Orientation3D_ScreenPos2Internal(s32& x, s32& y) = 0;
    virtual void Orientation3D_Internal2ScreenPos(s32& x, s32& y) = 0;

    virtual void setScissor(const core::rect<s32>& area) = 0;
    virtual void resetScissor() = 0;
    virtual void setColorMask(bool red, bool green, bool blue, bool alpha) = 0;
    virtual void setDepthRange(f32 zNear, f32 zFar) = 0;
    virtual const SColorf& getAmbientLight() const = 0;

    // The options word (E_DRIVER_OPTION bits): true when any of bits is set.
    virtual bool getOption(u32 bits) const = 0;
    virtual void setOption(u32 bits, bool on) = 0;

    // Batching and per-frame vertex memory.
    virtual void flush() { }
    virtual void beginCompile(ICompileData* data) = 0;
    virtual void endCompile() = 0;
    virtual u32 getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 componentMask, E_PROCESS_BUFFER_TYPE type,
                                 S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool keep) = 0;
    virtual void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* data, u32 vertexStart, u32 stride) = 0;
    virtual IDriverBinding* createBinding() = 0;
};

// Bits of clearBuffers and swapBuffers.
enum E_CLEAR_BUFFER : s32
{
    ECB_COLOR = 1,
    ECB_DEPTH = 2,
    ECB_STENCIL = 4
};

} // namespace video
} // namespace engine
