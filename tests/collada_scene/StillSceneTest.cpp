// A still scene walks its children block by block: every frame registers
// exactly the meshes a plain walk of a twin scene registers, and a mesh
// leaving the view is still walked (culled) once, as the plain walk does.

#include "support/ColladaFixture.h"

#include "collada/CColladaFactory.h"
#include "collada/CRootSceneNode.h"
#include "support/TestCamera.h"
#include "support/TestSceneManager.h"

#include <cmath>
#include <set>

namespace colladatest {
namespace {

using collada::CColladaDatabase;

// A mesh-like node that counts its registrations and culled walks.
class ProbeMesh : public scene::ISceneNode
{
public:
    ProbeMesh(scene::ISceneManager& manager, u32 type, scene::E_CULLING_TYPE culling)
        : ISceneNode(-1), manager(manager), type(type)
    {
        setAutomaticCulling(culling);
    }
    void OnRegisterSceneNode() override
    {
        if (type != scene::ESNT_LIGHT && manager.isCulled(this)) // lights register whatever the view
            ++culledWalks;
        else
            ++registered;
    }
    void render(void*) override { }
    const core::aabbox3df& getBoundingBox() const override { return box; }
    scene::ESCENE_NODE_TYPE getType() const override { return scene::ESCENE_NODE_TYPE(type); }

    scene::ISceneManager& manager;
    u32 type;
    core::aabbox3df box{ core::vector3df(-10, -10, 0), core::vector3df(10, 10, 30) };
    int registered = 0;
    int culledWalks = 0;
};

class StillScene : public ColladaFixture
{
protected:
    StillScene()
    {
        write("still.bdae", Scene());
        database = CColladaDatabase("still.bdae");
    }
    struct Twin
    {
        collada::CRootSceneNode* root;
        collada::CSceneNode* group; // the only child of the root
        std::vector<ProbeMesh*> meshes;
    };

    // A root over one plain node over a 12 x 12 grid of meshes 100 apart
    // (some drawn whatever the view), in the manager.
    Twin makeScene()
    {
        Twin twin{ CColladaDatabase::DefaultFactory.createScene(database),
                   new collada::CSceneNode(database, nullptr),
                   {} };
        for (int i = 0; i < 144; ++i) {
            const bool always = i % 37 == 5;
            const u32 type = i == 70 ? u32(scene::ESNT_LIGHT) : u32(collada::ESNT_COLLADA_MESH);
            const scene::E_CULLING_TYPE culling = always ? scene::EAC_OFF
                : i < 12                                 ? scene::EAC_BOX
                : i < 24                                 ? scene::EAC_FRUSTUM_BOX_3
                                                         : scene::EAC_FRUSTUM_BOX;
            ProbeMesh* mesh = new ProbeMesh(manager, type, culling);
            mesh->setPosition(core::vector3df(100.0f * float(i % 12), 100.0f * float(i / 12), 0));
            if (i % 11 == 0) { // a mesh under a plain node of its own
                collada::CSceneNode* holder = new collada::CSceneNode(database, nullptr);
                holder->addChild(mesh);
                twin.group->addChild(holder);
                holder->drop();
            } else {
                twin.group->addChild(mesh);
            }
            mesh->drop();
            twin.meshes.push_back(mesh);
        }
        twin.root->addChild(twin.group);
        twin.group->drop();
        manager.addChild(twin.root);
        twin.root->drop();
        twin.root->updateAbsolutePosition(true);
        return twin;
    }

    void setCamera(const core::vector3df& at, const core::vector3df& target)
    {
        testsupport::TestCamera* camera = new testsupport::TestCamera(at, target, core::vector3df(0, 0, 1));
        camera->setFarValue(700.0f);
        camera->OnRegisterSceneNode();
        manager.setActiveCamera(camera);
        camera->drop();
    }

    // The manager's animation pass, then the twins' registration.
    void frame(u32 time, std::initializer_list<Twin*> twins)
    {
        manager.OnAnimate(time);
        for (Twin* twin : twins)
            twin->root->OnRegisterSceneNode();
    }

    static std::set<int> registeredSince(const Twin& twin, std::vector<int>& counts)
    {
        std::set<int> now;
        for (size_t i = 0; i < twin.meshes.size(); ++i) {
            if (twin.meshes[i]->registered != counts[i])
                now.insert(int(i));
            counts[i] = twin.meshes[i]->registered;
        }
        return now;
    }

