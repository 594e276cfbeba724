// Smoke test on Mesa's OpenGL ES 1.1: scene-file meshes drawn by the GL
// driver from the file's own streams, float and quantised.

#include "support/GlDriverTestContext.h"

#include "collada/CColladaDatabase.h"
#include "collada/CResFileManager.h"
#include "collada/CSceneNode.h"
#include "io/IReadFile.h"
#include "packkit/BdaeWriter.h"
#include "scene/CColladaMeshSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/IMeshBuffer.h"

#include <cstring>

namespace {

using namespace engine;
using namespace packkit::bdae;

// Adds nothing to the GL context and only gives the suite its name.
class GlMeshes : public testsupport::GlDriverTestContext
{
};

// A quad over vertices 0 to 3 (two triangles).
MeshBuffer quad()
{
    MeshBuffer buffer;
    // Stream 1 holds the texture coordinates in both geometries, and stream 0 the positions.
    buffer.texCoord0 = 1;
    buffer.indices = { 0, 1, 2, 0, 2, 3 };
    buffer.lastVertex = 3;
    return buffer;
}

// "flat": float streams, pixels 10..110. "packed": interleaved 16-bit
// positions 0..100 and coordinates 0..1, placed at x 200 by the offset.
Scene quads()
{
    Geometry flat("flat");
    flat.streams = { floatStream({ 10, 10, 0, 110, 10, 0, 110, 110, 0, 10, 110, 0 }),
                     floatStream({ 0, 0, 1, 0, 1, 1, 0, 1 }) };
    flat.buffers = { quad() };
    Geometry packed("packed");
    packed.interleaved = true;
    // Six 16-bit values per vertex: three for the position, two coordinates from byte 6, and one
    // left as padding, which makes 12 bytes.
    packed.stride = 12;
    packed.vertexCount = 4;
    const int16_t vertices[4][6] = {
        { 0, 0, 0, 0, 0, 0 }, { 100, 0, 0, 1, 0, 0 }, { 100, 100, 0, 1, 1, 0 }, { 0, 100, 0, 0, 1, 0 }
    };
    packed.vertexData.resize(sizeof vertices);
    std::memcpy(packed.vertexData.data(), vertices, sizeof vertices);
    Stream position;
    position.type = 2;
    position.quantised = true;
    // The bias is added to the stored numbers: x 0..100 becomes 200..300 and y 0..100 becomes
    // 10..110, level with the flat quad.
    position.bias[0] = 200;
    position.bias[1] = 10;
    Stream coords;
    coords.type = 2;
    coords.offset = 6;
    coords.quantised = true;
    packed.streams = { position, coords };
    packed.buffers = { quad() };
    Scene scene;
    scene.geometries = { flat, packed };
    scene.effects = { Effect("e") };
    scene.materials = { Material("m", 0) };
    VisualScene visual{ "vs", "visual", {} };
    // Node and geometry share one id, so "#flat" names the geometry while the test finds the node
    // under the same word. The mesh node is that node's first child.
    for (const char* id : { "flat", "packed" }) {
        Node node;
        node.id = id;
        Instance instance;
        instance.url = std::string("#") + id;
        instance.bindings = { Binding{ "", "", 0 } };
        node.instances = { instance };
        visual.nodes.push_back(node);
    }
    scene.visualScenes = { visual };
    scene.sceneInstances = { "#vs" };
    return scene;
}

TEST_F(GlMeshes, FileMeshesDrawTexturedFromTheirOwnStreams)
{
    collada::CResFileManager cache(nullptr);
    std::vector<uint8_t> bytes = packkit::BdaeWriter::write(quads());
    // The last argument leaves the bytes with the vector, so dropping the file does not free them
    // a second time.
    io::IReadFile* file = io::createMemoryReadFile(bytes.data(), s32(bytes.size()), "quads.bdae", false);
    scene::ISceneNode* built = collada::CColladaDatabase::constructScene(file, false);
    file->drop();
    ASSERT_NE(built, nullptr);
    scene::CSceneManager* smgr = new scene::CSceneManager(driver, nullptr, nullptr);
    smgr->getRootSceneNode()->addChild(built);
    // The nodes are rendered directly below, without a scene pass that would update their
    // transformations, so it is done here once.
    built->updateAbsolutePosition(true);
    scene::ISceneNode* nodes[2] = { *built->getSceneNodeFromUID("flat")->getChildren().begin(),
                                    *built->getSceneNodeFromUID("packed")->getChildren().begin() };
    video::ITexture* textures[2] = { solidTexture("red", video::SColor(255, 255, 0, 0)),
                                     solidTexture("green", video::SColor(255, 0, 255, 0)) };

    ASSERT_TRUE(driver->beginScene());
    driver->setClearColor(video::SColor(255, 0, 0, 255));
    driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
    setPixelProjection();
    for (int i = 0; i < 2; ++i) {
        auto* node = dynamic_cast<scene::CColladaMeshSceneNode*>(nodes[i]);
        ASSERT_NE(node, nullptr);
        // Each node its own copy: the two share material "m".
        node->setReadOnlyMaterials(true);
        video::SMaterial& material = node->getMeshBuffer(0)->getMaterial();
        // Without lighting and depth test the pixels are the pure texture colour, whatever the
        // material record says.
        material.setFlag(video::EMF_LIGHTING, false);
        material.setFlag(video::EMF_ZBUFFER, false);
        material.setTexture(0, textures[i]);
        // The pointer value 1 stands for buffer 0.
        node->render(reinterpret_cast<void*>(1));
    }
    // The first two points are the centres of the quads. The third lies in the gap between x 110
    // and 200 and must stay the blue of the clear, which shows that neither quad is stretched or
    // misplaced.
    EXPECT_TRUE(pixelIs(60, 60, { 255, 0, 0, 255 }, 2));
    EXPECT_TRUE(pixelIs(250, 60, { 0, 255, 0, 255 }, 2));
    EXPECT_TRUE(pixelIs(150, 60, { 0, 0, 255, 255 }, 2));
    driver->endScene();
    smgr->drop();
    // This gives back the test's own reference from constructScene. The manager goes first, and
    // with it the root that held the node as a child.
    built->drop();
}

} // namespace
