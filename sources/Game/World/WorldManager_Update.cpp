// One frame of the running world: the world's automat, the ambient sounds,
// the current area, zones and level of detail, the collision culling, the
// skater's fixed steps (or, while a replay plays, the replayed pose), the
// billboards and per-area objects, shadow, arrow and speed effect, the fade
// clocks, the reactions to an area change, visibility and splines, the
// collectables and the replay clock. Warps, falls and respawns follow in
// WorldManager_Falls.cpp.
//
// The fixed step (1/30 s) is read once; ms is it in whole milliseconds.

#include "Game/World/WorldManager.h"

#include "Core/Application.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Camera/ITargetable.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Menus/HudMenu.h"
#include "Game/NPC/NPCFX.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/ResManager/FileManager.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/AnimatedTriggerObject.h"
#include "Game/World/ClosestNotMe.h"
#include "Game/World/Collectable.h"
#include "Game/World/SceneNodeGameData.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "Game/World/SkaterFixedSteps.h"
#include "Game/World/World.h"
#include "Game/World/colObjectProperty.h"
#include "IO/Audio/ISoundManager.h"
#include "RenderingEffects/Arrow.h"
#include "RenderingEffects/Shadow.h"
#include "scene/ICameraSceneNode.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

using engine::core::vector3df;
using engine::scene::ISceneNode;

namespace {

// Update is the only driver here, and the other methods hand results on through member fields
// rather than return values. The area chosen by UpdateCurrentArea picks the node lists used for
// zones, triggers, the career NPC and collectables, and a change of area is acted on once, late in
// the same frame. The fan sound and the zones run before that choice, so they work with the area
// of the frame before. A playing replay suppresses the live steps (script, zone sounds,
// collectables, warps, falls), while drawing aids such as billboards and the shadow still follow.
// Area -1 stands for no area throughout.
constexpr float kSkaterZoneHeight = 20.0f;
constexpr float kCameraRayDepth = 20000.0f;
constexpr float kAreaVolumeReach = 5000.0f;
constexpr float kCollisionRadius = 400.0f;
// Compared with squared distances, so no square root is needed: 1000000 is a distance of 1000
// units.
constexpr float kSilhouetteDistanceSq = 1000000.0f;
// Also squared, about 7071 units.
constexpr float kNpcFxDistanceSq = 50000000.0f;
// Slightly below 180 / pi, as a 32-bit float.
constexpr float kNpcYawFactor = -57.2957763671875f;
constexpr int kZoneSoundFadeMs = 3000;
constexpr float kArrowReach = 4.3f;
constexpr float kArrowLift = 40.0f;
constexpr float kArrowTilt = 0.1f;
constexpr float kHiddenArrowHeight = 10000.0f;
constexpr int kNpcBlendMs = 200;
constexpr float kWarpFadeMs = 500.0f;
constexpr float kWarpHelicopterFadeMs = 1000.0f;
constexpr char kFanSound[] = "industrial_fan_wav";
constexpr char kCitySound[] = "sfx_ambiance_city_wav";

bool IsPlaying(const ReplayManager* replay)
{
    return replay && replay->GetState() == ReplayManager::STATE_PLAYING;
}

ZoneInformation* ZoneOf(const ISceneNode* node)
{
    const SceneNodeGameData* data = GameDataOf(node);
    return data ? data->zone.get() : nullptr;
}

bool SoundPlays(ISoundManager& sound, const ZoneInformation* zone)
{
    return zone && sound.IsSoundPlaying(zone->ambientSound, 0);
}

void PlayZoneSound(ISoundManager& sound, const ZoneInformation& zone)
{
    sound.playEx(zone.ambientSound, nullptr, true, 1.0f, kZoneSoundFadeMs, 1.0f, nullptr);
}

// x and y within the box, z within its extent widened by 5000 both ways.
bool InAreaVolume(const ISceneNode& node, const vector3df& p)
{
    const engine::core::aabbox3df& box = node.getTransformedBoundingBox();
    return p.X >= box.MinEdge.X && p.X <= box.MaxEdge.X && p.Y >= box.MinEdge.Y && p.Y <= box.MaxEdge.Y &&
        p.Z >= box.MinEdge.Z - kAreaVolumeReach && p.Z <= box.MaxEdge.Z + kAreaVolumeReach;
}

bool InBox(const engine::core::aabbox3df& box, const vector3df& p)
{
    return p.X >= box.MinEdge.X && p.X <= box.MaxEdge.X && p.Y >= box.MinEdge.Y && p.Y <= box.MaxEdge.Y &&
        p.Z >= box.MinEdge.Z && p.Z <= box.MaxEdge.Z;
}

// The cast from the user pointer is unchecked, so an object passed in must carry either a
// colObjectProperty or null there. A null object or missing property gives -1, which callers take
// as no area.
int AreaOfObject(const btCollisionObject* object)
{
    const auto* property = object ? static_cast<const colObjectProperty*>(object->getUserPointer()) : nullptr;
    return property ? property->m_area : -1;
}

// Update receives zero instead of the frame's milliseconds, so this call brings no elapsed time of
// its own; a hidden object is not updated at all.
void ShowObject(SimpleAnimatedWorldObject* object, bool shown)
{
    if (!object || !object->GetSceneNode())
        return;
    object->GetSceneNode()->setVisible(shown);
    if (shown)
        object->Update(0);
}

// A missing node yields the origin, so without a skater or camera the area and zone tests still
// run, at (0, 0, 0).
vector3df NodePosition(const ISceneNode* node)
{
    return node ? node->getAbsolutePosition() : vector3df(0.0f, 0.0f, 0.0f);
}

} // namespace

