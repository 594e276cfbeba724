/*
 * A video driver that logs what it is told as text in calls and keeps richer records of draws and
 * process buffers beside it. State set earlier flows into later records: setMaterial() and
 * setTransform() store what the next drawVertexPrimitiveList() copies into its Draw. Calls whose
 * bookkeeping in the base driver still matters, such as scenes, options, lights and primitive
 * draws, are passed on after logging, while 2D drawing stops here. Process buffers come from
 * ProcessMemoryDriver, and a test can limit how many requests reach it. Hardware buffer links are
 * made on request and counted.
 */
#include "support/RecordingVideoDriver.h"

#include "scene/IMeshBuffer.h"
#include "support/ImageTexture.h"

#include <sstream>

namespace testsupport {

using namespace engine;

namespace {

// Upper left corner, then lower right: "0,0-480,320".
std::string text(const core::rect<s32>& r)
{
    std::ostringstream out;
    out << r.UpperLeftCorner.X << ',' << r.UpperLeftCorner.Y << '-' << r.LowerRightCorner.X << ','
        << r.LowerRightCorner.Y;
    return out.str();
}

std::string text(const core::position2d<s32>& p)
{
    return std::to_string(p.X) + "," + std::to_string(p.Y);
}

// Hex without leading zeros, so opaque red reads "ffff0000" but the value 0x000000ff reads just
// "ff".
std::string text(video::SColor c)
{
    std::ostringstream out;
    out << std::hex << c.toA8R8G8B8();
    return out.str();
}

// A missing texture reads "null", which keeps the log line complete.
std::string textureName(const video::ITexture* texture)
{
    return texture ? texture->getName().c_str() : "null";
}

// The float vectors of vertices start to end - 1 of a component, or none.
std::vector<core::vector3df> vectorsOf(const video::S3DVertexComponentArrays::SAccessor& accessor, u32 start, u32 end)
{
    // Absent data and components of another type give an empty list, so a record without normals
    // does not fail.
    std::vector<core::vector3df> vectors;
    if (!accessor.Data || accessor.Type != video::EVCT_FLOAT)
        return vectors;
    for (u32 i = start; i < end; ++i) {
        // The index is widened to 64 bits before it is multiplied, so a large index times the
        // stride cannot wrap around in 32 bits. The stride steps over whatever lies between two
        // vectors.
        const f32* v = reinterpret_cast<const f32*>(video::detail::rebased(accessor.Data, s64(i) * accessor.Stride));
        vectors.emplace_back(v[0], v[1], v[2]);
    }
    return vectors;
}

} // namespace

// Until setViewPort() is called the viewport is the whole screen.
RecordingVideoDriver::RecordingVideoDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize)
    : ProcessMemoryDriver(fileSystem, screenSize), m_viewPort(0, 0, screenSize.Width, screenSize.Height)
{
}

std::vector<std::string> RecordingVideoDriver::callsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& line : calls) {
        // A line shorter than the prefix does not match, and an empty prefix matches every line.
        // The prefix may end inside a word: "beginScene" also finds "beginScene2D", so add a blank
        // or an argument to tell calls apart.
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    }
    return found;
}

// Clears the records only. Material, transforms, viewport, the link count and the remaining
// process grants stay, so draws made afterwards still carry the state set before.
void RecordingVideoDriver::clearRecords()
{
    calls.clear();
    draws.clear();
    processEvents.clear();
}

bool RecordingVideoDriver::beginScene()
{
    record("beginScene");
    return CNullDriver::beginScene();
}

bool RecordingVideoDriver::endScene()
{
    record("endScene");
    return CNullDriver::endScene();
}

// Unlike beginScene(), the 2D pair is not passed on to the base driver; it is logged and reported
// as successful.
bool RecordingVideoDriver::beginScene2D()
{
    record("beginScene2D");
    return true;
}

bool RecordingVideoDriver::endScene2D()
{
    record("endScene2D");
    return true;
}

void RecordingVideoDriver::setTransform(video::E_TRANSFORMATION_STATE state, const core::matrix4& matrix)
{
    record("setTransform state=" + std::to_string(state));
    // The unsigned cast turns a negative state into a huge one, so a single comparison guards both
    // ends of the array. A state out of range is logged but not stored, and getTransform() leaves
    // it to the base driver.
    if (u32(state) < video::ETS_COUNT)
        m_transforms[state] = matrix;
}

const core::matrix4& RecordingVideoDriver::getTransform(video::E_TRANSFORMATION_STATE state) const
{
    return u32(state) < video::ETS_COUNT ? m_transforms[state] : CNullDriver::getTransform(state);
}

void RecordingVideoDriver::setMaterial(const video::SMaterial& material)
{
    record("setMaterial type=" + std::to_string(material.getMaterialType()) +
           " texture=" + textureName(material.getTexture(0)));
    // Kept by value, so each later draw records the material in force at that moment.
    m_material = material;
}

