/*
 * Exercises the scene manager through its public calls: node lookups, scene time, deferred
 * deletion, loading of meshes and scenes, and node creation through factories. Small helper
 * loaders, factories and nodes record what they are asked, or mark what they make with a name or
 * frame count, so a test can tell which one answered. The clock and scene builder hooks are plain
 * functions without a user pointer, so they work through file-level variables. Those hooks are
 * static and outlive a fixture, so the tests that install them also reset them.
 */
#include "SceneTestSupport.h"

#include "io/CMemoryReadFile.h"
#include "os/Timer.h"
#include "scene/CEmptySceneNode.h"
#include "scene/ICameraSceneNode.h"
#include "scene/IMeshCache.h"
#include "scene/IMeshLoader.h"
#include "scene/ISceneNodeFactory.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"
#include "support/ScratchFolder.h"

using namespace scenetest;

namespace {

class SceneManager : public SceneFixture
{
};

// A node that records the times it is given.
class TimedNode : public ProbeNode
{
public:
    TimedNode() : ProbeNode("timed", nullptr, scene::ESNRP_SOLID) { }
    void OnAnimate(u32 timeMs) override
    {
        // The prefix shows which of the two calls the manager chose for this update.
        times.push_back("animate " + std::to_string(timeMs));
        ProbeNode::OnAnimate(timeMs);
    }
    void OnUpdateTime(u32 timeMs) override
    {
        times.push_back("time " + std::to_string(timeMs));
        ProbeNode::OnUpdateTime(timeMs);
    }
    std::vector<std::string> times;
};

// Nothing advances this, so real time stands still and the times in the test come from setTime and
// the deltas alone.
u32 s_clock = 0;
u32 fakeClock()
{
    return s_clock;
}

// Loads files ending in its extension as an empty animated mesh.
class FakeLoader : public scene::IMeshLoader
{
public:
    FakeLoader(const char* name, const char* extension, std::vector<std::string>* asked)
        : name(name), extension(extension), asked(asked)
    {
    }
    // Logs the question, then accepts a name whose tail equals the extension. For "level.msh" and
    // ".msh" that compares 4 characters from position 5. The length test comes first because the
    // subtraction would wrap around for a shorter name. The comparison is case-sensitive, so
    // "Level.MSH" is accepted only because the manager asks with a lower-case name.
    bool isALoadableFileExtension(const c8* fileName) const override
    {
        asked->push_back(this->name + ":" + fileName);
        const std::string name(fileName);
        return name.size() >= extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
    }
    // The mesh names its loader through its frame count, so a test can tell
    // which loader made it.
    scene::IAnimatedMesh* createMesh(io::IReadFile*) override
    {
        auto* mesh = new scene::SAnimatedMesh;
        for (u32 i = 0; i < frames; ++i) {
            scene::SMesh* frame = new scene::SMesh;
            mesh->addMesh(frame);
            // The animated mesh keeps its own reference to the frame, so the one from new is given
            // back here. The mesh itself is returned with its first reference, which passes to the
            // caller.
            frame->drop();
        }
        return mesh;
    }
    u32 frames = 0;
    std::string name;
    std::string extension;
    // Not owned. Both loaders write to the same list, which shows who was asked and in what order.
    std::vector<std::string>* asked;
};

} // namespace

