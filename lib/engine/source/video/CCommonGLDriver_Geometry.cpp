// The GL driver's geometry submission: client arrays, direct and batched
// draws, software texture generation.
#include "CCommonGLDriverShared.h"

#include "CProcessBufferHeap.h"
#include "os/Printer.h"
#include "scene/CBatchBuffer.h"
#include "scene/IBatchList.h"
#include "scene/IMeshBuffer.h"
#include "video/CBatchListCompileData.h"
#include "video/GLCheck.h"
#include "video/SphereMapTexCoords.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace video {

using namespace commongl;

namespace {

// Indexed by the component type of an accessor; the last three entries are all submitted as
// floats.
const GLenum VertexComponentTypeMap[7] = { GL_BYTE,  GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT,
                                           GL_FLOAT, GL_FLOAT,         GL_FLOAT };

GLenum componentType(u32 type)
{
    // A type beyond the table is treated as float instead of reading past its end.
    return type < 7 ? VertexComponentTypeMap[type] : GL_FLOAT;
}

// A pointer offset by a byte count, computed on addresses so that buffer
// object offsets (null-based) stay well defined.
const void* offsetPointer(const void* base, size_t bytes)
{
    // With a null base and 6 bytes the result is address 6, which GL reads as byte 6 of the bound
    // element buffer.
    return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(base) + bytes);
}

// Widens 16-bit indices, so callers handle both index sizes alike.
u32 readIndex(const void* indices, GLenum type, u32 k)
{
    return type == GL_UNSIGNED_INT ? static_cast<const u32*>(indices)[k] : static_cast<const u16*>(indices)[k];
}

// The matrix of a stored decoding scale and offset.
core::matrix4 makeDecodeMatrix(const core::vector3df& scale, const core::vector3df& offset)
{
    core::matrix4 m;
    // GL matrices are stored by column: the scale sits on the diagonal and the offset in elements
    // 12 to 14. A stored 4 with scale 0.5 and offset 10 decodes to 4 * 0.5 + 10 = 12.
    m[0] = scale.X;
    m[5] = scale.Y;
    m[10] = scale.Z;
    m[12] = offset.X;
    m[13] = offset.Y;
    m[14] = offset.Z;
    return m;
}

} // namespace

// The generated coordinates are read by GL during the draw, so drawDirect keeps this object in
// scope past renderPrimitives and the blocks go back when it returns.
CCommonGLDriver::STexGenBuffers::~STexGenBuffers()
{
    for (u32 i = MaxStages; i-- > 0;)
        engine::releaseProcessBuffer(Blocks[i]);
}

// Drawing ---------------------------------------------------------------------------

u32 CCommonGLDriver::getBatchVertexThreshold() const
{
    // The number of whole vertices in the block at the current vertex size: 65536 bytes at 24
    // bytes each hold 2730. The configured limit can lower this but not raise it.
    const u32 held = DynamicBatch->getVertexCapacityBytes() / DynamicBatch->getVertexSize();
    return std::min(BatchVertexLimit, held);
}

bool CCommonGLDriver::flushesBeforeDirectDraws() const
{
    return getOption(EDO_BATCHING) && !getOption(EDO_NO_FLUSH_BEFORE_UNBATCHED_DRAW);
}

// Tells whether a draw may be merged into the dynamic batch. drawBatched relies on this answer: it
// flushes at most once and then assumes that the draw fits.
bool CCommonGLDriver::isBatchable(u32 vertexStart, u32 vertexEnd, u32 primitiveCount,
                                  scene::E_PRIMITIVE_TYPE primitiveType, E_INDEX_TYPE indexType) const
{
    // drawBatched narrows the vertex range to 16 bits, so an end above 0xFFFF is refused, as is an
    // empty or reversed range.
    if (!getOption(EDO_BATCHING) || indexType != EIT_16BIT || vertexEnd <= vertexStart || vertexEnd > 0xFFFF)
        return false;
    // The batch stores triangle lists, so the count is taken after conversion; primitives that
    // yield no triangle indices are refused below through the zero.
    const u32 indexCount = scene::CBatchBuffer::getTriangleIndexCount(primitiveType, primitiveCount);
    const u32 vertexCount = vertexEnd - vertexStart;
    // Even an emptied batch must hold the whole draw.
    return indexCount && vertexCount < getBatchVertexThreshold() && vertexCount <= MaxBatchVertices &&
        indexCount <= DynamicBatch->getIndexCapacityBytes() / 2;
}

