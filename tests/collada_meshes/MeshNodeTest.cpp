// Static meshes from scene files and the node that registers and draws
// them buffer by buffer.

#include "support/MeshFixture.h"

#include "collada/CColladaMesh.h"
#include "collada/CImage.h"
#include "collada/CColladaMeshBuffer.h"
#include "collada/CMaterial.h"
#include "collada/CRootSceneNode.h"
#include "support/TestCamera.h"
#include "video/IMaterialRenderer.h"

namespace colladatest {
namespace {

using scene::CColladaMeshSceneNode;
using scene::IMeshBuffer;

// Registered with the driver under a type of its own, this makes a buffer transparent through
// nothing but its material type; blending itself is not involved.
class TransparentRenderer : public video::IMaterialRenderer
{
public:
    bool isTransparent() const override { return true; }
    u32 getVertexAttributeMask() const override { return 0; }
};

// The tests load a written scene through build(), then drive the node by hand. The scene manager
// records what is registered and its driver what is drawn, so both can be compared afterwards.
class MeshNodes : public MeshFixture
{
protected:
    // Node "n" shows geometry "g" of three buffers with materials 0, 1, 0.
    static Scene threeBuffers()
    {
        // The list has one entry per buffer, so buffers 0 and 2 share "red" and buffer 1 alone
        // gets "blue".
        Scene file = sceneOf({ nodeOf("n", {}, { geometryInstance("#g", { 0, 1, 0 }) }) });
        // An x of 7 gives the node a transform that differs from the identity, which the draw test
        // looks for in the world matrix.
        file.visualScenes[0].nodes[0].position[0] = 7;
        // Each buffer is one triangle with vertices of its own in a common stream of nine: buffer
        // 0 has 0 to 2, buffer 1 has 3 to 5 and buffer 2 has 6 to 8.
        file.geometries = { triangles("g", 3) };
        file.effects = { Effect("e") };
        // Both materials come from the one effect at index 0, yet they stay two separate materials
        // because they are told apart by id.
        file.materials = { Material("red", 0), Material("blue", 0) };
        return file;
    }
    // Keeps the order of registration, so comparing the result checks the sequence as well as the
    // values.
    std::vector<void*> registeredData() const
    {
        std::vector<void*> data;
        for (const auto& r : smgr.registrations)
            data.push_back(r.data);
        return data;
    }
    // Works only while every buffer of the mesh exists: a buffer left out at load is null in
    // getMeshBuffer() and would be dereferenced here.
    static std::vector<bool> shownMarks(CColladaMeshSceneNode* node)
    {
        std::vector<bool> marks;
        for (u32 i = 0; i < node->getColladaMesh()->getMeshBufferCount(); ++i)
            marks.push_back(node->getMeshBuffer(i)->isShown());
        return marks;
    }
};

// Builds the token a node registers for a buffer, which is a number carried in a pointer and must
// not be dereferenced. Buffer 0 has token 1, so no buffer shares its token with a null pointer.
void* dataOf(int value)
{
    return reinterpret_cast<void*>(uintptr_t(value));
}

// Registration and drawing are two separate steps joined by the token: the first hands out one
// token per buffer, the second gets a token back and draws that buffer alone.
TEST_F(MeshNodes, EveryBufferRegistersWithItsIndexPlusOneAndDrawsAlone)
{
    build("three.bdae", threeBuffers());
    ASSERT_EQ(meshNodes.size(), 1u);
    CColladaMeshSceneNode* node = meshNodes[0];
    node->OnRegisterSceneNode();
    EXPECT_EQ(registeredData(), (std::vector<void*>{ dataOf(1), dataOf(2), dataOf(3) }));
    for (const auto& r : smgr.registrations) {
        EXPECT_EQ(r.node, node);
        EXPECT_EQ(r.pass, scene::ESNRP_SOLID);
    }
    EXPECT_EQ(shownMarks(node), (std::vector<bool>{ true, true, true }));
    // Material addresses are compared here, so equality means one shared object and not two with
    // equal contents.
    EXPECT_EQ(smgr.registrations[0].material, smgr.registrations[2].material);
    EXPECT_NE(smgr.registrations[0].material, smgr.registrations[1].material);

    // Token 2 stands for buffer index 1, which is why the expectations below read buffer 1 and
    // material 1.
    node->render(dataOf(2));
    ASSERT_EQ(smgr.driver.draws.size(), 1u);
    const auto& draw = smgr.driver.draws[0];
    IMeshBuffer* buffer = node->getMeshBuffer(1);
    EXPECT_EQ(draw.vertices, buffer->getVertices());
    EXPECT_EQ(draw.indices, buffer->getIndices());
    // The end is exclusive: vertices 3, 4 and 5 give the range 3 to 6, and their three indices
    // make one triangle.
    EXPECT_EQ(draw.vertexStart, 3u);
    EXPECT_EQ(draw.vertexEnd, 6u);
    EXPECT_EQ(draw.primitiveCount, 1u);
    EXPECT_EQ(draw.vertexType, video::EVT_COMPONENT_ARRAYS);
    EXPECT_EQ(draw.world, node->getAbsoluteTransformation());
    // Element 12 of the matrix is the x translation, here the 7 set on the node in the file.
    EXPECT_FLOAT_EQ(draw.world[12], 7);
    EXPECT_TRUE(draw.material == node->getMaterial(1));
    EXPECT_STREQ(node->getUID(), "g");
    // The token names the last buffer, whose triangle has three vertices, but the answer is the
    // count for the whole mesh, 3 x 3 = 9.
    EXPECT_EQ(node->getRenderVertexCount(dataOf(3)), 9);
}

// A node works out the pass of its buffers once and keeps the result. Code that changes a material
// type must therefore call notifyMaterialChanged(), or the buffer goes on registering in its old
// pass.
TEST_F(MeshNodes, TransparentMaterialsMoveToTheirPassAfterAChangeIsNotified)
{
    build("three.bdae", threeBuffers());
    CColladaMeshSceneNode* node = meshNodes[0];
    video::IMaterialRenderer* renderer = new TransparentRenderer;
    // The driver returns the number under which the renderer was added, and that number serves as
    // the material type below. The driver keeps its own reference, so the test can drop the one
    // from new.
    const s32 type = smgr.driver.addMaterialRenderer(renderer);
    renderer->drop();
    // This first round makes the node decide while all three materials are still solid; without it
    // there would be no cached decision to test.
    node->OnRegisterSceneNode();
    node->getMaterial(1).setMaterialType(video::E_MATERIAL_TYPE(type));
    // Registrations pile up from round to round, so without clearing, index 1 would still show the
    // entry of the first round.
    smgr.registrations.clear();
    node->OnRegisterSceneNode();
    EXPECT_EQ(smgr.registrations[1].pass, scene::ESNRP_SOLID) << "the decision is cached";
    node->notifyMaterialChanged();
    smgr.registrations.clear();
    node->OnRegisterSceneNode();
    ASSERT_EQ(smgr.registrations.size(), 3u);
    EXPECT_EQ(smgr.registrations[0].pass, scene::ESNRP_SOLID);
    // Only buffer 1 uses the changed material, so its neighbours stay in the solid pass.
    EXPECT_EQ(smgr.registrations[1].pass, scene::ESNRP_TRANSPARENT);
    EXPECT_EQ(smgr.registrations[2].pass, scene::ESNRP_SOLID);
}

// The marks have to fall in two ways: at once when the node is hidden, and during registration
// when the node turns out to be culled.
TEST_F(MeshNodes, CulledOrHiddenNodesClearEveryMark)
{
    build("three.bdae", threeBuffers());
    CColladaMeshSceneNode* node = meshNodes[0];
    node->OnRegisterSceneNode();
    node->setVisible(false);
    // No registration runs between setVisible() and this check, so hiding has to clear the marks
    // by itself.
    EXPECT_EQ(shownMarks(node), (std::vector<bool>{ false, false, false }));

    node->setVisible(true);
    // Raises the marks again, so that finding them false further down can be put down to culling.
    node->OnRegisterSceneNode();
    // The camera stands at z -10 and looks on towards z -20, which leaves the node, at z 0, behind
    // it.
    testsupport::TestCamera* camera =
        new testsupport::TestCamera(core::vector3df(0, 0, -10), core::vector3df(0, 0, -20));
    smgr.getRootSceneNode()->addChild(camera);
    smgr.setActiveCamera(camera);
    camera->OnRegisterSceneNode();
    camera->drop();
    node->setAutomaticCulling(scene::EAC_BOX);
    smgr.registrations.clear();
    node->OnRegisterSceneNode();
    EXPECT_TRUE(smgr.registrations.empty());
    EXPECT_EQ(shownMarks(node), (std::vector<bool>{ false, false, false }));
    EXPECT_EQ(node->getAutomaticCulling(), scene::EAC_BOX);
    smgr.setActiveCamera(nullptr);
}

TEST_F(MeshNodes, WithoutDriverNothingRegistersOrDraws)
{
    build("three.bdae", threeBuffers());
    // Switched off after the build, so the scene loads normally and just registering and drawing
    // have to cope with a missing driver.
    smgr.withDriver = false;
    meshNodes[0]->OnRegisterSceneNode();
    meshNodes[0]->render(dataOf(1));
    EXPECT_TRUE(smgr.registrations.empty());
    EXPECT_TRUE(smgr.driver.draws.empty());
}

// Nodes of one root share materials by id; a change shows on both.
TEST_F(MeshNodes, NodesOfOneRootShareMaterialsById)
{
    Scene file = threeBuffers();
    // The second node lists material 1 for its first two buffers and nothing for the third, so the
    // same material sits at different indices in the two nodes.
    file.visualScenes[0].nodes.push_back(nodeOf("other", {}, { geometryInstance("#g", { 1, 1 }) }));
    build("shared.bdae", file);
    ASSERT_EQ(meshNodes.size(), 2u);
    EXPECT_EQ(&meshNodes[0]->getMaterial(1), &meshNodes[1]->getMaterial(0));
    meshNodes[0]->getMaterial(1).setDiffuseColor(video::SColor(255, 1, 2, 3));
    // Index 1 of the second node is bound to material 1 as well, so the colour set through the
    // first node has to appear here.
    EXPECT_EQ(meshNodes[1]->getMaterial(1).getDiffuseColor(), video::SColor(255, 1, 2, 3));
    auto* root = dynamic_cast<collada::CRootSceneNode*>(built);
    ASSERT_NE(root, nullptr);
    // The two nodes list five bindings between them, 3 + 2, but these name just two ids.
    EXPECT_EQ(root->Materials.getSize(), 2u);
}

// A buffer the instance binds no material to, or whose material id names
// nothing, draws with its own material; read-only materials draw all so.
TEST_F(MeshNodes, BuffersWithoutListMaterialDrawWithTheirOwn)
{
    Scene file = threeBuffers();
    // Removes the entry of the last buffer and leaves { 0, 1 } for three buffers.
    file.visualScenes[0].nodes[0].instances[0].bindings.pop_back();
    build("unbound.bdae", file);
    CColladaMeshSceneNode* node = meshNodes[0];
    // The count follows the buffers and not the bindings, so index 2 stays valid and leads to the
    // buffer's own material.
    EXPECT_EQ(node->getMaterialCount(), 3u);
    node->OnRegisterSceneNode();
    ASSERT_EQ(smgr.registrations.size(), 3u);
    EXPECT_EQ(smgr.registrations[2].material, &node->getMeshBuffer(2)->getMaterial());
    EXPECT_EQ(&node->getMaterial(2), &node->getMeshBuffer(2)->getMaterial());
    node->render(dataOf(3));
    ASSERT_EQ(smgr.driver.draws.size(), 1u);
    EXPECT_TRUE(smgr.driver.draws[0].material == node->getMeshBuffer(2)->getMaterial());

    node->setReadOnlyMaterials(false);
    EXPECT_TRUE(node->isReadOnlyMaterials());
    smgr.registrations.clear();
    node->OnRegisterSceneNode();
    EXPECT_EQ(smgr.registrations[0].material, &node->getMeshBuffer(0)->getMaterial());
}

// A flip-book bound to a material reaches layer 0 of what is drawn.
TEST_F(MeshNodes, AnimatedImageListsReachTheDrawnMaterial)
{
    writeTexture("frame0.png", 10);
    writeTexture("frame1.png", 20);
    Scene file = threeBuffers();
    file.images = { Image{ "book", "", { "frame0.png", "frame1.png" } } };
    // The three numbers form a chain: the diffuse channel uses sampler 0, that reads surface 0,
    // and that shows image 0, the flip-book. Both materials use this effect.
    file.effects[0].surfaces = { 0 };
    file.effects[0].samplers = { 0 };
    file.effects[0].diffuseSampler = 0;
    build("book.bdae", file);
    CColladaMeshSceneNode* node = meshNodes[0];
    auto* root = dynamic_cast<collada::CRootSceneNode*>(built);
    // Both materials reach the flip-book, but the root holds one shared image for it, so moving
    // that image on is enough.
    ASSERT_EQ(root->Images.getSize(), 1u);
    collada::CImage* image = *root->Images.begin();
    const collada::CColladaDatabase& db = root->collada::IRootSceneNode::getDatabase();
    const collada::SSource* sources = db.getImage("book")->fileList->animation.sources.get();
    // TextureSlot points into the animation data held by the database and copies nothing. Entry 1
    // of the second source selects the second frame, as an animation would do when it reaches that
    // key.
    image->TextureSlot = reinterpret_cast<const s32*>(sources[1].values.get())[1];
    video::ITexture* second = image->getTexture();
    ASSERT_NE(second, nullptr);
    // No registration comes before this draw, so the frame has to reach layer 0 without one.
    node->render(dataOf(1));
    ASSERT_EQ(smgr.driver.draws.size(), 1u);
    EXPECT_EQ(smgr.driver.draws[0].material.getTexture(0), second);
}

// Buffer records that do not hold together are left out, named in the
// log; the others still draw.
TEST_F(MeshNodes, BrokenBuffersAreLeftOutAndTheRestDraws)
{
    // The functions capture nothing, so lambdas convert to plain function pointers. Each one
    // damages the middle buffer, which leaves an intact neighbour on both sides.
    struct Case
    {
        const char* what;
        void (*breakIt)(MeshBuffer&);
    };
    // The middle buffer covers vertices 3 to 5 of nine. Index 2 is just below that range, and a
    // last vertex of 9 is one past the highest valid number, 8. The cases that clear the indices
    // show that a range is checked even if nothing is drawn from it.
    const Case cases[] = {
        { "index outside the range", [](MeshBuffer& b) { b.indices[1] = 2; } },
        { "range beyond the stream", [](MeshBuffer& b) { b.lastVertex = 9; } },
        { "undrawn range beyond the stream", [](MeshBuffer& b) { b.indices.clear(), b.lastVertex = 9; } },
        { "undrawn range below 0", [](MeshBuffer& b) { b.indices.clear(), b.firstVertex = -1; } },
        { "empty range", [](MeshBuffer& b) { b.firstVertex = 5; } },
        { "unknown primitive", [](MeshBuffer& b) { b.primitive = 5; } },
        { "missing stream number", [](MeshBuffer& b) { b.normal = -2; } },
    };
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene file = threeBuffers();
        c.breakIt(file.geometries[0].buffers[1]);
        // Cleared before the build because the error is logged while loading, and exactly one line
        // per case is expected.
        logger.lines.clear();
        // The running number gives each case a file name of its own, so no case can meet the data
        // of an earlier one.
        build("broken" + std::to_string(++count) + ".bdae", file);
        CColladaMeshSceneNode* node = meshNodes[0];
        // The slot stays in place as null, so the buffers after it keep their indices.
        EXPECT_EQ(node->getMeshBuffer(1), nullptr);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("g buffer 1"), std::string::npos) << errors()[0];
        smgr.registrations.clear();
        node->OnRegisterSceneNode();
        // The tokens skip 2 and are not renumbered: the last buffer still registers as 3, which is
        // what render() expects back.
        EXPECT_EQ(registeredData(), (std::vector<void*>{ dataOf(1), dataOf(3) }));
        // A token for a buffer that was left out must be ignored, not followed into the null slot.
        node->render(dataOf(2));
        EXPECT_TRUE(smgr.driver.draws.empty());
    }
}