// Pause and resume -----------------------------------------------------------------------------

void WorldManager::pause()
{
    if (HudMenu::m_hudMenu)
        HudMenu::m_hudMenu->PauseTrickTimer();
}

void WorldManager::resume()
{
    if (HudMenu::m_hudMenu)
        HudMenu::m_hudMenu->RestartTrickTimer();
}

// The frame --------------------------------------------------------------------------------------

void WorldManager::Update()
{
    m_collisionCulled = false;
    const float dt = Application::getDT(false);
    // The cast truncates: a step of 1/30 s is 33.33 ms and becomes 33, so whatever counts in ms
    // runs slightly behind the float clocks.
    const int ms = int(dt * 1000.0f);
    std::fill(std::begin(m_renderStatistics), std::end(m_renderStatistics), 0);
    const ReplayManager* replay = Application::GetInstance().m_replayManager;
    // Sampled once for the whole frame. If the replay's own update changes its state further down,
    // the remaining steps still follow the value read here.
    const bool playing = IsPlaying(replay);

    UpdateFanSound();
    if (ISoundManager* sound = Sound())
        sound->PlayRandomBGM(1.0f, false);
    if (!playing)
        SkateScriptWrapper::Update(ms);

    const vector3df p = m_skater ? NodePosition(m_skater->GetSceneNode()) : vector3df(0.0f, 0.0f, 0.0f);
    UpdateLodArea(p);
    // Kept before UpdateCurrentArea overwrites the field; the comparison further down depends on
    // it to detect the change.
    const int oldArea = m_currentArea;
    const vector3df camera = NodePosition(ActiveCameraNode());
    const vector3df skaterZonePoint = p + vector3df(0.0f, 0.0f, kSkaterZoneHeight);
    UpdateZones(camera, skaterZonePoint);
    // The highest priority wins, and the strict comparison keeps the earlier node on a tie:
    // priorities 1, 3, 3 select the second zone.
    ZoneInformation* soundZone = nullptr;
    for (ISceneNode* node : m_soundZoneNodes) {
        ZoneInformation* zone = ZoneOf(node);
        if (zone && zone->box.Contains(skaterZonePoint) &&
            (!soundZone || zone->soundPriority > soundZone->soundPriority))
            soundZone = zone;
    }
    // During the outro or a replay the ambient sounds are left as they are, even when the skater's
    // point moves into another zone.
    const bool outro = m_skater && m_skater->GetWorldUpdateState().outro;
    if (!outro && !playing)
        UpdateSoundZone(soundZone, m_soundZone);
    // Stored even when the sounds were held. On the first live frame in the same zone, entered
    // then equals left, and that branch starts the zone's sound if it is silent.
    m_soundZone = soundZone;
    UpdateCurrentArea(p, camera);
    if (m_activeCamera)
        UpdateCollision(m_activeCamera->GetCamera(), kCollisionRadius, false);
    // A playing replay advances before the skater's steps, so those work from its new time.
    // Otherwise the manager is updated near the end of the frame, after the steps have moved the
    // skater. IsPlaying has already ruled out a null manager.
    if (playing)
        Application::GetInstance().m_replayManager->update(Application::getDT(true));
    if (World::GetInstance().m_gameMode == World::MODE_CAREER)
        UpdateNpcFx();

    UpdateSkaterSteps(playing);
    UpdateBillboards();
    UpdateAreaObjects(ms);
    UpdateShadowAndArrow(playing);
    UpdateSpeedEffect(ms);
    UpdateFadeClocks(playing);
    // Runs before the visibility and collectable steps, so these already see the new area's
    // attachments in the frame of the change.
    if (m_currentArea != oldArea)
        OnAreaChange();
    UpdateVisibility();
    if (m_skater)
        m_skater->RefreshChallengeVisibility();
    UpdateSpline();
    if (!playing) {
        UpdateChallengeCollectables();
        if (World::GetInstance().m_gameMode == World::MODE_FREE_RIDE)
            UpdateFreeRideCollectables(dt);
        if (ReplayManager* recorder = Application::GetInstance().m_replayManager)
            recorder->update(Application::getDT(true));
        UpdateWarp();
    }
    // Unlike its neighbours this also runs during a replay. It stands before the respawn and fall
    // steps, so a flag raised by either is not wiped by this line until a later frame.
    if (!m_respawnPending)
        m_respawnInPlace = false;
    if (!playing) {
        // A pending respawn replaces the fall checks, so the two never run in the same frame.
        if (m_respawnPending)
            UpdateRespawn();
        else
            UpdateFalls();
    }
    UpdateWarpedLanding(playing);
}