// Entry point for client memory geometry. A batchable draw is gathered, and with a compile running
// it becomes a segment of the list. The rest is drawn at once, except during a compile, when it is
// logged and dropped. The binding matters to the batched path alone.
void CCommonGLDriver::drawVertexPrimitiveList(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
                                              u32 primitiveCount, E_VERTEX_TYPE vertexType,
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
    // Geometry gathered earlier goes out first, which keeps the order of submission.
    if (flushesBeforeDirectDraws())
        flush();
    drawDirect(vertices, indices, indices, vertexStart, vertexEnd, primitiveCount, vertexType, primitiveType, indexType,
               false);
}

// Appends a draw to the dynamic batch and, during a compile, records it as a segment and ties the
// caller's binding to it. The draw must have passed isBatchable.
void CCommonGLDriver::drawBatched(const void* vertices, const void* indices, u32 vertexStart, u32 vertexEnd,
                                  u32 primitiveCount, E_VERTEX_TYPE vertexType, scene::E_PRIMITIVE_TYPE primitiveType,
                                  IDriverBinding** binding)
{
    const u32 vertexCount = vertexEnd - vertexStart;
    const u32 indexCount = scene::CBatchBuffer::getTriangleIndexCount(primitiveType, primitiveCount);
    // Bytes, vertex count and index count can each run out first. Flushing empties the batch, and
    // during a compile it also closes the current compile batch, so a segment does not straddle
    // two batches.
    if (DynamicBatch->getFreeVertexBytes() < vertexCount * DynamicBatch->getVertexSize() ||
        DynamicBatch->getVertexCount() + vertexCount > MaxBatchVertices ||
        DynamicBatch->getFreeIndexCount() < indexCount)
        flush();

    ScratchArrays.assign(vertices, vertexType);
    // Indices go in ahead of the vertices, so a refusal can be noticed before vertices without a
    // user are stored.
    const u32 firstIndex =
        DynamicBatch->append(static_cast<const u16*>(indices), u16(vertexStart), primitiveCount, primitiveType);
    // Indices the batch refused (logged there): the draw leaves nothing behind.
    if (DynamicBatch->getIndexCount() != firstIndex + indexCount)
        return;
    const u32 firstVertex = DynamicBatch->append(ScratchArrays, u16(vertexStart), u16(vertexEnd));
    if (!CompileData)
        return;

    scene::IBatchList* list = static_cast<CBatchListCompileData*>(CompileData)->List;
    // The batch is opened by the first draw that needs it, either at the start of a compile or
    // after flush has closed the previous one.
    if (CompileBatch < 0)
        CompileBatch = s32(list->addBatch());
    // Both ranges are half open: 40 vertices appended at 100 with 60 indices at 300 give vertices
    // 100 to 140 and indices 300 to 360, ends excluded.
    CompileSegment = list->addSegment(u32(CompileBatch), u16(firstVertex), u16(firstVertex + vertexCount), firstIndex,
                                      firstIndex + indexCount);
    // drawMeshBuffer compares this counter before and after a draw to learn whether a segment was
    // made.
    ++CompiledSegments;
    if (!binding)
        return;
    if (!*binding)
        *binding = createBinding();
    // A binding of another driver type is left as it is; the segment stays in the list without it.
    if ((*binding)->getDriverType() != CommonDriverType)
        return;
    static_cast<SBinding*>(*binding)->attach(list, u32(CompileBatch), CompileSegment);
}

