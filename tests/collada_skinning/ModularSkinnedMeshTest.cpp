// Modular skinned meshes: modules chosen per category, their first buffers
// merged by material into interleaved blocks, each module skinned into its
// slice, and the choice exposed as the node's enumeration attributes.

#include "SkinningFixture.h"

#include "CProcessBufferHeap.h"
#include "collada/CColladaModularSkinnedMesh.h"
#include "collada/CColladaSkinnedMesh.h"
#include "collada/CModularSkinnedMeshSceneNode.h"
#include "collada/CSkinnedMeshSceneNode.h"
#include "io/CAttributes.h"

namespace colladatest {
namespace {

using collada::CModularSkinnedMeshSceneNode;
using scene::CColladaModularSkinnedMesh;

// n vertices, vertex v at (v, y, 0) with texture coordinates (v, 1) and
// colour (v, 1, 2, 3), two triangles over the first and last three.
Geometry moduleGeometry(const std::string& id, int n, float y)
{
    std::vector<float> positions, coords;
    Stream colours;
    colours.type = 1;
    // Counted in single bytes, four a vertex: 10 vertices give 40.
    colours.scalarCount = 4 * n;
    for (int v = 0; v < n; ++v) {
        positions.insert(positions.end(), { float(v), y, 0 });
        coords.insert(coords.end(), { float(v), 1 });
        colours.data.insert(colours.data.end(), { uint8_t(v), 1, 2, 3 });
    }
    Geometry geometry = shape(id, positions);
    geometry.streams.push_back(floatStream(coords));
    geometry.streams.push_back(colours);
    MeshBuffer& buffer = geometry.buffers[0];
    // Streams are numbered in the order they were added: positions are 0, so the coordinates are 1
    // and the colours 2.
    buffer.texCoord0 = 1;
    buffer.color = 2;
    // For 10 vertices this gives 0, 1, 2, 7, 8, 9; for 4 the triangles overlap as 0, 1, 2, 1, 2,
    // 3. Below 3 vertices the subtraction would go negative and wrap in the cast.
    buffer.indices = { 0, 1, 2, uint16_t(n - 3), uint16_t(n - 2), uint16_t(n - 1) };
    return geometry;
}

// Skin id of source over joints s0 and s1, every vertex following joint.
Controller moduleSkin(const std::string& id, const std::string& source, int n, uint16_t joint)
{
    std::vector<uint16_t> influences;
    for (int v = 0; v < n; ++v)
        influences.insert(influences.end(), { joint, 0 });
    // One influence a vertex, each a pair of joint index and weight index; the pair's 0 picks the
    // only weight, 1.
    Controller skin = skinOf(source, 2, std::vector<uint8_t>(size_t(n), 1), influences, { 1 });
    // Instances address a skin as "#" and its id, so several skins in one file need ids of their
    // own.
    skin.id = id;
    return skin;
}

Category categoryOf(const std::string& name, const std::string& chosen, std::vector<Instance> modules)
{
    return Category{ name, chosen, std::move(modules) };
}

// Categories "Head" (modules "#head" of 10 vertices and "#hat" of 4),
// "Body" ("#torso", 20) and "Legs" ("#legs", 5): head, hat and torso bind
// material 0, legs material 1; head and legs follow joint 0 at (10, 0, 0),
// the others joint 1 at (0, 20, 0). Nodes "head" and "torso" also show
// their skins alone.
Scene characterScene(int additionalSlots = 0)
{
    Instance character;
    character.type = MODULAR_SKIN;
    character.additionalSlots = additionalSlots;
    character.categories = {
        categoryOf("Head", "#head", { controllerInstance("#head", { 0 }), controllerInstance("#hat", { 0 }) }),
        categoryOf("Body", "#torso", { controllerInstance("#torso", { 0 }) }),
        categoryOf("Legs", "#legs", { controllerInstance("#legs", { 1 }) }),
    };
    // The order matters: tests that edit the file reach the character as nodes[1], behind the
    // skeleton, and the merged skin is compared with the head shown alone before the torso.
    Scene file = sceneOf({ skeletonOf({ { 10, 0, 0 }, { 0, 20, 0 } }), nodeOf("character", {}, { character }),
                           nodeOf("head", {}, { controllerInstance("#head", { 0 }) }),
                           nodeOf("torso", {}, { controllerInstance("#torso", { 0 }) }) });
    file.geometries = { moduleGeometry("gHead", 10, 1), moduleGeometry("gHat", 4, 2), moduleGeometry("gTorso", 20, 3),
                        moduleGeometry("gLegs", 5, 4) };
    file.controllers = { moduleSkin("head", "#gHead", 10, 0), moduleSkin("hat", "#gHat", 4, 1),
                         moduleSkin("torso", "#gTorso", 20, 1), moduleSkin("legs", "#gLegs", 5, 0) };
    Effect cloth("cloth");
    cloth.shininess = 4;
    file.effects = { Effect("skin"), cloth };
    // Bindings name materials by their place in this list: head, hat and torso use 0, the legs 1.
    file.materials = { Material("skin", 0), Material("cloth", 1) };
    return file;
}

// Every enumeration added, with its literals.
class EnumRecorder : public io::CAttributes
{
public:
    struct Enum
    {
        std::string name;
        s32 value;
        std::vector<std::string> literals;
    };
    // Records a copy and then passes the call on, so that the attributes can also be read back by
    // name afterwards.
    void addEnum(const c8* name, s32 value, const c8* const* literals) override
    {
        Enum added{ name, value, {} };
        // The literals end with a null pointer, which is the only sign of their number; a list
        // without it would be read past its end.
        for (s32 i = 0; literals[i]; ++i)
            added.literals.push_back(literals[i]);
        enums.push_back(added);
        io::CAttributes::addEnum(name, value, literals);
    }
    std::vector<Enum> enums;
};

// Both pointers are null until buildCharacter has run, so a test calls it before anything else.
// The mesh is the one the node holds, and tests drop neither of them.
class ModularSkinnedMeshes : public SkinningFixture
{
protected:
    void buildCharacter(const Scene& file = characterScene())
    {
        build("character.bdae", file);
        node = first<CModularSkinnedMeshSceneNode>(collada::ESNT_COLLADA_MODULAR_SKIN);
        ASSERT_NE(node, nullptr);
        mesh = dynamic_cast<CColladaModularSkinnedMesh*>(node->getColladaMesh());
        ASSERT_NE(mesh, nullptr);
    }
    const video::S3DVertexComponentArrays& arraysOf(u32 buffer) const
    {
        // getVertices gives an untyped pointer, and the cast is not checked. The index must name a
        // buffer that was built, since a failed rebuild leaves null entries.
        return *static_cast<const video::S3DVertexComponentArrays*>(mesh->getMeshBuffer(buffer)->getVertices());
    }
    CModularSkinnedMeshSceneNode* node = nullptr;
    CColladaModularSkinnedMesh* mesh = nullptr;
};

// Head and torso share material 0 and so one buffer: head's 10 vertices,
// then torso's 20, then their indices, torso's raised by 10.
TEST_F(ModularSkinnedMeshes, ModulesOfOneMaterialShareAnInterleavedBuffer)
{
    buildCharacter();
    // Three modules over two materials: head and torso merge, the legs stay apart.
    ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
    EXPECT_EQ(mesh->getType(), scene::IColladaMesh::MODULAR_SKINNED);
    EXPECT_EQ(u32(node->getType()), u32(collada::ESNT_COLLADA_MODULAR_SKIN));
    EXPECT_EQ(node->getMaterialCount(), 2u);
    scene::IMeshBuffer* merged = mesh->getMeshBuffer(0);
    EXPECT_TRUE(merged->isDynamic());
    EXPECT_EQ(merged->getVertexIndexStart(), 0u);
    // The end is one past the last vertex: 10 + 20 gives 30 for vertices 0 to 29.
    EXPECT_EQ(merged->getVertexIndexEnd(), 30u);
    const std::vector<u16> indices(merged->getIndices(), merged->getIndices() + merged->getIndexCount());
    // The torso's own indices are 0, 1, 2, 17, 18, 19; with head's 10 vertices in front they
    // become 10, 11, 12, 27, 28, 29.
    EXPECT_EQ(indices, (std::vector<u16>{ 0, 1, 2, 7, 8, 9, 10, 11, 12, 27, 28, 29 }));

    // Texture coordinates 0 and colour: 12 bytes a vertex, positions and
    // normals only in process memory, the indices after 360 bytes.
    const video::S3DVertexComponentArrays& arrays = arraysOf(0);
    EXPECT_EQ(arrays.Position.Data, nullptr);
    EXPECT_EQ(arrays.Normal.Data, nullptr);
    // Two floats of 4 bytes and four colour bytes make 12; 30 vertices of 12 bytes make the 360
    // after which the indices begin.
    EXPECT_EQ(arrays.TexCoord[0].Accessor.Stride, 12u);
    EXPECT_EQ(arrays.TexCoord[1].Accessor.Data, nullptr);
    const u8* block = static_cast<const u8*>(arrays.TexCoord[0].Accessor.Data);
    // The colour follows the 8 bytes of texture coordinates within the same vertex.
    EXPECT_EQ(static_cast<const u8*>(arrays.Color.Data), block + 8);
    EXPECT_EQ(reinterpret_cast<const u8*>(merged->getIndices()), block + 360);
    EXPECT_EQ(merged->getTCoords(12, 0), core::vector2df(2, 1)) << "torso's vertex 2";
    // Vertex 12 at 12 bytes a vertex. Its first colour byte is the vertex's number in its own
    // module, 12 - 10 = 2.
    EXPECT_EQ(static_cast<const u8*>(arrays.Color.Data)[12 * 12], 2u);
    EXPECT_EQ(mesh->getMeshBuffer(1)->getVertexIndexEnd(), 5u) << "legs alone";
}

// Skinned into its slice, each module's vertices are where it would be
// skinned alone.
TEST_F(ModularSkinnedMeshes, TheMergedSkinIsEachModuleSkinnedAlone)
{
    buildCharacter();
    std::vector<scene::ISceneNode*> alone;
    collect(built, collada::ESNT_COLLADA_SKIN, alone);
    ASSERT_EQ(alone.size(), 2u);
    // Animated once before the three draws, so that the single skins and the merged one see the
    // same joint positions.
    built->OnAnimate(0);
    // at() throws when nothing was drawn, which fails the test instead of reading past the end.
    std::vector<core::vector3df> expected = drawFrame(alone[0]).at(0).positions;
    const std::vector<core::vector3df> torso = drawFrame(alone[1]).at(0).positions;
    // Appended in the order of the merge: head's 10 vertices, then the torso's 20.
    expected.insert(expected.end(), torso.begin(), torso.end());

    const std::vector<Draw> draws = drawFrame(node);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].positions, expected);
    // Vertex 3 lies at (3, 1, 0), and joint 0 adds (10, 0, 0).
    EXPECT_EQ(draws[0].positions[3], core::vector3df(13, 1, 0)) << "head: joint 0";
    // Merged vertex 13 is the torso's vertex 3 at (3, 3, 0), and joint 1 adds (0, 20, 0).
    EXPECT_EQ(draws[0].positions[13], core::vector3df(3, 23, 0)) << "torso: joint 1";
    // The joints have already placed the vertices, so the world matrix has to be the identity or
    // they would be moved twice.
    EXPECT_EQ(draws[0].world, core::matrix4());
    EXPECT_EQ(draws[1].positions[4], core::vector3df(14, 4, 0)) << "legs";
    // The draws have given back what they were granted, and the mesh no longer counts itself as
    // holding memory.
    EXPECT_EQ(CProcessBufferHeap::instance().used(), 0u);
    EXPECT_FALSE(mesh->ProcessBufferInUse);
}

