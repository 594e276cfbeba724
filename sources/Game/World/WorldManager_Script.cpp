// The world as a script object: its table of script functions, and the
// small operations that scripts, the skater, the HUD and the play state ask
// of it: the camera animation and its pivot, cut-scenes, the speed effect,
// the shadow and NPC switches, and the collectables of challenges and of
// free ride. Each operation on an object the level has not made (camera,
// pivot, effect, NPC) does nothing.

#include "Game/World/WorldManager.h"

#include "Core/Application.h"
#include "EventManager/EventManager.h"
#include "EventManager/Events/EvShowDialog.h"
#include "EventManager/Events/EvTrickMultBonus.h"
#include "Game/Camera/AnimatedCamera.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Menus/HudMenu.h"
#include "Game/NPC/NPCFX.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Camera/ITargetable.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/Collectable.h"
#include "Game/World/SceneNodeGameData.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "Game/World/World.h"
#include "Text/StringMgr.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"

using engine::core::quaternion;
using engine::core::vector3df;
using engine::scene::ISceneNode;

namespace {

// A free-ride collectable this close to the skater is picked up.
constexpr float kPickupDistance = 150.0f;
// Handed to ResetRespawnTimer() on pickup; 30000 ms is 30 seconds, in the unit
// UpdateFreeRideCollectables() feeds to each collectable's Update().
constexpr int kRespawnMs = 30000;
// The multiplier bonus a pickup shows.
constexpr float kBonusFirst = 4.0f, kBonusSecond = 5.0f;
// SetCutscene() writes this to the chase camera while a cut-scene is on, and 0 when it ends.
constexpr float kCutsceneHeight = 30.0f;

// Null when the camera, its pivot object or the pivot's scene node is missing, so SetPivot() needs
// one test for all three cases.
ISceneNode* PivotNode(const AnimatedCamera* camera)
{
    const SimpleAnimatedWorldObject* pivot = camera ? camera->GetPivot() : nullptr;
    return pivot ? pivot->GetSceneNode() : nullptr;
}

// Drops the event when the application has no event manager. Callers here pass temporaries that
// end with their statement, so a listener that needs the event later must keep its own copy.
void Raise(const IEvent& event)
{
    if (EventManager* bus = Application::GetInstance().m_eventManager)
        bus->raise(event);
}

} // namespace

// Pairs the name a script uses with the method that serves it. The array size is fixed by
// kFunctionCount, so adding a row means raising that count too, or the extra row does not compile.
const ScriptFunctionEntry<WorldManager> WorldManager::s_functions[kFunctionCount] = {
    { "WorldManagerdummy_fn", &WorldManager::script_WorldManagerdummy_fn },
    { "FadeIn", &WorldManager::script_FadeIn },
    { "FadeOut", &WorldManager::script_FadeOut },
    { "IsFading", &WorldManager::script_IsFading },
    { "SetCameraAnim", &WorldManager::script_SetCameraAnim },
    { "SetCameraPlayerPivot", &WorldManager::script_SetCameraPlayerPivot },
    { "ResetCameraPivot", &WorldManager::script_ResetCameraPivot },
    { "IsCameraAnimOver", &WorldManager::script_IsCameraAnimOver },
    { "StartSFXSpeedEffect", &WorldManager::script_StartSFXSpeedEffect },
    { "Respawn", &WorldManager::script_Respawn },
    { "IsRespawn", &WorldManager::script_IsRespawn },
    { "StopSFXSpeedEffect", &WorldManager::script_StopSFXSpeedEffect },
    { "ShowDialog", &WorldManager::script_ShowDialog },
    { "GetStringFromId", &WorldManager::script_GetStringFromId },
};

// Offers the call to this class's own table first; an index the table does not handle goes on to
// the base class.
void WorldManager::FunctionCall(const CallFunc& call, int index)
{
    if (!DispatchScriptFunction(*this, s_functions, m_firstScriptFunction, call, index))
        SkateScriptWrapper::FunctionCall(call, index);
}

// Script functions ---------------------------------------------------------------------

void WorldManager::script_WorldManagerdummy_fn(const CallFunc&) { }

void WorldManager::script_IsFading(const CallFunc&)
{
    // Truth values go back to the script as numbers, 1 for true and 0 for false; the other query
    // functions here do the same.
    PushNumber(IsFading() ? 1.0f : 0.0f);
}

void WorldManager::script_IsRespawn(const CallFunc&)
{
    PushNumber(m_respawnPending ? 1.0f : 0.0f);
}

void WorldManager::script_GetStringFromId(const CallFunc& call)
{
    const StringMgr* strings = StringMgr::Get();
    // A missing string manager and an unknown id both end as an empty string, so the script gets
    // one result on every path.
    const char* text = strings ? strings->GetString(TruncateToInt(call.GetNumber(0))) : nullptr;
    PushString(text ? text : "");
}

