/*
 * Saves scenes to disk and loads them back through the scene manager, checking which nodes,
 * attributes and user data survive the trip. The fixture holds an entered scratch folder, so the
 * bare names given to saveScene, loadScene and folder.write meet in one place. Two helpers watch a
 * load from the inside: UserData is passed in as the serializer and logs the callbacks, while
 * ProbeFactory is registered with the manager and samples a parameter at the moment a node is
 * made.
 */
#include "SceneTestSupport.h"

#include "scene/ILightSceneNode.h"
#include "scene/ISceneNodeFactory.h"
#include "scene/ISceneUserDataSerializer.h"
#include "support/ScratchFolder.h"

using namespace scenetest;

namespace {

class SceneFiles : public SceneFixture
{
protected:
    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
};

// Records what the reading hands back, and writes one value per node.
class UserData : public scene::ISceneUserDataSerializer
{
public:
    void OnCreateNode(scene::ISceneNode* node) override { created.push_back(node->getName()); }
    void OnReadUserData(scene::ISceneNode*, io::IAttributes* userData) override
    {
        // The key has to match the one createUserData writes, or the round trip could not give
        // back 42.
        values.push_back(userData->getAttributeAsInt("Score"));
    }
    io::IAttributes* createUserData(scene::ISceneNode* node) override
    {
        // Null means the node has nothing to store. Of the nodes in the round trip only the group
        // has id 3, so the reading ends with a single value.
        if (node->getID() != 3)
            return nullptr;
        io::IAttributes* data = new io::CAttributes;
        data->addInt("Score", 42);
        // The reference from new goes to the caller; no pointer is kept here.
        return data;
    }
    std::vector<std::string> created;
    std::vector<s32> values;
};

// Makes "probe" nodes and notes the parameter while the scene loads.
class ProbeFactory : public scene::ISceneNodeFactory
{
public:
    explicit ProbeFactory(scene::ISceneManager* smgr) : smgr(smgr) { }
    scene::ISceneNode* addSceneNode(scene::ESCENE_NODE_TYPE, scene::ISceneNode*) override { return nullptr; }
    scene::ISceneNode* addSceneNode(const c8* typeName, scene::ISceneNode* parent) override
    {
        if (std::string(typeName) != "probe")
            return nullptr;
        instancesWhileLoading = smgr->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances");
        ProbeNode* node = new ProbeNode("probe", nullptr, scene::ESNRP_SOLID);
        parent->addChild(node);
        // The parent's child list holds the node from here on, so the returned pointer is a
        // borrowed one.
        node->drop();
        return node;
    }
    // Announces no types, and the test still gets its "probe" node: the manager goes by the answer
    // of addSceneNode, not by this count.
    u32 getCreatableSceneNodeTypeCount() const override { return 0; }
    scene::ESCENE_NODE_TYPE getCreateableSceneNodeType(u32) const override { return scene::ESNT_UNKNOWN; }
    const c8* getCreateableSceneNodeTypeName(u32) const override { return nullptr; }
    const c8* getCreateableSceneNodeTypeName(scene::ESCENE_NODE_TYPE) const override { return nullptr; }
    scene::ISceneManager* smgr;
    // Starts as true, so a check for false can pass only if addSceneNode really ran during the
    // load.
    bool instancesWhileLoading = true;
};

} // namespace

TEST_F(SceneFiles, DebugObjectsAreNotWritten)
{
    addProbe("debug", scene::ESNRP_SOLID)->markDebugObject();
    ASSERT_TRUE(smgr->saveScene("scene.xml"));
    const std::string text = folder.read("scene.xml");
    EXPECT_NE(text.find("<irr_scene>"), std::string::npos);
    // The probe is the only node added, so skipping it leaves the root element with no node
    // element inside.
    EXPECT_EQ(text.find("<node"), std::string::npos);
    EXPECT_FALSE(smgr->saveScene("no/such/folder/scene.xml"));
    EXPECT_FALSE(smgr->saveScene(static_cast<io::IWriteFile*>(nullptr)));
}

