// The GL driver's dynamic batch, compiling into batch lists, process buffers
// and GL buffer objects.
#include "CCommonGLDriverShared.h"

#include "os/Printer.h"
#include "scene/CBatchBuffer.h"
#include "scene/IBatchList.h"
#include "scene/IMeshBuffer.h"
#include "video/CBatchListCompileData.h"
#include "video/GLCheck.h"
#include "video/ProcessBufferGrants.h"

namespace engine {
namespace video {

using namespace commongl;

namespace {

// uploadBuffer takes slot 2 for EHM_DYNAMIC and slot 1 for the other hints.
const GLenum HWMappingMap[3] = { 0, GL_STATIC_DRAW, GL_DYNAMIC_DRAW };
// Bytes per index: slot 1 is read for EIT_32BIT, slot 0 otherwise.
const u32 IndexTypeSize[2] = { 2, 4 };

} // namespace

CCommonGLDriver::SHWBufferLink_opengl::SHWBufferLink_opengl(const scene::IMeshBuffer* meshBuffer)
    : SHWBufferLink(meshBuffer)
{
}

// The dynamic batch and compiling ---------------------------------------------------------

void CCommonGLDriver::flush()
{
    // An empty batch returns before the compile branch, so it does not close the open compile
    // batch either.
    if (!DynamicBatch || DynamicBatch->getIndexCount() == 0)
        return;
    // While compiling nothing is drawn: the gathered geometry is copied into the list's open
    // batch. CompileBatch then returns to -1, which makes drawBatched open a new batch for the
    // next draw.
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
    // GL reads client arrays during the draw call itself, so the batch memory may be reused once
    // drawDirect has returned.
    DynamicBatch->clear();
    DrawingBatch = false;
}

// Redirects batched draws into the list named by data until endCompile. The current batching
// option, block sizes and vertex limit are saved first, because endCompile restores them from
// these members. A refused call changes nothing.
void CCommonGLDriver::beginCompile(ICompileData* data)
{
    if (CompileData || !data || data->getType() != 0 || !static_cast<CBatchListCompileData*>(data)->List) {
        os::Printer::log("Compile refused: one is running or the data names no batch list.", ELL_WARNING);
        return;
    }
    // Earlier draws must go out while CompileData is still null; after it is set, flush would copy
    // them into the list instead of drawing them.
    flush();
    SavedBatching = getOption(EDO_BATCHING);
    CNullDriver::setOption(EDO_BATCHING, true);
    CompileData = data;
    CompileBatch = -1;
    // The sizes of the frame's block come back through these two members, and endCompile lends a
    // block of the same sizes again.
    releaseDynamicBatch(SavedFrameVertexBytes, SavedFrameIndexBytes);
    const CBatchListCompileData* compile = static_cast<CBatchListCompileData*>(data);
    lendDynamicBatch(compile->VertexBytes, compile->IndexBytes);
    SavedBatchVertexLimit = BatchVertexLimit;
    // Every draw that fits the block is batched.
    BatchVertexLimit = DynamicBatch->getVertexCapacityBytes() / 12;
}

// Undoes beginCompile in order: store the last batch, leave compile mode, swap the blocks back,
// then restore limit and option. Without a running compile it does nothing.
void CCommonGLDriver::endCompile()
{
    if (!CompileData)
        return;
    // This has to run while CompileData is set, since that is what sends the remaining geometry to
    // the list rather than to GL.
    flush();
    CompileData = nullptr;
    CompileBatch = -1;
    u32 vertexBytes = 0, indexBytes = 0;
    releaseDynamicBatch(vertexBytes, indexBytes);
    lendDynamicBatch(SavedFrameVertexBytes, SavedFrameIndexBytes);
    BatchVertexLimit = SavedBatchVertexLimit;
    setOption(EDO_BATCHING, SavedBatching);
}

// Bindings and process buffers ------------------------------------------------------------

IDriverBinding* CCommonGLDriver::createBinding()
{
    return new SBinding();
}

// Chooses where vertex data for the range comes from. Scratch requests are granted without needing
// a binding. Other requests need one, which is created on demand; if it is attached to a compiled
// segment, the arrays point into that batch, otherwise the grant is a persistent one kept with the
// binding.
u32 CCommonGLDriver::getProcessBuffer(u32 start, u32 end, u32 mask, E_PROCESS_BUFFER_TYPE type,
                                      S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool allocate)
{
    SBinding* record = nullptr;
    // The driver type is compared before the downcast, so a binding made by another kind of driver
    // leaves record null and a persistent request ends in EPBR_NONE.
    if (binding && *binding && (*binding)->getDriverType() == CommonDriverType)
        record = static_cast<SBinding*>(*binding);
    if (type == EPBT_SCRATCH)
        return detail::grantScratch(record, start, end, mask, arrays);

    if (!binding)
        return EPBR_NONE;
    if (!*binding) {
        *binding = createBinding();
        record = static_cast<SBinding*>(*binding);
    }
    if (!record)
        return EPBR_NONE;
    // drawBatched attached this binding to a segment during a compile, so the vertices already
    // live in the list's batch.
    if (record->BatchList)
        return pointIntoBatch(*record, start, mask, arrays);
    return detail::grantPersistent(*record, start, end, mask, arrays, allocate);
}

// The arrays point at the segment's vertices in its compiled batch.
u32 CCommonGLDriver::pointIntoBatch(SBinding& record, u32 start, u32 mask, S3DVertexComponentArrays& arrays)
{
    record.freeArray();
    scene::CBatchBuffer* buffer = record.BatchList->getBuffer(record.Batch);
    // A batch has no buffer until flush stores one, so a segment of a batch still being filled
    // yields EPBR_NONE.
    if (!buffer)
        return EPBR_NONE;
    u16 first = 0, last = 0;
    record.BatchList->getSegmentVertexRange(record.Batch, record.Segment, first, last);
    const S3DVertexComponentArrays& source = *static_cast<const S3DVertexComponentArrays*>(buffer->getVertices());
    // Callers index from start while the segment begins at first, so the base pointers are shifted
    // by the difference. With start 10, first 4 and a stride of 24 the shift is -6 vertices or
    // -144 bytes, and element 10 lands at byte 240 - 144 = 96, which is vertex 4 of the batch.
    const s64 shift = s64(first) - s64(start);
    const auto point = [shift](S3DVertexComponentArrays::SAccessor& to,
                               const S3DVertexComponentArrays::SAccessor& from) {
        to = from;
        to.Data = from.Data ? detail::rebased(from.Data, shift * from.Stride) : nullptr;
    };
    point(arrays.Position, source.Position);
    if (mask & EVA_NORMAL)
        point(arrays.Normal, source.Normal);
    // Position alone, or position with normal, needs neither colour nor texture coordinates, so
    // the loop is skipped.
    if (mask != EVA_POSITION && mask != (EVA_POSITION | EVA_NORMAL)) {
        if (mask & EVA_COLOR)
            point(arrays.Color, source.Color);
        for (u32 i = 0; i < S3DVertexComponentArrays::MaxTexCoordSets; ++i) {
            if (mask & (EVA_TEXCOORD0 << i))
                point(arrays.TexCoord[i].Accessor, source.TexCoord[i].Accessor);
        }
    }
    return EPBR_FILL_IN_BATCH;
}

// The meaning of data depends on type: for scratch it is the vertex memory, described by start and
// stride; otherwise it is the binding. It must then be passed as an IDriverBinding pointer,
// because a cast from void does not adjust the address.
void CCommonGLDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* data, u32 start, u32 stride)
{
    if (type == EPBT_SCRATCH) {
        detail::releaseScratch(data, start, stride);
        return;
    }
    IDriverBinding* binding = static_cast<IDriverBinding*>(data);
    if (binding && binding->getDriverType() == CommonDriverType)
        static_cast<SBinding*>(binding)->freeArray();
}

// Buffer objects ---------------------------------------------------------------------

void CCommonGLDriver::bindBuffer(GLenum target, GLuint name)
{
    // The cached names stand for GL's real bindings, so a bind made without this method would let
    // a needed call be skipped.
    GLuint& bound = target == GL_ARRAY_BUFFER ? BoundArrayBuffer : BoundElementBuffer;
    if (bound == name)
        return;
    GL_CHECK(glBindBuffer(target, name));
    bound = name;
}

// Gives a mesh buffer GL storage for its vertices, its indices or both, as its hints ask. Returns
// null when both hints are EHM_NEVER or the first upload fails.
CNullDriver::SHWBufferLink* CCommonGLDriver::createHardwareBuffer(const scene::IMeshBuffer* meshBuffer)
{
    if (!meshBuffer ||
        (meshBuffer->getHardwareMappingHint_Vertex() == scene::EHM_NEVER &&
         meshBuffer->getHardwareMappingHint_Index() == scene::EHM_NEVER))
        return nullptr;
    SHWBufferLink_opengl* link = new SHWBufferLink_opengl(meshBuffer);
    link->Mapped_Vertex = meshBuffer->getHardwareMappingHint_Vertex();
    link->Mapped_Index = meshBuffer->getHardwareMappingHint_Index();
    // The counters already match here; the first upload is triggered by the missing buffer names
    // in updateHardwareBuffer.
    link->ChangedID_Vertex = meshBuffer->getChangedID_Vertex();
    link->ChangedID_Index = meshBuffer->getChangedID_Index();
    registerHardwareBuffer(link);
    if (!updateHardwareBuffer(link)) {
        deleteHardwareBuffer(link);
        return nullptr;
    }
    return link;
}

// Uploads the parts that are mapped and whose change counter moved or whose buffer has no name
// yet. False tells drawHardwareBuffer to draw from client memory.
bool CCommonGLDriver::updateHardwareBuffer(SHWBufferLink* base)
{
    if (!base)
        return false;
    SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(base);
    const scene::IMeshBuffer* meshBuffer = link->MeshBuffer;
    if (link->Mapped_Vertex != scene::EHM_NEVER &&
        (link->ChangedID_Vertex != meshBuffer->getChangedID_Vertex() || !link->VertexBufferName)) {
        // The counter is taken only once GL has the data, so a failed upload is tried again.
        if (!updateVertexHardwareBuffer(link))
            return false;
        link->ChangedID_Vertex = meshBuffer->getChangedID_Vertex();
    }
    if (link->Mapped_Index == scene::EHM_NEVER ||
        (link->ChangedID_Index == meshBuffer->getChangedID_Index() && link->IndexBufferName))
        return true;
    if (!updateIndexHardwareBuffer(link))
        return false;
    link->ChangedID_Index = meshBuffer->getChangedID_Index();
    return true;
}

// Fills a buffer object, creating it if name is zero. Existing storage is reused when the data
// fits: with 4000 bytes allocated, 3000 are written in place, while 5000 cause a new allocation.
bool CCommonGLDriver::uploadBuffer(GLenum target, GLuint& name, u32& allocatedSize, const void* data, u32 size,
                                   scene::E_HARDWARE_MAPPING hint)
{
    bool allocate = allocatedSize < size;
    if (!name) {
        GL_CHECK(glGenBuffers(1, &name));
        if (!name)
            return false;
        allocate = true;
    }
    bindBuffer(target, name);
    // Errors left by earlier calls are drained, so that the check after the upload speaks for this
    // upload alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (allocate) {
        glBufferData(target, GLsizeiptr(size), data, HWMappingMap[hint == scene::EHM_DYNAMIC ? 2 : 1]);
        allocatedSize = size;
    } else {
        glBufferSubData(target, 0, GLsizeiptr(size), data);
    }
    const bool ok = glGetError() == GL_NO_ERROR;
    // Unbinding matters because GL would take later client pointers for offsets into a bound
    // buffer.
    bindBuffer(target, 0);
    // A size of zero forces a full glBufferData on the next non-empty upload instead of writing
    // into storage that may not exist.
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
    // A component passes if it is absent or lies within the first vertex with the same stride.
    // With a stride of 24, a normal at byte 12 passes, while one in a separate array fails and the
    // mesh is drawn from client memory.
    const auto inside = [position, stride](const S3DVertexComponentArrays::SAccessor& a) {
        const u8* p = static_cast<const u8*>(a.Data);
        return !p || (a.Stride == stride && p >= position && p < position + stride);
    };
    if (!inside(arrays.Normal) || !inside(arrays.Color) || !inside(arrays.TexCoord[0].Accessor) ||
        !inside(arrays.TexCoord[1].Accessor))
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
    return uploadBuffer(GL_ELEMENT_ARRAY_BUFFER, link->IndexBufferName, link->IndexBufferSize, meshBuffer->getIndices(),
                        size, link->Mapped_Index);
}

// Draws a linked mesh buffer, refreshing its GL data first and falling back to client memory if
// that fails. Vertices and indices can be mapped independently, so either may still come from
// client memory.
void CCommonGLDriver::drawHardwareBuffer(SHWBufferLink* base)
{
    if (!base)
        return;
    SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(base);
    const scene::IMeshBuffer* meshBuffer = link->MeshBuffer;
    // Pending batched geometry was submitted earlier and has to reach GL before this draw.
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
    // With an index buffer bound, the null index pointer means offset 0 in it. The client copy is
    // passed as well, since renderPrimitives reads index values for some wireframe shapes.
    drawDirect(meshBuffer->getVertices(), indexBuffer ? nullptr : meshBuffer->getIndices(), meshBuffer->getIndices(), 0,
               meshBuffer->getVertexCount(),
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
        GL_CHECK(glDeleteBuffers(1, &name));
        name = 0;
    };
    // Both names are released before the base class receives the link, which is not touched here
    // afterwards.
    release(GL_ARRAY_BUFFER, link->VertexBufferName);
    release(GL_ELEMENT_ARRAY_BUFFER, link->IndexBufferName);
    CNullDriver::deleteHardwareBuffer(link);
}

} // namespace video
} // namespace engine