// The buffer interface over the file's records.
TEST_F(MeshNodes, BufferAccessorsReadTheRecordsInPlace)
{
    Geometry geometry("g");
    const std::vector<float> positions(60, 0.5f);
    // Sixty floats make 20 positions of three, and forty make 20 texture coordinates of two, so
    // both streams describe the same 20 vertices.
    geometry.streams = { floatStream(positions), floatStream(std::vector<float>(40, 0.25f)) };
    // One buffer for each primitive number from 0 to 4, in the order of the table of expected
    // types below.
    for (int primitive = 0; primitive < 5; ++primitive) {
        MeshBuffer buffer;
        buffer.primitive = primitive;
        buffer.texCoord0 = 1;
        buffer.indices = { 10, 19 };
        buffer.firstVertex = 10;
        buffer.lastVertex = 19;
        // The box is stored as minimum x, y, z and then maximum x, y, z, so entry 3 is the largest
        // x and entry 4 the largest y.
        buffer.box[3] = float(primitive);
        geometry.buffers.push_back(buffer);
    }
    geometry.box[4] = 4;
    Scene file;
    file.geometries = { geometry };
    write("acc.bdae", file);
    const collada::CColladaDatabase db("acc.bdae");
    // The caller owns one reference and drops it at the end. The buffers read the database's
    // records in place, so the database has to outlive the mesh.
    scene::IColladaMesh* mesh = db.constructGeometry("g", nullptr);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getType(), scene::IColladaMesh::STATIC);
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge.Y, 4);
    ASSERT_EQ(mesh->getMeshBufferCount(), 5u);
    const scene::E_PRIMITIVE_TYPE expected[] = { scene::EPT_TRIANGLES, scene::EPT_TRIANGLE_STRIP, scene::EPT_LINES,
                                                 scene::EPT_LINE_STRIP, scene::EPT_LINE_LOOP };
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(mesh->getMeshBuffer(i)->getPrimitiveType(), expected[i]);
    auto* buffer = static_cast<scene::CColladaMeshBuffer*>(mesh->getMeshBuffer(4));
    EXPECT_EQ(buffer->getVertexIndexStart(), 10u);
    // The file stores the last vertex, 19, while the interface returns the end one past it.
    EXPECT_EQ(buffer->getVertexIndexEnd(), 20u);
    // Counts the whole stream, 60 / 3 = 20, and not the ten vertices of the buffer's range.
    EXPECT_EQ(buffer->getVertexCount(), 20u);
    EXPECT_EQ(buffer->getIndexCount(), 2u);
    EXPECT_EQ(buffer->getBoundingBox().MaxEdge.X, 4);
    const auto* arrays = static_cast<const video::S3DVertexComponentArrays*>(buffer->getVertices());
    EXPECT_EQ(arrays->Position.Stride, 12u);
    // An attribute without a stream has null data but still carries the stride of its default
    // layout: 12 bytes for a normal, 8 for a second texture coordinate and 4 for a colour.
    EXPECT_EQ(arrays->Normal.Data, nullptr);
    EXPECT_EQ(arrays->Normal.Stride, 12u);
    EXPECT_EQ(arrays->TexCoord[1].Accessor.Stride, 8u);
    EXPECT_EQ(arrays->Color.Type, u32(video::EVCT_UNSIGNED_BYTE));
    EXPECT_EQ(arrays->Color.Stride, 4u);
    const scene::CColladaMeshBuffer& constBuffer = *buffer;
    // The layer argument makes no difference: layer 1 is answered from the first coordinates too.
    // Vertex 3 lies 3 x 8 = 24 bytes into them.
    EXPECT_EQ(&constBuffer.getTCoords(3, 1), &constBuffer.getTCoords(3, 0));
    EXPECT_EQ(static_cast<const void*>(&buffer->getTCoords(3, 1)),
              static_cast<const u8*>(arrays->TexCoord[0].Accessor.Data) + 24);
    EXPECT_EQ(buffer->getPosition(2), core::vector3df(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(buffer->getFloatPosition(2), &constBuffer.getPosition(2));

    // The hint goes to the index half alone, so the vertex half keeps EHM_NEVER; the single
    // setDirty() call reaches the change counters of both.
    buffer->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_INDEX);
    buffer->setDirty(scene::EBT_VERTEX_AND_INDEX);
    EXPECT_EQ(buffer->getHardwareMappingHint_Vertex(), scene::EHM_NEVER);
    EXPECT_EQ(buffer->getHardwareMappingHint_Index(), scene::EHM_STATIC);
    EXPECT_EQ(buffer->getChangedID_Vertex(), 2u);
    EXPECT_EQ(buffer->getChangedID_Index(), 2u);
    mesh->drop();
}