void WorldManager::RunWorldAutomat(const char* name, bool replace)
{
    // An unknown name gives -1, which the script object refuses (logged)
    // before it unloads anything.
    LoadAutomat(FileManager::_GetId(name), replace);
}

// Sounds ------------------------------------------------------------------------------------------

void WorldManager::UpdateFanSound()
{
    ISoundManager* sound = Sound();
    if (!sound)
        return;
    // The test for 0 or more matters when no area is current: an m_factoryInsideArea of -1 would
    // otherwise match it. The flag makes start and stop happen once per crossing, not once per
    // frame.
    const bool inFactory = m_currentArea >= 0 && m_currentArea == m_factoryInsideArea;
    if (inFactory && !m_fanSoundPlaying) {
        sound->playEx(SoundId(kFanSound), nullptr, true, 1.0f, 0, 1.0f, nullptr);
        m_fanSoundPlaying = true;
    } else if (!inFactory && m_fanSoundPlaying) {
        sound->stop(SoundId(kFanSound), 0);
        m_fanSoundPlaying = false;
    }
}

// Compares the sounds, not just the zones: moving between two zones that share an ambientSound
// neither restarts nor stops it. Either pointer may be null, meaning outside any sound zone.
void WorldManager::UpdateSoundZone(ZoneInformation* entered, ZoneInformation* left)
{
    ISoundManager* sound = Sound();
    if (!sound)
        return;
    // Staying in a zone only revives its sound if it has stopped, and then skips the city sound
    // check.
    if (entered && entered == left) {
        if (!SoundPlays(*sound, entered))
            PlayZoneSound(*sound, *entered);
        return;
    }
    if (entered && (!left || left->ambientSound != entered->ambientSound))
        PlayZoneSound(*sound, *entered);
    if (left && (!entered || entered->ambientSound != left->ambientSound))
        sound->stop(left->ambientSound, kZoneSoundFadeMs);
    const int city = SoundId(kCitySound);
    // With two null zones control falls through to here, so outside any zone the city sound is
    // started again whenever it is not playing. Nothing in this method stops it.
    if (!sound->IsSoundPlaying(city, 0) && !SoundPlays(*sound, entered) && !SoundPlays(*sound, left))
        sound->playEx(city, nullptr, true, 1.0f, 0, 1.0f, nullptr);
}

// Areas and zones -------------------------------------------------------------------------------

int WorldManager::LodAreaOf(const vector3df& p) const
{
    // Limits the index to kMaxAreas even if m_areaCount is larger; the other area loops apply the
    // same bound.
    const int areas = std::min(m_areaCount, int(kMaxAreas));
    // Boxes are tried in index order, so where two overlap the lower area wins. Roads and
    // background are left out, and a point in no other box falls back to the background area.
    for (int area = 0; area < areas; ++area)
        if (area != m_roadsArea && area != m_backgroundArea && InBox(m_areas[area].box, p))
            return area;
    return m_backgroundArea;
}

