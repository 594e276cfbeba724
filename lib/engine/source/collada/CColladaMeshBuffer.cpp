/*
 * Presents one buffer record of a mesh as component accessors that point into the loaded vertex
 * data. findFault has to accept the record first, because the constructor and the getters rely on
 * its checks and do not repeat them. Both findFault and the constructor walk the same component
 * table and resolve streams through streamOf, so what is checked is also what gets used.
 */
#include "CColladaMeshBuffer.h"

#include "VertexElements.h"

namespace engine {
namespace scene {

using collada::SMesh;
using collada::SMeshBuffer;

namespace {

// Where one stream of a mesh is and how it is laid out.
struct Stream
{
    s32 type = video::EVCT_FLOAT;
    u8* data = nullptr;
    u32 stride = 0;
    // Counts whole vertices; findFault compares the buffer's last vertex with it.
    s64 vertices = 0;
    // Stays null for separate streams, which leaves the scale and offset of the accessors
    // unchanged.
    const collada::SDequantisation* dequantisation = nullptr;
};

// The components of a vertex: stream field, scalars, and type and stride
// when the stream is absent.
struct Component
{
    // A pointer to member lets one loop visit the five stream numbers of a record.
    s8 SMeshBuffer::*stream;
    u32 scalars;
    u32 absentType;
    u32 absentStride;
};

// The order is shared with kComponents and with the accessor list in the constructor, so all three
// must change together.
enum
{
    POSITION,
    NORMAL,
    TEXCOORD0,
    TEXCOORD1,
    COLOR,
    COMPONENTS
};

const Component kComponents[COMPONENTS] = {
    { &SMeshBuffer::positionStream, 3, video::EVCT_FLOAT, 12 },
    { &SMeshBuffer::normalStream, 3, video::EVCT_FLOAT, 12 },
    { &SMeshBuffer::texCoord0Stream, 2, video::EVCT_FLOAT, 8 },
    { &SMeshBuffer::texCoord1Stream, 2, video::EVCT_FLOAT, 8 },
    { &SMeshBuffer::colorStream, 4, video::EVCT_UNSIGNED_BYTE, 4 },
};

// Separate streams are packed, so their stride follows from the type
// (12 for float positions); interleaved ones share the descriptor's.
Stream streamOf(const SMesh& mesh, s32 number, u32 scalars)
{
    Stream stream;
    if (!mesh.isInterleaved()) {
        const collada::SMeshStream& entry = mesh.streams()[number];
        stream.type = entry.type;
        stream.data = entry.data.get();
        // Two short texture coordinates, for example, give a stride of 2 * 2 = 4 bytes.
        stream.stride = scalars * u32(video::getVertexComponentSize(entry.type));
        // The division drops an incomplete last vertex: 10 scalars at 3 per position make 3
        // vertices.
        stream.vertices = entry.scalarCount / s64(scalars);
        return stream;
    }
    const collada::SInterleavedVertices& vertices = *mesh.interleaved();
    stream.type = vertices.types.get()[number];
    u8* data = vertices.data.get();
    // Adding the offset to a null base would give a pointer that no longer tests as null, so
    // missing data stays null.
    stream.data = data ? data + vertices.offsets.get()[number] : nullptr;
    stream.stride = u32(vertices.stride);
    stream.vertices = vertices.vertexCount;
    stream.dequantisation = vertices.dequantisations.get()[number].get();
    return stream;
}

// Indexed by the record's primitive number. findFault accepts 0 to 4, so its limit must follow the
// length of this list.
const E_PRIMITIVE_TYPE kPrimitives[] = { EPT_TRIANGLES, EPT_TRIANGLE_STRIP, EPT_LINES, EPT_LINE_STRIP, EPT_LINE_LOOP };

void setDequantisation(const collada::SDequantisation* from, core::vector3df& scale, core::vector3df& offset)
{
    if (!from)
        return;
    scale.set(from->scale[0], from->scale[1], from->scale[2]);
    offset.set(from->offset[0], from->offset[1], from->offset[2]);
}

} // namespace

const c8* CColladaMeshBuffer::findFault(const SMeshBuffer& record, const SMesh& mesh)
{
    if (record.primitive < 0 || record.primitive > 4)
        return "unknown primitive type";
    // An undrawn buffer's range is still read when it is a morph target.
    const bool drawn = record.indexCount > 0;
    // An undrawn buffer with first above last has no range, and the range checks are skipped: no
    // indices with 0 to -1 passes, but no indices with 0 to 9 is still checked against the
    // streams.
    const bool ranged = drawn || record.firstVertex <= record.lastVertex;
    if (ranged && (record.firstVertex < 0 || record.firstVertex > record.lastVertex))
        return "empty vertex range";
    for (const Component& component : kComponents) {
        const s32 number = record.*component.stream;
        // Only this one negative value means a stream left out on purpose; the others are faults.
        if (number == SMeshBuffer::STREAM_ABSENT)
            continue;
        if (number < 0)
            return "negative stream number";
        const Stream stream = streamOf(mesh, number, component.scalars);
        if (video::getVertexComponentSize(stream.type) == 0)
            return "unknown component type";
        // lastVertex is inclusive, so a stream of 10 vertices allows 9 at most.
        if (ranged && record.lastVertex >= stream.vertices)
            return "vertex range beyond a stream";
    }
    const u16* indices = record.indices.get();
    // Indices count from the start of the streams, not from firstVertex, so they are compared with
    // the range directly.
    for (s32 i = 0; i < record.indexCount; ++i)
        if (indices[i] < record.firstVertex || indices[i] > record.lastVertex)
            return "index outside the vertex range";
    return nullptr;
}

CColladaMeshBuffer::CColladaMeshBuffer(const SMeshBuffer& record, const SMesh& mesh) : m_record(&record), m_mesh(&mesh)
{
    // Listed in the order of the component enum, since the loop below uses one counter for both.
    video::S3DVertexComponentArrays::SAccessor* accessors[COMPONENTS] = { &m_vertices.Position, &m_vertices.Normal,
                                                                          &m_vertices.TexCoord[0].Accessor,
                                                                          &m_vertices.TexCoord[1].Accessor,
                                                                          &m_vertices.Color };
    for (u32 c = 0; c < COMPONENTS; ++c) {
        const Component& component = kComponents[c];
        video::S3DVertexComponentArrays::SAccessor& accessor = *accessors[c];
        const s32 number = record.*component.stream;
        if (number < 0) {
            // An absent component still gets a valid type and stride; its null data pointer is
            // what marks it as absent.
            accessor = { component.absentType, nullptr, component.absentStride };
            continue;
        }
        const Stream stream = streamOf(mesh, number, component.scalars);
        accessor = { u32(stream.type), stream.data, stream.stride };
        // Only quantised positions and first texture coordinates carry a
        // scale and offset.
        if (c == POSITION && stream.type == video::EVCT_SHORT)
            setDequantisation(stream.dequantisation, m_vertices.PositionScale, m_vertices.PositionOffset);
        if (c == TEXCOORD0 && (stream.type == video::EVCT_BYTE || stream.type == video::EVCT_SHORT))
            setDequantisation(stream.dequantisation, m_vertices.TexCoord[0].Scale, m_vertices.TexCoord[0].Offset);
    }
    const f32* box = record.box;
    m_box = core::aabbox3df(box[0], box[1], box[2], box[3], box[4], box[5]);
}

E_PRIMITIVE_TYPE CColladaMeshBuffer::getPrimitiveType() const
{
    return kPrimitives[m_record->primitive];
}

u32 CColladaMeshBuffer::getVertexCount() const
{
    if (m_mesh->isInterleaved())
        return u32(core::max_(m_mesh->interleaved()->vertexCount, 0));
    const s32 stream = m_record->positionStream;
    // Counts the vertices of the whole stream, not of this buffer's range: 30 position scalars
    // give 10. A negative count becomes 0 before the conversion to unsigned.
    return stream < 0 ? 0 : u32(core::max_(m_mesh->streams()[stream].scalarCount, 0) / 3);
}

// Components -------------------------------------------------------------------

namespace {

// What the const form answers for positions that are not floats.
const core::vector3df kNoPosition;

} // namespace

const core::vector3df* CColladaMeshBuffer::getFloatPosition(u32 i) const
{
    // Both tests are needed, because an absent position stream is also described as float, only
    // with null data.
    if (m_vertices.Position.Type != video::EVCT_FLOAT || !m_vertices.Position.Data)
        return nullptr;
    return &collada::vectorAt(m_vertices.Position, i);
}

const core::vector3df& CColladaMeshBuffer::getPosition(u32 i) const
{
    const core::vector3df* position = getFloatPosition(i);
    return position ? *position : kNoPosition;
}

const core::vector2df& CColladaMeshBuffer::getTCoords(u32 i, u32) const
{
    return collada::coordsAt(m_vertices.TexCoord[0].Accessor, i);
}

core::vector2df& CColladaMeshBuffer::getTCoords(u32 i, u32)
{
    return collada::coordsAt(m_vertices.TexCoord[0].Accessor, i);
}

} // namespace scene
} // namespace engine