void CCommonGLDriver::countDraw(u32 primitiveCount, bool in2D)
{
    // Saturates instead of wrapping: at 0xFFFFFFF0 there is room for 15 more, so adding 32 gives
    // 0xFFFFFFFF.
    PrimitivesDrawn = primitiveCount > 0xFFFFFFFFu - PrimitivesDrawn ? 0xFFFFFFFFu : PrimitivesDrawn + primitiveCount;
    if (in2D)
        ++DrawCalls2D;
    else
        ++DrawCalls;
}

// Submits one draw immediately: matrices, render states, generated coordinates, arrays,
// primitives, then cleanup. The indices argument is what GL receives and may be an offset into a
// bound buffer; cpuIndices is the copy that the CPU can read. With useBufferObjects, vertices
// still names the client copy, from which the offsets are worked out.
void CCommonGLDriver::drawDirect(const void* vertices, const void* indices, const void* cpuIndices, u32 vertexStart,
                                 u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vertexType,
                                 scene::E_PRIMITIVE_TYPE primitiveType, E_INDEX_TYPE indexType, bool useBufferObjects)
{
    const bool in2D = CurrentRenderMode == ERM_2D;
    // Matrices are applied before the early return, so even an empty draw brings them up to date.
    // The update is forced after a state reset or when the current mode is neither 2D nor 3D.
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

    // Counted after the checks above, so refused draws do not show up in the statistics.
    countDraw(primitiveCount, in2D);
    if (in2D)
        setRenderStates2DMode();
    else
        setRenderStates3DMode();

    // The dynamic batch's component mask also selects the arrays for direct draws. Points lose
    // normals and texture coordinates, and with them software texture generation.
    u32 mask = DynamicBatch->getComponentMask();
    if (primitiveType == scene::EPT_POINTS || primitiveType == scene::EPT_POINT_SPRITES)
        mask &= ~(EVA_NORMAL | TexCoordBits);

    STexGenBuffers texGen;
    // Shifting by 4 brings the first texture coordinate bit down to bit 0, so that bit i stands
    // for stage i, as softTexGen expects.
    const u32 generated = (mask >> 4) & TexGenMask;
    if (generated) {
        if (useBufferObjects)
            os::Printer::log("CCommonGLDriver::drawVertexPrimitiveList", "software texgen from VBO not supported",
                             ELL_WARNING);
        else
            softTexGen(generated, texGen, arrays, vertexStart, vertexEnd);
    }

    // The decoding matrices are pushed on top of those applied above, and undoArraySetup must pop
    // them after the draw.
    const SArraySetup setup = setupArrays(mask, arrays, useBufferObjects);
    renderPrimitives(indices, cpuIndices, primitiveCount, primitiveType, glIndexType);
    undoArraySetup(setup);
}

// Switches one client array if its state differs from ClientArrayMask. A bit other than normal or
// colour is taken as a texture coordinate array, for which the caller must already have selected
// the client texture unit.
void CCommonGLDriver::setArrayEnabled(u32 bit, bool on)
{
    if (((ClientArrayMask & bit) != 0) == on)
        return;
    GLenum array = GL_TEXTURE_COORD_ARRAY;
    if (bit == EVA_NORMAL)
        array = GL_NORMAL_ARRAY;
    else if (bit == EVA_COLOR)
        array = GL_COLOR_ARRAY;
    if (on)
        GL_CHECK(glEnableClientState(array));
    else
        GL_CHECK(glDisableClientState(array));
    ClientArrayMask = on ? (ClientArrayMask | bit) : (ClientArrayMask & ~bit);
}