// The meshes of every area are refreshed, not just the old and new one, but only in a frame where
// the area differs from the remembered one.
void WorldManager::UpdateLodArea(const vector3df& p)
{
    m_lodArea = LodAreaOf(p);
    if (m_lodArea == m_previousLodArea)
        return;
    const int areas = std::min(m_areaCount, int(kMaxAreas));
    for (int area = 0; area < areas; ++area) {
        m_areaBatchSource[area] = nullptr; // compiled into the batch at loading
        RefreshAreaStaticMeshes(area, m_areaFiles[area].c_str());
    }
    m_previousLodArea = m_lodArea;
}

// Clearing first means that with no current area both zones end up null. Only the current area's
// list is searched, and the first zone containing the point wins; priority plays no part here,
// unlike the choice of sound zone.
void WorldManager::UpdateZones(const vector3df& camera, const vector3df& skaterZonePoint)
{
    m_cameraZone = m_skaterZone = nullptr;
    if (m_currentArea < 0 || m_currentArea >= kMaxAreas)
        return;
    for (ISceneNode* node : m_zoneNodes[m_currentArea]) {
        ZoneInformation* zone = ZoneOf(node);
        if (!zone)
            continue;
        if (!m_cameraZone && zone->box.Contains(camera))
            m_cameraZone = zone;
        if (!m_skaterZone && zone->box.Contains(skaterZonePoint))
            m_skaterZone = zone;
    }
}

// The first area in index order with a matching volume wins, and -1 means the point is in none.
// The volumes reach 5000 beyond their boxes in height, so a point far above the ground still
// counts.
int WorldManager::VolumeAreaOf(const vector3df& p) const
{
    const int areas = std::min(m_areaCount, int(kMaxAreas));
    for (int area = 0; area < areas; ++area)
        for (const ISceneNode* node : m_areaVolumeNodes[area])
            if (InAreaVolume(*node, p))
                return area;
    return -1;
}

void WorldManager::UpdateCurrentArea(const vector3df& p, const vector3df& camera)
{
    m_volumeArea = VolumeAreaOf(p);
    // Outside every volume, the area of the surface object the skater reports is used instead;
    // that may still be -1.
    if (m_volumeArea < 0 && m_skater)
        m_volumeArea = AreaOfObject(m_skater->GetWorldUpdateState().sidewalk);
    // In normal play the skater decides the area. While a camera animation runs the camera decides
    // it, but m_volumeArea stays the skater's.
    if (!m_cameraAnimActive) {
        m_currentArea = m_volumeArea;
        return;
    }
    if (m_collisionWorld) {
        // The ray runs straight up and ends at the camera: for a camera at Z 500 it goes from
        // -19500 to 500.
        const btVector3 from(camera.X, camera.Y, camera.Z - kCameraRayDepth), to(camera.X, camera.Y, camera.Z);
        ClosestNotMe ray(m_skater ? m_skater->GetWorldUpdateState().collisionObject : nullptr, from, to);
        m_collisionWorld->rayTest(from, to, ray);
        const int area = ray.hasHit() ? AreaOfObject(ray.m_collisionObject) : -1;
        // A hit without an area, or on the background, says nothing about which area is in view,
        // so the camera's own volume is tried next.
        if (area != -1 && area != m_backgroundArea) {
            m_currentArea = area;
            return;
        }
    }
    m_currentArea = VolumeAreaOf(camera);
}

// The NPC effect of career mode -----------------------------------------------------------------

