#include "video/CNullDriver.h"

#include "CEngineFactory.h"
#include "core/engineMath.h"
#include "io/CAttributes.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "scene/IMeshBuffer.h"
#include "video/CImage.h"
#include "video/CImageLoaderJPG.h"
#include "video/CImageLoaderPNG.h"
#include "video/CImageLoaderTGA.h"
#include "video/CNullMaterialRenderer.h"
#include "video/CTextureManager.h"
#include "video/IImageLoader.h"
#include "video/IImageWriter.h"
#include "video/IMaterialRenderer.h"
#include "video/ITexture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace engine {
namespace video {

CNullDriver::SHWBufferLink::SHWBufferLink(const scene::IMeshBuffer* meshBuffer) : MeshBuffer(meshBuffer)
{
    if (MeshBuffer)
        MeshBuffer->grab();
}

CNullDriver::SHWBufferLink::~SHWBufferLink()
{
    if (MeshBuffer)
        MeshBuffer->drop();
}

CNullDriver::CNullDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize)
    : ScreenSize(screenSize), ViewPort(0, 0, screenSize.Width, screenSize.Height), FileSystem(fileSystem)
{
    if (FileSystem)
        FileSystem->grab();
    // The engine factory decides the class, so the game may put its own.
    TextureManager = CEngineFactory::getInstance()->createTextureManager(this);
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
    operator delete(TextureManager, EMH_DEFAULT);
    for (u32 i = 0; i < SurfaceLoaders.size(); ++i)
        SurfaceLoaders[i]->drop();
    for (u32 i = 0; i < SurfaceWriters.size(); ++i)
        SurfaceWriters[i]->drop();
    deleteMaterialRenders();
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
    ++DrawCalls;
}

void CNullDriver::disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag)
{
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
    if (ViewPort.getWidth() == ScreenSize.Width && ViewPort.getHeight() == ScreenSize.Height)
        ViewPort = core::rect<s32>(0, 0, size.Width, size.Height);
    ScreenSize = size;
}

bool CNullDriver::checkPrimitiveCount(u32 count) const
{
    const u32 maximum = getMaximalPrimitiveCount();
    if (count <= maximum)
        return true;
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

// Textures --------------------------------------------------------------------

ITexture* CNullDriver::getTexture(const c8* name)
{
    return TextureManager->getTexture(name);
}

ITexture* CNullDriver::getTexture(const core::stringc& name)
{
    return getTexture(name.c_str());
}

ITexture* CNullDriver::getTexture(io::IReadFile* file, bool flag)
{
    return TextureManager->getTexture(file, flag);
}

ITexture* CNullDriver::getTextureByIndex(u32 index)
{
    return TextureManager->getTextureByIndex(index);
}

u32 CNullDriver::getTextureCount() const
{
    return TextureManager->getTextureCount();
}

void CNullDriver::renameTexture(ITexture* texture, const c8* name)
{
    TextureManager->renameTexture(texture, name);
}

ITexture* CNullDriver::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
    return TextureManager->addTexture(size, name, format);
}

ITexture* CNullDriver::addTexture(const c8* name, IImage* image)
{
    return TextureManager->addTexture(name, image);
}

void CNullDriver::addTexture(ITexture* texture)
{
    TextureManager->addTexture(texture);
}

ITexture* CNullDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
    return nullptr;
}

ITexture* CNullDriver::createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
    os::Printer::log("createRenderTargetTexture is deprecated, use addRenderTargetTexture istead", ELL_INFORMATION);
    ITexture* texture = addRenderTargetTexture(size, name, ECF_A8R8G8B8);
    if (texture)
        texture->grab();
    return texture;
}

void CNullDriver::removeTexture(ITexture* texture)
{
    TextureManager->removeTexture(texture);
}

void CNullDriver::removeAllTextures()
{
    TextureManager->removeAllTextures();
}

void CNullDriver::deleteAllTextures()
{
    TextureManager->deleteAllTextures();
}

ITexture* CNullDriver::findTexture(const c8* filename)
{
    return TextureManager->findTexture(filename);
}

void CNullDriver::setTextureFullPathMode(bool on)
{
    TextureManager->setFullPathMode(on);
}

// Hardware-buffer links -------------------------------------------------------

bool CNullDriver::isHardwareBufferRecommend(const scene::IMeshBuffer* meshBuffer) const
{
    return meshBuffer &&
        (meshBuffer->getHardwareMappingHint_Index() != scene::EHM_NEVER ||
         meshBuffer->getHardwareMappingHint_Vertex() != scene::EHM_NEVER);
}