// Each category is an enumeration of its module names and "not used (-1)";
// reading the attributes back chooses the modules named, and the node's
// materials follow the merged buffers.
TEST_F(ModularSkinnedMeshes, AttributesNameAndChooseTheModules)
{
    buildCharacter();
    EnumRecorder out;
    node->serializeAttributes(&out);
    // Culling takes entry 0, so category c is entry c + 1 below. Stopping here on a wrong count
    // keeps those accesses in range.
    ASSERT_EQ(out.enums.size(), 4u) << "automatic culling, then the three categories";
    const std::vector<std::string> head = { "#head", "#hat", "not used (-1)" };
    EXPECT_EQ(out.enums[1].name, "Head");
    EXPECT_EQ(out.enums[1].literals, head);
    // The value is the index of the chosen literal, which is also the module's index in its
    // category.
    EXPECT_EQ(out.enums[1].value, 0);
    EXPECT_EQ(out.enums[3].literals, (std::vector<std::string>{ "#legs", "not used (-1)" }));

    io::CAttributes* in = new io::CAttributes;
    const c8* const headLiterals[] = { "#head", "#hat", "not used (-1)", nullptr };
    // The choice is given in two forms, an enumeration for the head and plain strings for the
    // others; both have to be matched to a module by name.
    in->addEnum("Head", 1, headLiterals);
    in->addString("Body", "#torso");
    in->addString("Legs", "not used (-1)");
    node->deserializeAttributes(in);
    in->drop();
    EXPECT_EQ(mesh->getCurrentModuleId(0), 1);
    EXPECT_EQ(mesh->getCurrentModuleId(1), 0);
    // The literal "not used (-1)" empties the category, which reads back as -1.
    EXPECT_EQ(mesh->getCurrentModuleId(2), -1);
    // The legs were the only module binding material 1, so without them no second buffer is built
    // and the node has one material fewer.
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u) << "the legs' buffer is gone";
    EXPECT_EQ(node->getMaterialCount(), 1u);
    // The hat's 4 vertices and the torso's 20.
    EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexIndexEnd(), 24u) << "hat and torso";
    EXPECT_EQ(drawFrame(node).size(), 1u);

    EnumRecorder again;
    node->serializeAttributes(&again);
    EXPECT_EQ(again.enums[1].value, 1);
    EXPECT_EQ(again.enums[3].value, -1);
    EXPECT_STREQ(again.getAttributeAsEnumeration("Head"), "#hat");
}