TEST_F(SceneManager, LookUps)
{
    scene::ISceneNode* group = smgr->addEmptySceneNode(nullptr, 7);
    group->setName("Group");
    // Shares its name, apart from case, and its id with the second board. It sits inside the
    // group, which was added first, so a depth-first search meets it earlier.
    ProbeNode* board = addProbe("BOARD", scene::ESNRP_SOLID, nullptr, -1, group);
    board->setID(9);
    ProbeNode* second = addProbe("board", scene::ESNRP_SOLID);
    second->setID(9);

    EXPECT_EQ(smgr->getSceneNodeFromName("board"), board);
    // The second argument is where the search starts, and that node is itself a candidate, so the
    // earlier board is passed over.
    EXPECT_EQ(smgr->getSceneNodeFromName("board", second), second);
    EXPECT_EQ(smgr->getSceneNodeFromName("missing"), nullptr);
    EXPECT_EQ(smgr->getSceneNodeFromId(9), board);
    // The root takes part in searches and is visited first, so it answers both to id -1 and to
    // ESNT_ANY.
    EXPECT_EQ(smgr->getSceneNodeFromId(-1), smgr->getRootSceneNode());
    EXPECT_EQ(smgr->getSceneNodeFromType(scene::ESNT_ANY), smgr->getRootSceneNode());
    EXPECT_EQ(smgr->getSceneNodeFromType(scene::ESNT_EMPTY), group);
    EXPECT_EQ(smgr->getSceneNodeFromType(scene::ESNT_CAMERA), nullptr);
    core::array<scene::ISceneNode*> all;
    smgr->getSceneNodesFromType(scene::ESNT_ANY, all);
    // Parents come before their children and siblings in the order added: root, group, the board
    // in the group, then the second board.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1], group);
    EXPECT_EQ(all[2], board);
    EXPECT_EQ(all[3], second);
    EXPECT_EQ(smgr->getRootSceneNode()->getType(), scene::ESNT_SCENE_MANAGER);
}

TEST_F(SceneManager, SceneTimeAccumulatesAndTicksTheTree)
{
    os::Timer::setRealTimeSource(fakeClock);
    os::Timer::initTimer();
    os::Timer::setTime(5000);
    os::Timer::tick();
    TimedNode* node = new TimedNode;
    smgr->getRootSceneNode()->addChild(node);
    // The time sums up as 5000 from the clock, 5016, 5032.5, 5032.75, 5033 and then far below
    // zero, which is held at 0. Nodes receive whole milliseconds with the fraction cut off, so
    // 5032 appears twice before 5033. The flag selects the call: false gives OnAnimate, true gives
    // OnUpdateTime.
    smgr->update(scene::SCENE_TIME_FROM_CLOCK, false);
    smgr->update(16.0f, false);
    smgr->update(16.5f, true);
    smgr->update(0.25f, true); // fractions add up in the scene time
    smgr->update(0.25f, true);
    smgr->update(-1.0e9f, false);
    EXPECT_EQ(node->times,
              (std::vector<std::string>{ "animate 5000", "animate 5016", "time 5032", "time 5032", "time 5033",
                                         "animate 0" }));
    node->drop();
    // The time source is static, so without this the frozen clock would carry over into later
    // tests.
    os::Timer::setRealTimeSource(nullptr);
}

TEST_F(SceneManager, DeletionQueueRemovesAtTheEndOfTheFrame)
{
    ProbeNode* node = addProbe("doomed", scene::ESNRP_SOLID);
    // Keeps the node alive after the manager lets go of it, so it can still be inspected.
    node->grab();
    smgr->addToDeletionQueue(node);
    smgr->addToDeletionQueue(node);
    smgr->addToDeletionQueue(nullptr);
    // The four are the parent's child list, the grab above and one for each of the two queue
    // entries. The duplicate is queued again, while the null adds nothing.
    EXPECT_EQ(node->getReferenceCount(), 4);
    smgr->drawAll();
    EXPECT_EQ(drawn, std::vector<std::string>{ "doomed" }); // still drawn in its last frame
    EXPECT_EQ(node->getParent(), nullptr);
    // Only the test's own grab is left; the queue and the parent have given back their three.
    EXPECT_EQ(node->getReferenceCount(), 1);
    node->drop();
}