CNullDriver::SHWBufferLink* CNullDriver::getBufferLink(const scene::IMeshBuffer* meshBuffer)
{
    if (!isHardwareBufferRecommend(meshBuffer))
        return nullptr;
    if (HWBufferMapType::Node* node = HWBufferMap.find(meshBuffer))
        return node->getValue();
    return createHardwareBuffer(meshBuffer);
}

void CNullDriver::updateAllHardwareBuffers()
{
    // Every link ages once per frame; those past the limit go afterwards, so
    // the walk never runs over a changing tree.
    core::array<SHWBufferLink*> expired;
    for (HWBufferMapType::Iterator it = HWBufferMap.getIterator(); !it.atEnd(); ++it) {
        SHWBufferLink* link = it->getValue();
        if (++link->LastUsed > MaxUnusedHardwareBufferFrames)
            expired.push_back(link);
    }
    for (u32 i = 0; i < expired.size(); ++i)
        deleteHardwareBuffer(expired[i]);
}

void CNullDriver::deleteHardwareBuffer(SHWBufferLink* link)
{
    if (!link)
        return;
    HWBufferMap.remove(link->MeshBuffer);
    delete link;
}

void CNullDriver::removeHardwareBuffer(const scene::IMeshBuffer* meshBuffer)
{
    if (HWBufferMapType::Node* node = HWBufferMap.find(meshBuffer))
        deleteHardwareBuffer(node->getValue());
}

void CNullDriver::removeAllHardwareBuffers()
{
    while (!HWBufferMap.empty())
        deleteHardwareBuffer(HWBufferMap.getIterator()->getValue());
}

void CNullDriver::drawMeshBuffer(const scene::IMeshBuffer* meshBuffer)
{
    if (!meshBuffer)
        return;
    if (SHWBufferLink* link = getBufferLink(meshBuffer)) {
        drawHardwareBuffer(link);
        return;
    }
    drawVertexPrimitiveList(meshBuffer->getVertices(), meshBuffer->getIndices(), meshBuffer->getVertexIndexStart(),
                            meshBuffer->getVertexIndexEnd(),
                            scene::getPrimitiveCount(meshBuffer->getPrimitiveType(), meshBuffer->getIndexCount()),
                            meshBuffer->getVertexType(), meshBuffer->getPrimitiveType(), meshBuffer->getIndexType(),
                            nullptr);
}

// Lights, loaders and images --------------------------------------------------

void CNullDriver::addExternalImageLoader(IImageLoader* loader)
{
    if (!loader)
        return;
    loader->grab();
    SurfaceLoaders.push_back(loader);
}

void CNullDriver::addExternalImageWriter(IImageWriter* writer)
{
    if (!writer)
        return;
    writer->grab();
    SurfaceWriters.push_back(writer);
}

IImage* CNullDriver::createImageFromFile(const c8* fileName)
{
    io::IReadFile* file = FileSystem && fileName ? FileSystem->createAndOpenFile(fileName) : nullptr;
    if (!file) {
        os::Printer::log("Could not open file of image", fileName ? fileName : "", ELL_WARNING);
        return nullptr;
    }
    IImage* image = createImageFromFile(file);
    file->drop();
    return image;
}

IImage* CNullDriver::createImageFromFile(io::IReadFile* file)
{
    if (!file)
        return nullptr;
    // First the decoders that claim the name's extension, then every decoder
    // that recognises the contents.
    for (u32 i = 0; i < SurfaceLoaders.size(); ++i) {
        if (!SurfaceLoaders[i]->isALoadableFileExtension(file->getFileName()))
            continue;
        file->seek(0);
        if (IImage* image = SurfaceLoaders[i]->loadImage(file))
            return image;
    }
    for (u32 i = 0; i < SurfaceLoaders.size(); ++i) {
        file->seek(0);
        if (!SurfaceLoaders[i]->isALoadableFileFormat(file))
            continue;
        file->seek(0);
        if (IImage* image = SurfaceLoaders[i]->loadImage(file))
            return image;
    }
    return nullptr;
}

bool CNullDriver::writeImageToFile(IImage* image, const c8* fileName, u32 param)
{
    if (!image || !fileName || !FileSystem)
        return false;
    for (u32 i = 0; i < SurfaceWriters.size(); ++i) {
        if (!SurfaceWriters[i]->isAWriteableFileExtension(fileName))
            continue;
        io::IWriteFile* file = FileSystem->createAndWriteFile(fileName, false);
        if (!file)
            continue;
        const bool written = SurfaceWriters[i]->writeImage(file, image, param);
        file->drop();
        if (written)
            return true;
    }
    return false;
}

