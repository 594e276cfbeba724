/*
 * Sets up the skater, takes it down again and turns the chosen character and gear into riding
 * numbers. The constructor follows a fixed sequence: model and board, spawn placement, physics,
 * automats, stance, stored record, then the first probes. The gear and the character pick four
 * performance profiles, whose sums become the jump, speed, landing and balance statistics. The
 * world, event manager, replay manager, sound manager and inventory are looked up when needed and
 * tested for null, so the skater can be built without them.
 */
#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Data/Settings/SkateboardDeckProfile.h"
#include "Data/Settings/SkateboardTruckProfile.h"
#include "Data/Settings/SkateboardWheelsProfile.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "Data/Settings/SkaterProfile.h"
#include "Data/Settings/SkaterResource.h"
#include "EventManager/EventManager.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/Skateboard.h"
#include "Game/Skate/SkaterAutomats.h"
#include "Game/automat/Automat.h"
#include "Game/World/World.h"
#include "IO/Audio/ISoundManager.h"
#include "scene/ISceneNode.h"
#include "video/IVideoDriver.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cstring>

// Shared by all skater objects; initCharacterVariables starts m_gear from it before the stored
// record is read.
Skater::Gear Skater::m_savedgear;
bool Skater::s_skaterBeingModified = false;
ISkaterWorld* Skater::s_world = nullptr;

namespace {

constexpr const char* kBaseScript = "player.graphml";
// The automats steps start; a name the registry lacks is logged when it is
// started, not here.
constexpr const char* kRideAutomats[] = { SkaterAutomats::kSlow, SkaterAutomats::kFast, SkaterAutomats::kInTheAir,
                                          SkaterAutomats::kOnAGrind, SkaterAutomats::kLipTricks };
constexpr const char* kCinematicFile = "cell_cinematic.bdae";
// Statistic sums above this are capped at 8.
constexpr int kStatCap = 8;

int CharacterIndex()
{
    return World::GetInstance().m_characterIndex;
}

// The library index of a part of the selected character's lists. Without an
// inventory the part indexes are library indexes.
int MapId(int kind, int index)
{
    // The kinds used here are 0 for the deck, 1 for the truck and 2 for the wheels.
    const SkateInventoryConfiguration* inventory = Application::GetInstance().m_inventory;
    return inventory ? inventory->GetMapId(CharacterIndex(), kind, index) : index;
}

} // namespace

Skater::Skater(const char* modelFile, const char* animationFile, const char* spawnFile, const char* spawnName,
               ChaseCamera* camera, btPairCachingGhostObject* ghost, btBoxShape* shape)
    : AnimatedWorldObject(KIND_WORLD), btKinematicCharacterController(ghost, shape, 0.0f, btVector3(0.0f, 0.0f, 1.0f)),
      m_chaseCamera(camera)
{
    for (int i = 0; i < kRayCount; ++i)
        m_rayFrom[i] = m_rayTo[i] = m_rayNormal[i] = btVector3(0.0f, 0.0f, 0.0f);
    m_firstFunctionId = RegisterScriptFunctions(*this, s_functions);
    m_skateboard = new Skateboard;
    LoadModel(modelFile, animationFile);
    LoadCinematicObject();

    CopyName(m_spawnFile, kLevelFile);
    CopyName(m_spawnName, kStartPoint);
    SetRotation(engine::core::vector3df(0.0f, 0.0f, 0.0f));
    Init(m_levelPoints, spawnFile, spawnName);

    ResetOffset();
    m_halfHeight = kHalfHeight;
    // Copies the position and rotation the object has by now into the ghost object, so the
    // placement has to be done above.
    InitPhysic();

    m_node->setVisible(true);
    // The board hangs under the skater's node at offset zero, so it moves and turns with the
    // skater.
    if (engine::scene::ISceneNode* board = m_skateboard->GetSceneNode()) {
        board->setPosition(engine::core::vector3df(0.0f, 0.0f, 0.0f));
        m_node->addChild(board);
    }
    m_node->addChild(m_cinematicObject->GetSceneNode());
    PreloadRideAutomats();
    StartBaseAutomat();

    m_skaterNode = FindSceneNode("skater");
    m_skaterGoofyNode = FindSceneNode("skater_goofy");
    m_rootNode = FindSceneNode("root");
    // Must come before initCharacterVariables: it clears m_unlockFlags, which that call then fills
    // from the record. Swapping the two would lose the player's unlocks.
    ApplyStance(World::GetInstance().m_goofy);

    initCharacterVariables();
    if (EventManager* bus = Application::GetInstance().m_eventManager) {
        for (int id : kHeardEvents)
            bus->attach(id, this);
    }
    DeriveSpeedAndJump();
    // The landing statistic counts thousandths: 450 becomes 0.45. It is set by initCharacterStats,
    // so this has to follow initCharacterVariables.
    m_landingScale = static_cast<float>(m_statLanding) / 1000.0f;
    m_addedMargin = 0.0f;

    btCollisionWorld* world = s_world ? s_world->GetCollisionWorld() : nullptr;
    // SetOnGround comes after the rays so that it works from fresh probes; without a world both
    // calls receive null.
    CastAllRays(world, 0.1f);
    SetOnGround(world);
    m_unlockedItems.reserve(8);
    m_animQueue.reserve(kAnimQueueCapacity);
    if (ReplayManager* replay = Application::GetInstance().m_replayManager) {
        replay->Register(this);
        replay->Register(m_skateboard);
    }
    ResetSidewalkAnim();
}

