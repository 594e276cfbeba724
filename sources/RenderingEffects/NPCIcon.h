#pragma once
// The icon over the NPC effect that tells whether the NPC's challenge is
// still open or accomplished: the animated model "./fx_npc_logo.bdae"
// (model and animations in one file), whose "root" node it keeps.

#include "Game/World/SimpleAnimatedWorldObject.h"

class NPCIcon : public SimpleAnimatedWorldObject
{
public:
    static constexpr const char* kFile = "./fx_npc_logo.bdae";

    NPCIcon();

    // Null when the model has no "root".
    engine::scene::ISceneNode* GetRootNode() const { return m_rootNode; }

private:
    engine::scene::ISceneNode* m_rootNode;
};