// Chooses the effect and its time but leaves the node's visibility alone. Only effect 2 picks the
// second one; 0, 1 or 7 all pick the first. Without a timer argument the timer is -1, the value
// StopSFXSpeedEffect() also leaves behind.
void WorldManager::script_StartSFXSpeedEffect(const CallFunc& call)
{
    const int effect = TruncateToInt(call.GetNumber(0, "effect", 1.0f));
    m_speedEffect = effect == 2 ? m_speedEffect2 : m_speedEffect1;
    m_speedEffectTimer = call.GetNumber(1, "timer", -1.0f);
}

void WorldManager::script_StopSFXSpeedEffect(const CallFunc&)
{
    StopSFXSpeedEffect();
}

// Hides the node before letting go of the pointer, since m_speedEffect is the only record of which
// of the two effects was chosen. A second call in a row finds it null and returns.
void WorldManager::StopSFXSpeedEffect()
{
    if (!m_speedEffect)
        return;
    if (ISceneNode* node = m_speedEffect->GetSceneNode())
        node->setVisible(false);
    m_speedEffectTimer = -1.0f;
    m_speedEffect = nullptr;
}

void WorldManager::script_SetCameraAnim(const CallFunc& call)
{
    // A call without an argument passes the empty name, which hands the view back to the chase
    // camera.
    SetCameraAnim(call.GetString(0, "anim", ""));
}

void WorldManager::script_IsCameraAnimOver(const CallFunc&)
{
    // With no animated camera the answer is 0, the same as for an animation that is still running.
    PushNumber(m_animatedCamera && m_animatedCamera->IsCameraAnimOver() ? 1.0f : 0.0f);
}

void WorldManager::script_ResetCameraPivot(const CallFunc&)
{
    SetPivot(vector3df(0.0f, 0.0f, 0.0f), quaternion());
}

// Takes the position from the skater's world transform but the rotation from the target's scene
// node. Without a skater, target or node the pivot keeps its previous placement.
void WorldManager::script_SetCameraPlayerPivot(const CallFunc&)
{
    ITargetable* target = m_skater ? m_skater->GetTarget() : nullptr;
    const ISceneNode* node = target ? target->GetTargetSceneNode() : nullptr;
    if (!node)
        return;
    const btVector3 at = m_skater->GetWorldTransform().getOrigin();
    SetPivot(vector3df(at.x(), at.y(), at.z()), node->getRotation());
}

void WorldManager::script_ShowDialog(const CallFunc& call)
{
    const float character = float(World::GetInstance().m_characterIndex);
    const int dialog = TruncateToInt(call.GetNumber(0, -1.0f));
    // The character index doubles as the mark for "not given": a second argument equal to it makes
    // the third one count. With character 3, arguments (12, 5, 7) give text 5, (12, 3, 7) give 7,
    // and (12) alone gives 3.
    float text = call.GetNumber(1, character);
    if (text == character)
        text = call.GetNumber(2, character);
    // Tested before the skater is touched, so a call without a dialog number does not put the
    // skater into dialog mode.
    if (dialog == -1)
        return;
    if (m_skater && !m_skater->IsInChallengeDialog())
        m_skater->initChallengeDialog();
    Raise(EvShowDialog(dialog, TruncateToInt(text), nullptr));
}

// Cameras ------------------------------------------------------------------------------

void WorldManager::SetPivot(const vector3df& position, const quaternion& rotation)
{
    ISceneNode* pivot = PivotNode(m_animatedCamera);
    if (!pivot)
        return;
    pivot->setPosition(position);
    pivot->setRotation(rotation);
    // Refreshes the absolute transform at once, because ActivateAnimatedCamera() computes the view
    // matrix straight after placing the pivot.
    pivot->updateAbsolutePosition(false);
}

// Makes the animated camera current and draws the scene state up to it. The pivot is placed before
// the matrices are updated, and the scene manager gets the camera before its own update runs.
// Returns false only when there is no animated camera; a missing scene manager still gives true.
bool WorldManager::ActivateAnimatedCamera(const vector3df& pivotPosition, const quaternion& pivotRotation)
{
    if (!m_animatedCamera)
        return false;
    m_activeCamera = m_animatedCamera;
    SetPivot(pivotPosition, pivotRotation);
    m_animatedCamera->UpdateViewMatrix();
    m_animatedCamera->UpdateProjectionMatrix();
    m_animatedCamera->SetSceneManager(m_sceneManager);
    if (m_sceneManager) {
        m_sceneManager->setActiveCamera(m_animatedCamera->GetCamera());
        m_sceneManager->update(engine::scene::SCENE_TIME_FROM_CLOCK);
    }
    return true;
}

// Null or an empty name ends the animation and returns to the chase camera. A real name with no
// animated camera changes nothing, so the active camera and m_cameraAnimActive stay as they were.
// The clip is set before the camera is activated.
void WorldManager::SetCameraAnim(const char* name)
{
    if (!name || !*name) {
        m_cameraAnimActive = false;
        m_activeCamera = m_chaseCamera;
        return;
    }
    if (!m_animatedCamera)
        return;
    m_animatedCamera->SetAnim(name, false);
    ActivateAnimatedCamera(vector3df(0.0f, 0.0f, 0.0f), quaternion());
    m_cameraAnimActive = true;
}