Skater::~Skater()
{
    // The replay manager was given plain pointers to the skater and the board, so both are
    // withdrawn before the board is deleted.
    if (ReplayManager* replay = Application::GetInstance().m_replayManager) {
        replay->Unregister(this);
        replay->Unregister(m_skateboard);
    }
    // The prop's node is a child of the skater's node and leaves the tree before the object that
    // loaded it is deleted.
    if (engine::scene::ISceneNode* prop = m_cinematicObject->GetSceneNode())
        prop->remove();
    delete m_cinematicObject;
    if (ISoundManager* sound = SkateScriptWrapper::Sound())
        sound->stopAllSounds(0, true);
    delete m_skateboard;
    if (EventManager* bus = Application::GetInstance().m_eventManager) {
        for (int id : kHeardEvents)
            bus->detach(id, this);
    }
    deinitChallenge();
}

void Skater::LoadModel(const char* modelFile, const char* animationFile)
{
    // The skater's textures are made without mip-maps.
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    // The driver's option is global, so its old value is read before the load and put back after
    // it; otherwise later textures would lose their mip-maps too.
    const bool mipMaps = driver && driver->getOption(engine::video::EDO_TEXTURE_CREATE_MIP_MAPS);
    if (driver)
        driver->setOption(engine::video::EDO_TEXTURE_CREATE_MIP_MAPS, false);
    AnimatedWorldObject::Load(modelFile, animationFile);
    if (driver)
        driver->setOption(engine::video::EDO_TEXTURE_CREATE_MIP_MAPS, mipMaps);
}

void Skater::LoadCinematicObject()
{
    m_cinematicObject = new AnimatedWorldObject(KIND_WORLD);
    m_cinematicObject->Load(kCinematicFile, kCinematicFile);
    // The prop is attached to the skater from the start but stays hidden until something shows it.
    m_cinematicObject->GetSceneNode()->setVisible(false);
}

void Skater::PreloadRideAutomats()
{
    for (const char* name : kRideAutomats) {
        const engine::s32 id = AutomatIdFromName(name);
        if (id >= 0)
            Automat::Preload(id);
    }
}

void Skater::StartBaseAutomat()
{
    const engine::s32 id = AutomatIdFromName(kBaseScript);
    // An unknown script is not fatal: construction goes on, only without a running automat.
    if (id < 0) {
        Logs::errorf("Skater: no automat \"%s\"; the skater runs none", kBaseScript);
        return;
    }
    LoadAutomat(id, true);
}

void Skater::ApplyStance(bool goofy)
{
    m_facingAngle = 0.0f;
    m_isGoofy = false;
    m_pendingGoofy = false;
    m_frontWallDistance = -1.0f;
    std::fill(std::begin(m_unlockFlags), std::end(m_unlockFlags), false);
    // m_isGoofy was just set to false, so one change gives the goofy stance and a second one
    // returns to regular. ChangeGoofiness thus runs in both cases, instead of the regular stance
    // being assumed.
    ChangeGoofiness();
    if (!goofy)
        ChangeGoofiness();
}