// Separate streams are packed: the stride follows the component type, so
// 16-bit positions step by 6 bytes and byte colours by 4.
TEST_F(MeshNodes, SeparateStreamsStepByTheirOwnComponentSize)
{
    Geometry geometry("g");
    Stream shorts;
    shorts.type = 2;
    // Nine 16-bit scalars fill 18 bytes and make three positions; the twelve colour bytes below
    // make three colours of four.
    shorts.scalarCount = 9;
    shorts.data.assign(18, 0);
    Stream colors;
    colors.type = 1;
    colors.scalarCount = 12;
    colors.data.assign(12, 255);
    geometry.streams = { shorts, colors };
    MeshBuffer buffer;
    buffer.color = 1;
    geometry.buffers = { buffer };
    Scene file;
    file.geometries = { geometry };
    write("packed-separate.bdae", file);
    const collada::CColladaDatabase db("packed-separate.bdae");
    scene::IColladaMesh* mesh = db.constructGeometry("g", nullptr);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->getMeshBuffer(0), nullptr);
    const auto* arrays = static_cast<const video::S3DVertexComponentArrays*>(mesh->getMeshBuffer(0)->getVertices());
    EXPECT_EQ(arrays->Position.Type, u32(video::EVCT_SHORT));
    EXPECT_EQ(arrays->Position.Stride, 6u);
    EXPECT_EQ(arrays->Color.Stride, 4u);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 3u);
    mesh->drop();
}