// Leaves m_material alone: a primitive draw that follows still records the material of the last
// setMaterial().
void RecordingVideoDriver::set2DMaterial(video::SMaterial& material)
{
    record("set2DMaterial type=" + std::to_string(material.getMaterialType()));
}

void RecordingVideoDriver::set2DTexture(const video::ITexture* texture, bool useAlphaChannel)
{
    record("set2DTexture " + textureName(texture) + " alpha=" + std::to_string(useAlphaChannel));
}

void RecordingVideoDriver::clearBuffers(s32 flags)
{
    record("clearBuffers " + std::to_string(flags));
}

void RecordingVideoDriver::set2DUseVertexAlpha(bool useVertexAlpha)
{
    record("set2DUseVertexAlpha " + std::to_string(useVertexAlpha));
}

// The area is stored as given, without clipping it to the screen.
void RecordingVideoDriver::setViewPort(const core::rect<s32>& area)
{
    record("setViewPort " + text(area));
    m_viewPort = area;
}

void RecordingVideoDriver::setScissor(const core::rect<s32>& area)
{
    record("setScissor " + text(area));
}

void RecordingVideoDriver::resetScissor()
{
    record("resetScissor");
}

// Passed on so that the base driver's own option state follows the call.
void RecordingVideoDriver::setOption(u32 bits, bool on)
{
    record("setOption " + std::to_string(bits) + " " + std::to_string(on));
    CNullDriver::setOption(bits, on);
}

void RecordingVideoDriver::setOrthoOrientation(video::E_ORTHO_ORIENTATION orientation)
{
    record("setOrthoOrientation " + std::to_string(orientation));
    m_orthoOrientation = orientation;
}

void RecordingVideoDriver::setOrientation3D(video::E_ORTHO_ORIENTATION orientation)
{
    record("setOrientation3D " + std::to_string(orientation));
    m_orientation3D = orientation;
}

void RecordingVideoDriver::flush()
{
    record("flush");
}

// Process memory ------------------------------------------------------------------

u32 RecordingVideoDriver::getProcessBuffer(u32 start, u32 end, u32 mask, video::E_PROCESS_BUFFER_TYPE type,
                                           video::S3DVertexComponentArrays& arrays, video::IDriverBinding** binding,
                                           bool keep)
{
    // processGrantsLeft is the number of requests let through. At 0 a request is refused with
    // EPBR_NOTHING without asking the base; a negative value never runs out. With 2, two requests
    // go through and the third is refused.
    const u32 result = processGrantsLeft != 0
        ? ProcessMemoryDriver::getProcessBuffer(start, end, mask, type, arrays, binding, keep)
        : u32(video::EPBR_NOTHING);
    // A request that was let through uses up a grant whatever the base answered; negative values
    // are not counted down.
    if (processGrantsLeft > 0)
        --processGrantsLeft;
    // The block's address is that of vertex start, not the array's base pointer: with start 10 and
    // a stride of 32 it lies 320 bytes after Position.Data. Results other than EPBR_FILL have no
    // block and record null.
    const void* block = result == video::EPBR_FILL
        ? video::detail::rebased(arrays.Position.Data, s64(start) * arrays.Position.Stride)
        : nullptr;
    record("getProcessBuffer type=" + std::to_string(type) + " " + std::to_string(start) + ".." + std::to_string(end) +
           " mask=" + std::to_string(mask) + " -> " + std::to_string(result));
    // Refused requests are recorded too, with their result, so a test can see that a caller asked.
    processEvents.push_back(ProcessEvent{ true, type, block, result });
    return result;
}

void RecordingVideoDriver::releaseProcessBuffer(video::E_PROCESS_BUFFER_TYPE type, void* data, u32 start, u32 stride)
{
    record("releaseProcessBuffer type=" + std::to_string(type));
    // A scratch buffer is handed back by its base pointer, so the same shift by start x stride is
    // applied as on getting it, and the two events can be paired by address. Other types record
    // the pointer as it came.
    const void* block = type == video::EPBT_SCRATCH && data ? video::detail::rebased(data, s64(start) * stride) : data;
    processEvents.push_back(ProcessEvent{ false, type, block, 0 });
    // Comes last: the event is already written when the base takes the memory back.
    ProcessMemoryDriver::releaseProcessBuffer(type, data, start, stride);
}

void RecordingVideoDriver::addDynamicLight(const video::SLight& light)
{
    record("addDynamicLight type=" + std::to_string(light.Type));
    CNullDriver::addDynamicLight(light);
}

