/*
 * Steps a skater through scripted frames and keeps a row of its state after each fixed step. SetUp
 * points the application's globals at the rig's own bus and replay manager, Make builds the skater
 * and its camera, and Run feeds each frame's input to the fixed steps. The skater is a subclass
 * that calls back into the rig after its post-physics, where Snapshot collects the state with the
 * events and sounds gathered since the row before. TearDown takes the parts down in an order that
 * leaves no pointer to a destroyed one in use.
 */
#include "support/SkaterRig.h"

#include "Core/Application.h"
#include "EventManager/IEvent.h"
#include "Game/World/SkaterFixedSteps.h"
#include "Game/NPC/NPCFX.h"
#include "Game/ResManager/FileManager.h"
#include "Game/automat/Automat.h"
#include "Game/World/World.h"
#include "IO/Audio/MusicArray.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "packkit/AutomatAssembler.h"
#include "packkit/MusicLibraryWriter.h"
#include "RenderingEffects/NPCIcon.h"
#include "scene/CMeshBuffer.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cstdio>

namespace testsupport {

namespace {

// The ids of the skater's game events.
constexpr int kFirstGameEvent = 14;
// The range includes this id. SetUp attaches and TearDown detaches over the same two bounds, so a
// change here keeps the pairs matched.
constexpr int kLastGameEvent = 70;

} // namespace

// A skater that leaves a trace row after each step's post-physics.
class SkaterRig::Traced : public Skater
{
public:
    Traced(SkaterRig& rig, ChaseCamera* camera)
        : Skater(packkit::SkaterFilesWriter::kSkaterModel, packkit::SkaterFilesWriter::kSkaterAnimations,
                 packkit::SkaterFilesWriter::kLevel, "Skater_01_Position", camera, rig.world.ghost(),
                 rig.world.ghostShape()),
          m_rig(rig)
    {
    }

    void UpdateMovement(btCollisionWorld* world, float dt) override
    {
        // With walkByHand set, the base step would overwrite the walk direction that Run took from
        // the input, so it is left out.
        if (!m_rig.walkByHand)
            Skater::UpdateMovement(world, dt);
    }

