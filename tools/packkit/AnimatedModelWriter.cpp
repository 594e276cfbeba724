/*
 * Collects nodes, clips and material settings through chained calls and turns them into a
 * bdae::Scene, which BdaeWriter encodes. Nodes are kept in a flat list in the order added; scene()
 * builds the tree from the parent names and, in the same pass, adds a geometry and a material per
 * mesh and a camera per camera node. That order matters: the first node is the animated one, and
 * calls that adjust a node act on the one added last. Ids and links are derived from node names,
 * so these must be unique and not empty.
 */
#include "packkit/AnimatedModelWriter.h"

#include "packkit/BdaeWriter.h"
#include "packkit/ByteWriter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace packkit {

namespace {

// The definitions in scene() and the links in build() both take their ids from these helpers, so
// they match: node "body" links to "#body_shape".
std::string shapeOf(const std::string& node)
{
    return node + "_shape";
}

std::string cameraOf(const std::string& node)
{
    return node + "_camera";
}

std::string materialOf(const std::string& node)
{
    return node + "_material";
}

// A triangle in the x-y plane, from the origin to `size` along each axis,
// mapped onto the lower left half of the texture.
bdae::Geometry triangle(const std::string& id, float size)
{
    bdae::Geometry geometry(id);
    geometry.streams = { bdae::floatStream({ 0, 0, 0, size, 0, 0, 0, size, 0 }),
                         bdae::floatStream({ 0, 1, 1, 1, 0, 0 }) };
    bdae::MeshBuffer buffer;
    // An index into the streams above: 0 holds the positions, 1 the texture coordinates.
    buffer.texCoord0 = 1;
    geometry.buffers = { buffer };
    // The lowest corner, then the highest; the triangle is flat, so z is 0 in both.
    const float box[6] = { 0, 0, 0, size, size, 0 };
    std::copy(box, box + 6, geometry.box);
    return geometry;
}

// x = rate x t from 0 to the end of the last clip.
bdae::Animation slideOf(const std::string& target, int32_t endMs, float rate)
{
    bdae::Animation animation;
    animation.target = target;
    animation.channelType = 1; // the node's position
    animation.times = { 0, endMs };
    // Three floats per time. With a rate of 0.5 and an end of 2000 ms, x runs from 0 to 1000; y
    // and z are keyed at 0.
    animation.values = { 0, 0, 0, rate * float(endMs), 0, 0 };
    return animation;
}

// The node's x through the keys, its y and z where it is placed.
bdae::Animation pathOf(const std::string& target, const float position[3], const std::vector<int32_t>& times,
                       const std::vector<float>& xs)
{
    bdae::Animation animation;
    animation.target = target;
    animation.channelType = 1; // the node's position
    animation.times = times;
    for (size_t i = 0; i < times.size(); ++i) {
        // Each time needs three values, so a time without an x of its own gets 0; surplus xs are
        // not used.
        animation.values.push_back(i < xs.size() ? xs[i] : 0);
        animation.values.push_back(position[1]);
        animation.values.push_back(position[2]);
    }
    return animation;
}

} // namespace

AnimatedModelWriter& AnimatedModelWriter::add(Entry entry)
{
    m_nodes.push_back(std::move(entry));
    return *this;
}

AnimatedModelWriter& AnimatedModelWriter::node(const std::string& name, const std::string& parent)
{
    return add({ name, parent, "", GROUP, 0 });
}

AnimatedModelWriter& AnimatedModelWriter::meshNode(const std::string& name, const std::string& parent,
                                                   const std::string& userProperties, float size)
{
    return add({ name, parent, userProperties, MESH, size });
}

AnimatedModelWriter& AnimatedModelWriter::cameraNode(const std::string& name, const std::string& parent,
                                                     float fovDegrees, const std::string& target)
{
    // The field of view travels in the entry's size, which scene() reads back as an angle for
    // cameras.
    return add({ name, parent, "", CAMERA, fovDegrees, target });
}

AnimatedModelWriter& AnimatedModelWriter::place(float x, float y, float z)
{
    // Before the first node there is nothing to place, and the call changes nothing.
    if (!m_nodes.empty()) {
        float* position = m_nodes.back().position;
        position[0] = x;
        position[1] = y;
        position[2] = z;
    }
    return *this;
}

AnimatedModelWriter& AnimatedModelWriter::turn(int axis, float degrees)
{
    if (!m_nodes.empty()) {
        float* rotation = m_nodes.back().rotation;
        // A quaternion holds the sine and cosine of half the angle, hence pi / 360 rather than pi
        // / 180.
        const float half = degrees * 3.14159265f / 360.0f;
        // Clears an earlier turn, so a second call replaces the first instead of adding to it. The
        // axis must be 0 to 2, as slot 3 holds the cosine. turn(1, 90) gives about (0, -0.707, 0,
        // 0.707).
        std::fill(rotation, rotation + 3, 0.0f);
        rotation[axis] = -std::sin(half);
        rotation[3] = std::cos(half);
    }
    return *this;
}

AnimatedModelWriter& AnimatedModelWriter::grow(float scale)
{
    if (!m_nodes.empty())
        m_nodes.back().scale = scale;
    return *this;
}

AnimatedModelWriter& AnimatedModelWriter::path(std::vector<int32_t> timesMs, std::vector<float> xs)
{
    // While the times are empty, scene() uses the slide instead.
    m_pathTimes = std::move(timesMs);
    m_pathXs = std::move(xs);
    return *this;
}

AnimatedModelWriter& AnimatedModelWriter::clip(const std::string& name, int32_t startMs, int32_t endMs)
{
    m_clips.push_back(bdae::Clip{ name, startMs, endMs });
    return *this;
}

