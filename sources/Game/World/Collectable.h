#pragma once
// An object the skater picks up, placed under a node of the level: model
// and animations from one file, and for each of the twelve areas a slot
// saying whether it shows there, whether it was collected there, the node
// record it hangs under there and its respawn timer. A new collectable is
// hidden and collected everywhere until the world shows it.
//
// Slots are indexed by area; an index outside 0 to 11 (no current area is
// -1) leaves the slots alone, while the node still follows SetCollected. A
// collectable taken off its attach node goes under the world's scene root,
// asked of the script host's world, hidden.

#include "Game/World/SimpleAnimatedWorldObject.h"

struct SceneNodeGameData;

class Collectable : public SimpleAnimatedWorldObject
{
public:
    static constexpr int kSlotCount = 12;

    struct Slot
    {
        // The record of the node it hangs under in that area; the world's.
        SceneNodeGameData* m_attachRecord = nullptr;
        bool m_visible = false;
        bool m_collected = true;
        // Milliseconds until it comes back; -1 when not running.
        int m_respawnTimer = -1;
    };

    // Named after its file.
    explicit Collectable(const char* file);
    ~Collectable() override;

    // Hides or shows the node; the slot follows.
    void SetCollected(bool collected, int slot);
    void ResetRespawnTimer(int ms, int slot);
    // Hangs the collectable under node (shown when the slot shows, playing
    // the clip of the node's record when it names one); with null, takes it
    // off its attach node.
    void SetAttachNode(engine::scene::ISceneNode* node, int slot);
    // Runs the respawn timers: a timer reaching 0 or below shows the slot
    // again in the same update.
    void Update(int ms) override;

    // Null outside the slots.
    Slot* GetSlot(int slot);
    engine::scene::ISceneNode* GetAttachNode() const { return m_attachNode; }

private:
    void Respawn(Slot& slot);

    Slot m_slots[kSlotCount];
    engine::scene::ISceneNode* m_attachNode = nullptr;
};