// True only when a stored record was read. If loading fails, the record is saved as it stands so
// that a file exists next time, and the result is still false, which keeps the caller from taking
// gear out of it.
bool Skater::LoadOrSaveConfiguration(SkaterConfiguration& record) const
{
    const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(CharacterIndex()));
    if (!resource)
        return false;
    if (record.Load(resource->m_saveFile))
        return true;
    record.Save(resource->m_saveFile);
    return false;
}

void Skater::initCharacterVariables()
{
    SkaterConfiguration record;
    const bool stored = LoadOrSaveConfiguration(record);
    if (ReplayManager* replay = Application::GetInstance().m_replayManager) {
        uint8_t image[SkaterConfiguration::IMAGE_SIZE];
        record.ToImage(image);
        replay->SetConfiguration(image, World::GetInstance().m_gameMode);
    }
    // The owned parts and their tags are the stored record's, so that an
    // unlock finds its tag and a save keeps what the player owns; without
    // one the slots stay empty.
    m_gear = m_savedgear;
    if (stored)
        ReadGear(record);
    // These fields are copied even when nothing was stored; they then hold what the record has
    // after the failed load.
    m_introPlayed = record.m_introPlayed != 0;
    m_outroPlayed = record.m_outroPlayed != 0;
    m_tutorialSaved = record.m_tutorialDone != 0;
    for (int i = 0; i < kUnlockFlagCount; ++i)
        m_unlockFlags[i] = record.m_unlockFlags[i] != 0;
    m_bestScore = record.m_bestScore;
    // Only ever sets m_firstWin; a clear flag 5 leaves it as it was.
    if (m_unlockFlags[5])
        m_firstWin = true;
    // The statistics come first because they call TakeSavedSelection; the board is dressed
    // afterwards from the resulting m_gear.
    initCharacterStats();
    DressBoard();
}

void Skater::DressBoard()
{
    m_skateboard->ReplaceTexture(MapId(0, m_gear.deck), MapId(1, m_gear.truck), MapId(2, m_gear.wheels));
}

void Skater::initCharacterStats()
{
    TakeSavedSelection();
    const SkatePerformanceProfile profiles[] = {
        SkaterProfile(CharacterIndex()),
        SkateboardDeckProfile(MapId(0, m_gear.deck)),
        SkateboardWheelsProfile(MapId(2, m_gear.wheels)),
        SkateboardTruckProfile(MapId(1, m_gear.truck)),
    };
    // Adds up each statistic over the four profiles, so their order does not matter. A sum of 7
    // stays 7 and a sum of 10 becomes 8.
    int s[SkatePerformanceProfile::STAT_COUNT] = {};
    for (int k = 0; k < SkatePerformanceProfile::STAT_COUNT; ++k) {
        for (const SkatePerformanceProfile& profile : profiles)
            s[k] += profile.m_stats[k];
        if (s[k] > 7)
            s[k] = kStatCap;
    }
    // Sums from 2 to 8 spread over a range: here 2 gives 90, 5 gives 110 and 8 gives 130.
    // Multiplying before the integer division keeps the steps between: 4 gives 80 / 6 = 13, so
    // 103. A sum below 2 falls under the base value.
    m_statJumpHeight = ((s[0] - 2) * 40) / 6 + 90;
    m_statJump = ((s[0] - 2) * 35) / 6 + 85;
    m_statLanding = ((s[1] - 2) * 100) / 6 + 400;
    m_statSpeed = ((s[2] - 2) * 35) / 6 + 85;
    m_statTrickRaw = s[3] - 2;
    m_trickScale = ((s[3] - 2) * 25) / 6 + 85;
    // Computed in floating point and cut at the end: 2 gives 240, 3 gives 253 and 8 gives 320. The
    // fraction below runs from 0 to 1 over the same sums.
    m_statBalance = static_cast<int>(((s[4] - 2) * 80.0) / 6.0 + 240.0);
    m_statBalanceFraction = static_cast<float>((s[4] - 2) / 6.0);
    // The recovery values run the other way, a higher sum giving a smaller number: 2 gives 120, 5
    // gives 75 and 8 gives 30.
    m_statRecover5 = 120 - ((s[5] - 2) * 90) / 6;
    m_statRecover6 = 120 - ((s[6] - 2) * 90) / 6;
    m_statRecover7 = 120 - ((s[7] - 2) * 90) / 6;
    m_statConst85 = 85;
    m_statConst110 = 110;
    DeriveSpeedAndJump();
}