// Brings the enabled arrays in line with mask without setting pointers; draw3DLine uses it to
// leave just the position.
void CCommonGLDriver::setupArrayEnables(u32 mask)
{
    if (mask == ClientArrayMask)
        return;
    setArrayEnabled(EVA_NORMAL, mask & EVA_NORMAL);
    setArrayEnabled(EVA_COLOR, mask & EVA_COLOR);
    for (u32 i = 0; i < MaxStages; ++i) {
        const u32 bit = EVA_TEXCOORD0 << i;
        // The exclusive or picks the stages whose state changes, which avoids selecting units that
        // need no work.
        if ((mask ^ ClientArrayMask) & bit) {
            selectClientActiveTexture(GL_TEXTURE0 + i);
            setArrayEnabled(bit, mask & bit);
        }
    }
    ClientArrayMask = mask | EVA_POSITION;
}

// Points GL at the vertex components and enables the matching arrays. A wanted component without
// data is switched off, not read through a null pointer. The result records the matrices pushed,
// so the caller has to hand it to undoArraySetup after drawing.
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
        // With the position at 0x1000 and a normal at 0x100C, the normal's pointer becomes offset
        // 12 in the buffer. Absent components stay null, and the checks for missing data below
        // look at d, because a zero in the rebased copy can be a valid offset.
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

    // Packed positions are decoded by the matrix rather than on the CPU. This comes before the
    // texture stages because they change the matrix mode.
    if (src->Position.Type != EVCT_FLOAT) {
        GL_CHECK(glPushMatrix());
        GL_CHECK(glMultMatrixf(makeDecodeMatrix(src->PositionScale, src->PositionOffset).pointer()));
        setup.PositionMatrixPushed = true;
    }
    GL_CHECK(glVertexPointer(3, componentType(src->Position.Type), GLsizei(src->Position.Stride), src->Position.Data));

    if (mask & EVA_NORMAL) {
        if (!d.Normal.Data) {
            os::Printer::log("missing normal component", ELL_WARNING);
            setArrayEnabled(EVA_NORMAL, false);
            // A constant normal along Z stands in for the missing array.
            GL_CHECK(glNormal3f(0.0f, 0.0f, 1.0f));
            mask &= ~EVA_NORMAL;
        } else {
            setArrayEnabled(EVA_NORMAL, true);
            GL_CHECK(glNormalPointer(componentType(src->Normal.Type), GLsizei(src->Normal.Stride), src->Normal.Data));
        }
    } else {
        setArrayEnabled(EVA_NORMAL, false);
    }

    for (u32 i = 0; i < MaxStages; ++i) {
        const u32 bit = EVA_TEXCOORD0 << i;
        // Stages that are neither wanted nor still enabled from an earlier draw need no GL calls.
        if (!((mask | ClientArrayMask) & bit))
            continue;
        selectClientActiveTexture(GL_TEXTURE0 + i);
        // The stage was left on by an earlier draw and is switched off before GL can read its old
        // pointer.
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
            // The first packed stage switches the matrix mode; later stages find it set, and
            // undoArraySetup switches it back.
            if (!setup.TextureMatrixPushedStages)
                GL_CHECK(glMatrixMode(GL_TEXTURE));
            GL_CHECK(glPushMatrix());
            core::matrix4 decode = makeDecodeMatrix(unit.Scale, unit.Offset);
            // Two coordinates are submitted per vertex, so the third axis is kept neutral whatever
            // the stored scale and offset hold there.
            decode[10] = 1.0f;
            decode[14] = 0.0f;
            GL_CHECK(glMultMatrixf(decode.pointer()));
            setup.TextureMatrixPushedStages |= 1u << i;
        }
        GL_CHECK(
            glTexCoordPointer(2, componentType(unit.Accessor.Type), GLsizei(unit.Accessor.Stride), unit.Accessor.Data));
    }

    if (mask & EVA_COLOR) {
        const SMaterial& material = getCurrentMaterial();
        // With lighting on and no colour material setting, vertex colours are not used, so the
        // array is left off and the diffuse colour is set as the constant colour.
        if (!d.Color.Data || (material.getFlag(EMF_LIGHTING) && !material.getColorMaterialSetting())) {
            setArrayEnabled(EVA_COLOR, false);
            glColor(material.getDiffuseColor());
            mask &= ~EVA_COLOR;
        } else {
            setArrayEnabled(EVA_COLOR, true);
            GL_CHECK(glColor4ub(255, 255, 255, 255));
            GL_CHECK(glColorPointer(4, componentType(src->Color.Type), GLsizei(src->Color.Stride), src->Color.Data));
        }
    } else {
        setArrayEnabled(EVA_COLOR, false);
    }

    // Components dropped for lack of data are gone from mask by now, so the recorded state matches
    // the arrays that are enabled.
    setup.Mask = mask | EVA_POSITION;
    ClientArrayMask = setup.Mask;
    return setup;
}