IImage* CNullDriver::createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                         bool ownForeignMemory, bool deleteMemory)
{
    return new CImage(format, size, data, ownForeignMemory, deleteMemory);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
    return new CImage(format, size);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, IImage* imageToCopy)
{
    return new CImage(format, imageToCopy);
}

IImage* CNullDriver::createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                                 const core::dimension2d<s32>& size)
{
    return new CImage(imageToCopy, pos, size);
}

// Material renderers ----------------------------------------------------------

s32 CNullDriver::addMaterialRenderer(IMaterialRenderer* renderer, const c8* name)
{
    if (!renderer)
        return -1;
    const u32 index = MaterialRenderers.size();
    SMaterialRenderer entry;
    if (name)
        entry.Name = name;
    else if (index < EMT_COUNT)
        entry.Name = sBuiltInMaterialTypeNames[index];
    entry.Renderer = renderer;
    renderer->grab();
    MaterialRenderers.push_back(entry);
    return s32(index);
}

s32 CNullDriver::addAndDropMaterialRenderer(IMaterialRenderer* renderer)
{
    const s32 index = addMaterialRenderer(renderer);
    if (renderer)
        renderer->drop();
    return index;
}

void CNullDriver::deleteMaterialRenders()
{
    for (u32 i = 0; i < MaterialRenderers.size(); ++i)
        MaterialRenderers[i].Renderer->drop();
    MaterialRenderers.clear();
}

IMaterialRenderer* CNullDriver::getMaterialRenderer(u32 index)
{
    return index < MaterialRenderers.size() ? MaterialRenderers[index].Renderer : nullptr;
}

const c8* CNullDriver::getMaterialRendererName(u32 index) const
{
    return index < MaterialRenderers.size() ? MaterialRenderers[index].Name.c_str() : nullptr;
}

void CNullDriver::setMaterialRendererName(s32 index, const c8* name)
{
    // The built-in names stay as they are.
    if (index < s32(EMT_COUNT) || u32(index) >= MaterialRenderers.size())
        return;
    MaterialRenderers[u32(index)].Name = name ? name : "";
}

// Shaders ---------------------------------------------------------------------

s32 CNullDriver::addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    os::Printer::log("Shader materials not implemented yet in this driver, sorry.", ELL_INFORMATION);
    return -1;
}

s32 CNullDriver::addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexEntryPoint, s32 vertexTarget,
                                            const c8* pixelShaderProgram, const c8* pixelEntryPoint, s32 pixelTarget,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    os::Printer::log("High level shader materials not available (yet) in this driver, sorry", ELL_INFORMATION);
    return -1;
}

namespace {

// The whole file as zero-terminated text in engine memory, or null when it
// is missing or empty.
c8* readProgram(io::IReadFile* file)
{
    if (!file || file->getSize() <= 0)
        return nullptr;
    const u32 size = u32(file->getSize());
    c8* text = static_cast<c8*>(operator new[](size + 1, EMH_DEFAULT));
    const s32 read = file->read(text, size);
    text[read > 0 ? read : 0] = 0;
    return text;
}

void freeProgram(c8* text)
{
    operator delete[](text, EMH_DEFAULT);
}

} // namespace

s32 CNullDriver::addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    c8* vertexText = readProgram(vertexShaderProgram);
    c8* pixelText = readProgram(pixelShaderProgram);
    const s32 result = addShaderMaterial(vertexText, pixelText, callback, baseMaterial, userData);
    freeProgram(vertexText);
    freeProgram(pixelText);
    return result;
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, const c8* vertexEntryPoint,
                                                     s32 vertexTarget, io::IReadFile* pixelShaderProgram,
                                                     const c8* pixelEntryPoint, s32 pixelTarget,
                                                     IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                                     s32 userData)
{
    c8* vertexText = readProgram(vertexShaderProgram);
    if (pixelShaderProgram && pixelShaderProgram == vertexShaderProgram)
        pixelShaderProgram->seek(0);
    c8* pixelText = readProgram(pixelShaderProgram);
    const s32 result = addHighLevelShaderMaterial(vertexText, vertexEntryPoint, vertexTarget, pixelText,
                                                  pixelEntryPoint, pixelTarget, callback, baseMaterial, userData);
    freeProgram(vertexText);
    freeProgram(pixelText);
    return result;
}

