/*
 * Gathers a scene in m_scene and hands it to BdaeWriter when the bytes are asked for. The parts
 * refer to each other by index or id: material() and texture() answer the index that mesh() puts
 * into its bindings, and mesh() finds its owner by the id given to node(). So a parent is added
 * before its children, and an owner and a material before the mesh that uses them. Quad(), Box()
 * and Polyline() only make buffers and leave the scene alone.
 */
#include "packkit/WorldSceneWriter.h"

#include "packkit/BdaeWriter.h"
#include "packkit/ByteWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace packkit {

namespace {

using Buffer = WorldSceneWriter::Buffer;

// Minimum and maximum corners of the positions, into box.
void boxOf(const std::vector<float>& positions, float (&box)[6])
{
    // Starting from the first vertex, not from 0, keeps the origin out of a box that does not
    // reach it. No positions give a box of zeros.
    for (int k = 0; k < 3; ++k) {
        box[k] = positions.empty() ? 0 : positions[k];
        box[k + 3] = box[k];
    }
    for (size_t i = 0; i + 2 < positions.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            box[k] = std::min(box[k], positions[i + k]);
            box[k + 3] = std::max(box[k + 3], positions[i + k]);
        }
    }
}

// All buffers' positions in one array, each buffer's indices moved past the
// vertices of the buffers before it.
bdae::Geometry floatGeometry(const std::string& id, const std::vector<Buffer>& buffers)
{
    bdae::Geometry geometry(id);
    for (const Buffer& source : buffers) {
        bdae::MeshBuffer buffer;
        buffer.primitive = source.primitive;
        // The stream's place is read before the stream is pushed. Each buffer has streams of its
        // own, so its indices are copied unchanged: a textured buffer gets position 0 and
        // texCoord0 1, and the next one position 2.
        buffer.position = int8_t(geometry.streams.size());
        buffer.indices = source.indices;
        buffer.lastVertex = int16_t(source.positions.size() / 3 - 1);
        boxOf(source.positions, buffer.box);
        geometry.streams.push_back(bdae::floatStream(source.positions));
        if (!source.texCoords.empty()) {
            buffer.texCoord0 = int8_t(geometry.streams.size());
            geometry.streams.push_back(bdae::floatStream(source.texCoords));
        }
        geometry.buffers.push_back(buffer);
    }
    std::vector<float> all;
    for (const Buffer& source : buffers)
        all.insert(all.end(), source.positions.begin(), source.positions.end());
    boxOf(all, geometry.box);
    return geometry;
}

// One interleaved 16-bit position stream shared by the buffers, each
// buffer's indices offset by the vertices before it.
bdae::Geometry quantisedGeometry(const std::string& id, const std::vector<Buffer>& buffers)
{
    bdae::Geometry geometry(id);
    std::vector<float> all;
    for (const Buffer& source : buffers) {
        bdae::MeshBuffer buffer;
        buffer.primitive = source.primitive;
        // The vertices gathered so far, read before this buffer's own are added. Behind one quad,
        // first is 4: index 2 becomes 6, and a second quad spans vertices 4 to 7.
        const uint16_t first = uint16_t(all.size() / 3);
        for (uint16_t index : source.indices)
            buffer.indices.push_back(uint16_t(first + index));
        buffer.firstVertex = int16_t(first);
        buffer.lastVertex = int16_t(first + source.positions.size() / 3 - 1);
        boxOf(source.positions, buffer.box);
        geometry.buffers.push_back(buffer);
        all.insert(all.end(), source.positions.begin(), source.positions.end());
    }
    boxOf(all, geometry.box);
    bdae::Stream position;
    position.type = 2;
    position.quantised = true;
    for (int k = 0; k < 3; ++k) {
        // The bias is the middle of the box, and the scale maps half its width to 32767, so each
        // stored value fits 16 bits. For x from -100 to 300 the bias is 100 and the scale 200 /
        // 32767: 300 is stored as 32767 and -100 as -32767.
        position.bias[k] = (geometry.box[k] + geometry.box[k + 3]) / 2;
        const float half = (geometry.box[k + 3] - geometry.box[k]) / 2;
        // A flat axis, such as z of a quad, has half 0; scale 1 avoids a division by zero, and its
        // values are stored as 0.
        position.scale[k] = half > 0 ? half / 32767 : 1;
    }
    geometry.interleaved = true;
    // Three 16-bit values per vertex.
    geometry.stride = 6;
    geometry.vertexCount = int32_t(all.size() / 3);
    for (size_t i = 0; i < all.size(); ++i) {
        const int k = int(i % 3);
        const int16_t stored = int16_t(std::lround((all[i] - position.bias[k]) / position.scale[k]));
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&stored);
        geometry.vertexData.insert(geometry.vertexData.end(), bytes, bytes + 2);
    }
    geometry.streams = { position };
    return geometry;
}

} // namespace

