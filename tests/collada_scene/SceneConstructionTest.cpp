// Building scene graphs from scene files: tree shape, cameras and their
// targets, meshes through a factory, material bindings, external files and
// how long a file stays loaded.

#include "support/ColladaFixture.h"

#include "collada/CCameraSceneNode.h"
#include "collada/CColladaFactory.h"
#include "collada/CLightSceneNode.h"
#include "collada/CRootSceneNode.h"
#include "scene/IColladaMesh.h"
#include "support/CapturedLog.h"
#include "support/StandInMeshFactory.h"

#include <functional>

namespace colladatest {
namespace {

using collada::CColladaDatabase;
using scene::ISceneNode;

using MeshFactory = testsupport::StandInMeshFactory;
using FakeMeshNode = testsupport::StandInMeshNode;

// Only the direct children are listed, in stored order, so one comparison checks names, count and
// order at a single level.
std::vector<std::string> childNames(const ISceneNode* node)
{
    std::vector<std::string> names;
    for (const ISceneNode* child : node->getChildren())
        names.push_back(child->getName());
    return names;
}

// Steps an iterator from the front to reach the child. The index must be below the child count, as
// nothing here checks it; tests that depend on the count assert it first.
const ISceneNode* child(const ISceneNode* node, size_t index)
{
    auto it = node->getChildren().begin();
    for (size_t i = 0; i < index; ++i)
        ++it;
    return *it;
}

// Each test edits or writes a scene description, builds it through build() and inspects the
// resulting nodes. The shared shape mixes nodes with two instances, one instance and none, so the
// same records can be checked with and without node optimization.
class SceneConstruction : public ColladaFixture
{
protected:
    // A: a camera and a light, then B (no instance) holding C (a camera)
    // and D (a geometry; see geometryless()).
    static Scene shapeScene()
    {
        // The position and scale are set so that tests can see which node receives the record's
        // transform: the group node normally, the camera itself when nodes are optimized.
        Node c = nodeOf("C", {}, { instanceOf(CAMERA, "#cam") });
        c.position[0] = 5;
        c.scale[1] = 2;
        // D has a child as well as an instance, which shows what becomes of E when the geometry
        // builds nothing.
        Node d = nodeOf("D", { nodeOf("E") }, { instanceOf(GEOMETRY, "#g") });
        Node b = nodeOf("B", { c, d });
        Node a = nodeOf("A", { b }, { instanceOf(CAMERA, "#cam"), instanceOf(LIGHT, "#light") });
        Scene scene = sceneOf({ a });
        // The last field is the target. Both camera instances, under A and under C, use this one
        // record and so aim at the same node B.
        scene.cameras.push_back(Camera{ "cam", false, 60, 1, "#B" });
        scene.lights.push_back(Light{ "light" });
        scene.geometries.push_back(Geometry{ "g" });
        return scene;
    }
    // The shape with D's geometry kept for morphs only, so it builds nothing.
    static Scene geometryless()
    {
        Scene scene = shapeScene();
        scene.geometries[0].morphTargetOnly = true;
        return scene;
    }