namespace {

// Opens the named programs; false (with the warning logged) when a given
// name does not open.
bool openPrograms(io::IFileSystem* fileSystem, const c8* vertexName, const c8* pixelName, io::IReadFile*& vertexFile,
                  io::IReadFile*& pixelFile)
{
    vertexFile = pixelFile = nullptr;
    if (vertexName) {
        vertexFile = fileSystem ? fileSystem->createAndOpenFile(vertexName) : nullptr;
        if (!vertexFile) {
            os::Printer::log("Could not open vertex shader program file", vertexName, ELL_WARNING);
            return false;
        }
    }
    if (pixelName) {
        pixelFile = fileSystem ? fileSystem->createAndOpenFile(pixelName) : nullptr;
        if (!pixelFile) {
            os::Printer::log("Could not open pixel shader program file", pixelName, ELL_WARNING);
            if (vertexFile)
                vertexFile->drop();
            vertexFile = nullptr;
            return false;
        }
    }
    return true;
}

void dropPrograms(io::IReadFile* vertexFile, io::IReadFile* pixelFile)
{
    if (vertexFile)
        vertexFile->drop();
    if (pixelFile)
        pixelFile->drop();
}

} // namespace

s32 CNullDriver::addShaderMaterialFromFiles(const c8* vertexShaderFileName, const c8* pixelShaderFileName,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    io::IReadFile* vertexFile;
    io::IReadFile* pixelFile;
    if (!openPrograms(FileSystem, vertexShaderFileName, pixelShaderFileName, vertexFile, pixelFile))
        return -1;
    const s32 result = addShaderMaterialFromFiles(vertexFile, pixelFile, callback, baseMaterial, userData);
    dropPrograms(vertexFile, pixelFile);
    return result;
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(const c8* vertexShaderFileName, const c8* vertexEntryPoint,
                                                     s32 vertexTarget, const c8* pixelShaderFileName,
                                                     const c8* pixelEntryPoint, s32 pixelTarget,
                                                     IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                                     s32 userData)
{
    io::IReadFile* vertexFile;
    io::IReadFile* pixelFile;
    if (!openPrograms(FileSystem, vertexShaderFileName, pixelShaderFileName, vertexFile, pixelFile))
        return -1;
    const s32 result =
        addHighLevelShaderMaterialFromFiles(vertexFile, vertexEntryPoint, vertexTarget, pixelFile, pixelEntryPoint,
                                            pixelTarget, callback, baseMaterial, userData);
    dropPrograms(vertexFile, pixelFile);
    return result;
}

// Drawing fallbacks -----------------------------------------------------------

void CNullDriver::draw3DTriangle(const core::triangle3df& triangle, SColor color)
{
    draw3DLine(triangle.pointA, triangle.pointB, color);
    draw3DLine(triangle.pointB, triangle.pointC, color);
    draw3DLine(triangle.pointC, triangle.pointA, color);
}

void CNullDriver::draw3DBox(const core::aabbox3df& box, SColor color)
{
    // Corner i takes the maximum of axis a when bit a of i is set; an edge
    // joins corners that differ in one bit.
    core::vector3df corners[8];
    for (u32 i = 0; i < 8; ++i) {
        corners[i] = core::vector3df((i & 1) ? box.MaxEdge.X : box.MinEdge.X, (i & 2) ? box.MaxEdge.Y : box.MinEdge.Y,
                                     (i & 4) ? box.MaxEdge.Z : box.MinEdge.Z);
    }
    for (u32 i = 0; i < 8; ++i) {
        for (u32 bit = 1; bit < 8; bit <<= 1) {
            if (!(i & bit))
                draw3DLine(corners[i], corners[i | bit], color);
        }
    }
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos)
{
    if (!texture)
        return;
    const core::dimension2d<s32>& size = texture->getOriginalSize();
    draw2DImage(texture, destPos, core::rect<s32>(0, 0, size.Width, size.Height), nullptr, SColor(255, 255, 255, 255),
                false);
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                              const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                              s32 kerningWidth, const core::rect<s32>* clipRect, SColor color,
                              bool useAlphaChannelOfTexture)
{
    core::position2d<s32> target = pos;
    for (u32 i = 0; i < indices.size(); ++i) {
        // Indices outside the rectangle list are skipped, not read.
        if (indices[i] < 0 || u32(indices[i]) >= sourceRects.size())
            continue;
        const core::rect<s32>& source = sourceRects[u32(indices[i])];
        draw2DImage(texture, target, source, clipRect, color, useAlphaChannelOfTexture);
        target.X += source.getWidth() + kerningWidth;
    }
}

void CNullDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
    draw2DRectangle(pos, color, color, color, color, clip);
}