// Scales the speed and jump statistics into their tables with integer percentages, fractions
// dropped. A speed of 85 gives 85, 240, 272, 323 and 680; a jump of 85 gives 153, 153, 212, 340,
// 850 and 552. Call it again whenever m_statSpeed or m_statJump changes, as the tables do not
// follow by themselves.
void Skater::DeriveSpeedAndJump()
{
    const int S = m_statSpeed;
    const int J = m_statJump;
    const int levels[] = { S, S * 283 / 100, S * 320 / 100, S * 380 / 100, S * 8 };
    std::copy(std::begin(levels), std::end(levels), m_maxSpeedLevels);
    const int jumps[] = { J * 180 / 100, J * 180 / 100, J * 250 / 100, J * 4, J * 10, J * 650 / 100 };
    std::copy(std::begin(jumps), std::end(jumps), m_jumpStatValues);
}

void Skater::InitPhysic()
{
    m_velocity.setZero();
    // The X angle, in degrees, is used as the turn about the vertical Z axis: 90 becomes about
    // 1.571 radians.
    m_turnAngle = GetAngles().X * SIMD_RADS_PER_DEG;
    btTransform transform;
    transform.setIdentity();
    transform.setRotation(btQuaternion(btVector3(0.0f, 0.0f, 1.0f), m_turnAngle));
    transform.setOrigin(btVector3(m_position.X, m_position.Y, m_position.Z));
    m_ghostObject->setWorldTransform(transform);
    // The ground and front records start empty; the others keep theirs.
    for (int ray : { 0, 1 }) {
        m_rayObject[ray] = nullptr;
        // A fraction of 1 is the full length of the ray, meaning nothing was hit.
        m_rayFraction[ray] = 1.0f;
    }
    ResetControlUpdate();
    // A world that keeps the skater's state saves both speeds from the reset, though m_velocity
    // has been zeroed already. Without a world they are cleared.
    if (!s_world || !s_world->KeepsSkaterState()) {
        m_targetSpeed = 0.0f;
        m_speed = 0.0f;
    }
    m_maxJumpHeight = -1.0f;
    // Not positive, so the grounded tests see no jump rising.
    m_jumpTimer = -1.0f;
    m_jumpFlag = false;
}

void Skater::CopyName(char (&out)[kNameSize], const char* text)
{
    // strncpy adds no terminator when the text fills the space, so the last byte is set by hand;
    // longer names are cut to kNameSize - 1 characters. The text must not be null.
    std::strncpy(out, text, sizeof out - 1);
    out[sizeof out - 1] = '\0';
}

btTransform Skater::GetWorldTransform() const
{
    return m_ghostObject->getWorldTransform();
}

void Skater::ResetControlUpdate()
{
    std::fill(std::begin(m_controlUpdate), std::end(m_controlUpdate), 0);
}

int* Skater::GlowCount(int challengeId)
{
    // The pointer leads into the skater's own table, so it must not be kept beyond the skater's
    // life.
    return challengeId >= 0 && challengeId < kUnlockFlagCount ? &m_glowCounts[challengeId] : nullptr;
}

int* Skater::PartCount(int grindIndex)
{
    return grindIndex >= 0 && grindIndex < static_cast<int>(std::size(m_partCounts)) ? &m_partCounts[grindIndex]
                                                                                     : nullptr;
}

void Skater::SettleOnGround(btCollisionWorld* world)
{
    // The rays are cast first, then the skater is set down, and the scene node is updated last so
    // that it shows the settled position.
    CastAllRays(world, 0.0f);
    SetOnGround(world);
    UpdateSceneNode();
}

engine::scene::ISceneNode* Skater::GetSkateboardNode()
{
    return m_skateboard->GetSceneNode();
}

const uint8_t* Skater::PartFlag(int glow) const
{
    // The sign is tested before the cast to size_t, where a negative number would become a huge
    // index.
    return glow >= 0 && glow < int(m_objectiveVisible.size()) ? &m_objectiveVisible[size_t(glow)] : nullptr;
}

void Skater::ClearRespawnState()
{
    m_pendingAnimSet = false;
    m_needAccelerateAfterCollision = false;
}

void Skater::Raise(const IEvent& event)
{
    // Without an event manager the event is dropped silently.
    if (EventManager* bus = Application::GetInstance().m_eventManager)
        bus->raise(event);
}
