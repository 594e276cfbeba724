#pragma once
// A challenge-giving character of the career mode: a character model
// animated by "./ANIM_SKATER_NPC.bdae". Its textures are made without
// mipmaps, its "skater_goofy" part is hidden, and its nodes marked "mask"
// are drawn alpha-tested.

#include "Game/World/AnimatedWorldObject.h"

class NPC : public AnimatedWorldObject
{
public:
    static constexpr const char* kAnimationFile = "./ANIM_SKATER_NPC.bdae";

    explicit NPC(const char* modelFile);

    // Loop flag and an end callback that does nothing.
    void SetAnimationCallback(engine::collada::CSceneNodeAnimatorSet* set, bool loop) override;

    // Every node below root (root too) whose user properties have a line
    // beginning with "mask" gets the alpha-tested material type on its
    // whole subtree.
    static void SetMaskMaterials(engine::scene::ISceneNode* root);

private:
    static void AnimationTransitionCallback(engine::scene::ITimelineController*, void*) { }
};