    // The returned root carries a reference that the test must drop, and that drop also lets the
    // file unload. Without a factory argument the database's default one is used.
    ISceneNode* build(const char* name, collada::CColladaFactory* factory = &CColladaDatabase::DefaultFactory)
    {
        return CColladaDatabase::constructScene(name, factory);
    }
};

// A has two instances and one child record, so its built children are camera, light and then B at
// index 2.
TEST_F(SceneConstruction, EveryNodeRecordIsAGroupNodeWithInstancesAheadOfChildren)
{
    write("shape.bdae", geometryless());
    ISceneNode* scene = build("shape.bdae");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getType(), scene::ESCENE_NODE_TYPE(collada::ESNT_COLLADA_ROOT));
    // The root is identified by the absolute path of its file, while the nodes below keep the ids
    // from their records.
    EXPECT_STREQ(scene->getUID(), absolute("shape.bdae").c_str());
    EXPECT_EQ(childNames(scene), std::vector<std::string>{ "visual" });
    const ISceneNode* a = child(child(scene, 0), 0);
    EXPECT_STREQ(a->getName(), "A-name");
    EXPECT_STREQ(a->getUID(), "A");
    EXPECT_STREQ(a->getScopeID(), "A-sid");
    ASSERT_EQ(a->getChildren().getSize(), 3u);
    EXPECT_EQ(child(a, 0)->getType(), scene::ESCENE_NODE_TYPE(collada::ESNT_COLLADA_CAMERA));
    EXPECT_EQ(child(a, 1)->getType(), scene::ESNT_LIGHT);
    const ISceneNode* b = child(a, 2);
    EXPECT_EQ(childNames(b), (std::vector<std::string>{ "C-name", "D-name" }));
    // The transform sits on the group node C; its camera is a separate node one level further
    // down.
    EXPECT_EQ(child(b, 0)->getPosition().X, 5);
    EXPECT_EQ(child(child(b, 0), 0)->getType(), scene::ESCENE_NODE_TYPE(collada::ESNT_COLLADA_CAMERA));
    // D's morph-only geometry adds no node, so E is the only child left, yet D itself remains.
    EXPECT_EQ(childNames(child(b, 1)), std::vector<std::string>{ "E-name" });
    scene->drop();
}

// A single instance becomes the node; one that builds nothing leaves the
// record out with its children.
TEST_F(SceneConstruction, OptimizedNodesAreTheirSingleInstance)
{
    // Set before the build, because the choice between a group node and a bare instance is made
    // during construction.
    CColladaDatabase::OptimizeSceneNodes = true;
    write("shape.bdae", geometryless());
    ISceneNode* scene = build("shape.bdae");
    ASSERT_NE(scene, nullptr);
    // A has two instances and B has none, so neither can be replaced by a single instance. Both
    // stay group nodes and B keeps index 2.
    const ISceneNode* b = child(child(child(scene, 0), 0), 2);
    // D's only instance builds nothing, so D is missing and E goes with it.
    EXPECT_EQ(childNames(b), std::vector<std::string>{ "C-name" });
    const ISceneNode* c = child(b, 0);
    EXPECT_EQ(c->getType(), scene::ESCENE_NODE_TYPE(collada::ESNT_COLLADA_CAMERA));
    EXPECT_EQ(c->getPosition().X, 5);
    // The camera takes over C's own transform: only the Y scale was set to 2, the other axes stay
    // at 1.
    EXPECT_EQ(c->getScale(), core::vector3df(1, 2, 1));
    EXPECT_TRUE(c->getChildren().empty());
    scene->drop();
}

// Covers a target that exists, an empty target and one that names no node. The last two both leave
// the camera without a target, and construction still succeeds.
TEST_F(SceneConstruction, CamerasTargetTheNodeTheirRecordNames)
{
    Scene scene = shapeScene();
    scene.cameras.push_back(Camera{ "free", false, 60, 1, "" });
    scene.cameras.push_back(Camera{ "lost", false, 60, 1, "#nobody" });
    // Added to A's instances after its first camera and light, so both are built before anything
    // in B's subtree.
    scene.visualScenes[0].nodes[0].instances.push_back(instanceOf(CAMERA, "#free"));
    scene.visualScenes[0].nodes[0].instances.push_back(instanceOf(CAMERA, "#lost"));
    write("cams.bdae", scene);
    ISceneNode* root = build("cams.bdae");
    ASSERT_NE(root, nullptr);
    auto* rootNode = dynamic_cast<collada::CRootSceneNode*>(root);
    ASSERT_NE(rootNode, nullptr);
    EXPECT_TRUE(rootNode->isConstructed());
    std::vector<const ISceneNode*> targets;
    // The list follows construction order: A's camera, "free", "lost", then C's camera, since
    // instances come ahead of children.
    for (collada::CCameraSceneNode* camera : rootNode->Cameras)
        targets.push_back(camera->getTargetNode());
    ASSERT_EQ(targets.size(), 4u);
    // B is built after this camera, so its target can only be settled once the node exists.
    ASSERT_NE(targets[0], nullptr);
    EXPECT_STREQ(targets[0]->getUID(), "B");
    EXPECT_EQ(targets[1], nullptr);
    EXPECT_EQ(targets[2], nullptr);
    EXPECT_EQ(targets[3], targets[0]);
    EXPECT_EQ(rootNode->Lights.getSize(), 1u);
    root->drop();
}

// Two nodes share the id "x" and differ by name. Pre-order visits top, a, b, deep and then
// shallow, so "deep" wins although "shallow" is nearer the top; a level-by-level search would give
// the other answer.
TEST_F(SceneConstruction, GetNodeWalksPreOrderAndTakesTheFirstMatch)
{
    Node deep = nodeOf("x");
    deep.name = "deep";
    Node shallow = nodeOf("x");
    shallow.name = "shallow";
    Scene scene = sceneOf({ nodeOf("top", { nodeOf("a", { nodeOf("b", { deep }) }), shallow }) });
    write("nodes.bdae", scene);
    const CColladaDatabase database("nodes.bdae");
    collada::SNode& top = database.getRoot()->visualScenes[0].nodes[0];
    // The search includes the node it starts from, and takes a plain id without the leading "#".
    EXPECT_EQ(database.getNode("top", top), &top);
    ASSERT_NE(database.getNode("x", top), nullptr);
    EXPECT_STREQ(database.getNode("x", top)->name.c_str(), "deep");
    EXPECT_STREQ(database.getNode("b", top)->id.c_str(), "b");
    EXPECT_EQ(database.getNode("none", top), nullptr);
}

TEST_F(SceneConstruction, FileStaysLoadedExactlyAsLongAsSomethingBuiltFromIt)
{
    write("shape.bdae", shapeScene());
    ISceneNode* scene = build("shape.bdae");
    ASSERT_NE(scene, nullptr);
    // With false the cache only looks the file up. That is why the same call can return null after
    // the drop, though the file was written and could be loaded.
    EXPECT_NE(cache->get("shape.bdae", false), nullptr);
    scene->drop();
    EXPECT_EQ(cache->get("shape.bdae", false), nullptr);
}

// The scene instance names no visual scene in the file. The result is a root without children, not
// null, so a non-null root does not prove that there is any content.
TEST_F(SceneConstruction, NoVisualSceneInstanceBuildsAnEmptyRoot)
{
    Scene scene = shapeScene();
    scene.sceneInstances = { "#other" };
    write("empty.bdae", scene);
    ISceneNode* root = build("empty.bdae");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->getChildren().empty());
    root->drop();
}