// Pops what setupArrays pushed. The texture matrices go first, while the mode is still GL_TEXTURE;
// the mode must be back at GL_MODELVIEW before the position matrix is popped.
void CCommonGLDriver::undoArraySetup(const SArraySetup& setup)
{
    if (setup.TextureMatrixPushedStages) {
        for (u32 i = 0; i < MaxStages; ++i) {
            // A stage mask of binary 10 pops unit 1 and leaves unit 0 alone, since each unit has
            // its own matrix stack.
            if (setup.TextureMatrixPushedStages & (1u << i)) {
                selectActiveTexture(GL_TEXTURE0 + i);
                GL_CHECK(glPopMatrix());
            }
        }
        GL_CHECK(glMatrixMode(GL_MODELVIEW));
    }
    if (setup.PositionMatrixPushed)
        GL_CHECK(glPopMatrix());
}

// Turns a primitive type and count into GL draw calls. Wireframe takes precedence over point
// cloud, and both reuse the same indices in another GL mode where possible. Shapes whose outline
// does not follow the index order are rebuilt from cpuIndices.
void CCommonGLDriver::renderPrimitives(const void* indices, const void* cpuIndices, u32 count,
                                       scene::E_PRIMITIVE_TYPE type, GLenum indexType)
{
    const SMaterial& material = getCurrentMaterial();
    const bool wireframe = material.getFlag(EMF_WIREFRAME);
    const bool pointCloud = !wireframe && material.getFlag(EMF_POINTCLOUD);
    const u32 indexSize = indexType == GL_UNSIGNED_INT ? 4 : 2;
    const auto elements = [&](GLenum mode, u32 first, u32 n) {
        GL_CHECK(glDrawElements(mode, GLsizei(n), indexType, offsetPointer(indices, size_t(first) * indexSize)));
    };
    // Index lists put together here live in client memory.
    const auto clientElements = [&](GLenum mode, const u32* list, u32 n) {
        // Room for the largest list built here, the four corners of a quad; list holds positions
        // in the index array, not vertex numbers.
        u32 wide[4];
        u16 narrow[4];
        for (u32 k = 0; k < n; ++k) {
            wide[k] = readIndex(cpuIndices, indexType, list[k]);
            narrow[k] = u16(wide[k]);
        }
        // With an element buffer bound, GL would read the local array's address as an offset, so
        // the buffer is unbound for this call and then restored for those that follow.
        const GLuint bound = BoundElementBuffer;
        bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        GL_CHECK(glDrawElements(mode, GLsizei(n), indexType,
                                indexType == GL_UNSIGNED_INT ? static_cast<const void*>(wide) : narrow));
        bindBuffer(GL_ELEMENT_ARRAY_BUFFER, bound);
    };

    // Points are drawn straight from the vertex arrays without indices, so count is the number of
    // vertices.
    if (type == scene::EPT_POINTS || type == scene::EPT_POINT_SPRITES) {
        const bool sprites = type == scene::EPT_POINT_SPRITES &&
            (queryOpenGLFeature(EGL_ARB_point_sprite) || queryOpenGLFeature(EGL_OES_point_sprite));
        if (sprites) {
            GL_CHECK(glEnable(GL_POINT_SPRITE_OES));
            GL_CHECK(glTexEnvf(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, 1.0f));
        }
        GL_CHECK(glPointParameterf(GL_POINT_FADE_THRESHOLD_SIZE, 60.0f));
        if (material.getThickness() > 0.0f)
            GL_CHECK(glPointSize(material.getThickness()));
        GL_CHECK(glDrawArrays(GL_POINTS, 0, GLsizei(count)));
        // Coordinate replacement is switched off again so that later draws do not inherit it.
        if (sprites) {
            GL_CHECK(glTexEnvf(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, 0.0f));
            GL_CHECK(glDisable(GL_POINT_SPRITE_OES));
        }
        return;
    }
    // A null pointer is valid when an element buffer is bound, where it means offset 0; without
    // one there is nothing to read.
    if (!indices && !BoundElementBuffer)
        return;

    switch (type) {
    case scene::EPT_LINE_STRIP:
        // Connected segments share their ends: 5 segments need 6 indices in a strip, 5 in a closed
        // loop and 10 as separate lines.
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
            // Triangle k of a strip uses the three indices from k on, so the outlines start one
            // index apart.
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
            // Triangles in a list share no indices, so outline k starts at k * 3.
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
                    // Strip corners zigzag, so the last two are swapped to walk round the quad:
                    // quad 1 takes entries 2, 3, 5, 4.
                    const u32 quad[4] = { 2 * k, 2 * k + 1, 2 * k + 3, 2 * k + 2 };
                    clientElements(GL_LINE_LOOP, quad, 4);
                }
            }
        } else {
            // Neighbouring quads share an edge, so 3 quads need (3 + 1) * 2 = 8 indices.
            elements(pointCloud ? GL_POINTS : GL_TRIANGLE_STRIP, 0, (count + 1) * 2);
        }
        break;
    case scene::EPT_QUADS:
        if (pointCloud) {
            elements(GL_POINTS, 0, count * 4);
        } else {
            // Each quad becomes a draw of its own, four indices at a time: quad 2 starts at index
            // 8. Joining them in one fan would connect unrelated quads.
            for (u32 k = 0; k < count; ++k)
                elements(wireframe ? GL_LINE_LOOP : GL_TRIANGLE_FAN, k * 4, 4);
        }
        break;
    case scene::EPT_POLYGON:
        // For a polygon, count is the number of corners rather than of triangles.
        elements(wireframe ? GL_LINE_LOOP : (pointCloud ? GL_POINTS : GL_TRIANGLE_FAN), 0, count);
        break;
    default:
        break;
    }
}