void WorldManager::UpdateNpcFx()
{
    if (!m_npcFx || !m_npcFx->GetSceneNode() || !m_skater)
        return;
    const ISkater::WorldUpdateState skater = m_skater->GetWorldUpdateState();
    const vector3df at = m_npcFx->GetSceneNode()->getAbsolutePosition();
    // A zero-length challenge camera position counts as unset, and the effect then turns towards
    // the skater.
    const vector3df look =
        skater.challengeCameraPosition.getLength() > 0.0f ? skater.challengeCameraPosition : skater.position;
    // When the two points coincide in X and Y there is no direction to face, so the previous
    // rotation stays.
    if (look.X != at.X || look.Y != at.Y) {
        // The angle is turned into degrees, negated and offset: a target along +X gives 270, one
        // along +Y gives 180. Results lie between about 90 and 450 and are not wrapped.
        const float yaw = std::atan2(look.Y - at.Y, look.X - at.X) * kNpcYawFactor + 270.0f;
        m_npcFx->SetRotation(vector3df(0.0f, 0.0f, yaw));
    }
    const char* clip = m_npcFx->GetCurrentAnimName();
    // The reappearing clip counts as finished only when its time equals the total exactly; the
    // standing clip is then blended in over 200 ms.
    if (clip && std::strcmp(clip, "npc_fx_reapare") == 0 &&
        m_npcFx->GetAnimCurrentTime() == m_npcFx->GetAnimTotalTime())
        m_npcFx->SetAnim("npc_fx", true, kNpcBlendMs, 1.0f);
    // A distance of exactly 1000 matches neither branch and leaves the silhouette as it was.
    const float q = skater.position.getDistanceFromSQ(at);
    if (q < kSilhouetteDistanceSq) {
        if (!skater.inChallenge)
            m_npcFxInReach = m_npcFx;
        m_npcFx->ShowSilhouette(false);
    } else if (q > kSilhouetteDistanceSq) {
        m_npcFx->ShowSilhouette(true);
    }
    // m_npcFxCount is set by PlaceNpcFx, so an area without a usable NPC node hides the effect.
    // Within range during the tutorial neither call is made, and the effect keeps its state.
    if (q > kNpcFxDistanceSq || m_npcFxCount == 0)
        m_npcFx->ShowFX(false);
    else if (!skater.inTutorial)
        m_npcFx->ShowFX(true);
}

// The skater ---------------------------------------------------------------------------------------

void WorldManager::UpdateSkaterSteps(bool playing)
{
    if (!m_skater)
        return;
    // Runs in replays as well, with the flag telling it which case applies; the step count and
    // step length come from Application.
    SkaterFixedSteps::Run(*m_skater, m_collisionWorld, m_chaseCamera,
                          { Application::m_numUpdatesNeeded, Application::getDT(false), playing });
    if (!playing) {
        m_skaterSteps += Application::m_numUpdatesNeeded;
        return;
    }
    const vector3df p = NodePosition(m_skater->GetSceneNode());
    // m_lodArea was worked out from the position before this frame's steps, so a difference means
    // the replayed pose has just crossed into another area. The jump is covered with a fade unless
    // a fade-in is already running.
    if (LodAreaOf(p) != m_lodArea && !(m_fadeInTime > 0.0f)) {
        FadeBackAfterWarp(false);
        m_warped = false;
    }
}

// Objects ---------------------------------------------------------------------------------------------

void WorldManager::UpdateBillboards()
{
    const vector3df eye = NodePosition(ActiveCameraNode());
    const int areas = std::min(m_areaCount, int(kMaxAreas));
    for (int area = 0; area < areas; ++area) {
        for (ISceneNode* node : m_billboard360Nodes[area]) {
            const vector3df d = node->getAbsolutePosition() - eye;
            // The sum of absolute values is zero only if the node sits exactly at the eye, where
            // no direction exists; its last rotation is kept.
            if (!node->isVisible() || std::fabs(d.X) + std::fabs(d.Y) + std::fabs(d.Z) <= 0.0f)
                continue;
            const float yaw = std::atan2(-d.Y, d.X), pitch = std::atan2(d.Z, std::sqrt(d.X * d.X + d.Y * d.Y));
            const float sp = std::sin(pitch / 2), cp = std::cos(pitch / 2), sy = std::sin(yaw / 2),
                        cy = std::cos(yaw / 2);
            // Half-angle pitch and yaw combined into one quaternion, in x, y, z, w order. With
            // pitch 0, sp is 0 and cp is 1, leaving (0, 0, sy, cy), the same form as the upright
            // billboards below.
            node->setRotation(engine::core::quaternion(sp * sy, sp * cy, cp * sy, cp * cy));
        }
        for (ISceneNode* node : m_billboardNodes[area]) {
            const vector3df d = node->getAbsolutePosition() - eye;
            // Height is ignored for these, so a node directly above or below the eye is skipped
            // too.
            if (!node->isVisible() || std::fabs(d.X) + std::fabs(d.Y) <= 0.0f)
                continue;
            // Only turns about Z: an offset of (0, 10) gives a yaw of -90 degrees, so about -0.707
            // and 0.707 for the last two components.
            const float yaw = std::atan2(-d.Y, d.X);
            node->setRotation(engine::core::quaternion(0.0f, 0.0f, std::sin(yaw / 2), std::cos(yaw / 2)));
        }
    }
}