void CNullDriver::draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color, s32 count)
{
    if (count < 2)
        return;
    const f32 fullCircle = 2.0f * core::PI;
    auto corner = [&](s32 i) {
        const f64 angle = f64(fullCircle * f32(i) / f32(count));
        return core::position2d<s32>(center.X + s32(std::sin(angle) * radius),
                                     center.Y + s32(std::cos(angle) * radius));
    };
    core::position2d<s32> previous = corner(0);
    const core::position2d<s32> first = previous;
    for (s32 i = 1; i < count; ++i) {
        const core::position2d<s32> current = corner(i);
        draw2DLine(current, previous, color);
        previous = current;
    }
    draw2DLine(previous, first, color);
}

namespace {

// Channel by channel in floats, clamped and truncated: to + s x (from - to).
SColor interpolateCorner(SColor to, SColor from, f32 s)
{
    auto mix = [s](u32 a, u32 b) {
        const f32 value = f32(a) + s * (f32(b) - f32(a));
        return u32(value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value));
    };
    return SColor(mix(to.getAlpha(), from.getAlpha()), mix(to.getRed(), from.getRed()),
                  mix(to.getGreen(), from.getGreen()), mix(to.getBlue(), from.getBlue()));
}

f32 keptShare(f32 t)
{
    return 1.0f - (t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
}

} // namespace

bool CNullDriver::clip(core::rect<s32>& dest, core::rect<f32>& uv, const core::rect<s32>& clipRect, SColor* colors)
{
    core::position2d<s32>& ul = dest.UpperLeftCorner;
    core::position2d<s32>& lr = dest.LowerRightCorner;
    if (ul.X > clipRect.LowerRightCorner.X || ul.Y > clipRect.LowerRightCorner.Y || lr.X < clipRect.UpperLeftCorner.X ||
        lr.Y < clipRect.UpperLeftCorner.Y)
        return false;
    // Corners: 0 upper-left, 1 lower-left, 2 lower-right, 3 upper-right. A
    // clipped edge's corners move toward the opposite edge's corners.
    auto moveCorners = [colors](f32 t, int a, int b, int c, int d) {
        if (!colors)
            return;
        const f32 s = keptShare(t);
        colors[a] = interpolateCorner(colors[b], colors[a], s);
        colors[c] = interpolateCorner(colors[d], colors[c], s);
    };
    if (clipRect.LowerRightCorner.X < lr.X) {
        const f32 t = f32(lr.X - clipRect.LowerRightCorner.X) / f32(lr.X - ul.X);
        uv.LowerRightCorner.X += t * (uv.UpperLeftCorner.X - uv.LowerRightCorner.X);
        moveCorners(t, 3, 0, 2, 1);
        lr.X = clipRect.LowerRightCorner.X;
    }
    if (clipRect.LowerRightCorner.Y < lr.Y) {
        const f32 t = f32(lr.Y - clipRect.LowerRightCorner.Y) / f32(lr.Y - ul.Y);
        uv.LowerRightCorner.Y += t * (uv.UpperLeftCorner.Y - uv.LowerRightCorner.Y);
        moveCorners(t, 1, 0, 2, 3);
        lr.Y = clipRect.LowerRightCorner.Y;
    }
    if (ul.X < clipRect.UpperLeftCorner.X) {
        const f32 t = f32(clipRect.UpperLeftCorner.X - ul.X) / f32(lr.X - ul.X);
        uv.UpperLeftCorner.X += t * (uv.LowerRightCorner.X - uv.UpperLeftCorner.X);
        moveCorners(t, 0, 3, 1, 2);
        ul.X = clipRect.UpperLeftCorner.X;
    }
    if (ul.Y < clipRect.UpperLeftCorner.Y) {
        const f32 t = f32(clipRect.UpperLeftCorner.Y - ul.Y) / f32(lr.Y - ul.Y);
        uv.UpperLeftCorner.Y += t * (uv.LowerRightCorner.Y - uv.UpperLeftCorner.Y);
        moveCorners(t, 0, 1, 3, 2);
        ul.Y = clipRect.UpperLeftCorner.Y;
    }
    return true;
}

// Orientation maths -----------------------------------------------------------

void CNullDriver::Orientation3DViewTransform(f32* m, E_ORTHO_ORIENTATION orientation)
{
    if (orientation == EOO_90 || orientation == EOO_270) {
        for (u32 i = 0; i < 16; i += 4)
            std::swap(m[i], m[i + 1]);
    }
    if (orientation == EOO_180 || orientation == EOO_270) {
        for (u32 i = 1; i < 16; i += 4)
            m[i] = -m[i];
    }
    if (orientation == EOO_90 || orientation == EOO_180) {
        for (u32 i = 0; i < 16; i += 4)
            m[i] = -m[i];
    }
}