TEST_F(SceneManager, ClearingLeavesNoCamera)
{
    smgr->addCameraSceneNode();
    addProbe("a", scene::ESNRP_SOLID);
    // Goes through the root rather than smgr->clear(), and the manager must still not be left
    // pointing at the removed camera.
    smgr->getRootSceneNode()->removeAll();
    EXPECT_EQ(smgr->getActiveCamera(), nullptr);
    EXPECT_TRUE(smgr->getRootSceneNode()->getChildren().empty());
    SEvent event{};
    event.EventType = EET_MOUSE_INPUT_EVENT;
    // With no active camera there is no taker for the event, so it is reported as not handled.
    EXPECT_FALSE(smgr->postEventFromUser(event));
}

TEST_F(SceneManager, MeshesLoadOnceThroughTheLatestLoaderThatKnowsTheName)
{
    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    folder.write("Level.MSH", "mesh");
    std::vector<std::string> asked;
    FakeLoader* older = new FakeLoader("older", ".msh", &asked);
    FakeLoader* newer = new FakeLoader("newer", ".msh", &asked);
    // Both loaders accept the same extension, so the frame count is what tells their meshes apart.
    older->frames = 1;
    newer->frames = 2;
    smgr->addExternalMeshLoader(older);
    smgr->addExternalMeshLoader(newer);
    smgr->addExternalMeshLoader(nullptr);
    older->drop();
    newer->drop();

    scene::IAnimatedMesh* mesh = smgr->getMesh("Level.MSH");
    ASSERT_NE(mesh, nullptr);
    // The latest loader is asked first and its yes ends the search, so the older one is never
    // asked.
    EXPECT_EQ(asked, std::vector<std::string>{ "newer:level.msh" });
    EXPECT_EQ(mesh->getFrameCount(), 2u) << "the newer loader made it";
    EXPECT_EQ(smgr->getMesh("level.msh"), mesh); // cached: no file, no loader
    EXPECT_EQ(asked.size(), 1u);
    // Lookups ignore case, but the cache keeps the name as it was first given.
    EXPECT_STREQ(smgr->getMeshCache()->getMeshFilename(0), "Level.MSH");
    EXPECT_TRUE(logged("Loaded mesh: Level.MSH"));

    folder.write("notes.txt", "text");
    // This file exists but no loader knows its extension; the next name has a known extension but
    // no file. Each case has its own message.
    EXPECT_EQ(smgr->getMesh("notes.txt"), nullptr);
    EXPECT_TRUE(logged("Could not load mesh, file format seems to be unsupported: notes.txt"));
    EXPECT_EQ(smgr->getMesh("missing.msh"), nullptr);
    EXPECT_TRUE(logged("Could not load mesh, because file could not be opened.: missing.msh"));
    EXPECT_EQ(smgr->getMesh(static_cast<io::IReadFile*>(nullptr)), nullptr);

    // A manager made from this one has the added loaders, in their order.
    folder.write("Other.MSH", "mesh");
    asked.clear();
    scene::ISceneManager* level = smgr->createNewSceneManager(false);
    // Needs a name not loaded before: the new manager shares the mesh cache, so "Level.MSH" would
    // be answered without asking a loader.
    scene::IAnimatedMesh* other = level->getMesh("Other.MSH");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getFrameCount(), 2u);
    EXPECT_EQ(asked, std::vector<std::string>{ "newer:other.msh" });
    level->drop();
    // The test dropped its own reference after registering, so the one left belongs to smgr.
    EXPECT_EQ(newer->getReferenceCount(), 1) << "the new manager gave its reference back";
}

namespace {

scene::ISceneNode* s_builtRoot = nullptr;
bool s_instancesDuringBuild = false;
// Must be set before buildScene runs, since the builder gets only the file and reads the parameter
// through this pointer.
scene::ISceneManager* s_buildingManager = nullptr;

scene::ISceneNode* buildScene(io::IReadFile*)
{
    s_instancesDuringBuild = s_buildingManager->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances");
    // Keeps the pointer for an identity check and hands the first reference to the caller, which
    // is why the test drops the root itself.
    return s_builtRoot = new scene::CEmptySceneNode(-1);
}

} // namespace