Buffer WorldSceneWriter::Quad(float x0, float y0, float x1, float y1, float z)
{
    // Two triangles sharing the edge from corner 0 to corner 2. They face up when x0 < x1 and y0 <
    // y1; swapping just one of the pairs turns the quad over.
    return Buffer{ { x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z }, { 0, 1, 2, 0, 2, 3 }, 0 };
}

Buffer WorldSceneWriter::Box(const Point& min, const Point& max)
{
    const float x0 = min[0], y0 = min[1], z0 = min[2], x1 = max[0], y1 = max[1], z1 = max[2];
    // Corners are repeated per face so that the index pattern below fits each group of four. The
    // order within a group sets the winding: for +x, v1 - v0 runs along y and v2 - v0 along y and
    // z, whose product points to +x. This needs min below max on every axis.
    const Point corners[24] = {
        { x1, y0, z0 }, { x1, y1, z0 }, { x1, y1, z1 }, { x1, y0, z1 }, // +x
        { x0, y0, z0 }, { x0, y0, z1 }, { x0, y1, z1 }, { x0, y1, z0 }, // -x
        { x0, y1, z0 }, { x0, y1, z1 }, { x1, y1, z1 }, { x1, y1, z0 }, // +y
        { x0, y0, z0 }, { x1, y0, z0 }, { x1, y0, z1 }, { x0, y0, z1 }, // -y
        { x0, y0, z1 }, { x1, y0, z1 }, { x1, y1, z1 }, { x0, y1, z1 }, // +z
        { x0, y0, z0 }, { x0, y1, z0 }, { x1, y1, z0 }, { x1, y0, z0 }, // -z
    };
    Buffer box;
    for (const Point& corner : corners)
        box.positions.insert(box.positions.end(), corner.begin(), corner.end());
    for (uint16_t face = 0; face < 6; ++face) {
        // Face 2 starts at vertex 8 and gets the indices 8, 9, 10, 8, 10, 11.
        const uint16_t a = uint16_t(4 * face);
        box.indices.insert(box.indices.end(),
                           { a, uint16_t(a + 1), uint16_t(a + 2), a, uint16_t(a + 2), uint16_t(a + 3) });
    }
    return box;
}

Buffer WorldSceneWriter::Polyline(const std::vector<Point>& points)
{
    Buffer line;
    line.primitive = 3;
    for (const Point& point : points) {
        // The index is the number of vertices so far, so it is taken before the point is added:
        // three points give 0, 1, 2.
        line.indices.push_back(uint16_t(line.positions.size() / 3));
        line.positions.insert(line.positions.end(), point.begin(), point.end());
    }
    return line;
}

bdae::Node* WorldSceneWriter::find(const std::string& id)
{
    // Depth first, a node before its children, so among equal ids the first one met wins. The
    // answer points into a vector of nodes and may dangle once another node is added: use it at
    // once. It is null when no node has the id.
    std::function<bdae::Node*(std::vector<bdae::Node>&)> search = [&](std::vector<bdae::Node>& nodes) -> bdae::Node* {
        for (bdae::Node& node : nodes) {
            if (node.id == id)
                return &node;
            if (bdae::Node* found = search(node.children))
                return found;
        }
        return nullptr;
    };
    return m_scene.visualScenes.empty() ? nullptr : search(m_scene.visualScenes[0].nodes);
}