void CNullDriver::Orientation3DProjectionTransform(f32* m, E_ORTHO_ORIENTATION orientation)
{
    if (orientation != EOO_90 && orientation != EOO_270)
        return;
    // The field of view recomputed for the exchanged axes of a quarter turn.
    const f32 w = m[0];
    const f32 h = m[5];
    const f32 fov = 2.0f * std::atan(1.0f / h);
    const f32 t = std::tan(fov * 0.5f) * w / h;
    const f32 fov2 = 2.0f * std::atan(t);
    m[5] = f32(1.0 / std::tan(f64(fov2) * 0.5));
    m[0] = m[5] / (h / w);
}

void CNullDriver::Orientation3D_Internal2ScreenPos(s32& x, s32& y)
{
    const s32 width = ViewPort.getWidth();
    const s32 height = ViewPort.getHeight();
    const s32 ox = x;
    const s32 oy = y;
    switch (getOrientation3D()) {
    case EOO_90:
        x = height - oy;
        y = ox;
        break;
    case EOO_180:
        x = width - ox;
        y = height - oy;
        break;
    case EOO_270:
        x = oy;
        y = width - ox;
        break;
    default:
        break;
    }
}

void CNullDriver::Orientation3D_ScreenPos2Internal(s32& x, s32& y)
{
    const s32 width = ViewPort.getWidth();
    const s32 height = ViewPort.getHeight();
    const s32 ox = x;
    const s32 oy = y;
    switch (getOrientation3D()) {
    case EOO_90:
        x = oy;
        y = height - ox;
        break;
    case EOO_180:
        x = width - ox;
        y = height - oy;
        break;
    case EOO_270:
        x = width - oy;
        y = ox;
        break;
    default:
        break;
    }
}

// Texture editing -------------------------------------------------------------

void* CNullDriver::lockForEditing(ITexture* texture, const c8* formatError, const c8* lockError)
{
    if (!texture)
        return nullptr;
    const ECOLOR_FORMAT format = texture->getColorFormat();
    if (format != ECF_A1R5G5B5 && format != ECF_A8R8G8B8) {
        os::Printer::log(formatError, ELL_ERROR);
        return nullptr;
    }
    void* pixels = texture->lock();
    if (!pixels)
        os::Printer::log(lockError, ELL_ERROR);
    return pixels;
}

namespace {

// Pixels equal to the key (both compared with their alpha forced on) become
// transparent black; all others get their alpha forced on.
template <typename Word>
void applyColorKey(void* pixels, size_t count, Word key, Word alpha)
{
    Word* pixel = static_cast<Word*>(pixels);
    key |= alpha;
    for (size_t i = 0; i < count; ++i)
        pixel[i] = Word((pixel[i] | alpha) == key ? 0 : (pixel[i] | alpha));
}

void colorKeyLocked(ITexture* texture, void* pixels, u32 key32)
{
    const size_t rows = size_t(std::max(0, texture->getSize().Height));
    if (texture->getColorFormat() == ECF_A8R8G8B8)
        applyColorKey<u32>(pixels, rows * (texture->getPitch() / 4), key32, 0xFF000000u);
    else
        applyColorKey<u16>(pixels, rows * (texture->getPitch() / 2), A8R8G8B8toA1R5G5B5(key32), 0x8000);
    texture->unlock();
}

} // namespace

void CNullDriver::makeColorKeyTexture(ITexture* texture, SColor color)
{
    void* pixels = lockForEditing(texture, "Error: Unsupported texture color format for making color key channel.",
                                  "Could not lock texture for making color key channel.");
    if (pixels)
        colorKeyLocked(texture, pixels, color.toA8R8G8B8());
}

void CNullDriver::makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos)
{
    void* pixels = lockForEditing(texture, "Error: Unsupported texture color format for making color key channel.",
                                  "Could not lock texture for making color key channel.");
    if (!pixels)
        return;
    const core::dimension2d<s32>& size = texture->getSize();
    const bool is32 = texture->getColorFormat() == ECF_A8R8G8B8;
    const u32 rowPixels = texture->getPitch() / (is32 ? 4 : 2);
    // The key pixel must lie inside the texture; its row starts at the pitch.
    if (colorKeyPixelPos.X < 0 || colorKeyPixelPos.Y < 0 || colorKeyPixelPos.X >= size.Width ||
        colorKeyPixelPos.Y >= size.Height || u32(colorKeyPixelPos.X) >= rowPixels) {
        os::Printer::log("Color key pixel lies outside the texture.", ELL_ERROR);
        texture->unlock();
        return;
    }
    const size_t index = size_t(colorKeyPixelPos.Y) * rowPixels + size_t(colorKeyPixelPos.X);
    const u32 key =
        is32 ? static_cast<const u32*>(pixels)[index] : A1R5G5B5toA8R8G8B8(static_cast<const u16*>(pixels)[index]);
    colorKeyLocked(texture, pixels, key);
}