TEST_F(ModularSkinnedMeshes, CategoriesModulesAndSlotsAnswerInRange)
{
    // Two slots beyond the three categories: slots 3 and 4 exist but have no category to choose
    // from.
    Scene file = characterScene(2);
    file.controllers.push_back(Controller("blend", 1, { 0 }, { 0.5f }));
    file.controllers.back().base = "#gHead";
    // A skin whose source is the morph rather than a geometry.
    file.controllers.push_back(moduleSkin("blendSkin", "#blend", 10, 0));
    // Both go to the category "Body" behind "#torso", as its modules 1 and 2.
    for (const char* module : { "#blend", "#blendSkin" })
        file.visualScenes[0].nodes[1].instances[0].categories[1].modules.push_back(controllerInstance(module));
    file.visualScenes[0].nodes[1].instances[0].categories[2].modules[0].bindings.clear();
    buildCharacter(file);
    EXPECT_EQ(mesh->MaterialBindings[1], nullptr) << "legs bind no material: drawn with their buffer's own";
    EXPECT_EQ(mesh->getCategoryCount(), 3u);
    EXPECT_EQ(mesh->getSlotCount(), 5u);
    EXPECT_STREQ(mesh->getCategoryName(2), "Legs");
    // Names asked for out of range answer null, while the id queries below answer -1.
    EXPECT_EQ(mesh->getCategoryName(3), nullptr);
    EXPECT_EQ(mesh->getCategoryModuleCount(0), 2u);
    EXPECT_STREQ(mesh->getModuleName(0, 1), "#hat");
    EXPECT_EQ(mesh->getModuleName(0, 2), nullptr);
    EXPECT_EQ(mesh->getModuleName(7, 0), nullptr);
    // The id is the module's index within its own category, so modules of different categories can
    // share a number.
    EXPECT_EQ(mesh->getModuleId("#torso"), 0);
    EXPECT_EQ(mesh->getModuleId("#hat"), 1);
    EXPECT_EQ(mesh->getModuleId("#none"), -1);
    EXPECT_EQ(mesh->getCurrentModuleId(3), -1) << "an additional slot";
    EXPECT_EQ(mesh->getCurrentModuleId(99), -1);
    // None of the queries above may log an error; checked here so that the three errors counted
    // later belong to the three refused choices.
    EXPECT_TRUE(errors().empty());

    mesh->setCategoryModule(3, 0);
    EXPECT_EQ(mesh->getCurrentModuleId(3), -1) << "no category, no module";
    // The torso was chosen until now. A refused module empties the slot instead of leaving the
    // earlier choice in place.
    mesh->setCategoryModule(1, 1);
    EXPECT_EQ(mesh->getCurrentModuleId(1), -1) << "a morph is no module";
    mesh->setCategoryModule(1, 2);
    EXPECT_EQ(mesh->getCurrentModuleId(1), -1) << "nor is a skin of a morph";
    EXPECT_EQ(errors().size(), 3u);
    EXPECT_EQ(root()->MorphingMeshes.getSize(), 0u) << "refused meshes leave the root's lists";
    // The torso module is no longer among them, since its slot was emptied by the refusals.
    EXPECT_EQ(root()->SkinnedMeshes.getSize(), 4u) << "the head and legs modules and the two skins shown alone";

    // Only slot 0, the head, is left. The legs go with their slot, and their buffer with them.
    EXPECT_EQ(mesh->setModuleCount(1, false), 0);
    EXPECT_EQ(mesh->getMeshBufferCount(), 1u) << "dropped modules leave the merged buffers at once";
}

