// The steps a mesh node takes around each buffer, which morphing and
// skinned meshes fill in: prepare at registration, prepare before the draw,
// release after it when the buffer was given run-time memory.

#include "support/MeshFixture.h"

#include "collada/CColladaMesh.h"
#include "scene/IMeshBuffer.h"

namespace colladatest {
namespace {

using scene::IColladaMesh;

// A static mesh that answers chosen preparation results and logs the steps.
class ScriptedMesh : public scene::CColladaMesh
{
public:
    // Both the log and the draw list are kept by reference, so they must outlive the mesh. The
    // fixture passes its own log and its driver's list, and drops the mesh in its destructor.
    ScriptedMesh(const collada::CColladaDatabase& db, const collada::SGeometry& geometry, std::vector<std::string>& log,
                 const std::vector<testsupport::RecordingVideoDriver::Draw>& draws)
        : CColladaMesh(db, geometry), m_log(log), m_draws(draws)
    {
    }
    u32 onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver*, u32 buffer) override
    {
        m_log.push_back((step == EPBS_REGISTER ? "register " : "prepare ") + std::to_string(buffer));
        // Remembers how many draws there were, so that the release step can tell whether one has
        // happened since.
        m_drawsAtPrepare = m_draws.size();
        // Only the scripted answer is returned. No buffer memory is made, so the tests see purely
        // how the node reacts to each result.
        return step == EPBS_REGISTER ? registerResult : drawResult;
    }
    void releaseProcessBuffer(video::IVideoDriver*, u32 buffer) override
    {
        // With 0 draws at the prepare step and 1 now, the release came after the draw. Equal
        // counts mean it came too early.
        const bool afterDraw = m_draws.size() > m_drawsAtPrepare;
        m_log.push_back("release " + std::to_string(buffer) + (afterDraw ? " after the draw" : " before the draw"));
    }
    const core::aabbox3df& getBoundingBox() const override
    {
        // Logged so that a test can see when the node asks for the box. The value is the base
        // class's own.
        m_log.push_back("box");
        return CColladaMesh::getBoundingBox();
    }

    u32 registerResult = EPBR_PRESENT;
    u32 drawResult = EPBR_PRESENT;

private:
    std::vector<std::string>& m_log;
    const std::vector<testsupport::RecordingVideoDriver::Draw>& m_draws;
    size_t m_drawsAtPrepare = 0;
};

class BufferProtocol : public MeshFixture
{
protected:
    BufferProtocol()
    {
        Scene file;
        file.geometries = { triangles("g", 2) };
        write("protocol.bdae", file);
        database = collada::CColladaDatabase("protocol.bdae");
        mesh = new ScriptedMesh(database, *database.getGeometry("g"), log, smgr.driver.draws);
        node = new scene::CColladaMeshSceneNode(mesh, nullptr, nullptr, -1);
        smgr.getRootSceneNode()->addChild(node);
        // Starts the tests from an empty draw list.
        smgr.driver.draws.clear();
    }
    ~BufferProtocol() override
    {
        // Taking the node off the root ends the root's hold on it. The two drops then give back
        // the references that the constructor got from new.
        node->remove();
        node->drop();
        mesh->drop();
    }
    // The steps of one render call, "draw" last when the driver drew.
    std::vector<std::string> drawn(void* data)
    {
        log.clear();
        const size_t before = smgr.driver.draws.size();
        node->render(data);
        // The word is added after render() has returned, so its place in the list says nothing
        // about order. That is what the "after the draw" text is for. Two draws in one call would
        // add no word and fail the comparison.
        if (smgr.driver.draws.size() == before + 1)
            log.push_back("draw");
        return log;
    }

    collada::CColladaDatabase database;
    std::vector<std::string> log;
    ScriptedMesh* mesh;
    scene::CColladaMeshSceneNode* node;
};

// render() expects the buffer number plus one, disguised as a pointer: 1 means buffer 0, 3 means
// buffer 2, and null means no buffer.
void* dataOf(int value)
{
    return reinterpret_cast<void*>(uintptr_t(value));
}

TEST_F(BufferProtocol, ProcessedBuffersAreReleasedRightAfterTheirDraw)
{
    mesh->drawResult = IColladaMesh::EPBR_PROCESSED;
    EXPECT_EQ(drawn(dataOf(2)), (std::vector<std::string>{ "prepare 1", "release 1 after the draw", "draw" }));
    mesh->drawResult = IColladaMesh::EPBR_HARDWARE;
    EXPECT_EQ(drawn(dataOf(1)), (std::vector<std::string>{ "prepare 0", "release 0 after the draw", "draw" }));
    mesh->drawResult = IColladaMesh::EPBR_PRESENT;
    EXPECT_EQ(drawn(dataOf(1)), (std::vector<std::string>{ "prepare 0", "draw" }));
    // Memory already held this frame: drawn as it stands.
    mesh->ProcessBufferInUse = true;
    mesh->drawResult = IColladaMesh::EPBR_PROCESSED;
    EXPECT_EQ(drawn(dataOf(1)), (std::vector<std::string>{ "draw" }));
    mesh->ProcessBufferInUse = false;
    EXPECT_EQ(drawn(dataOf(3)), std::vector<std::string>{}) << "no buffer 2";
    EXPECT_EQ(drawn(nullptr), std::vector<std::string>{}) << "no buffer before 0";
}

// The node has two buffers, so two registrations means both were accepted. A hardware result leads
// to a question for the bounding box and no registration, and a result of 0 stops without even
// that.
TEST_F(BufferProtocol, OnlyPresentOrProcessedBuffersRegister)
{
    const struct
    {
        u32 result;
        size_t registrations;
        std::vector<std::string> log;
    } cases[] = {
        { IColladaMesh::EPBR_PRESENT, 2, { "register 0", "register 1" } },
        { IColladaMesh::EPBR_PROCESSED, 2, { "register 0", "register 1" } },
        { IColladaMesh::EPBR_HARDWARE, 0, { "register 0", "box", "register 1", "box" } },
        { 0, 0, { "register 0", "register 1" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        mesh->registerResult = c.result;
        smgr.registrations.clear();
        log.clear();
        node->OnRegisterSceneNode();
        EXPECT_EQ(smgr.registrations.size(), c.registrations);
        EXPECT_EQ(log, c.log);
        // Whatever the result, the buffer stays marked as shown. Not being registered is not the
        // same as being hidden.
        EXPECT_TRUE(node->getMeshBuffer(0)->isShown());
    }
}

} // namespace
} // namespace colladatest
