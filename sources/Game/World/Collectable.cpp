/*
 * Keeps one model node and twelve area slots in step while the node moves between attach nodes of
 * the level. SetCollected, SetAttachNode and a finished respawn timer all act on that single node,
 * whereas the flags and timers are kept per slot. Update counts down every running timer, not just
 * the current area's.
 */
#include "Game/World/Collectable.h"

#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/World/IWorldManager.h"
#include "Game/World/SceneNodeGameData.h"
#include "scene/ISceneNode.h"

Collectable::Collectable(const char* file) : SimpleAnimatedWorldObject(KIND_WORLD)
{
    Load(file, file);
    SetName(file);
    m_node->setVisible(false);
}

Collectable::~Collectable()
{
    // The slot number does not matter here, as detaching never reads it.
    SetAttachNode(nullptr, 0);
}

Collectable::Slot* Collectable::GetSlot(int slot)
{
    return slot >= 0 && slot < kSlotCount ? &m_slots[slot] : nullptr;
}

void Collectable::SetCollected(bool collected, int slot)
{
    m_node->setVisible(!collected);
    if (Slot* s = GetSlot(slot)) {
        s->m_visible = !collected;
        s->m_collected = collected;
    }
}

void Collectable::ResetRespawnTimer(int ms, int slot)
{
    if (Slot* s = GetSlot(slot))
        s->m_respawnTimer = ms;
}

void Collectable::SetAttachNode(engine::scene::ISceneNode* node, int slot)
{
    if (!node) {
        if (!m_attachNode)
            return;
        IWorldManager* world = SkateScriptWrapper::World();
        engine::scene::ISceneNode* root = world ? world->GetSceneRoot() : nullptr;
        // Either branch takes the node away from the attach node; without a scene root it is left
        // with no parent.
        if (root)
            root->addChild(m_node);
        else
            m_node->remove();
        m_attachNode = nullptr;
        m_node->setVisible(false);
        return;
    }
    m_attachNode = node;
    node->addChild(m_node);
    // A slot that does not show leaves the node's visibility as it was; nothing is hidden here.
    const Slot* s = GetSlot(slot);
    if (s && s->m_visible)
        m_node->setVisible(true);
    const SceneNodeGameData* record = static_cast<const SceneNodeGameData*>(node->getGameData());
    if (record && !record->animationClip.empty())
        SetAnim(record->animationClip.c_str(), true, 1.0f);
}

void Collectable::Update(int ms)
{
    SimpleAnimatedWorldObject::Update(ms);
    for (Slot& slot : m_slots) {
        if (slot.m_respawnTimer < 0)
            continue; // not running
        // A timer at 40 drops to -10 in a 50 ms update and respawns at once; one set to 0 respawns
        // in the next update.
        slot.m_respawnTimer -= ms;
        if (slot.m_respawnTimer <= 0)
            Respawn(slot);
    }
}

void Collectable::Respawn(Slot& slot)
{
    m_node->setVisible(true);
    slot.m_visible = true;
    slot.m_collected = false;
    // Without this, a timer landing exactly on 0 would count as running and respawn again.
    slot.m_respawnTimer = -1;
}
