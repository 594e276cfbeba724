#pragma once
// Scene files of morphs, skins and modular skins for the skinning tests:
// small geometries the tests write, built onto the recording manager (whose
// driver grants process memory from the device's heap), and a frame of
// registration and drawing whose draws keep the vertices computed for them.

#include "collada/IRootSceneNode.h"
#include "support/MeshFixture.h"

#include <cstring>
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

// Three vertices of 16-bit positions (stored 2 to 18, scale 0.5, offset
// (0, 0, 1)) and byte normals (stored 127 along one axis), interleaved.
inline Geometry quantisedTriangle(const std::string& id)
{
    Geometry geometry(id);
    geometry.interleaved = true;
    geometry.stride = 12;
    geometry.vertexCount = 3;
    Stream positions;
    positions.type = 2;
    positions.quantised = true;
    positions.scale[0] = positions.scale[1] = positions.scale[2] = 0.5f;
    positions.bias[2] = 1;
    Stream normals;
    normals.type = 0;
    normals.offset = 8;
    geometry.streams = { positions, normals };
    const int16_t stored[3][3] = { { 2, 4, 6 }, { 8, 10, 12 }, { 14, 16, 18 } };
    const int8_t normal[3][3] = { { 127, 0, 0 }, { 0, 127, 0 }, { 0, 0, 127 } };
    geometry.vertexData.resize(36);
    for (int v = 0; v < 3; ++v) {
        std::memcpy(&geometry.vertexData[12 * v], stored[v], 6);
        std::memcpy(&geometry.vertexData[12 * v + 8], normal[v], 3);
    }
    MeshBuffer buffer;
    buffer.normal = 1;
    geometry.buffers = { buffer };
    return geometry;
}

// The positions quantisedTriangle stands for.
const std::vector<float> kQuantisedPositions = { 1, 2, 4, 4, 5, 7, 7, 8, 10 };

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

const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

inline std::vector<float> translation(float x, float y, float z)
{
    return { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1 };
}

// Skin "skin" of source, over joints of scope ids "s0", "s1", ... with
// identity inverse bind matrices.
inline Controller skinOf(const std::string& source, int joints, std::vector<uint8_t> counts,
                         std::vector<uint16_t> influences, std::vector<float> weights)
{
    Controller skin("skin", 0);
    skin.source = source;
    for (int j = 0; j < joints; ++j) {
        skin.joints.push_back("s" + std::to_string(j));
        skin.inverseBindMatrices.insert(skin.inverseBindMatrices.end(), kIdentity, kIdentity + 16);
    }
    skin.influenceCounts = std::move(counts);
    skin.influences = std::move(influences);
    skin.skinWeights = std::move(weights);
    return skin;
}

// Node "skeleton" with joints "j0", "j1", ... (scope ids "s0", ...) at the
// given positions.
inline Node skeletonOf(const std::vector<core::vector3df>& joints)
{
    std::vector<Node> nodes;
    for (size_t j = 0; j < joints.size(); ++j) {
        Node joint = nodeOf("j" + std::to_string(j));
        joint.sid = "s" + std::to_string(j);
        joint.position[0] = joints[j].X, joint.position[1] = joints[j].Y, joint.position[2] = joints[j].Z;
        nodes.push_back(joint);
    }
    return nodeOf("skeleton", nodes);
}

// The skeleton, and node "body" showing the skin.
inline Scene skinScene(const Geometry& body, const Controller& skin, const std::vector<core::vector3df>& joints)
{
    Scene file = sceneOf({ skeletonOf(joints), nodeOf("body", {}, { controllerInstance("#skin") }) });
    file.geometries = { body };
    file.controllers = { skin };
    return file;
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

    collada::IRootSceneNode* root() const { return dynamic_cast<collada::IRootSceneNode*>(built); }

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
