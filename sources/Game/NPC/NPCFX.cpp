/*
 * Shows one NPC with an icon and an effect model, switching between a silhouette and the character
 * itself. SetNPC takes the character in, hidden and waiting; ShowSilhouette later hangs it under
 * the effect's node or takes it off, and the talk and cheer calls change its clip.
 */
#include "Game/NPC/NPCFX.h"

#include "Game/NPC/NPC.h"
#include "RenderingEffects/NPCIcon.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "scene/ISceneNode.h"

namespace {

constexpr int kBlendMs = 200;
// Sharp from afar: the effect's textures use their finest levels.
constexpr float kMipmapBias = -8.0f;

} // namespace

NPCFX::NPCFX() : AnimatedWorldObject(KIND_WORLD)
{
    Load(kFile, kFile);
    m_silhouette = FindSceneNode("NPC_FX_silhouette");
    m_fxRoot = FindSceneNode("root");
    m_icon = new NPCIcon;
    m_node->addChild(m_icon->GetSceneNode());
    m_icon->GetSceneNode()->setVisible(true);
    NPC::SetMaskMaterials(m_node);
    for (engine::scene::ISceneNode* node : { m_node, m_silhouette, m_fxRoot })
        if (node)
            SceneNodeTraverseTools::SetMipmapLodBias(node, kMipmapBias);
}

NPCFX::~NPCFX()
{
    delete m_icon;
}

void NPCFX::SetNPC(NPC* npc)
{
    if (m_npc)
        m_node->removeChild(m_npc->GetSceneNode());
    m_npc = npc;
    m_npc->SetAnim("npc_wait_idle", true, kBlendMs, 1.0f);
    // Hidden and not attached here; ShowSilhouette adds it to the effect's node when it switches
    // the silhouette off.
    m_npc->GetSceneNode()->setVisible(false);
}

void NPCFX::PlayNPC(const char* clip)
{
    if (m_npc)
        m_npc->SetAnim(clip, true, kBlendMs, 1.0f);
}

void NPCFX::TalkingNPC(bool talking)
{
    PlayNPC(talking ? "npc_talk_idle" : "npc_wait_idle");
}

void NPCFX::CheeringNPC(bool cheering)
{
    PlayNPC(cheering ? "npc_cheer_idle" : "npc_wait_idle");
}

void NPCFX::SetIcon(bool accomplished)
{
    m_icon->SetAnim(accomplished ? "challenge_accomplished" : "challenge_active", true, 1.0f);
}

void NPCFX::ShowFX(bool on)
{
    m_node->setVisible(on);
}

void NPCFX::ShowSilhouette(bool on)
{
    // The silhouette's own visibility is the state when the model has one; m_silhouetteShown
    // stands in otherwise.
    const bool shown = m_silhouette ? m_silhouette->isVisible() : m_silhouetteShown;
    if (shown == on)
        return;
    if (m_silhouette)
        m_silhouette->setVisible(on);
    m_silhouetteShown = on;
    if (!m_npc)
        return;
    engine::scene::ISceneNode* npcNode = m_npc->GetSceneNode();
    // On leaving, the character is hidden before it is detached; on returning, it is added unless
    // it already hangs under the effect.
    if (on) {
        npcNode->setVisible(false);
        m_node->removeChild(npcNode);
    } else if (npcNode->getParent() != m_node) {
        m_node->addChild(npcNode);
        npcNode->setVisible(true);
    }
}

void NPCFX::SetAnimationCallback(engine::collada::CSceneNodeAnimatorSet* set, bool loop)
{
    InstallCallback(set, loop, AnimationTransitionCallback);
}
