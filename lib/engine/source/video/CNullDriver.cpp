// The device-independent driver: construction, the frame and its
// statistics, the simple global states, and the null driver's creation.

#include "video/CNullDriver.h"

#include "CEngineFactory.h"
#include "MemHint.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "video/CImageLoaderJPG.h"
#include "video/CImageLoaderPNG.h"
#include "video/CImageLoaderTGA.h"
#include "video/CNullMaterialRenderer.h"
#include "video/CTextureManager.h"
#include "video/IImageLoader.h"
#include "video/IImageWriter.h"

#include <cstdio>

namespace engine {
namespace video {

// The manager is handed this while the driver is still being built, so a virtual call made back at
// this point would run CNullDriver's version, not that of a derived driver.
CNullDriver::CNullDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize)
    : ScreenSize(screenSize), ViewPort(0, 0, screenSize.Width, screenSize.Height), FileSystem(fileSystem)
{
    // A null file system is accepted; the destructor makes the same test, so grab and drop stay
    // paired.
    if (FileSystem)
        FileSystem->grab();
    // The engine factory decides the class, so the game may put its own.
    TextureManager = CEngineFactory::getInstance()->createTextureManager(this);
    // FeatureEnabled has no initialiser in the class, so without this loop its flags would start
    // with indeterminate values.
    for (bool& enabled : FeatureEnabled)
        enabled = true;
    // Decoders in the order they are asked; the game's textures are Targa,
    // PNG and JPEG.
    SurfaceLoaders.push_back(new CImageLoaderJPG());
    SurfaceLoaders.push_back(new CImageLoaderTGA());
    SurfaceLoaders.push_back(new CImageLoaderPNG());
}

CNullDriver::~CNullDriver()
{
    if (FileSystem)
        FileSystem->drop();
    TextureManager->deleteAllTextures();
    TextureManager->~CTextureManager();
    // The manager is destroyed by hand and its memory released through the operator delete that
    // takes a memory hint, so a factory that supplies another manager must allocate it to match.
    operator delete(TextureManager, EMH_DEFAULT);
    // The driver holds one reference per loader, the one from new for the three built-in ones, and
    // gives it back here.
    for (u32 i = 0; i < SurfaceLoaders.size(); ++i)
        SurfaceLoaders[i]->drop();
    for (u32 i = 0; i < SurfaceWriters.size(); ++i)
        SurfaceWriters[i]->drop();
    deleteMaterialRenders();
    // Inside a base destructor virtual calls stop at this class, so an override of
    // removeAllHardwareBuffers in a derived driver is not reached from here.
    removeAllHardwareBuffers();
}

// Frame and statistics ------------------------------------------------------

bool CNullDriver::beginScene()
{
    PrimitivesDrawn = DrawCalls = DrawCalls2D = TextureBindings = 0;
    return true;
}

bool CNullDriver::endScene()
{
    // The counters must be recorded before the next beginScene zeroes them; draws made between the
    // two calls are lost to the statistics.
    FPSCounter.registerFrame(os::Timer::getRealTime(), PrimitivesDrawn, DrawCalls, DrawCalls2D, TextureBindings);
    updateAllHardwareBuffers();
    return true;
}

u32 CNullDriver::getPrimitiveCountDrawn(u32 mode) const
{
    switch (mode) {
    case 0:
        return FPSCounter.getPrimitive();
    case 1:
        return FPSCounter.getPrimitiveAverage();
    // Any mode from 2 up gives the running total, so 2 and 7 answer alike.
    default:
        return FPSCounter.getPrimitiveTotal();
    }
}

void CNullDriver::drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
                                          u32 primitiveCount, E_VERTEX_TYPE vertexType,
                                          scene::E_PRIMITIVE_TYPE primitiveType, E_INDEX_TYPE indexType,
                                          IDriverBinding** binding)
{
    // Saturating: a frame's count must not wrap to a small number.
    PrimitivesDrawn = primitiveCount > 0xFFFFFFFFu - PrimitivesDrawn ? 0xFFFFFFFFu : PrimitivesDrawn + primitiveCount;
    // Counted per call, even for zero primitives. The sum above clamps: at 0xFFFFFFF0 there is
    // room for 0xF more, so adding 0x20 gives 0xFFFFFFFF.
    ++DrawCalls;
}

void CNullDriver::disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag)
{
    // The unsigned cast turns a negative value into a huge one, so one comparison guards both ends
    // of the array.
    if (u32(feature) < EVDF_COUNT)
        FeatureEnabled[feature] = !flag;
}

const core::matrix4& CNullDriver::getTransform(E_TRANSFORMATION_STATE state) const
{
    return TransformationMatrix;
}

void CNullDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog, bool rangeFog)
{
    FogColor = color;
    LinearFog = linearFog;
    FogStart = start;
    FogEnd = end;
    FogDensity = density;
    PixelFog = pixelFog;
    RangeFog = rangeFog;
}

void CNullDriver::setOption(u32 bits, bool on)
{
    // Formats in the group exclude one another: the whole group is cleared before the new bit goes
    // in. Switching a bit off clears just that bit and may leave no format chosen.
    if (on && (bits & EDO_TEXTURE_FORMAT_GROUP))
        Options &= ~u32(EDO_TEXTURE_FORMAT_GROUP);
    Options = on ? (Options | bits) : (Options & ~bits);
}

const SLight* CNullDriver::getDynamicLight(u32 index) const
{
    return index < Lights.size() ? &Lights[index] : nullptr;
}

void CNullDriver::OnResize(const core::dimension2d<s32>& size)
{
    // This must compare with the old ScreenSize, hence the assignment last. Going from 480x320 to
    // 960x640, a 480x320 viewport grows along, while a 240x320 one is kept. Only the size is
    // compared, so a full-size viewport with an offset returns to the origin.
    if (ViewPort.getWidth() == ScreenSize.Width && ViewPort.getHeight() == ScreenSize.Height)
        ViewPort = core::rect<s32>(0, 0, size.Width, size.Height);
    ScreenSize = size;
}

bool CNullDriver::checkPrimitiveCount(u32 count) const
{
    const u32 maximum = getMaximalPrimitiveCount();
    if (count <= maximum)
        return true;
    // The longest message, with two ten-digit numbers, is 80 characters and fits.
    c8 text[128];
    std::snprintf(text, sizeof text, "Could not draw triangles, too many primitives(%u), maxium is %u.", count,
                  maximum);
    os::Printer::log(text, ELL_ERROR);
    return false;
}

void CNullDriver::printVersion() const
{
    core::stringw text(L"Using renderer: ");
    text += getName();
    os::Printer::log(text.c_str(), ELL_INFORMATION);
}

// Creation --------------------------------------------------------------------

IVideoDriver* createNullDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize)
{
    CNullDriver* driver = new CNullDriver(fileSystem, screenSize);
    // Done here and not in the constructor, so a derived driver starts without these renderers and
    // registers its own.
    for (u32 i = 0; i < EMT_COUNT; ++i)
        driver->addAndDropMaterialRenderer(new CNullMaterialRenderer());
    return driver;
}

} // namespace video
} // namespace engine