// Defaults serve everything the factory leaves alone; mesh nodes take the
// instance's layer and get the node's user properties.
TEST_F(SceneConstruction, FactoryOverridingOnlyMeshesStillGetsDefaultCamerasAndLights)
{
    Scene scene = shapeScene();
    // Follows A, then its child B, then B's second child D. It is a reference, so the edits below
    // change the scene that gets written.
    Node& d = scene.visualScenes[0].nodes[0].children[0].children[1];
    d.instances[0].renderingLayer = 7;
    d.hasUserProperties = true;
    d.userProperties = "zone\r\n";
    write("mesh.bdae", scene);
    MeshFactory factory;
    ISceneNode* root = build("mesh.bdae", &factory);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(factory.meshNodes, 1);
    // From the root: the visual scene, A, then index 2 for B behind the camera and light, then
    // index 1 for D.
    const ISceneNode* dNode = child(child(child(child(root, 0), 0), 2), 1);
    // The mesh node comes first and E second, as instances precede children.
    ASSERT_EQ(dNode->getChildren().getSize(), 2u);
    const auto* meshNode = dynamic_cast<const FakeMeshNode*>(child(dNode, 0));
    ASSERT_NE(meshNode, nullptr);
    EXPECT_EQ(meshNode->getRenderingLayer(), 7);
    ASSERT_NE(meshNode->userData, nullptr);
    // The text arrives unchanged, line ending included.
    EXPECT_STREQ(static_cast<collada::SUserProperty*>(meshNode->userData)->text.c_str(), "zone\r\n");
    EXPECT_EQ(child(child(child(root, 0), 0), 0)->getType(), scene::ESCENE_NODE_TYPE(collada::ESNT_COLLADA_CAMERA));
    root->drop();
}

