#pragma once
// A skater stepped as the world steps it, for the tests of every skater
// behaviour: the skater of the SkaterFilesWriter files (beside the game's
// soundtrack list, without a track, and the NPC effect's models of one empty
// node) in a device without GL, its ghost in a MiniWorld whose pieces carry
// surface tags, a SkaterTestWorld, a chase camera over a recording scene, a
// ManualClock, the recording sound manager of the script host, and a log of
// the game events the skater raises.
//
// Run(frames, script) runs SkaterFixedSteps::Run frame by frame with the
// steps the script says are due, after the script's input, and returns one
// trace row per fixed step (the state after that step's post-physics). The
// movement step runs only when walkByHand is cleared.
//
// Rails given as polylines stand in for the world's rail search: before each
// frame in which the skater is not grinding, the rail record takes the
// nearest point of a rail segment within kRailReach of the board.

#include "EventManager/EventManager.h"
#include "EventManager/IEventReceiver.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/Skater.h"
#include "packkit/SkaterFilesWriter.h"
#include "support/ColladaFixture.h"
#include "support/FakeScriptHost.h"
#include "support/ManualClock.h"
#include "support/MiniWorld.h"
#include "support/SkaterTestWorld.h"
#include "support/TestResourceRegistry.h"
#include "support/TestSceneManager.h"

#include <map>

namespace engine {
namespace scene {
class IMeshBuffer;
}
} // namespace engine

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class SkaterRig : public colladatest::ColladaFixture
{
protected:
    static constexpr float kDt = 1.0f / 30.0f;
    static constexpr engine::u32 kStepMs = 33;

    // One fixed step as the trace keeps it.
    struct Row
    {
        int frame;
        btVector3 origin;
        float heading;
        btVector3 up;
        // The ghost's basis: rows side, forward, up.
        btMatrix3x3 basis;
        float ray0;
        bool grounded;
        int groundTag;
        btVector3 walk;
        float speed;
        float target;
        std::string anim;
        // The data of the automat on top of the skater's stack, or null.
        const AutomatData* automat;
        std::vector<int> events;
        std::vector<std::string> sounds;
    };
    using Trace = std::vector<Row>;

    // What the scripted player does before one frame.
    struct Input
    {
        int steps = 1;
        // Set as the movement step will set it; the last one stays.
        bool setWalk = false;
        btVector3 walk{ 0.0f, 0.0f, 0.0f };
        // Initialised, so that an Input may leave the hooks out.
        std::function<void(Skater&)> before{};
        // Runs after the frame's steps, where the application updates the
        // pad.
        std::function<void()> after{};
    };
    using Script = std::function<Input(int frame)>;

    void SetUp() override;
    void TearDown() override;

    // Makes the skater with the chase camera, past its intro (played, the
    // tutorial started), then stands its ghost at `origin` turned to
    // `heading` (radians) and casts its probes there.
    Skater& Make(const btVector3& origin = btVector3(0.0f, 0.0f, 80.0f), float heading = 0.0f);
    // The ghost's frame: rows side, forward, up, and the origin.
    void Place(const btVector3& origin, float heading);
    void Place(const btVector3& origin, const btMatrix3x3& rows);
    Trace Run(int frames, const Script& script = nullptr);
    // The same input every frame.
    static Script Every(Input input);

    static void ExpectNear(const btVector3& actual, const btVector3& expected, float tolerance);

    // What the world's search says of a rail besides its points.
    struct RailSpec
    {
        bool lip = false;
        bool onlyLip = false;
        bool frontside = false;
        int soundType = -1;
        int challengeId = -1;
        int objective = -1;
    };
    static constexpr float kRailReach = 100.0f;
    // A rail through `points` (world positions; its node at the origin).
    void AddRail(const std::vector<btVector3>& points, const RailSpec& spec);
    void AddRail(const std::vector<btVector3>& points) { AddRail(points, RailSpec()); }
    // Takes every rail away, out of the skater's record too.
    void ClearRails();
    // The world's search for this frame.
    void OfferRail();

    // Registers the skater's collision, fall, landing and wall-ride sounds,
    // so that a played sound can be told by name, and the automats added
    // before.
    void InstallSounds();
    // An automat of one state, "entry", under its graph name: "OnAGrind" is
    // the resource "OnAGrind.graphml".
    void AddAutomat(const char* name);
    // The automat `graph` (an assembled graph) under its graph name.
    void AddAutomat(const char* name, const std::vector<uint8_t>& graph);
    // Names of the sounds played since the last call ("?" for an unknown id).
    std::vector<std::string> Played();

    // The walk is set by hand (Input::walk) in place of the movement step,
    // for the tests of the stages after it; false runs the movement step.
    bool walkByHand = true;

    packkit::SkaterFilesWriter files;
    ScratchFolder documents;
    ManualClock clock;
    MiniWorld world;
    SkaterTestWorld skaterWorld{ world };
    EventManager bus;
    ReplayManager replay;
    FakeScriptHost host;
    TestSceneManager scene;
    std::unique_ptr<ChaseCamera> camera;
    std::unique_ptr<Skater> skater;

private:
    class Traced;
    class EventLog : public IEventReceiver
    {
    public:
        void onEvent(const IEvent* event, const EventManager*) override;
        std::vector<int> ids;
    };

    Row Snapshot(int frame);
    // The skater's base automat, "Player" of one state, where the case
    // registers none and installs no registry of its own.
    void InstallBaseAutomat();

    struct Rail
    {
        engine::scene::IMeshBuffer* buffer;
        RailSpec spec;
    };
    std::vector<Rail> m_rails;
    EventLog m_events;
    TestResourceRegistry m_registry;
    std::map<int, std::string> m_soundNames;
    // The rig's registry is the process's.
    bool m_registryInstalled = false;
    size_t m_soundsSeen = 0;
    int m_frame = 0;
    Trace* m_trace = nullptr;
};

} // namespace testsupport
