#pragma once
// Level scene files (".bdae") in a few lines: nodes in a tree with their
// user-property lines, and meshes a node holds, made of quads, boxes of 24
// vertices whose faces point outwards, or polylines. Each mesh is one
// geometry whose id is "mesh" and a running number (never "node"), so that
// a node's id alone says whether it is a transform node; a mesh may be
// written with 16-bit quantised positions.
//
//     packkit::WorldSceneWriter scene;
//     scene.node("node-ramp", "", { 0, 0, 0 }, { "P=5", "NOT_RIDEABLE" })
//          .mesh("node-ramp", { packkit::WorldSceneWriter::Quad(-100, -100, 100, 100, 0) });
//     scene.write(path);

#include "packkit/BdaeScene.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class WorldSceneWriter
{
public:
    using Point = std::array<float, 3>;

    // One mesh buffer: x, y, z per vertex, and its indices; u, v per vertex
    // when it is textured (float meshes only).
    struct Buffer
    {
        std::vector<float> positions;
        std::vector<uint16_t> indices;
        int32_t primitive = 0; // 0 triangles, 3 line strip
        std::vector<float> texCoords = {};
    };

    // The quad from (x0, y0) to (x1, y1) at height z, facing up.
    static Buffer Quad(float x0, float y0, float x1, float y1, float z);
    // A box of six faces of four vertices each, face k from vertex 4k, wound
    // so that (v1 - v0) x (v2 - v0) points out of the box.
    static Buffer Box(const Point& min, const Point& max);
    // A line strip through the points.
    static Buffer Polyline(const std::vector<Point>& points);

    // A flat colour for meshes: an effect and a material whose diffuse and
    // emission are the colour, so it shows the same lit or not. Answers the
    // material's index for mesh().
    int32_t material(const std::string& id, uint8_t red, uint8_t green, uint8_t blue);
    // A material showing the image file (beside the scene) through its
    // buffers' texture coordinates, lit over an emission of `glow` grey
    // (255: as the image is, lit or not).
    int32_t texture(const std::string& id, const std::string& imageFile, uint8_t glow);

    // A node under `parent` (at the top when empty; written before), whose
    // user-property text is the lines joined by "\r\n".
    WorldSceneWriter& node(const std::string& id, const std::string& parent = "", const Point& position = {},
                           const std::vector<std::string>& properties = {});
    // A mesh of these buffers, held by the node `owner`; a node may hold
    // several. Quantised: the positions are 16-bit values with a scale and
    // an offset. Every buffer bound to a material of material() or
    // texture(), or to none when it is NO_MATERIAL.
    static constexpr int32_t NO_MATERIAL = -1;
    WorldSceneWriter& mesh(const std::string& owner, const std::vector<Buffer>& buffers, bool quantised = false,
                           int32_t material = NO_MATERIAL);

    const bdae::Scene& scene() const { return m_scene; }
    std::vector<uint8_t> bytes() const;
    bool write(const std::string& path) const;

private:
    bdae::Node* find(const std::string& id);

    bdae::Scene m_scene;
};

} // namespace packkit