// A module that would take its buffer past 65,536 vertices is refused.
TEST_F(ModularSkinnedMeshes, MergedBuffersStopAt65536Vertices)
{
    Scene file = characterScene();
    // Two modules of this size make exactly 65,536 vertices, the most that 16-bit indices from 0
    // to 65,535 can reach; a third would make 98,304.
    file.geometries.push_back(moduleGeometry("gBig", 32768, 0));
    for (const char* id : { "big0", "big1", "big2" })
        file.controllers.push_back(moduleSkin(id, "#gBig", 32768, 0));
    Instance& character = file.visualScenes[0].nodes[1].instances[0];
    // The three bind the same material, so they would all have to go into one buffer.
    character.categories = { categoryOf("A", "#big0", { controllerInstance("#big0", { 0 }) }),
                             categoryOf("B", "#big1", { controllerInstance("#big1", { 0 }) }),
                             categoryOf("C", "#big2", { controllerInstance("#big2", { 0 }) }) };
    buildCharacter(file);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    // The limit itself is allowed: the second module fills the buffer completely, and only the
    // third is refused.
    EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexIndexEnd(), 65536u);
    EXPECT_EQ(mesh->getCurrentModuleId(2), -1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("65,536"), std::string::npos) << errors()[0];
}

// Overrides the one step by which a rebuild gets its data block, so that a test can make the same
// mesh succeed first and fail afterwards.
class BlockRefusingMesh : public CColladaModularSkinnedMesh
{
public:
    using CColladaModularSkinnedMesh::CColladaModularSkinnedMesh;
    // Read only by the override below. While the base constructor runs, virtual calls still reach
    // the base version, so refusing takes effect only once the mesh is complete.
    bool refuse = false;

protected:
    u8* allocateBlock(u32 bytes) override
    {
        return refuse ? nullptr : CColladaModularSkinnedMesh::allocateBlock(bytes);
    }
};

