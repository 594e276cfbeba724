#pragma once
// The NPC effect: the marker of the career NPC the world places in the
// current area, "./fx_npc.bdae" (model and animations in one file). It
// carries one NPC at a time, shows a silhouette from afar ("NPC_FX_silhouette")
// and the NPC itself from near, an icon that tells whether the NPC's
// challenge is open or accomplished, and the NPC's talking and cheering.
// It owns its icon, not its NPC.

#include "Game/World/AnimatedWorldObject.h"

class NPC;
class NPCIcon;

class NPCFX : public AnimatedWorldObject
{
public:
    static constexpr const char* kFile = "./fx_npc.bdae";

    NPCFX();
    ~NPCFX() override;

    // Carries npc (never null) in place of the previous one, which leaves
    // the effect: waiting, hidden until the silhouette is switched off.
    void SetNPC(NPC* npc);
    // The carried NPC talks or cheers, else waits; nothing without an NPC.
    void TalkingNPC(bool talking);
    void CheeringNPC(bool cheering);
    void SetIcon(bool accomplished);
    void ShowFX(bool on);
    // On (far): the silhouette shows and the NPC leaves the effect, hidden.
    // Off (near): the silhouette hides and the NPC hangs under the effect,
    // shown. Asking for the state it is in changes nothing. A model without
    // silhouette keeps the state in a flag.
    void ShowSilhouette(bool on);

    // Loop flag and an end callback that does nothing.
    void SetAnimationCallback(engine::collada::CSceneNodeAnimatorSet* set, bool loop) override;

    NPC* GetNPC() const { return m_npc; }
    NPCIcon* GetIcon() const { return m_icon; }
    // Null when the model lacks them.
    engine::scene::ISceneNode* GetSilhouette() const { return m_silhouette; }
    engine::scene::ISceneNode* GetFxRoot() const { return m_fxRoot; }

private:
    static void AnimationTransitionCallback(engine::scene::ITimelineController*, void*) { }
    // The carried NPC's clip, looping with the effect's blend.
    void PlayNPC(const char* clip);

    engine::scene::ISceneNode* m_silhouette;
    engine::scene::ISceneNode* m_fxRoot;
    NPC* m_npc = nullptr;
    NPCIcon* m_icon;
    // Whether the silhouette shows, for a model without one.
    bool m_silhouetteShown = true;
};