TEST_F(SceneFiles, ScenesReadBackWhatWasWritten)
{
    smgr->setAmbientLight(video::SColorf(0.25f, 0.5f, 0.75f, 1.0f));
    scene::ISceneNode* group = smgr->addEmptySceneNode(nullptr, 3);
    // Quotes, ampersand and angle brackets must be escaped in the file and restored on reading.
    group->setName("Group \"A\" & <B>");
    group->setPosition(core::vector3df(1.5f, -2.0f, 1e-3f));
    scene::ILightSceneNode* light = smgr->addLightSceneNode(group, core::vector3df(0, 4, 0));
    light->setName("Lamp");
    UserData writing;
    ASSERT_TRUE(smgr->saveScene("scene.xml", &writing));

    smgr->clear();
    // Overwrites the ambient light, so the 0.5 checked below has to come from the file.
    smgr->setAmbientLight(video::SColorf());
    UserData reading;
    // Written as scene.xml and opened as SCENE.XML: the file is found ignoring case, as the node
    // "Lamp" is by "lamp" below.
    ASSERT_TRUE(smgr->loadScene("SCENE.XML", &reading));
    EXPECT_EQ(smgr->getAmbientLight().g, 0.5f);
    scene::ISceneNode* readGroup = smgr->getSceneNodeFromId(3);
    ASSERT_NE(readGroup, nullptr);
    EXPECT_EQ(readGroup->getType(), scene::ESNT_EMPTY);
    EXPECT_STREQ(readGroup->getName(), "Group \"A\" & <B>");
    EXPECT_EQ(readGroup->getPosition(), core::vector3df(1.5f, -2.0f, 1e-3f));
    scene::ISceneNode* readLight = smgr->getSceneNodeFromName("lamp");
    ASSERT_NE(readLight, nullptr);
    EXPECT_EQ(readLight->getParent(), readGroup);
    EXPECT_EQ(readLight->getType(), scene::ESNT_LIGHT);
    EXPECT_EQ(reading.values, std::vector<s32>{ 42 });
    // Nodes are reported from the inside out: the light, then the group that holds it, then an
    // entry with an empty name. Names are already set when the callback runs.
    EXPECT_EQ(reading.created, (std::vector<std::string>{ "Lamp", "Group \"A\" & <B>", "" }));
}

TEST_F(SceneFiles, UnknownNodeTypesAreLeftOutWithTheirSubtrees)
{
    folder.write("scene.xml",
                 "<?xml version=\"1.0\"?>\n<irr_scene>\n"
                 " <node type=\"teapot\">\n"
                 "  <attributes><string name=\"Name\" value=\"pot\"/></attributes>\n"
                 "  <node type=\"empty\"><attributes><string name=\"Name\" value=\"lid\"/></attributes></node>\n"
                 " </node>\n"
                 " <gadget><node type=\"empty\"/></gadget>\n"
                 " <node type=\"probe\"><attributes><int name=\"Id\" value=\"5\"/></attributes></node>\n"
                 " <node type=\"empty\"/>\n"
                 "</irr_scene>\n");
    ProbeFactory* factory = new ProbeFactory(smgr);
    smgr->registerSceneNodeFactory(factory);
    factory->drop();
    // Set to true beforehand, so the test can see the load switch it off for the factory and put
    // it back afterwards.
    smgr->getParameters()->addBool("COLLADA_CreateSceneInstances", true);
    ASSERT_TRUE(smgr->loadScene("scene.xml"));
    EXPECT_TRUE(logged("Could not create scene node of unknown type: teapot"));
    EXPECT_TRUE(logged("Found unknown element in engine scene file: gadget"));
    EXPECT_EQ(smgr->getSceneNodeFromName("pot"), nullptr);
    EXPECT_EQ(smgr->getSceneNodeFromName("lid"), nullptr);
    // The two are the probe and the last empty node. The count would be higher if "lid" or the
    // node inside the gadget element had been moved up to the root, although both are of a known
    // type.
    EXPECT_EQ(smgr->getRootSceneNode()->getChildren().getSize(), 2u);
    ASSERT_NE(smgr->getSceneNodeFromId(5), nullptr);
    EXPECT_FALSE(factory->instancesWhileLoading);
    EXPECT_TRUE(smgr->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances"));
}

TEST_F(SceneFiles, BadFilesFailQuietly)
{
    EXPECT_FALSE(smgr->loadScene("missing.xml"));
    EXPECT_TRUE(logged("Unable to open scene file: missing.xml"));
    EXPECT_FALSE(smgr->loadScene(static_cast<io::IReadFile*>(nullptr)));
    for (const char* text : { "", "<irr_scene>", "<irr_scene><node type=\"empty\"><attributes><int name=",
                              "</irr_scene></node><node>", "<irr_scene><materials><attributes/></materials>" }) {
        // Damaged content is not a failure: once the file opens, loadScene returns true, even for
        // empty text or tags cut short. The false results above come from having no file to read.
        folder.write("bad.xml", text);
        EXPECT_TRUE(smgr->loadScene("bad.xml")) << text;
    }
}