namespace {

struct SNormalMapSource
{
    const u8* Pixels;
    u32 Pitch;
    s32 Width; // pixels in a row (pitch / bytes per pixel)
    s32 Height;
    bool Is32;

    // Heights in 0..255 (times the amplitude for 16 bits); neighbours wrap.
    f32 height(s32 x, s32 y, f32 amplitude) const
    {
        x = (x + Width) % Width;
        y = (y + Height) % Height;
        const u8* row = Pixels + size_t(y) * Pitch;
        if (Is32) {
            u32 word;
            std::memcpy(&word, row + size_t(x) * 4, 4);
            return f32((word >> 16) & 0xFF);
        }
        u16 word;
        std::memcpy(&word, row + size_t(x) * 2, 2);
        const u32 sum = (((word >> 10) & 0x1F) << 3) + (((word >> 5) & 0x1F) << 3) + ((word & 0x1F) << 3);
        return f32(sum) / 3.0f * amplitude;
    }
};

s32 mapComponent(f32 c)
{
    return s32((0.5f + 0.5f * c) * 255.0f);
}

} // namespace

void CNullDriver::makeNormalMapTexture(ITexture* texture, f32 amplitude)
{
    void* pixels = lockForEditing(texture, "Error: Unsupported texture color format for making normal map.",
                                  "Could not lock texture for making normal map.");
    if (!pixels)
        return;
    const core::dimension2d<s32>& size = texture->getSize();
    const bool is32 = texture->getColorFormat() == ECF_A8R8G8B8;
    const u32 pitch = texture->getPitch();
    const s32 rowPixels = s32(pitch / (is32 ? 4 : 2));
    if (rowPixels <= 0 || size.Height <= 0) {
        texture->unlock();
        return;
    }
    // Read from a copy while the texture's own memory is written.
    const size_t bytes = size_t(pitch) * size_t(size.Height);
    u8* copy = static_cast<u8*>(operator new[](bytes, EMH_DEFAULT));
    std::memcpy(copy, pixels, bytes);
    const SNormalMapSource source{ copy, pitch, rowPixels, size.Height, is32 };

    amplitude /= 255.0f;
    const f32 hh = f32(size.Width) / f32(size.Height);
    const f32 vh = f32(size.Height) / f32(size.Width);
    // The 32-bit height is the raw red channel scaled here; the 16-bit one
    // comes already scaled.
    const f32 heightScale = is32 ? amplitude : 1.0f;
    const f32 sourceAmplitude = is32 ? 1.0f : amplitude;
    u8* out = static_cast<u8*>(pixels);
    for (s32 y = 0; y < size.Height; ++y) {
        for (s32 x = 0; x < rowPixels; ++x) {
            const f32 hx =
                heightScale * (source.height(x - 1, y, sourceAmplitude) - source.height(x + 1, y, sourceAmplitude));
            const f32 vy =
                heightScale * (source.height(x, y + 1, sourceAmplitude) - source.height(x, y - 1, sourceAmplitude));
            core::vector3df n(-2.0f * vh * hx, -4.0f * hh * vh, -2.0f * hh * vy);
            const f32 length = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
            if (length != 0.0f)
                n = core::vector3df(n.X / length, n.Y / length, n.Z / length);
            u8* pixel = out + size_t(y) * pitch;
            if (is32) {
                const u32 own = u32(source.height(x, y, 1.0f));
                const u32 word = (own << 24) | (u32(mapComponent(n.X)) << 16) | (u32(mapComponent(n.Z)) << 8) |
                    u32(mapComponent(n.Y));
                std::memcpy(pixel + size_t(x) * 4, &word, 4);
            } else {
                // Red from N.x, green from N.z, blue from N.y, as in 32 bits.
                const u16 word = u16(0x8000 | ((u32(mapComponent(n.X)) >> 3) << 10) |
                                     ((u32(mapComponent(n.Z)) >> 3) << 5) | (u32(mapComponent(n.Y)) >> 3));
                std::memcpy(pixel + size_t(x) * 2, &word, 2);
            }
        }
    }
    operator delete[](copy, EMH_DEFAULT);
    texture->unlock();
    texture->regenerateMipMapLevels();
}