// Reads the animated camera even while the chase camera is active, and gives the origin when there
// is none.
vector3df WorldManager::getCameraPosition() const
{
    const ISceneNode* node = m_animatedCamera ? m_animatedCamera->GetCamera() : nullptr;
    return node ? node->getAbsolutePosition() : vector3df(0.0f, 0.0f, 0.0f);
}

// The replay is paused before the camera height is raised and resumed only after it is back at 0.
// The replay manager and the chase camera may each be missing without stopping the other's step.
void WorldManager::SetCutscene(bool on)
{
    ReplayManager* replay = Application::GetInstance().m_replayManager;
    if (on && replay)
        replay->Pause();
    if (m_chaseCamera)
        m_chaseCamera->m_cutsceneHeight = on ? kCutsceneHeight : 0.0f;
    if (!on && replay)
        replay->Resume();
}

// NPCs -------------------------------------------------------------------------------------

void WorldManager::ShowNPCs(bool show)
{
    // Outside career mode the node keeps its visibility, whether the call asks to show or to hide.
    if (World::GetInstance().m_gameMode != World::MODE_CAREER || !m_npcFx)
        return;
    if (ISceneNode* node = m_npcFx->GetSceneNode())
        node->setVisible(show);
}

void WorldManager::NPCTalking(bool talking)
{
    // Stored even when no NPC is in reach, unlike cheering, which leaves no flag behind.
    m_npcTalking = talking;
    if (m_npcFxInReach)
        m_npcFxInReach->TalkingNPC(talking);
}

// Plays on m_npcFx, the object ShowNPCs() switches, and not on m_npcFxInReach, which talking and
// cheering use.
void WorldManager::SetNpcEffectAnim(const char* clip, bool loop, int blendMs, float speed)
{
    if (m_npcFx)
        m_npcFx->SetAnim(clip, loop, blendMs, speed);
}

void WorldManager::NPCCheering(bool cheering)
{
    if (m_npcFxInReach)
        m_npcFxInReach->CheeringNPC(cheering);
}

// Collectables ---------------------------------------------------------------------------

void WorldManager::MarkCollectables(int challengeId, bool collected)
{
    // Touches only pickups whose record carries this challenge id, and only their state for the
    // current area.
    for (Collectable* collectable : m_collectables) {
        const SceneNodeGameData* record = GameDataOf(collectable->GetAttachNode());
        if (record && record->pickup && record->challengeId == challengeId)
            collectable->SetCollected(collected, m_currentArea);
    }
}

void WorldManager::InitCollectables(int challengeId)
{
    // Clearing the flag makes the challenge's pickups available; UninitCollectables() sets it
    // again, whether or not the skater took them.
    MarkCollectables(challengeId, false);
}

void WorldManager::UninitCollectables(int challengeId)
{
    MarkCollectables(challengeId, true);
}

// Advances each collectable, then tests the free-ride ones against the skater. A pickup raises the
// bonus event, plays the HUD effect and starts the respawn timer.
void WorldManager::UpdateFreeRideCollectables(float seconds)
{
    const int ms = TruncateToInt(seconds * 1000.0f);
    const btVector3 skater = m_skater ? m_skater->GetWorldTransform().getOrigin() : btVector3(0, 0, 0);
    for (Collectable* collectable : m_collectables) {
        // Runs before the filters below, so collected items and those of other kinds get their
        // time too, even without a skater.
        collectable->Update(ms);
        ISceneNode* attach = collectable->GetAttachNode();
        const SceneNodeGameData* record = GameDataOf(attach);
        const Collectable::Slot* slot = collectable->GetSlot(m_currentArea);
        // The origin used above for a missing skater never causes a pickup, because this test
        // skips the item first. The collected flag keeps one pickup from paying its bonus again on
        // the next call.
        if (!m_skater || !record || !record->pickup || !record->freeRide || !slot || slot->m_collected)
            continue;
        // Adds the direct parent's offset to the node's own: (10, 0, 0) under a parent at (100, 0,
        // 0) gives (110, 0, 0). At exactly 150 units the item is not picked up.
        vector3df at = attach->getPosition();
        if (const ISceneNode* parent = attach->getParent())
            at += parent->getPosition();
        if (at.getDistanceFrom(vector3df(skater.x(), skater.y(), skater.z())) >= kPickupDistance)
            continue;
        Raise(EvTrickMultBonus(kBonusFirst, kBonusSecond));
        if (HudMenu::m_hudMenu)
            HudMenu::m_hudMenu->CollectableFX();
        collectable->SetCollected(true, m_currentArea);
        collectable->ResetRespawnTimer(kRespawnMs, m_currentArea);
    }
}