    testsupport::TestSceneManager manager;
    CColladaDatabase database;
};

TEST_F(StillScene, RegistersWhatAPlainWalkRegistersAndWalksMeshesLeavingTheView)
{
    setCamera(core::vector3df(-500, -500, 300), core::vector3df(0, 0, 0));
    Twin plain = makeScene();
    Twin still = makeScene();
    still.root->setStill(250.0f);

    struct View
    {
        core::vector3df at, target;
    };
    std::vector<View> views;
    for (int step = 0; step < 24; ++step) // a sweep across the grid and a turn on the spot
        views.push_back({ core::vector3df(-300.0f + 60.0f * float(step), 50.0f * float(step), 200.0f),
                          core::vector3df(300.0f + 40.0f * float(step), 600.0f, 0.0f) });
    for (int step = 0; step < 8; ++step)
        views.push_back(
            { core::vector3df(550, 550, 100),
              core::vector3df(550 + 500 * std::cos(0.8f * float(step)), 550 + 500 * std::sin(0.8f * float(step)), 0) });
    views.push_back({ core::vector3df(550, 550, 5000), core::vector3df(550, 550, 6000) }); // nothing in view

    std::vector<int> plainCounts(144), stillCounts(144);
    std::set<int> before;
    int skippedWalks = 0;
    for (size_t v = 0; v < views.size(); ++v) {
        SCOPED_TRACE(v);
        setCamera(views[v].at, views[v].target);
        std::vector<int> culledBefore;
        for (ProbeMesh* mesh : still.meshes)
            culledBefore.push_back(mesh->culledWalks);
        frame(u32(v), { &plain, &still });
        const std::set<int> now = registeredSince(plain, plainCounts);
        EXPECT_EQ(registeredSince(still, stillCounts), now);
        for (int left : before) {
            if (!now.count(left)) {
                EXPECT_GT(still.meshes[size_t(left)]->culledWalks, culledBefore[size_t(left)]) << left;
            }
        }
        for (size_t i = 0; i < still.meshes.size(); ++i)
            skippedWalks += plain.meshes[i]->culledWalks - still.meshes[i]->culledWalks;
        before = now;
    }
    EXPECT_GT(skippedWalks, 1000); // blocks out of view were not walked
    EXPECT_EQ(still.meshes[70]->registered, int(views.size())); // the light: never in a block
    EXPECT_EQ(still.meshes[5]->registered, int(views.size())); // drawn whatever the view
}

// A still scene moved after all is grouped again; a child added later (also
// between the animation pass and the registration), a child removed and
// the chain above the blocks are honoured.
TEST_F(StillScene, FollowsAMovedRootAnAddedChildAndAHiddenChain)
{
    Twin still = makeScene();
    still.root->setStill(250.0f);
    setCamera(core::vector3df(10550, 10000, 400), core::vector3df(10600, 10500, 0));
    frame(1, { &still });
    EXPECT_EQ(still.meshes[66]->registered, 0);
    still.root->setPosition(core::vector3df(10000, 10000, 0));
    frame(2, { &still });
    EXPECT_EQ(still.meshes[66]->registered, 1); // (600, 500) moved under the camera

    ProbeMesh* late = new ProbeMesh(manager, collada::ESNT_COLLADA_MESH, scene::EAC_FRUSTUM_BOX);
    late->setPosition(core::vector3df(550, 550, 0));
    still.group->addChild(late);
    late->drop();
    frame(3, { &still });
    EXPECT_EQ(late->registered, 1);

    still.group->setVisible(false);
    frame(4, { &still });
    EXPECT_EQ(still.meshes[66]->registered, 2);
    EXPECT_EQ(late->registered, 1);

    still.group->setVisible(true);
    still.group->removeChild(late); // its last reference: walking it would read freed memory
    ProbeMesh* later = new ProbeMesh(manager, collada::ESNT_COLLADA_MESH, scene::EAC_FRUSTUM_BOX);
    later->setPosition(core::vector3df(550, 550, 0));
    still.group->addChild(later);
    later->drop();
    still.root->OnRegisterSceneNode();
    EXPECT_EQ(later->registered, 1);
    EXPECT_EQ(still.meshes[66]->registered, 3);
    frame(5, { &still });
    EXPECT_EQ(later->registered, 2);
}

} // namespace
} // namespace colladatest