// Bindings name materials by index, or in another file that then stays
// loaded while the mesh uses its record; bindings past the buffers are
// ignored.
TEST_F(SceneConstruction, MaterialBindingsFillOneSlotPerBuffer)
{
    Scene library;
    library.effects.push_back(Effect{ "e" });
    library.materials.push_back(Material{ "shared", 0, -1, -1 });
    write("lib/materials.bdae", library);
    Scene scene = sceneOf({ nodeOf("n", {}, { instanceOf(GEOMETRY, "#g") }) });
    scene.geometries.push_back(Geometry{ "g" });
    scene.effects.push_back(Effect{ "e" });
    scene.materials = { Material{ "m0", 0, -1, -1 }, Material{ "m1", 0, -1, -1 } };
    // Slot i takes binding i. Slot 0 names material index 1, so it gets "m1" and not "m0"; slot 1
    // gets "shared" from the other file; the third binding has no buffer and is dropped. The file
    // name has no directory, so it is resolved beside the scene in lib.
    scene.visualScenes[0].nodes[0].instances[0].bindings = { Binding{ "", "", 1 },
                                                             Binding{ "materials.bdae", "#shared", 0 },
                                                             Binding{ "", "", 0 } };
    write("lib/scene.bdae", scene);
    MeshFactory factory;
    ISceneNode* root = build("lib/scene.bdae", &factory);
    ASSERT_NE(root, nullptr);
    const auto* meshNode = dynamic_cast<const FakeMeshNode*>(child(child(child(root, 0), 0), 0));
    ASSERT_NE(meshNode, nullptr);
    const auto& bindings = meshNode->mesh->MaterialBindings;
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_STREQ(bindings[0]->id.c_str(), "m1");
    ASSERT_NE(bindings[1], nullptr);
    EXPECT_STREQ(bindings[1]->id.c_str(), "shared");
    EXPECT_NE(cache->get("lib/materials.bdae", false), nullptr);
    root->drop();
    // Dropping the root frees the mesh and with it the last use of the library's record, so both
    // files unload.
    EXPECT_EQ(cache->get("lib/materials.bdae", false), nullptr);
    EXPECT_EQ(cache->get("lib/scene.bdae", false), nullptr);
}

// Skinned controllers get skin nodes, morphs plain mesh nodes; geometries
// kept only as morph targets build nothing.
TEST_F(SceneConstruction, ControllersAndGeometriesPickTheirNodeKind)
{
    Scene scene = sceneOf({ nodeOf("skin", {}, { instanceOf(CONTROLLER, "#skin") }),
                            nodeOf("morph", {}, { instanceOf(CONTROLLER, "#morph") }),
                            nodeOf("target", {}, { instanceOf(GEOMETRY, "#target") }) });
    scene.geometries = { Geometry{ "base" }, Geometry{ "target", true } };
    // The second field picks the kind: 0 for a skin, 1 for a morph. The morph uses geometry 1,
    // "target", at weight 0.5.
    scene.controllers = { Controller{ "skin", 0 }, Controller{ "morph", 1, { 1 }, { 0.5f } } };
    write("controllers.bdae", scene);
    MeshFactory factory;
    ISceneNode* root = build("controllers.bdae", &factory);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(factory.skinNodes, 1);
    // Only the morph counts here: the skin went to skinNodes, and the geometry marked as a morph
    // target asked for no node.
    EXPECT_EQ(factory.meshNodes, 1);
    auto* rootNode = dynamic_cast<collada::CRootSceneNode*>(root);
    EXPECT_EQ(rootNode->SkinnedMeshes.getSize(), 1u);
    EXPECT_EQ(rootNode->MorphingMeshes.getSize(), 1u);
    const ISceneNode* visual = child(root, 0);
    // Both sides are cast because the node type and the collada constants belong to different
    // enums.
    EXPECT_EQ(u32(child(child(visual, 0), 0)->getType()), u32(collada::ESNT_COLLADA_SKIN));
    EXPECT_EQ(child(child(visual, 0), 0)->getAutomaticCulling(), scene::EAC_FRUSTUM_BOX);
    EXPECT_EQ(u32(child(child(visual, 1), 0)->getType()), u32(collada::ESNT_COLLADA_MESH));
    EXPECT_TRUE(child(visual, 2)->getChildren().empty());
    root->drop();
}