// Computes sphere map coordinates on the CPU for the stages in stageMask and redirects their
// accessors to the results. A stage that cannot be generated is logged and keeps the coordinates
// it had. The blocks belong to buffers, which must outlive the draw.
void CCommonGLDriver::softTexGen(u32 stageMask, STexGenBuffers& buffers, S3DVertexComponentArrays& arrays, u32 start,
                                 u32 end)
{
    const core::matrix4& view = Matrices[ETS_VIEW];
    const core::matrix4& world = Matrices[ETS_WORLD];
    // A matrix flagged as identity is left out, which saves the multiplication.
    const core::matrix4 modelView = isFlaggedIdentity(view) ? world : (isFlaggedIdentity(world) ? view : view * world);
    const bool floatNormals = arrays.Normal.Data && arrays.Normal.Type == EVCT_FLOAT;
    const u8* normals =
        floatNormals ? static_cast<const u8*>(arrays.Normal.Data) + size_t(start) * arrays.Normal.Stride : nullptr;

    for (u32 i = 0; i < S3DVertexComponentArrays::MaxTexCoordSets; ++i) {
        if (!(stageMask & (1u << i)))
            continue;
        const u32 mode = TexGenMode[i];
        // Mode 1 needs float positions besides the normals; other modes are computed from normals
        // alone.
        if (mode == 1) {
            if (!arrays.Position.Data || arrays.Position.Type != EVCT_FLOAT) {
                os::Printer::log("CCommonGLDriver::softTexGen", "software texgen from non float position not supported",
                                 ELL_ERROR);
                continue;
            }
            if (!arrays.Normal.Data) {
                os::Printer::log("COpenGLESDriver::softTexGen", "requesting sphere map tex gen with no normals",
                                 ELL_ERROR);
                continue;
            }
        }
        if (!floatNormals) {
            os::Printer::log("CCommonGLDriver::softTexGen", "software texgen from non float normals not supported",
                             ELL_ERROR);
            continue;
        }
        engine::releaseProcessBuffer(buffers.Blocks[i]);
        // Each vertex takes 8 bytes for two floats. The block spans from vertex 0 to end so that
        // the draw's indices stay valid: for vertices 100 to 150 it holds 1200 bytes, and writing
        // starts at byte 800.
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
        // The results are plain floats, so scale and offset are set to neutral values, and the
        // float type keeps setupArrays from pushing a decoding matrix.
        unit.Scale = core::vector3df(1.0f, 1.0f, 1.0f);
        unit.Offset = core::vector3df(0.0f, 0.0f, 0.0f);
    }
}