void WorldManager::UpdateAreaObjects(int ms)
{
    // While an animated camera is in the roads or background area, the animated scenes of all
    // areas show, not just the current area's.
    const bool wideView =
        m_cameraAnimActive && m_currentArea >= 0 && (m_currentArea == m_roadsArea || m_currentArea == m_backgroundArea);
    const vector3df p = m_skater ? NodePosition(m_skater->GetSceneNode()) : vector3df(0.0f, 0.0f, 0.0f);
    const int areas = std::min(m_areaCount, int(kMaxAreas));
    for (int area = 0; area < areas; ++area) {
        const bool current = area == m_currentArea;
        for (SimpleAnimatedWorldObject* scene :
             { m_areaAnimated[area], m_areaAnimatedFreeRide[area], m_areaAnimatedGame[area] })
            ShowObject(scene, current || wideView);
        const bool near = current || area == m_roadsArea || area == m_backgroundArea;
        for (AnimatedTriggerObject* trigger : m_triggers[area]) {
            if (!trigger)
                continue;
            ISceneNode* node = trigger->GetSceneNode();
            if (node)
                node->setVisible(near);
            // A trigger with a node is updated where it is visible, roads and background included;
            // one without a node only in the current area. Others get no time and stand still as
            // far as this loop goes.
            if (node ? near : current)
                trigger->Update(ms, p);
        }
    }
}

void WorldManager::UpdateShadowAndArrow(bool playing)
{
    if (!m_skater)
        return;
    if (m_shadow) {
        const btVector3 t = m_skater->GetWorldTransform().getOrigin();
        const vector3df g = m_skater->getShadowPosition();
        const float h = m_skater->GetWorldUpdateState().heightAboveSurface;
        // The height above the surface is subtracted to bring the shadow down to it: origin Z 120,
        // height 30 and an offset of 2 give 92.
        m_shadow->setPosition(vector3df(t.x() + g.X, t.y() + g.Y, t.z() - h + g.Z));
        m_shadow->SetRotation(m_skater->getShadowOrientation());
    }
    if (!m_arrow)
        return;
    const bool shown = GuidedChallengeRuns() && !playing && m_chaseCamera && m_chaseCamera->GetCamera();
    m_arrow->SetVisible(shown);
    if (shown)
        PlaceArrow();
    else
        m_arrow->SetPosition(vector3df(0.0f, 0.0f, kHiddenArrowHeight));
}

// Needs a non-null m_skater, which UpdateShadowAndArrow checks first. A negative number means no
// challenge, and the challenge pointer is then not requested.
bool WorldManager::GuidedChallengeRuns() const
{
    const Challenge* challenge = m_skater->GetCurrentChallengeNumber() >= 0 ? m_skater->GetCurrentChallenge() : nullptr;
    return challenge && challenge->GetKind() == Challenge::KIND_GUIDED;
}

// Needs m_arrow and m_skater to be set. Without a camera only the rotation is updated.
void WorldManager::PlaceArrow()
{
    if (const engine::scene::ICameraSceneNode* eye = m_chaseCamera ? m_chaseCamera->GetCamera() : nullptr) {
        const vector3df q = eye->getAbsolutePosition();
        vector3df d = eye->getTarget() - q;
        if (d.getLengthSQ() > 0.0f) // coinciding points leave it zero
            d.normalize();
        vector3df u = eye->getUpVector();
        if (u.getLengthSQ() > 0.0f)
            u.normalize();
        // The distance grows with the focal length: 100 puts the arrow 430 units along the view
        // and 40 along the camera's up vector. The tilt then adds a tenth of the reach, 43, in
        // world Z.
        const float reach = m_chaseCamera->GetFocalLength() * kArrowReach;
        m_arrow->SetPosition(vector3df(q.X + d.X * reach + u.X * kArrowLift, q.Y + d.Y * reach + u.Y * kArrowLift,
                                       q.Z + (d.Z + kArrowTilt) * reach + u.Z * kArrowLift));
    }
    m_arrow->SetRotation(m_skater->getArrowOrientation());
}