AnimatedModelWriter& AnimatedModelWriter::texture(const std::string& imageFile)
{
    m_texture = imageFile;
    return *this;
}

AnimatedModelWriter& AnimatedModelWriter::meshTexture(const std::string& imageFile)
{
    // Has no effect when the node added last is a group or a camera.
    if (!m_nodes.empty() && m_nodes.back().kind == MESH)
        m_nodes.back().texture = imageFile;
    return *this;
}

AnimatedModelWriter& AnimatedModelWriter::slide(float unitsPerMs)
{
    m_slide = unitsPerMs;
    return *this;
}

AnimatedModelWriter& AnimatedModelWriter::color(uint8_t red, uint8_t green, uint8_t blue)
{
    // The fourth component is left at 255.
    m_color[0] = red;
    m_color[1] = green;
    m_color[2] = blue;
    return *this;
}

int32_t AnimatedModelWriter::meshIndex(const std::string& name) const
{
    // Counts the meshes before the named node. scene() adds one geometry and one material per mesh
    // in the same order, so the count is the index of both. With a group, mesh "a" and mesh "b" in
    // the list, "b" gets 1.
    int32_t index = 0;
    for (const Entry& entry : m_nodes) {
        if (entry.name == name)
            return index;
        index += entry.kind == MESH ? 1 : 0;
    }
    return index;
}

bdae::Node AnimatedModelWriter::build(const Entry& entry) const
{
    bdae::Node node;
    node.id = node.name = entry.name;
    std::copy(entry.position, entry.position + 3, node.position);
    std::copy(entry.rotation, entry.rotation + 4, node.rotation);
    std::fill(node.scale, node.scale + 3, entry.scale);
    node.hasUserProperties = !entry.userProperties.empty();
    node.userProperties = entry.userProperties;
    if (entry.kind == MESH) {
        bdae::Instance instance;
        instance.url = "#" + shapeOf(entry.name);
        // The geometry is linked by id, but the material by its index in the scene's list.
        instance.bindings = { bdae::Binding{ "", "", meshIndex(entry.name) } };
        node.instances = { instance };
    } else if (entry.kind == CAMERA) {
        bdae::Instance instance;
        instance.type = bdae::CAMERA;
        instance.url = "#" + cameraOf(entry.name);
        node.instances = { instance };
    }
    // Scans the whole list for children and descends into each, so they keep the order they were
    // added in. The parent names must form a tree, as a loop among nodes reached from the top
    // would never end.
    for (const Entry& child : m_nodes)
        if (child.parent == entry.name)
            node.children.push_back(build(child));
    return node;
}

bdae::Scene AnimatedModelWriter::scene() const
{
    bdae::Scene scene;
    bdae::VisualScene visual{ "model", "model", {} };
    // The model's image first, then the meshes' own.
    if (!m_texture.empty())
        scene.images = { bdae::Image{ "model_image", m_texture, {} } };
    for (const Entry& entry : m_nodes) {
        // Only nodes without a parent start a tree; the others are reached through build(). A node
        // whose parent name matches no entry is left out of the tree, though its geometry or
        // camera is still added below.
        if (entry.parent.empty())
            visual.nodes.push_back(build(entry));
        if (entry.kind == MESH) {
            scene.geometries.push_back(triangle(shapeOf(entry.name), entry.size));
            // -1 stands for no image of the mesh's own.
            int32_t image = -1;
            if (!entry.texture.empty()) {
                // Taken before the image is appended, so it is the new image's index: 1 for the
                // first such mesh when the model has a texture, 0 when it has none.
                image = int32_t(scene.images.size());
                scene.images.push_back(bdae::Image{ entry.name + "_image", entry.texture, {} });
            }
            // The 0 is the index of the single effect set below, which the materials share.
            scene.materials.push_back(bdae::Material(materialOf(entry.name), 0, image));
        } else if (entry.kind == CAMERA)
            scene.cameras.push_back(bdae::Camera(cameraOf(entry.name), false, entry.size, 1,
                                                 entry.target.empty() ? "" : "#" + entry.target));
    }
    scene.visualScenes = { visual };
    scene.sceneInstances = { "#model" };

    bdae::Effect effect("model_effect");
    std::copy(m_color, m_color + 4, effect.diffuse);
    std::copy(m_color, m_color + 4, effect.emission); // shows without lights
    if (!m_texture.empty()) {
        // These zeros lead from the diffuse sampler to the model's image, which is why that image
        // has to be the first in the list.
        effect.surfaces = { 0 };
        effect.samplers = { 0 };
        effect.diffuseSampler = 0;
    }
    scene.effects = { effect };

    scene.clips = m_clips;
    // Clips may be added in any order, so the slide runs to the latest end among them: clips
    // ending at 2000 and 1000 give 2000.
    int32_t end = 0;
    for (const bdae::Clip& clip : m_clips)
        end = std::max(end, clip.end);
    // A path takes precedence over the slide. With neither a path nor a clip ending after 0, the
    // scene gets no animation.
    if (!m_nodes.empty() && !m_pathTimes.empty())
        scene.animations = { pathOf(m_nodes.front().name, m_nodes.front().position, m_pathTimes, m_pathXs) };
    else if (!m_nodes.empty() && end > 0)
        scene.animations = { slideOf(m_nodes.front().name, end, m_slide) };
    return scene;
}

std::vector<uint8_t> AnimatedModelWriter::bytes() const
{
    // The scene is built anew on each call, so more nodes can be added and the model written
    // again.
    return BdaeWriter::write(scene());
}

bool AnimatedModelWriter::write(const std::string& path) const
{
    return ByteWriter::writeFile(path, bytes());
}

} // namespace packkit