void RecordingVideoDriver::drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart,
                                                   u32 vertexEnd, u32 primitiveCount, video::E_VERTEX_TYPE vertexType,
                                                   scene::E_PRIMITIVE_TYPE primitiveType, video::E_INDEX_TYPE indexType,
                                                   video::IDriverBinding** binding)
{
    record("drawVertexPrimitiveList vertices=" + std::to_string(vertexStart) + ".." + std::to_string(vertexEnd) +
           " primitives=" + std::to_string(primitiveCount) + " type=" + std::to_string(primitiveType));
    // Copies the current material and world transform, since both may change before a test looks
    // at the draw. The vertex and index pointers are stored as given and do not keep that memory
    // alive.
    draws.push_back(Draw{ vertices,
                          indices,
                          vertexStart,
                          vertexEnd,
                          primitiveCount,
                          vertexType,
                          primitiveType,
                          indexType,
                          m_material,
                          m_transforms[video::ETS_WORLD],
                          {},
                          {} });
    // Only component arrays have a layout that can be read here; for other vertex types both lists
    // stay empty. The end is exclusive, so vertices 4..7 copy the vectors of 4, 5 and 6.
    if (vertexType == video::EVT_COMPONENT_ARRAYS && vertices) {
        const auto& arrays = *static_cast<const video::S3DVertexComponentArrays*>(vertices);
        draws.back().positions = vectorsOf(arrays.Position, vertexStart, vertexEnd);
        draws.back().normals = vectorsOf(arrays.Normal, vertexStart, vertexEnd);
    }
    CNullDriver::drawVertexPrimitiveList(vertices, indices, vertexStart, vertexEnd, primitiveCount, vertexType,
                                         primitiveType, indexType, binding);
}

void RecordingVideoDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, video::SColor color)
{
    std::ostringstream out;
    out << "draw3DLine " << start.X << ',' << start.Y << ',' << start.Z << ' ' << end.X << ',' << end.Y << ',' << end.Z
        << ' ' << text(color);
    record(out.str());
}

// The clip part is written only when a clip rectangle is given, and the alpha flag is not logged.
// DrawCalls2D is raised here because the call does not go on to the base driver.
void RecordingVideoDriver::draw2DImage(const video::ITexture* texture, const core::position2d<s32>& destPos,
                                       const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                                       video::SColor color, bool useAlphaChannelOfTexture)
{
    record("draw2DImage " + textureName(texture) + " at " + text(destPos) + " from " + text(sourceRect) +
           (clipRect ? " clip " + text(*clipRect) : std::string()) + " colour " + text(color));
    ++DrawCalls2D;
}

// Logs a destination rectangle after "to" where the overload above has a point after "at". The
// corner colours are left out of the line.
void RecordingVideoDriver::draw2DImage(const video::ITexture* texture, const core::rect<s32>& destRect,
                                       const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                                       const video::SColor* colors, bool useAlphaChannelOfTexture)
{
    record("draw2DImage " + textureName(texture) + " to " + text(destRect) + " from " + text(sourceRect) +
           (clipRect ? " clip " + text(*clipRect) : std::string()));
    ++DrawCalls2D;
}

// The colours follow the order of the parameters: top left, bottom left, top right, bottom right.
void RecordingVideoDriver::draw2DRectangle(const core::rect<s32>& pos, video::SColor topLeft, video::SColor bottomLeft,
                                           video::SColor topRight, video::SColor bottomRight,
                                           const core::rect<s32>* clip)
{
    record("draw2DRectangle " + text(pos) + " " + text(topLeft) + " " + text(bottomLeft) + " " + text(topRight) + " " +
           text(bottomRight) + (clip ? " clip " + text(*clip) : std::string()));
    ++DrawCalls2D;
}

void RecordingVideoDriver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                                      video::SColor color)
{
    record("draw2DLine " + text(start) + " " + text(end) + " " + text(color));
    ++DrawCalls2D;
}

// The request is logged even without an image, in which case no texture is made and the caller
// gets null.
video::ITexture* RecordingVideoDriver::createDeviceDependentTexture(video::IImage* image, const char* name)
{
    record(std::string("createTexture ") + (name ? name : "null"));
    return image ? new ImageTexture(name, image) : nullptr;
}

video::CNullDriver::SHWBufferLink* RecordingVideoDriver::createHardwareBuffer(const scene::IMeshBuffer* meshBuffer)
{
    // With makeHardwareLinks off no link is made and nothing is counted.
    if (!makeHardwareLinks)
        return nullptr;
    SHWBufferLink* link = new SHWBufferLink(meshBuffer);
    // Registering hands the new link to the base driver's list; m_links counts beside it, so a
    // test can check that each link made is deleted again.
    registerHardwareBuffer(link);
    ++m_links;
    return link;
}

void RecordingVideoDriver::drawHardwareBuffer(SHWBufferLink* link)
{
    record("drawHardwareBuffer");
    // Marks the link as just used.
    link->LastUsed = 0;
}

void RecordingVideoDriver::deleteHardwareBuffer(SHWBufferLink* link)
{
    // Counted down before the base driver deletes the link; a null link leaves the count as it is.
    if (link)
        --m_links;
    CNullDriver::deleteHardwareBuffer(link);
}

} // namespace testsupport