void WorldManager::UpdateSpeedEffect(int ms)
{
    if (!m_speedEffect || !m_skater)
        return;
    const vector3df target = m_chaseCamera && m_chaseCamera->GetCamera() ? m_chaseCamera->GetCamera()->getTarget()
                                                                         : vector3df(0.0f, 0.0f, 0.0f);
    // X and Y follow the camera's target, while the height comes from the skater's own position.
    m_speedEffect->SetPosition(vector3df(target.X, target.Y, m_skater->GetWorldUpdateState().position.Z));
    m_speedEffect->SetRotation(m_skater->GetTarget() ? m_skater->GetTarget()->GetTargetOrientation()
                                                     : vector3df(0.0f, 0.0f, 0.0f));
    if (ISceneNode* node = m_speedEffect->GetSceneNode())
        node->setVisible(true);
    m_speedEffect->Update(ms);
    if (m_speedEffectTimer > 0.0f) {
        m_speedEffectTimer -= float(ms);
        if (m_speedEffectTimer < 0.0f)
            StopSFXSpeedEffect();
    }
}

// Fade clocks --------------------------------------------------------------------------------------

void WorldManager::UpdateFadeClocks(bool playing)
{
    const Application& app = Application::GetInstance();
    // An open menu stops the fade clocks, except during a replay, where they keep running.
    const bool menu = app.m_inGameMenuShown || (HudMenu::m_hudMenu && HudMenu::m_hudMenu->m_menuShown);
    // A slow-motion factor of 0 or less would divide by zero: the clocks stand.
    if ((!menu || playing) && app.m_slowMotion > 0.0f) {
        // Dividing by the factor takes more off per frame in slow motion: a 1/30 s step costs 33.3
        // ms at factor 1 and 66.7 ms at 0.5.
        const float lost = Application::getDT(false) * 1000.0f / app.m_slowMotion;
        if (m_fadeInTime > 0.0f) {
            m_fadeInTime -= lost;
            // Holding fade-out at zero while fade-in runs keeps the finishing test below, which
            // needs both clocks negative, from passing on a fade-in alone.
            m_fadeOutTime = 0.0f;
        } else if (m_fadeOutTime > 0.0f) {
            m_fadeOutTime -= lost;
        }
    }
    if (m_fadeInTime < 0.0f && m_fadeOutTime < 0.0f) {
        // -1 marks both clocks idle. The block repeats every frame while they stay so, and the
        // helicopter flag is what limits the sound's stop to once.
        m_fadeInTime = m_fadeOutTime = -1.0f;
        m_fadesFinished = true;
        if (m_helicopterRising) {
            m_helicopterRising = false;
            if (ISoundManager* sound = Sound())
                sound->stop(SoundId("sfx_rising_helicopter_wav"), 0);
        }
    }
}

// Area change ------------------------------------------------------------------------------------------

void WorldManager::OnAreaChange()
{
    Application::FlushDTHistory();
    if (World::GetInstance().m_gameMode == World::MODE_CAREER)
        PlaceNpcFx();
    AttachAreaCollectables();
}

// Returns 1 or 0 for the icon to show, or -1 when the current icon should be left alone: no
// progress data, an id outside the table, or a gate not yet set.
int WorldManager::NpcIconAccomplished(int challengeId, const uint8_t* progress)
{
    // Per challenge 1 to 17: the icon shows byte `shown` when the gate
    // bytes (-1: none) are set.
    struct Icon
    {
        int gateA, gateB, shown;
    };
    // Rows are ordered by challenge id, so row 0 is challenge 1: bytes 1 and 2 must be set before
    // byte 3 decides the icon. The highest index is 40, so progress must hold at least 41 bytes.
    static constexpr Icon kIcons[] = {
        { 1, 2, 3 },    { -1, -1, 4 },  { 5, 6, 8 },    { -1, -1, 7 },  { 9, 10, 11 },  { -1, -1, 12 },
        { 25, 26, 27 }, { -1, -1, 28 }, { 17, 18, 20 }, { -1, -1, 19 }, { 22, -1, 24 }, { 21, -1, 23 },
        { 29, 30, 31 }, { 32, 34, 35 }, { 36, 38, 39 }, { 37, -1, 40 }, { -1, -1, 33 },
    };
    if (!progress || challengeId < 1 || challengeId > int(std::size(kIcons)))
        return -1;
    const Icon& icon = kIcons[challengeId - 1];
    // A gate of -1 counts as set without touching progress, so it never becomes an index.
    const auto set = [progress](int byte) { return byte < 0 || progress[byte] != 0; };
    if (!set(icon.gateA) || !set(icon.gateB))
        return -1;
    return progress[icon.shown] ? 1 : 0;
}