WorldSceneWriter& WorldSceneWriter::node(const std::string& id, const std::string& parent, const Point& position,
                                         const std::vector<std::string>& properties)
{
    // The one visual scene is made with the first node; until then find() has nothing to search.
    if (m_scene.visualScenes.empty()) {
        m_scene.visualScenes.push_back(bdae::VisualScene{ "level", "level", {} });
        m_scene.sceneInstances.push_back("#level");
    }
    bdae::Node node;
    node.id = node.name = id;
    std::copy(position.begin(), position.end(), node.position);
    for (const std::string& line : properties)
        node.userProperties += (node.userProperties.empty() ? "" : "\r\n") + line;
    // Taken from the list, not from the text, so that a single empty line still counts as having
    // properties.
    node.hasUserProperties = !properties.empty();
    // A parent that is not found puts the node at the top, as an empty one does.
    bdae::Node* above = parent.empty() ? nullptr : find(parent);
    (above ? above->children : m_scene.visualScenes[0].nodes).push_back(node);
    return *this;
}

int32_t WorldSceneWriter::material(const std::string& id, uint8_t red, uint8_t green, uint8_t blue)
{
    bdae::Effect effect(id + "_effect");
    const uint8_t colour[4] = { red, green, blue, 255 };
    std::copy(colour, colour + 4, effect.diffuse);
    std::copy(colour, colour + 4, effect.emission);
    m_scene.effects.push_back(effect);
    // The material refers to its effect by index, so the effect is pushed first and is the last in
    // the list here.
    m_scene.materials.push_back(bdae::Material(id, int32_t(m_scene.effects.size() - 1)));
    return int32_t(m_scene.materials.size() - 1);
}

int32_t WorldSceneWriter::texture(const std::string& id, const std::string& imageFile, uint8_t glow)
{
    m_scene.images.push_back(bdae::Image{ id + "_image", imageFile, {} });
    bdae::Effect effect(id + "_effect");
    const uint8_t emission[4] = { glow, glow, glow, 255 };
    std::copy(emission, emission + 4, effect.emission);
    // The image's place in the whole scene, while the sampler numbers count within this effect and
    // so are 0 for every texture.
    effect.surfaces = { int32_t(m_scene.images.size() - 1) };
    effect.samplers = { 0 };
    effect.diffuseSampler = 0;
    m_scene.effects.push_back(effect);
    m_scene.materials.push_back(bdae::Material(id, int32_t(m_scene.effects.size() - 1)));
    return int32_t(m_scene.materials.size() - 1);
}

WorldSceneWriter& WorldSceneWriter::mesh(const std::string& owner, const std::vector<Buffer>& buffers, bool quantised,
                                         int32_t material)
{
    // Numbered from the geometries already there, so the first is "mesh1". The id is taken before
    // the push, and the instance's url has to name the same one.
    const std::string id = "mesh" + std::to_string(m_scene.geometries.size() + 1);
    m_scene.geometries.push_back(quantised ? quantisedGeometry(id, buffers) : floatGeometry(id, buffers));
    bdae::Instance instance;
    instance.url = "#" + id;
    // A binding binds the buffer of its place: each buffer gets its own.
    if (material != NO_MATERIAL)
        instance.bindings.assign(buffers.size(), bdae::Binding{ "", "", material });
    // With no such owner the geometry stays in the scene, but no node shows it.
    if (bdae::Node* node = find(owner))
        node->instances.push_back(instance);
    return *this;
}

std::vector<uint8_t> WorldSceneWriter::bytes() const
{
    // Written afresh on each call, so the scene may grow between two calls.
    return BdaeWriter::write(m_scene);
}

bool WorldSceneWriter::write(const std::string& path) const
{
    return ByteWriter::writeFile(path, bytes());
}

} // namespace packkit