TEST_F(SceneConstruction, EmittersTakeTheirLayerAndForcesTheirKind)
{
    Instance emitter = instanceOf(EMITTER, "#em");
    emitter.renderingLayer = 5;
    emitter.forces = { "#wind", "#pull" };
    Scene scene = sceneOf({ nodeOf("e", {},
                                   { emitter, instanceOf(FORCE, "#wind"), instanceOf(FORCE, "#pull"),
                                     instanceOf(FORCE, "#push"), instanceOf(FORCE, "#odd") }) });
    scene.emitters = { "em" };
    // The second field is the force's kind. Kinds 0 to 2 each reach the factory once, while 7
    // matches none and yields no node.
    scene.forces = { Force{ "wind", 1 }, Force{ "pull", 0 }, Force{ "push", 2 }, Force{ "odd", 7 } };
    write("particles.bdae", scene);
    MeshFactory factory;
    ISceneNode* root = build("particles.bdae", &factory);
    ASSERT_NE(root, nullptr);
    const ISceneNode* node = child(child(root, 0), 0);
    // Five instances give four children: the emitter, "wind", "pull" and "push". "odd" is left out
    // without failing the build.
    ASSERT_EQ(node->getChildren().getSize(), 4u);
    EXPECT_EQ(child(node, 0)->getRenderingLayer(), 5);
    // Counts the two names in the emitter's own force list, not the force instances on the node.
    EXPECT_EQ(factory.forceNames, 2);
    EXPECT_EQ(factory.forcesByType[0], 1);
    EXPECT_EQ(factory.forcesByType[1], 1);
    EXPECT_EQ(factory.forcesByType[2], 1);
    root->drop();
}

TEST_F(SceneConstruction, ExternalGeometryComesFromTheFileBesideAndIsReportedWhenMissing)
{
    Scene scene =
        sceneOf({ nodeOf("n", {}, { instanceOf(GEOMETRY, "#g") }), nodeOf("m", {}, { instanceOf(GEOMETRY, "#g") }) });
    // Both nodes ask for "#g" and differ only in the file: one exists without that geometry, the
    // other does not exist at all, so each gives its own error.
    scene.visualScenes[0].nodes[0].instances[0].file = "parts.bdae";
    scene.visualScenes[0].nodes[1].instances[0].file = "absent.bdae";
    Scene parts;
    parts.geometries.push_back(Geometry{ "other" });
    write("dir/scene.bdae", scene);
    write("dir/parts.bdae", parts);
    // Capture has to start before the build, as the errors are logged while the nodes are
    // constructed.
    testsupport::CaptureLog();
    ISceneNode* root = build("dir/scene.bdae");
    testsupport::DropCapturedLog();
    ASSERT_NE(root, nullptr);
    // The errors come in node order and show the file name as the instance wrote it, without the
    // "dir/" it was resolved against.
    EXPECT_EQ(errors(),
              (std::vector<std::string>{ "Geometry not found: parts.bdae#g", "File not found: absent.bdae" }));
    // Loaded beside the scene, and kept: construction pauses auto-unload.
    EXPECT_NE(cache->get("dir/parts.bdae", false), nullptr);
    root->drop();
}

} // namespace
} // namespace colladatest