TEST_F(SceneManager, PrecompiledScenesGoThroughTheRegisteredBuilder)
{
    static char bytes[] = "bdae";
    s_buildingManager = smgr;
    // The opposite of what the builder should see: the value is false before the load, true while
    // building and false again afterwards.
    smgr->getParameters()->addBool("COLLADA_CreateSceneInstances", false);
    // The last argument leaves the bytes with the test; they are a static array that both files
    // read.
    io::IReadFile* bdae = io::createMemoryReadFile(bytes, 4, "Level.BDAE", false);
    io::IReadFile* dae = io::createMemoryReadFile(bytes, 4, "level.dae", false);

    // The builder is shared by all managers, so the standard one is kept and put back at the end.
    const scene::CSceneManager::ColladaSceneBuilder standard = scene::CSceneManager::getColladaSceneBuilder();
    EXPECT_EQ(smgr->loadColladaScene(bdae), nullptr); // the standard builder: not a scene file
    scene::CSceneManager::setColladaSceneBuilder(buildScene);
    scene::ISceneNode* root = smgr->loadColladaScene(bdae);
    EXPECT_EQ(root, s_builtRoot);
    EXPECT_TRUE(s_instancesDuringBuild);
    EXPECT_EQ(root->getParent(), nullptr);
    // The builder is still registered here, but a .dae name is not passed to it and ends in the
    // message for unsupported meshes.
    EXPECT_EQ(smgr->loadColladaScene(dae), nullptr);
    EXPECT_TRUE(logged("Could not load mesh, file format seems to be unsupported: level.dae"));
    EXPECT_FALSE(smgr->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances"));
    scene::CSceneManager::setColladaSceneBuilder(standard);
    root->drop();
    bdae->drop();
    dae->drop();
}

TEST_F(SceneManager, StockKindsAnswerNullWithAWarning)
{
    EXPECT_EQ(smgr->addCubeSceneNode(), nullptr);
    EXPECT_EQ(smgr->addMeshSceneNode(nullptr, nullptr, -1, {}, {}, core::vector3df(1.0f), true), nullptr);
    EXPECT_EQ(smgr->createRotationAnimator(core::vector3df(1, 0, 0)), nullptr);
    EXPECT_EQ(smgr->createMetaTriangleSelector(), nullptr);
    EXPECT_EQ(smgr->addSphereMesh("ball"), nullptr);
    EXPECT_EQ(smgr->addSphereMesh(nullptr), nullptr);
    // Six calls answered null but only five warned, so one of them is silent. The two writer calls
    // below likewise add one warning between them.
    EXPECT_EQ(logger.at(ELL_WARNING).size(), 5u);
    EXPECT_EQ(smgr->createMeshWriter(scene::EMWT_NATIVE), nullptr);
    EXPECT_EQ(smgr->createMeshWriter(0x12345678u), nullptr);
    EXPECT_EQ(logger.at(ELL_WARNING).size(), 6u);
    EXPECT_EQ(smgr->getSceneCollisionManager(), nullptr);

    // A generated-mesh name already in the cache answers with that mesh.
    scene::SAnimatedMesh* mesh = new scene::SAnimatedMesh;
    smgr->getMeshCache()->addMesh("ball", mesh);
    // The cache holds its own reference, so the pointer stays valid for the checks below.
    mesh->drop();
    // The same call gave null above. The cache is consulted by name first, so now the stored mesh
    // comes back, even though it has no frames.
    EXPECT_EQ(smgr->addSphereMesh("ball"), mesh);
    EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
    EXPECT_EQ(mesh->getMesh(0), nullptr);
    EXPECT_EQ(mesh->getMesh(-1), nullptr);
}

namespace {

// Makes empty nodes named after the factory, for the type name "probe".
class NamingFactory : public scene::ISceneNodeFactory
{
public:
    // Neither pointer is owned. The manager holds a reference to its factories, so grabbing it
    // here would make a ring that never gets released. The name must outlive the factory; the test
    // passes string literals.
    NamingFactory(scene::ISceneManager* manager, const char* name) : manager(manager), name(name) { }
    scene::ISceneNode* addSceneNode(scene::ESCENE_NODE_TYPE type, scene::ISceneNode* parent) override
    {
        return addSceneNode(getCreateableSceneNodeTypeName(type), parent);
    }
    scene::ISceneNode* addSceneNode(const c8* typeName, scene::ISceneNode* parent) override
    {
        // The null check is needed because the overload by type passes on a null name for every
        // type except ESNT_UNKNOWN.
        if (!typeName || std::string(typeName) != "probe")
            return nullptr;
        scene::ISceneNode* node = manager->addEmptySceneNode(parent);
        node->setName(name);
        return node;
    }
    u32 getCreatableSceneNodeTypeCount() const override { return 1; }
    scene::ESCENE_NODE_TYPE getCreateableSceneNodeType(u32) const override { return scene::ESNT_UNKNOWN; }
    const c8* getCreateableSceneNodeTypeName(u32 index) const override { return index == 0 ? "probe" : nullptr; }
    const c8* getCreateableSceneNodeTypeName(scene::ESCENE_NODE_TYPE type) const override
    {
        // Answers with the factory's own name instead of "probe", so the caller can see which
        // factory replied. Null lets the search move on, which is how "light" still reaches the
        // default factory.
        return type == scene::ESNT_UNKNOWN ? name : nullptr;
    }
    scene::ISceneManager* manager;
    const char* name;
};

} // namespace

TEST_F(SceneManager, TheLatestFactoryThatKnowsATypeMakesIt)
{
    for (const char* name : { "older", "newer" }) {
        NamingFactory* factory = new NamingFactory(smgr, name);
        smgr->registerSceneNodeFactory(factory);
        factory->drop();
    }
    scene::ISceneNode* made = smgr->addSceneNode("probe");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getName(), "newer");
    EXPECT_STREQ(smgr->getSceneNodeTypeName(scene::ESNT_UNKNOWN), "newer");
    EXPECT_STREQ(smgr->getSceneNodeTypeName(scene::ESNT_LIGHT), "light") << "the default factory still answers";
}