// Draws a mesh buffer through its GL buffer objects if it has a link, otherwise through
// drawVertexPrimitiveList. During a compile the new segment is also labelled with the mesh buffer
// it came from.
void CCommonGLDriver::drawMeshBuffer(const scene::IMeshBuffer* meshBuffer)
{
    if (!meshBuffer)
        return;
    // Links are bypassed during a compile, because segments are made on the batching path, not by
    // drawHardwareBuffer.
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
    // An unchanged counter means that this draw made no segment; without the test, CompileSegment
    // could still name that of an earlier mesh buffer.
    if (CompileData && CompiledSegments != segmentsBefore) {
        scene::SCompileInfo info;
        info.MeshBuffer = meshBuffer;
        static_cast<CBatchListCompileData*>(CompileData)
            ->List->setSegmentCompileInfo(u32(CompileBatch), CompileSegment, info);
    }
}

// Draws from client memory without batching or flushing; drawHardwareBuffer has already flushed
// where needed when it falls back to this.
void CCommonGLDriver::drawMeshBufferDirect(const scene::IMeshBuffer* meshBuffer)
{
    drawDirect(meshBuffer->getVertices(), meshBuffer->getIndices(), meshBuffer->getIndices(),
               meshBuffer->getVertexIndexStart(), meshBuffer->getVertexIndexEnd(),
               scene::getPrimitiveCount(meshBuffer->getPrimitiveType(), meshBuffer->getIndexCount()),
               meshBuffer->getVertexType(), meshBuffer->getPrimitiveType(), meshBuffer->getIndexType(), false);
}

// Draws one line at once, in world coordinates under the current 3D matrices.
void CCommonGLDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
    // The batch goes out first because the line would otherwise overtake geometry submitted before
    // it.
    flush();
    setRenderStates3DMode();
    countDraw(1, false);
    applyMatricesChanges(false);
    // Arrays left on by the previous draw would be read beside the two points, so everything but
    // the position is switched off.
    setupArrayEnables(EVA_POSITION);
    glColor(color);
    const GLfloat points[6] = { start.X, start.Y, start.Z, end.X, end.Y, end.Z };
    // Stride 0 means tightly packed. The local array suffices because GL reads it during
    // glDrawArrays, and the pointer counts as client memory because the buffer drawing methods
    // unbind when they finish.
    GL_CHECK(glVertexPointer(3, GL_FLOAT, 0, points));
    GL_CHECK(glDrawArrays(GL_LINES, 0, 2));
}

} // namespace video
} // namespace engine