// Without a data block the rebuild stops with 1 and the buffers from there
// on are not drawn.
TEST_F(ModularSkinnedMeshes, ARebuildWithoutABlockAnswersOne)
{
    buildCharacter();
    // The character's instance is taken from the loaded file, where it is the first instance of
    // the second node, so that a second mesh can be built over the same data.
    collada::SInstanceModularSkin* instance =
        mesh->getDatabase().getRoot()->visualScenes[0].nodes[1].instances[0].as<collada::SInstanceModularSkin>();
    BlockRefusingMesh* refusing = new BlockRefusingMesh(mesh->getDatabase(), instance, root(), -1, true, nullptr);
    // The first rebuild succeeds, so the failure that follows has to replace buffers that were
    // already there.
    EXPECT_EQ(refusing->updateBuffer(true), 0);
    refusing->refuse = true;
    EXPECT_EQ(refusing->updateBuffer(true), 1);
    // The count stays at 2 although both entries are null, so code that walks the buffers has to
    // test each pointer.
    ASSERT_EQ(refusing->getMeshBufferCount(), 2u);
    EXPECT_EQ(refusing->getMeshBuffer(0), nullptr);
    EXPECT_EQ(refusing->getMeshBuffer(1), nullptr);
    auto* shown = new CModularSkinnedMeshSceneNode(refusing, nullptr, nullptr, -1);
    // Dropped only after the node has taken the mesh. The same goes for the node below, which is
    // still used after its drop because the root holds it as a child.
    refusing->drop();
    smgr.getRootSceneNode()->addChild(shown);
    shown->drop();
    EXPECT_TRUE(drawFrame(shown).empty());
}

