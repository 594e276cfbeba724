#pragma once
// Scene files of textured triangles for the mesh, material and node tests:
// PNG textures beside them in the scratch folder, a scene manager that
// records registrations, and look-ups into built scenes.

#include "collada/CSceneNode.h"
#include "packkit/PngImageFile.h"
#include "scene/CColladaMeshSceneNode.h"
#include "scene/ISceneNode.h"
#include "support/ColladaFixture.h"
#include "support/TestSceneManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace colladatest {

// buffers triangles, buffer i over vertices 3i to 3i + 2, with float
// positions (stream 0) and texture coordinates (stream 1).
inline Geometry triangles(const std::string& id, int buffers)
{
    Geometry geometry(id);
    std::vector<float> positions, coords;
    for (int i = 0; i < buffers; ++i) {
        MeshBuffer buffer;
        buffer.texCoord0 = 1;
        buffer.indices = { uint16_t(3 * i), uint16_t(3 * i + 1), uint16_t(3 * i + 2) };
        buffer.firstVertex = int16_t(3 * i);
        buffer.lastVertex = int16_t(3 * i + 2);
        geometry.buffers.push_back(buffer);
        positions.insert(positions.end(), { 0, 0, float(i), 1, 0, float(i), 0, 1, float(i) });
        coords.insert(coords.end(), { 0, 0, 1, 0, 0, 1 });
    }
    geometry.streams = { floatStream(positions), floatStream(coords) };
    const float box[6] = { 0, 0, 0, 1, 1, float(buffers - 1) };
    std::copy(box, box + 6, geometry.box);
    return geometry;
}

inline Instance geometryInstance(const std::string& url, std::vector<int32_t> materials)
{
    Instance instance = instanceOf(GEOMETRY, url);
    for (int32_t index : materials)
        instance.bindings.push_back(Binding{ "", "", index });
    return instance;
}

// Nodes of the subtree (root included) of a type, in pre-order.
inline void collect(scene::ISceneNode* node, u32 type, std::vector<scene::ISceneNode*>& out)
{
    if (u32(node->getType()) == type)
        out.push_back(node);
    for (scene::ISceneNode* child : node->getChildren())
        collect(child, type, out);
}

class MeshFixture : public ColladaFixture
{
protected:
    ~MeshFixture() override
    {
        if (built)
            built->drop();
    }

    // A one-colour 2x2 PNG in the scratch folder.
    void writeTexture(const std::string& name, uint8_t red)
    {
        const std::vector<uint8_t> rgba = { red, 0, 0, 255, red, 0, 0, 255, red, 0, 0, 255, red, 0, 0, 255 };
        ASSERT_TRUE(packkit::PngImageFile::write(folder.file(name), 2, 2, rgba));
    }

    // Builds the file into `built` (in place of the last one), attached to
    // the recording manager, and lists its mesh nodes.
    void build(const std::string& name, const Scene& file)
    {
        write(name, file);
        if (built) {
            built->remove();
            built->drop();
        }
        built = collada::CColladaDatabase::constructScene(name.c_str());
        ASSERT_NE(built, nullptr);
        smgr.getRootSceneNode()->addChild(built);
        built->updateAbsolutePosition(true);
        meshNodes.clear();
        std::vector<scene::ISceneNode*> found;
        collect(built, collada::ESNT_COLLADA_MESH, found);
        for (scene::ISceneNode* node : found)
            meshNodes.push_back(dynamic_cast<scene::CColladaMeshSceneNode*>(node));
    }

    testsupport::TestSceneManager smgr;
    scene::ISceneNode* built = nullptr;
    std::vector<scene::CColladaMeshSceneNode*> meshNodes;
};

} // namespace colladatest
