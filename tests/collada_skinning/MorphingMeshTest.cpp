// Morphing meshes: the blend of a base and its targets by their weights,
// computed into process memory right before each buffer is drawn.

#include "SkinningFixture.h"

#include "CProcessBufferHeap.h"
#include "collada/CColladaMorphingMesh.h"
#include "collada/CMeshBufferProxy.h"

#include <cstdio>
#include <string>

namespace colladatest {
namespace {

using collada::CColladaMorphingMesh;

const std::vector<float> kBase = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
const std::vector<float> kFirst = { 11, 2, 3, 14, 5, 6, 17, 8, 9 };
const std::vector<float> kSecond = { 1, 22, 3, 4, 25, 6, 7, 28, 9 };

std::vector<float> weighted(const std::vector<std::vector<float>>& terms, const std::vector<float>& weights)
{
    std::vector<float> sum(terms[0].size(), 0.0f);
    for (size_t t = 0; t < terms.size(); ++t)
        for (size_t k = 0; k < sum.size(); ++k)
            sum[k] += weights[t] * terms[t][k];
    return sum;
}

Controller morphOf(const std::string& base, std::vector<int32_t> targets, std::vector<float> weights,
                   int32_t method = 0)
{
    Controller morph("m", 1, std::move(targets), std::move(weights));
    morph.base = base;
    morph.method = method;
    return morph;
}

// Node "n" shows morph "m" of base "base" (geometry 0) and the targets
// geometries 1 and 2, which exist only as targets.
Scene morphScene(const Geometry& base, const Geometry& first, const Geometry& second)
{
    Scene file = sceneOf({ nodeOf("n", {}, { controllerInstance("#m") }) });
    file.geometries = { base, first, second };
    file.geometries[1].morphTargetOnly = file.geometries[2].morphTargetOnly = true;
    file.controllers = { morphOf("#base", { 1, 2 }, { 0.25f, 0.5f }) };
    return file;
}

class MorphingMeshes : public SkinningFixture
{
protected:
    void buildMorph(const Scene& file)
    {
        build("morph.bdae", file);
        ASSERT_EQ(meshNodes.size(), 1u);
        node = meshNodes[0];
        mesh = dynamic_cast<CColladaMorphingMesh*>(node->getColladaMesh());
        ASSERT_NE(mesh, nullptr);
    }
    void setWeights(float first, float second)
    {
        *mesh->getWeight(1) = first;
        *mesh->getWeight(2) = second;
    }