// Skinning is switched only while a draw holds run-time memory, and then
// reaches every module.
TEST_F(ModularSkinnedMeshes, SkinningIsSwitchedOnlyDuringADraw)
{
    buildCharacter();
    // Outside a draw the call is ignored, not remembered for the next one.
    mesh->setIsSkinningEnabled(false);
    EXPECT_TRUE(mesh->isSkinningEnabled()) << "no draw holds memory";
    // Prepares buffer 0 as a draw would and is granted memory to fill; this opens the time in
    // which the switch works.
    ASSERT_EQ(mesh->onPrepareBufferForRendering(scene::IColladaMesh::EPBS_DRAW, &smgr.driver, 0),
              u32(video::EPBR_FILL));
    EXPECT_TRUE(mesh->ProcessBufferInUse);
    mesh->setIsSkinningEnabled(false);
    EXPECT_FALSE(mesh->isSkinningEnabled());
    auto* head = dynamic_cast<scene::CColladaSkinnedMesh*>(*root()->SkinnedMeshes.begin());
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->isSkinningEnabled()) << "the modules follow";
    // Has to follow a preparation that granted memory: it clears the mark and returns the bytes to
    // the heap, which the next two checks confirm.
    mesh->releaseProcessBuffer(&smgr.driver, 0);
    EXPECT_FALSE(mesh->ProcessBufferInUse);
    EXPECT_EQ(CProcessBufferHeap::instance().used(), 0u);
    // The switch outlasts the release. A preparation that answers NONE was granted nothing, so no
    // release follows it.
    EXPECT_EQ(mesh->onPrepareBufferForRendering(scene::IColladaMesh::EPBS_DRAW, &smgr.driver, 0), u32(video::EPBR_NONE))
        << "off: nothing to skin";
}

} // namespace
} // namespace colladatest
