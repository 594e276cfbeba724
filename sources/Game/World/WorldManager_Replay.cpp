// The world's slice of every replay frame: which collectables are collected
// in the current area. Playing a frame back collects and restores them, and
// a collectable picked up again near the skater plays the HUD's effect.
// Playback stops the speed effect and the animated camera for its length
// and brings them back when it ends.

#include "Game/World/WorldManager.h"

#include "Core/Application.h"
#include "Game/Camera/AnimatedCamera.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/Collectable.h"
#include "Game/World/CollectableMask.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "scene/ISceneNode.h"

namespace {

// A collectable collected again closer than this to the skater shows the
// collect effect.
constexpr float kCollectEffectDistance = 150.0f;

} // namespace

void WorldManager::UpdateRecordReplay(BufferStream& out) const
{
    CollectableMask mask;
    const int count = std::min(int(m_collectables.size()), CollectableMask::ENTRY_COUNT);
    for (int i = 0; i < count; ++i) {
        const Collectable::Slot* slot = m_collectables[i] ? m_collectables[i]->GetSlot(m_currentArea) : nullptr;
        mask.Set(i, slot && slot->m_collected);
    }
    mask.Write(out);
}

void WorldManager::UpdatePlaybackReplay(BufferStream& in)
{
    CollectableMask mask;
    mask.Read(in);
    const ReplayManager* replay = Application::GetInstance().m_replayManager;
    const bool forward = replay && replay->GetSpeed() > 0.0f;
    engine::scene::ISceneNode* skaterNode = m_skater ? m_skater->GetSceneNode() : nullptr;
    const int count = std::min(int(m_collectables.size()), CollectableMask::ENTRY_COUNT);
    for (int i = 0; i < count; ++i) {
        Collectable* collectable = m_collectables[i];
        if (!collectable)
            continue;
        const bool collected = mask.IsSet(i);
        const Collectable::Slot* slot = collectable->GetSlot(m_currentArea);
        engine::scene::ISceneNode* attach = collectable->GetAttachNode();
        engine::scene::ISceneNode* parent = attach ? attach->getParent() : nullptr;
        if (collected && slot && !slot->m_collected && forward && parent && skaterNode && HudMenu::m_hudMenu) {
            const engine::core::vector3df at = attach->getPosition() + parent->getPosition();
            if (at.getDistanceFrom(skaterNode->getAbsolutePosition()) < kCollectEffectDistance)
                HudMenu::m_hudMenu->CollectableFX();
        }
        collectable->SetCollected(collected, m_currentArea);
    }
}

void WorldManager::EnterPlaybackReplay()
{
    m_savedSpeedEffect = m_speedEffect;
    m_savedSpeedEffectTimer = m_speedEffectTimer;
    StopSFXSpeedEffect();
    m_savedCameraAnimActive = m_cameraAnimActive;
    const SimpleAnimatedWorldObject* pivot = m_animatedCamera ? m_animatedCamera->GetPivot() : nullptr;
    if (m_cameraAnimActive && pivot && pivot->GetSceneNode()) {
        m_savedCarrierPosition = pivot->GetSceneNode()->getPosition();
        m_savedCarrierRotation = pivot->GetSceneNode()->getRotation();
    }
    m_cameraAnimActive = false;
    m_activeCamera = m_chaseCamera;
}

void WorldManager::ExitPlaybackReplay()
{
    m_speedEffect = m_savedSpeedEffect;
    m_speedEffectTimer = m_savedSpeedEffectTimer;
    m_cameraAnimActive = m_savedCameraAnimActive;
    if (m_cameraAnimActive)
        ActivateAnimatedCamera(m_savedCarrierPosition, m_savedCarrierRotation);
}