// Material attributes ---------------------------------------------------------

namespace {

struct SFlagAttribute
{
    const c8* Name;
    E_MATERIAL_FLAG Flag;
};

const SFlagAttribute FlagAttributesBeforeDepthFunction[] = {
    { "Wireframe", EMF_WIREFRAME }, { "GouraudShading", EMF_GOURAUD_SHADING },
    { "Lighting", EMF_LIGHTING },   { "ZWriteEnable", EMF_ZWRITE_ENABLE },
    { "ZBuffer", EMF_ZBUFFER },
};

const SFlagAttribute FlagAttributesAfterDepthFunction[] = {
    { "BackfaceCulling", EMF_BACK_FACE_CULLING },
    { "FrontfaceCulling", EMF_FRONT_FACE_CULLING },
    { "FogEnable", EMF_FOG_ENABLE },
    { "NormalizeNormals", EMF_NORMALIZE_NORMALS },
};

const c8* const TextureAttributeNames[SMaterial::MaxTextureLayers] = { "Texture1", "Texture2", "Texture3", "Texture4" };

} // namespace

io::IAttributes* CNullDriver::createAttributesFromMaterial(const SMaterial& material)
{
    io::CAttributes* attributes = new io::CAttributes();
    attributes->addEnum("Type", material.getMaterialType(), sBuiltInMaterialTypeNames);
    attributes->addColor("Ambient", material.getAmbientColor());
    attributes->addColor("Diffuse", material.getDiffuseColor());
    attributes->addColor("Emissive", material.getEmissiveColor());
    attributes->addColor("Specular", material.getSpecularColor());
    attributes->addFloat("Shininess", material.getShininess());
    attributes->addFloat("Param1", material.getMaterialTypeParam());
    attributes->addFloat("Param2", material.getMaterialTypeParam2());
    for (u32 i = 0; i < SMaterial::MaxTextureLayers; ++i)
        attributes->addTexture(TextureAttributeNames[i], material.getTexture(i));
    for (const SFlagAttribute& flag : FlagAttributesBeforeDepthFunction)
        attributes->addBool(flag.Name, material.getFlag(flag.Flag));
    attributes->addInt("ZBufferFunc", s32(material.getZBufferFunc()));
    for (const SFlagAttribute& flag : FlagAttributesAfterDepthFunction)
        attributes->addBool(flag.Name, material.getFlag(flag.Flag));
    return attributes;
}

void CNullDriver::fillMaterialStructureFromAttributes(SMaterial& material, io::IAttributes* attributes)
{
    if (!attributes)
        return;
    material.setMaterialType(EMT_SOLID);
    const core::stringc type = attributes->getAttributeAsString("Type");
    for (u32 i = 0; i < MaterialRenderers.size(); ++i) {
        if (MaterialRenderers[i].Name == type) {
            material.setMaterialType(E_MATERIAL_TYPE(i));
            break;
        }
    }
    material.setAmbientColor(attributes->getAttributeAsColor("Ambient"));
    material.setDiffuseColor(attributes->getAttributeAsColor("Diffuse"));
    material.setEmissiveColor(attributes->getAttributeAsColor("Emissive"));
    material.setSpecularColor(attributes->getAttributeAsColor("Specular"));
    material.setShininess(attributes->getAttributeAsFloat("Shininess"));
    material.setMaterialTypeParam(attributes->getAttributeAsFloat("Param1"));
    material.setMaterialTypeParam2(attributes->getAttributeAsFloat("Param2"));
    for (u32 i = 0; i < SMaterial::MaxTextureLayers; ++i)
        material.setTexture(i, attributes->getAttributeAsTexture(TextureAttributeNames[i]));
    for (const SFlagAttribute& flag : FlagAttributesBeforeDepthFunction)
        material.setFlag(flag.Flag, attributes->getAttributeAsBool(flag.Name));
    material.setZBufferFunc(u32(attributes->getAttributeAsInt("ZBufferFunc")));
    for (const SFlagAttribute& flag : FlagAttributesAfterDepthFunction)
        material.setFlag(flag.Flag, attributes->getAttributeAsBool(flag.Name));
}

// Creation --------------------------------------------------------------------

IVideoDriver* createNullDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize)
{
    CNullDriver* driver = new CNullDriver(fileSystem, screenSize);
    for (u32 i = 0; i < EMT_COUNT; ++i)
        driver->addAndDropMaterialRenderer(new CNullMaterialRenderer());
    return driver;
}

} // namespace video
} // namespace engine
