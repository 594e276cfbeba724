#pragma once
// Scene files of morphs, skins and modular skins for the skinning tests:
// small geometries the tests write, built onto the recording manager (whose
// driver grants process memory from the device's heap), and a frame of
// registration and drawing whose draws keep the vertices computed for them.

#include "support/MeshFixture.h"

#include <string>
#include <vector>

namespace colladatest {

using Draw = testsupport::RecordingVideoDriver::Draw;

// One triangle-list buffer over vertices first to last (all by default) of
// float positions, three floats a vertex, with normals when given.
inline Geometry shape(const std::string& id, const std::vector<float>& positions,
                      const std::vector<float>& normals = {}, int first = 0, int last = -1)
{
    Geometry geometry(id);
    MeshBuffer buffer;
    buffer.firstVertex = int16_t(first);
    buffer.lastVertex = int16_t(last < 0 ? int(positions.size() / 3) - 1 : last);
    buffer.indices = { uint16_t(first), uint16_t(first + 1), uint16_t(first + 2) };
    geometry.streams = { floatStream(positions) };
    if (!normals.empty()) {
        buffer.normal = 1;
        geometry.streams.push_back(floatStream(normals));
    }
    geometry.buffers = { buffer };
    return geometry;
}

inline Instance controllerInstance(const std::string& url, std::vector<int32_t> materials = {})
{
    Instance instance = instanceOf(CONTROLLER, url);
    for (int32_t index : materials)
        instance.bindings.push_back(Binding{ "", "", index });
    return instance;
}

inline void expectVectors(const std::vector<core::vector3df>& actual, const std::vector<float>& expected,
                          const std::string& what)
{
    ASSERT_EQ(actual.size() * 3, expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].X, expected[3 * i], 1e-5f) << what << ", vertex " << i;
        EXPECT_NEAR(actual[i].Y, expected[3 * i + 1], 1e-5f) << what << ", vertex " << i;
        EXPECT_NEAR(actual[i].Z, expected[3 * i + 2], 1e-5f) << what << ", vertex " << i;
    }
}

class SkinningFixture : public MeshFixture
{
protected:
    // Registers the node and renders every registered buffer once, as a
    // frame does; the draws of that frame.
    const std::vector<Draw>& drawFrame(scene::ISceneNode* node)
    {
        smgr.registrations.clear();
        smgr.driver.clearRecords();
        node->OnRegisterSceneNode();
        for (const auto& registration : smgr.registrations)
            registration.node->render(registration.data);
        return smgr.driver.draws;
    }

    // The first node of the built scene of a type, in pre-order.
    template <class Node>
    Node* first(u32 type) const
    {
        std::vector<scene::ISceneNode*> found;
        collect(built, type, found);
        return found.empty() ? nullptr : dynamic_cast<Node*>(found[0]);
    }
};

} // namespace colladatest
