// The world's slice of every replay frame: which collectables are collected
// in the current area. Playing a frame back collects and restores them, and
// a collectable picked up again near the skater plays the HUD's effect.

#include "Game/World/WorldManager.h"

#include "Core/Application.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/Collectable.h"
#include "Game/World/CollectableMask.h"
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