TEST_F(SceneManager, RealKindsAndFactories)
{
    EXPECT_NE(smgr->addLightSceneNode(), nullptr);
    EXPECT_NE(smgr->addBillboardSceneNode(), nullptr);
    EXPECT_NE(smgr->addParticleSystemSceneNode(false), nullptr);
    scene::ISceneNode* target = smgr->addEmptySceneNode();
    scene::ICameraSceneNode* tracker = smgr->addCameraSceneNodeTargetTraker(target);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->getTargetNode(), target);
    EXPECT_EQ(smgr->getActiveCamera(), tracker);

    // The one factory is the default one at index 0, so index 1 is past the end and gives null.
    EXPECT_EQ(smgr->getRegisteredSceneNodeFactoryCount(), 1u);
    EXPECT_EQ(smgr->getSceneNodeFactory(1), nullptr);
    EXPECT_EQ(smgr->getDefaultSceneNodeAnimatorFactory(), nullptr);
    EXPECT_STREQ(smgr->getSceneNodeTypeName(scene::ESNT_LIGHT), "light");
    // Type names are matched ignoring case, and the given parent receives the new node.
    scene::ISceneNode* made = smgr->addSceneNode("EMPTY", target);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getParent(), target);
    EXPECT_EQ(smgr->addSceneNode("teapot"), nullptr);

    // With false the new manager starts with an empty tree, while the driver and the mesh cache
    // are shared with the first one.
    scene::ISceneManager* copy = smgr->createNewSceneManager(false);
    EXPECT_EQ(copy->getVideoDriver(), driver);
    EXPECT_EQ(copy->getMeshCache(), smgr->getMeshCache());
    EXPECT_TRUE(copy->getRootSceneNode()->getChildren().empty());
    copy->drop();
}