    scene::CColladaMeshSceneNode* node = nullptr;
    CColladaMorphingMesh* mesh = nullptr;
};

TEST_F(MorphingMeshes, BlendsByMethodAndWeights)
{
    struct Case
    {
        const char* what;
        int32_t method;
        float first, second;
        std::vector<float> weights; // of the base and the two targets
    };
    const Case cases[] = {
        { "normalized 0.25 and 0.5", 0, 0.25f, 0.5f, { 0.25f, 0.25f, 0.5f } },
        { "normalized, all 0: the base", 0, 0, 0, { 1, 0, 0 } },
        { "normalized, summing to 1: no base", 0, 0.5f, 0.5f, { 0, 0.5f, 0.5f } },
        { "relative: targets added to the base", 1, 0.5f, 0.25f, { 1, 0.5f, 0.25f } },
    };
    for (const Case& c : cases) {
        Scene file = morphScene(shape("base", kBase), shape("t1", kFirst), shape("t2", kSecond));
        file.controllers[0].method = c.method;
        buildMorph(file);
        setWeights(c.first, c.second);
        const std::vector<Draw>& draws = drawFrame(node);
        ASSERT_EQ(draws.size(), 1u) << c.what;
        expectVectors(draws[0].positions, weighted({ kBase, kFirst, kSecond }, c.weights), c.what);
        EXPECT_EQ(draws[0].primitiveType, scene::EPT_TRIANGLES) << c.what;
    }
    EXPECT_EQ(mesh->getType(), scene::IColladaMesh::MORPHING);
    EXPECT_TRUE(errors().empty());
}

// Initial weights come from the file; the base's binding count follows its
// buffers; the proxy is dynamic and reports the source's primitive type.
TEST_F(MorphingMeshes, StartsFromTheFileAndStandsForTheBaseBuffers)
{
    Geometry base = shape("base", kBase);
    base.buffers[0].primitive = 1;
    base.buffers[0].texCoord0 = 1;
    base.buffers[0].texCoord1 = 2;
    base.streams.push_back(floatStream({ 0, 0, 1, 0, 0, 1 }));
    base.streams.push_back(floatStream({ 5, 5, 6, 6, 7, 7 }));
    buildMorph(morphScene(base, shape("t1", kFirst), shape("t2", kSecond)));
    EXPECT_STREQ(mesh->getId(), "m");
    EXPECT_EQ(mesh->getTargetCount(), 3u);
    EXPECT_FLOAT_EQ(*mesh->getWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(*mesh->getWeight(1), 0.25f);
    EXPECT_FLOAT_EQ(*mesh->getWeight(2), 0.5f);
    EXPECT_EQ(mesh->getWeight(3), nullptr);
    EXPECT_EQ(mesh->MaterialBindings.size(), 1u);
    scene::IMeshBuffer* proxy = mesh->getMeshBuffer(0);
    EXPECT_TRUE(proxy->isDynamic());
    EXPECT_EQ(proxy->getPrimitiveType(), scene::EPT_TRIANGLE_STRIP);
    EXPECT_EQ(proxy->getTCoords(2, 1), core::vector2df(7, 7));
    EXPECT_EQ(proxy->getTCoords(2, 0), core::vector2df(0, 1));
    const std::vector<Draw>& draws = drawFrame(node);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitiveType, scene::EPT_TRIANGLE_STRIP);
}

// A buffer over vertices 100 to 149 blends exactly those.
TEST_F(MorphingMeshes, BlendsOnlyTheBufferVertexRange)
{
    std::vector<float> base, first, second;
    for (int v = 0; v < 160; ++v) {
        base.insert(base.end(), { float(v), 0, 0 });
        first.insert(first.end(), { float(v), 4, 0 });
        second.insert(second.end(), { float(v), 0, 8 });
    }
    buildMorph(morphScene(shape("base", base, {}, 100, 149), shape("t1", first, {}, 100, 149),
                          shape("t2", second, {}, 100, 149)));
    const std::vector<Draw>& draws = drawFrame(node);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexStart, 100u);
    EXPECT_EQ(draws[0].vertexEnd, 150u);
    std::vector<float> expected;
    for (int v = 100; v < 150; ++v)
        expected.insert(expected.end(), { float(v), 1, 4 });
    expectVectors(draws[0].positions, expected, "vertices 100 to 149");
}

// Normals are blended only when the first contributing entry has them;
// normal memory the blend does not write is cleared, not left as granted.
TEST_F(MorphingMeshes, NormalsFollowTheFirstContributingEntry)
{
    const std::vector<float> up = { 0, 1, 0, 0, 1, 0, 0, 1, 0 };
    const std::vector<float> side = { 1, 0, 0, 1, 0, 0, 1, 0, 0 };
    buildMorph(morphScene(shape("base", kBase, up), shape("t1", kFirst), shape("t2", kSecond, side)));
    setWeights(0.25f, 0.5f);
    expectVectors(drawFrame(node)[0].normals, weighted({ up, side }, { 0.25f, 0.5f }), "base first");
    setWeights(0.5f, 0.5f);
    expectVectors(drawFrame(node)[0].normals, std::vector<float>(9, 0.0f), "first target without normals");
}

TEST_F(MorphingMeshes, ProcessMemoryIsGrantedForTheDrawAndGivenBack)
{
    buildMorph(morphScene(shape("base", kBase), shape("t1", kFirst), shape("t2", kSecond)));
    drawFrame(node);
    const auto& events = smgr.driver.processEvents;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].grant);
    EXPECT_EQ(events[0].type, video::EPBT_PERSISTENT);
    EXPECT_EQ(events[0].result, u32(video::EPBR_NONE)) << "registration: nothing kept";
    EXPECT_EQ(events[1].type, video::EPBT_SCRATCH);
    EXPECT_EQ(events[1].result, u32(video::EPBR_FILL));
    EXPECT_FALSE(events[2].grant);
    EXPECT_EQ(events[2].block, events[1].block);
    EXPECT_TRUE(CProcessBufferHeap::instance().owns(events[1].block));
    EXPECT_EQ(CProcessBufferHeap::instance().used(), 0u);
    EXPECT_FALSE(mesh->ProcessBufferInUse);
    EXPECT_EQ(static_cast<const video::S3DVertexComponentArrays*>(mesh->getMeshBuffer(0)->getVertices())->Position.Data,
              nullptr);
}

// Kept by the driver, the blend is made at registration and drawn as it
// stands, with nothing to give back.
TEST_F(MorphingMeshes, PersistentMemoryBlendsAtRegistration)
{
    buildMorph(morphScene(shape("base", kBase), shape("t1", kFirst), shape("t2", kSecond)));
    collada::SController* controller = mesh->getDatabase().getController("m");
    CColladaMorphingMesh* kept = new CColladaMorphingMesh(mesh->getDatabase(), *controller, false, &smgr.driver);
    EXPECT_TRUE(kept->ProcessBufferInUse);
    scene::CColladaMeshSceneNode* other = new scene::CColladaMeshSceneNode(kept, nullptr, nullptr, -1);
    kept->drop();
    smgr.getRootSceneNode()->addChild(other);
    other->drop();
    const std::vector<Draw>& draws = drawFrame(other);
    ASSERT_EQ(draws.size(), 1u);
    expectVectors(draws[0].positions, weighted({ kBase, kFirst, kSecond }, { 0.25f, 0.25f, 0.5f }), "kept");
    ASSERT_EQ(smgr.driver.processEvents.size(), 1u);
    EXPECT_EQ(smgr.driver.processEvents[0].result, u32(video::EPBR_FILL));
}