    void UpdatePostPhysic(int ms) override
    {
        Skater::UpdatePostPhysic(ms);
        // m_trace is null outside Run, so a step made by other means leaves no row.
        if (m_rig.m_trace)
            m_rig.m_trace->push_back(m_rig.Snapshot(m_rig.m_frame));
    }

private:
    SkaterRig& m_rig;
};

void SkaterRig::EventLog::onEvent(const IEvent* event, const EventManager*)
{
    ids.push_back(event->getEventID());
}

void SkaterRig::SetUp()
{
    Application::s_videoDriver = device->getVideoDriver();
    Application::GetInstance().m_eventManager = &bus;
    Application::GetInstance().m_replayManager = &replay;
    FileSystemIPhone::setDocumentsPath(documents.path().c_str());
    // The world and the saved gear outlive a case, so both are put back to their defaults before
    // the skater is made.
    World::GetInstance() = World();
    Skater::m_savedgear = Skater::Gear();
    // The skater's constructor takes this ghost, so it has to exist before Make is called.
    world.AddGhost(btVector3(0.0f, 0.0f, 80.0f));
    for (int id = kFirstGameEvent; id <= kLastGameEvent; ++id)
        bus.attach(id, &m_events);
    // The game's music player reads it at its first use, when a case makes
    // a menu.
    EXPECT_TRUE(packkit::MusicLibraryWriter().writeFile(MusicArray::kFileName));
    // The world's NPC effect and its icon, models of one empty node, for
    // the cases that meet an NPC.
    packkit::bdae::Scene empty;
    packkit::bdae::VisualScene visual;
    visual.id = "scene";
    visual.nodes.emplace_back();
    visual.nodes.back().id = "root";
    empty.visualScenes.push_back(visual);
    empty.sceneInstances.push_back("#scene");
    write(NPCFX::kFile, empty);
    write(NPCIcon::kFile, empty);
}

void SkaterRig::TearDown()
{
    // The skater goes first, while the camera and event bus it was given still exist. ClearRails
    // below then finds no skater and only drops the buffers.
    skater.reset();
    // Cached automats are keyed by resource id, which every registry
    // numbers from 0: the next case's registry must not find these.
    Automat::DestroyMgr();
    ClearRails();
    camera.reset();
    for (int id = kFirstGameEvent; id <= kLastGameEvent; ++id)
        bus.detach(id, &m_events);
    Application::GetInstance().m_eventManager = nullptr;
    Application::GetInstance().m_replayManager = nullptr;
    Application::s_videoDriver = nullptr;
}

Skater& SkaterRig::Make(const btVector3& origin, float heading)
{
    EXPECT_TRUE(files.write(""));
    InstallBaseAutomat();
    camera = std::make_unique<ChaseCamera>(&scene);
    camera->SetCollisionWorld(&world.world());
    skater = std::make_unique<Traced>(*this, camera.get());
    // The state the intro leaves, as a ride after it: the cases run no
    // intro dialog.
    skater->m_introPlayed = skater->m_tutorialStarted = true;
    // Skater and camera refer to each other: the constructor takes the camera, and the camera gets
    // its target only once the skater exists.
    camera->SetTarget(skater.get());
    Place(origin, heading);
    // The probes see where the skater stands now, not its spawn point:
    // the first step must not find it in the air.
    skater->CastAllRays(&world.world(), kDt);
    return *skater;
}

void SkaterRig::Place(const btVector3& origin, float heading)
{
    skater->SetHeading(heading);
    // The basis rows are side, forward and up. Heading 0 gives forward (0, 1, 0); a heading of
    // pi/2 gives side (0, -1, 0) and forward (1, 0, 0).
    btTransform transform(btQuaternion(btVector3(0.0f, 0.0f, 1.0f), heading), origin);
    Place(origin, transform.getBasis());
}

void SkaterRig::Place(const btVector3& origin, const btMatrix3x3& rows)
{
    // Moves the ghost alone. The skater's own heading stays as it was, so a caller of this
    // overload that turns the skater sets the heading itself.
    world.ghost()->setWorldTransform(btTransform(rows, origin));
}

SkaterRig::Trace SkaterRig::Run(int frames, const Script& script)
{
    Trace trace;
    m_trace = &trace;
    // The result is dropped on purpose: sounds and events from before the run must not show up in
    // its first row.
    Played();
    m_events.ids.clear();
    for (m_frame = 0; m_frame < frames; ++m_frame) {
        const Input input = script ? script(m_frame) : Input();
        // Offered before the hook below, so a case can still change the rail record for this frame
        // in its before hook.
        if (!m_rails.empty())
            OfferRail();
        if (input.setWalk)
            skater->setWalkDirection(input.walk);
        if (input.before)
            input.before(*skater);
        // The clock moves in whole milliseconds while dt is 1/30 s: 3 steps advance it by 99, not
        // 100. A frame of 0 steps leaves the clock still.
        clock.Advance(kStepMs * static_cast<engine::u32>(input.steps));
        SkaterFixedSteps::Frame frame;
        frame.steps = input.steps;
        frame.dt = kDt;
        // Read after the before hook, so playback started there already counts for this frame.
        frame.playingBack = replay.GetState() == ReplayManager::STATE_PLAYING;
        SkaterFixedSteps::Run(*skater, &world.world(), camera.get(), frame);
        if (input.after)
            input.after();
    }
    // The trace is a local of this call, so the pointer must not outlive it.
    m_trace = nullptr;
    return trace;
}

void SkaterRig::AddRail(const std::vector<btVector3>& points, const RailSpec& spec)
{
    // The rig holds the reference that new gives, and ClearRails drops it. N points make N - 1
    // segments; a closed rail needs its first point repeated at the end.
    auto* buffer = new engine::scene::CMeshBuffer<engine::video::S3DVertex>();
    for (const btVector3& p : points)
        buffer->Vertices.push_back(
            engine::video::S3DVertex(engine::core::vector3df(p.x(), p.y(), p.z()), engine::core::vector3df(0, 0, 1),
                                     engine::video::SColor(255, 255, 255, 255), engine::core::vector2df()));
    m_rails.push_back({ buffer, spec });
}

void SkaterRig::ClearRails()
{
    // The record holds a raw pointer to one of these buffers, so it is reset before they are
    // dropped.
    if (skater)
        skater->Rail() = SkaterRail();
    for (Rail& rail : m_rails)
        rail.buffer->drop();
    m_rails.clear();
}

void SkaterRig::OfferRail()
{
    // A grinding skater keeps the record it grinds on; replacing it could switch rails mid-grind.
    if (skater->m_isOnGrind)
        return;
    SkaterRail& record = skater->Rail();
    // Without a rail in reach, the null buffer and segment -1 remain as the answer. The other
    // fields keep their old values and mean nothing then.
    record.buffer = nullptr;
    record.segment = -1;
    const btTransform& transform = world.ghost()->getWorldTransform();
    // The board's position: from the ghost's centre, half the skater's height down along its own
    // up row, so a tilted skater is measured at its feet.
    const btVector3 q = transform.getOrigin() - transform.getBasis()[2] * skater->GetHalfHeight();
    // Distances are compared squared, so the limit is 10000. A rail exactly 100 away is not
    // offered, and of two equally near segments the first added wins.
    float best = kRailReach * kRailReach;
    for (const Rail& rail : m_rails) {
        const auto* vertices = static_cast<const engine::video::S3DVertex*>(rail.buffer->getVertices());
        for (unsigned i = 0; i + 1 < rail.buffer->getVertexCount(); ++i) {
            const btVector3 a(vertices[i].Pos.X, vertices[i].Pos.Y, vertices[i].Pos.Z);
            const btVector3 b(vertices[i + 1].Pos.X, vertices[i + 1].Pos.Y, vertices[i + 1].Pos.Z);
            const btVector3 ab = b - a;
            // Projects the board onto the segment and clamps to its ends. For a (0, 0, 0), b (200,
            // 0, 0) and q (50, 30, 0), t is 10000 / 40000 = 0.25 and the closest point (50, 0, 0).
            // Two equal points would divide by zero, so t is 0 there.
            const float t = ab.length2() > 0.0f ? btClamped((q - a).dot(ab) / ab.length2(), 0.0f, 1.0f) : 0.0f;
            const btVector3 closest = a + ab * t;
            if ((closest - q).length2() >= best)
                continue;
            best = (closest - q).length2();
            record.buffer = rail.buffer;
            record.segment = static_cast<int>(i);
            record.point = engine::core::vector3df(closest.x(), closest.y(), closest.z());
            record.parentPosition = engine::core::vector3df(0.0f, 0.0f, 0.0f);
            record.lip = rail.spec.lip;
            record.onlyLip = rail.spec.onlyLip;
            record.reversed = rail.spec.frontside;
            record.soundType = rail.spec.soundType;
            record.challengeId = rail.spec.challengeId;
            record.glowSpline = rail.spec.objective;
        }
    }
}

SkaterRig::Script SkaterRig::Every(Input input)
{
    // Each frame gets a fresh copy, hooks included, so a counter a hook captures by value starts
    // over every frame.
    return [input](int) { return input; };
}

SkaterRig::Row SkaterRig::Snapshot(int frame)
{
    const btTransform& transform = world.ghost()->getWorldTransform();
    Row row;
    row.frame = frame;
    row.origin = transform.getOrigin();
    row.heading = skater->GetHeading();
    row.up = transform.getBasis()[2];
    row.basis = transform.getBasis();
    row.ray0 = skater->m_rayFraction[0];
    row.grounded = skater->IsGrounded();
    row.groundTag = skater->Ground().groundTag;
    row.walk = skater->GetWalkDirection();
    row.speed = skater->m_speed;
    row.target = skater->m_targetSpeed;
    row.anim = skater->GetCurrentAnimName();
    const Automat* top = skater->TopAutomat();
    row.automat = top ? top->m_data : nullptr;
    // The swap leaves the log empty, so an event lands in one row only. One raised after a frame's
    // last step goes to the next row.
    row.events.swap(m_events.ids);
    row.sounds = Played();
    return row;
}

void SkaterRig::InstallSounds()
{
    static const char* const kNames[] = {
        "skater_fall_1_wav",
        "skater_fall_2_wav",
        "skater_fall_3_wav",
        "skater_fall_4_wav",
        "mem_wheels_spinning_sfx_wav",
        "fence_hit_wav",
        "impact_trash_can_wav",
        "impact_trash_container_wav",
        "wall_collision_wav",
        "metal_door_collision_wav",
        "outdoor_toilet_collision_wav",
        "car_collision_wav",
        "sfx_police_siren_short_1.wav",
        "sfx_police_siren_short_2.wav",
        "sfx_car_alarm_1.wav",
        "sfx_car_alarm_2.wav",
        "vfx_female_npc_argh.wav",
        "vfx_male_npc_hey.wav",
        "vfx_female_npc_woah.wav",
        "vfx_female_npc_hey.wav",
        "vfx_male_npc_woah.wav",
        "mem_impact_jump1_grass_wav",
        "mem_impact_jump1_wood_wav",
        "mem_impact_jump1_metal_floor_wav",
        "mem_impact_jump1_asphalt_wav",
        "wallride_1_wav",
        "wallride_2_wav",
    };
    for (const char* name : kNames)
        m_soundNames[m_registry.Add(name, name)] = name;
    // A failed assertion returns from here, so the flag below is set only for a registry that is
    // really installed.
    ASSERT_TRUE(m_registry.Install());
    m_registryInstalled = true;
}

void SkaterRig::InstallBaseAutomat()
{
    // A base automat the case gives, or a registry of the case's own, stays.
    const bool ours = m_registryInstalled || FileManager::_GetCount() == 0;
    // A registry this rig installed, as InstallSounds does, may still lack the base automat; it is
    // then added and the registry installed again.
    if (!ours || FileManager::_GetId("player_graphml") >= 0)
        return;
    AddAutomat("Player");
    m_registryInstalled = m_registry.Install();
    EXPECT_TRUE(m_registryInstalled);
}

void SkaterRig::AddAutomat(const char* name)
{
    packkit::AutomatAssembler automat(name);
    automat.State("entry");
    AddAutomat(name, automat.Build());
}

void SkaterRig::AddAutomat(const char* name, const std::vector<uint8_t>& graph)
{
    // "Player" becomes the id name "Player_graphml" and the file "Player.graphml". This only
    // registers it; Install is called by InstallSounds and InstallBaseAutomat.
    m_registry.Add((std::string(name) + "_graphml").c_str(), (std::string(name) + ".graphml").c_str(), graph);
}

std::vector<std::string> SkaterRig::Played()
{
    std::vector<std::string> names;
    const std::vector<std::string>& calls = host.m_sound.m_calls;
    // m_soundsSeen is an index into the recorded calls: with 3 seen and 5 recorded, calls 3 and 4
    // are read. The list must therefore only grow during a case. Calls other than playEx are
    // skipped but still count as seen.
    for (size_t i = m_soundsSeen; i < calls.size(); ++i) {
        int id = 0;
        if (std::sscanf(calls[i].c_str(), "playEx %d", &id) != 1)
            continue;
        const auto known = m_soundNames.find(id);
        names.push_back(known != m_soundNames.end() ? known->second : "?");
    }
    m_soundsSeen = calls.size();
    return names;
}

void SkaterRig::ExpectNear(const btVector3& actual, const btVector3& expected, float tolerance)
{
    // The tolerance holds per axis, not for the distance: with 1, an offset of 0.9 on all three
    // axes passes although the points are about 1.56 apart.
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

} // namespace testsupport