// Interleaved vertices: one stride for all, quantised positions and first
// texture coordinates with their scale and offset, no float position.
TEST_F(MeshNodes, InterleavedQuantisedStreamsCarryTheirScaleAndOffset)
{
    Geometry geometry("g");
    geometry.interleaved = true;
    geometry.stride = 16;
    // Three vertices of 16 bytes fill the 48 bytes of vertex data. The streams hold no data of
    // their own and just say where in a vertex they start.
    geometry.vertexCount = 3;
    geometry.vertexData.assign(48, 0);
    Stream position;
    position.type = 2;
    position.quantised = true;
    position.scale[0] = 0.5f;
    position.bias[2] = 3;
    // Copying takes over the type, the quantised flag, the x scale of 0.5 and the z offset of 3;
    // only what is set afterwards differs.
    Stream coords = position;
    coords.offset = 8;
    coords.scale[1] = 0.25f;
    Stream second = coords;
    second.type = 0;
    second.offset = 12;
    geometry.streams = { position, coords, second };
    MeshBuffer buffer;
    buffer.texCoord0 = 1;
    buffer.texCoord1 = 2;
    geometry.buffers = { buffer };
    Scene file;
    file.geometries = { geometry };
    write("packed.bdae", file);
    const collada::CColladaDatabase db("packed.bdae");
    scene::IColladaMesh* mesh = db.constructGeometry("g", nullptr);
    ASSERT_NE(mesh, nullptr);
    auto* packed = static_cast<scene::CColladaMeshBuffer*>(mesh->getMeshBuffer(0));
    const auto* arrays = static_cast<const video::S3DVertexComponentArrays*>(packed->getVertices());
    EXPECT_EQ(arrays->Position.Type, u32(video::EVCT_SHORT));
    EXPECT_EQ(arrays->Position.Stride, 16u);
    // Components the file leaves alone are neutral: scale 1 and offset 0.
    EXPECT_EQ(arrays->PositionScale, core::vector3df(0.5f, 1, 1));
    EXPECT_EQ(arrays->PositionOffset, core::vector3df(0, 0, 3));
    EXPECT_EQ(static_cast<const u8*>(arrays->TexCoord[0].Accessor.Data),
              static_cast<const u8*>(arrays->Position.Data) + 8);
    EXPECT_EQ(arrays->TexCoord[0].Scale, core::vector3df(0.5f, 0.25f, 1));
    EXPECT_EQ(arrays->TexCoord[1].Accessor.Stride, 16u);
    EXPECT_EQ(arrays->TexCoord[1].Scale, core::vector3df(1, 1, 1)) << "second coordinates are never dequantised";
    EXPECT_EQ(packed->getVertexCount(), 3u);
    // Quantised positions are shorts, so there is no float pointer to give. The next check
    // compares just the address, one stride of 16 bytes into the data, and reads no value through
    // it.
    EXPECT_EQ(packed->getFloatPosition(1), nullptr);
    EXPECT_EQ(static_cast<const void*>(&packed->getPosition(1)), static_cast<const u8*>(arrays->Position.Data) + 16);
    mesh->drop();
}

} // namespace
} // namespace colladatest