// Uses the first suitable node of the area and then stops, so the count is only ever 0 or 1. Nodes
// with a pipe switch are passed over until the skater is unlocked.
void WorldManager::PlaceNpcFx()
{
    m_npcFxCount = 0;
    if (m_currentArea < 0 || m_currentArea >= kMaxAreas || !m_skater)
        return;
    for (ISceneNode* node : m_npcNodes[m_currentArea]) {
        const SceneNodeGameData* data = GameDataOf(node);
        if (!data || data->npcSlot == -1 || (data->pipeSwitch && !m_skater->IsUnlocked()))
            continue;
        // Set before the pointer checks, so it records that the area has an NPC node even if the
        // effect itself cannot be placed.
        m_npcFxCount = 1;
        NPC* npc = data->npcSlot == 0 ? m_npcGuy : data->npcSlot == 1 ? m_npcGirl : nullptr;
        if (!npc || !m_npcFx || !m_npcFx->GetSceneNode())
            return;
        const int icon = NpcIconAccomplished(data->challengeId, m_skater->GetWorldUpdateState().progress);
        if (icon >= 0)
            m_npcFx->SetIcon(icon == 1);
        m_npcFx->SetNPC(npc);
        // Only a starting state: UpdateNpcFx ran earlier in this frame and corrects it by distance
        // in the next.
        m_npcFx->ShowSilhouette(true);
        m_npcFx->GetSceneNode()->setPosition(node->getAbsolutePosition());
        m_npcFx->SetAnim("npc_fx", true, kNpcBlendMs, 1.0f);
        return;
    }
}

// Works in three passes: release every collectable, pair nodes with free ones, then mark challenge
// pickups. The entries of m_collectables are used unchecked and must not be null.
void WorldManager::AttachAreaCollectables()
{
    for (Collectable* collectable : m_collectables)
        collectable->SetAttachNode(nullptr, m_currentArea);
    if (m_currentArea < 0 || m_currentArea >= kMaxAreas)
        return;
    for (ISceneNode* node : m_attachNodes[m_currentArea]) {
        SceneNodeGameData* data = GameDataOf(node);
        for (Collectable* collectable : m_collectables) {
            const Collectable::Slot* slot = collectable->GetSlot(m_currentArea);
            // Pairing is by identity of the data record, not by position. A collectable that
            // already has a node is passed over, and the break gives each node at most one.
            if (!collectable->GetAttachNode() && slot && data && slot->m_attachRecord == data) {
                collectable->SetAttachNode(node, m_currentArea);
                break;
            }
        }
    }
    for (Collectable* collectable : m_collectables) {
        const SceneNodeGameData* data = GameDataOf(collectable->GetAttachNode());
        // Pickups belonging to a challenge start out as collected; UpdateChallengeCollectables
        // reopens those of the running challenge later in the same frame.
        if (collectable->GetSceneNode() && data && data->pickup && data->challengeId > 0)
            collectable->SetCollected(true, m_currentArea);
    }
}

// Does nothing outside career mode or with no challenge running, so the marks set at the last area
// change then stand.
void WorldManager::UpdateChallengeCollectables()
{
    const int running = m_skater ? m_skater->GetCurrentChallengeNumber() : -1;
    if (World::GetInstance().m_gameMode != World::MODE_CAREER || running < 0)
        return;
    for (Collectable* collectable : m_collectables) {
        const SceneNodeGameData* data = GameDataOf(collectable->GetAttachNode());
        if (data && data->pickup)
            collectable->SetCollected(data->challengeId != running, m_currentArea);
    }
}

void WorldManager::FadeBackAfterWarp(bool drawnInPlay)
{
    // The fade lasts 1000 ms while the helicopter flag is up and 500 ms otherwise.
    // UpdateFadeClocks clears that flag once both clocks have run out.
    FadeOut(m_helicopterRising ? kWarpHelicopterFadeMs : kWarpFadeMs, 0, drawnInPlay);
}