// Quantised positions are converted to floats when the mesh is built.
TEST_F(MorphingMeshes, QuantisedPositionsAreBlendedAsFloats)
{
    buildMorph(morphScene(quantisedTriangle("base"), shape("t1", kFirst), shape("t2", kSecond)));
    setWeights(0, 0);
    expectVectors(drawFrame(node)[0].positions, kQuantisedPositions, "dequantised base");
}

// An undrawn buffer may give an inverted range. Read as unsigned vertex
// indices, one whose last vertex is negative spans some four billion
// vertices: such a base buffer is left out when the mesh is built, and no
// draw asks memory for it. One that stays inverted is empty and kept.
TEST_F(MorphingMeshes, ABaseBufferWhoseRangePassesItsVerticesIsLeftOut)
{
    struct Case
    {
        int16_t first, last;
        bool leftOut;
    };
    for (const Case& c : { Case{ 1, -2, true }, Case{ 5, 3, false } }) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        const auto withInvertedBuffer = [&c](Geometry geometry) {
            geometry.buffers.push_back(geometry.buffers[0]);
            geometry.buffers[1].indices.clear();
            geometry.buffers[1].firstVertex = c.first;
            geometry.buffers[1].lastVertex = c.last;
            return geometry;
        };
        logger.lines.clear();
        buildMorph(morphScene(withInvertedBuffer(shape("base", kBase)), withInvertedBuffer(shape("t1", kFirst)),
                              withInvertedBuffer(shape("t2", kSecond))));
        ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
        EXPECT_NE(mesh->getMeshBuffer(0), nullptr);
        EXPECT_EQ(mesh->getMeshBuffer(1) == nullptr, c.leftOut);
        EXPECT_EQ(drawFrame(node).size(), 1u);
        for (const std::string& call : smgr.driver.callsStartingWith("getProcessBuffer")) {
            unsigned start = 0, end = 0;
            ASSERT_EQ(std::sscanf(call.c_str(), "getProcessBuffer type=%*d %u..%u", &start, &end), 2) << call;
            EXPECT_LE(end > start ? end - start : 0u, 3u) << call;
        }
        ASSERT_EQ(errors().size(), c.leftOut ? 1u : 0u);
        if (c.leftOut) {
            EXPECT_NE(errors()[0].find("vertex range passes its vertices"), std::string::npos) << errors()[0];
        }
    }
}

TEST_F(MorphingMeshes, WhatCannotBeBlendedIsLeftOutWithAnError)
{
    // A base that is a controller: no buffers at all.
    Scene controllerBase = morphScene(shape("base", kBase), shape("t1", kFirst), shape("t2", kSecond));
    controllerBase.controllers.push_back(morphOf("#base", {}, {}));
    controllerBase.controllers[1].id = "inner";
    controllerBase.controllers[0].base = "#inner";
    buildMorph(controllerBase);
    EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
    EXPECT_TRUE(drawFrame(node).empty());
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("controller"), std::string::npos) << errors().back();

    // A target takes part only in the buffers it has over the base's
    // vertices: the first target in buffer 0 alone (it has one buffer), the
    // second in buffer 1 alone (its buffer 0 lies elsewhere). With the
    // first weighing 1 the base weighs 0: buffer 0 is the first target,
    // without normals since it has none; buffer 1 has no contributor and
    // is cleared.
    logger.lines.clear();
    const std::vector<float> six = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 };
    Geometry base = shape("base", six, std::vector<float>(18, 1.0f), 0, 2);
    base.buffers.push_back(base.buffers[0]);
    base.buffers[1].firstVertex = 3;
    base.buffers[1].lastVertex = 5;
    base.buffers[1].indices = { 3, 4, 5 };
    Geometry second = base;
    second.id = "t2";
    second.buffers[0].firstVertex = 1;
    second.buffers[0].indices = { 1, 2, 3 };
    second.buffers[0].lastVertex = 3;
    buildMorph(morphScene(base, shape("t1", kFirst), second));
    setWeights(1, 0);
    const std::vector<Draw> draws = drawFrame(node);
    ASSERT_EQ(draws.size(), 2u);
    expectVectors(draws[0].positions, kFirst, "buffer 0: the first target");
    expectVectors(draws[0].normals, std::vector<float>(9, 0.0f), "buffer 0: no normals to blend");
    expectVectors(draws[1].positions, std::vector<float>(9, 0.0f), "buffer 1: nothing to blend");
    expectVectors(draws[1].normals, std::vector<float>(9, 0.0f), "buffer 1: nothing to blend");
    EXPECT_EQ(errors().size(), 2u);

    // Without process memory nothing is drawn and nothing given back.
    smgr.driver.processGrantsLeft = 0;
    EXPECT_TRUE(drawFrame(node).empty());
    EXPECT_TRUE(smgr.driver.callsStartingWith("releaseProcessBuffer").empty());
}

} // namespace
} // namespace colladatest
