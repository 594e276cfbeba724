/*
 * Loads the model once, at construction, and prepares its nodes. If the load gives no node, both
 * pointers stay null and SetVisible does nothing.
 */
#include "RenderingEffects/ModelEffectObject.h"

#include "Utils/SceneNodeTraverseTools.h"
#include "scene/ISceneNode.h"

ModelEffectObject::ModelEffectObject(const char* modelFile, const char* partName,
                                     std::initializer_list<engine::video::E_MATERIAL_FLAG> flagsOff)
    : LevelObject(KIND_WORLD)
{
    Load(modelFile);
    if (!m_node)
        return;
    m_node->setAutomaticCulling(engine::scene::EAC_OFF);
    for (engine::video::E_MATERIAL_FLAG flag : flagsOff)
        SceneNodeTraverseTools::SetMaterialFlag(m_node, flag, false);
    m_part = SceneNodeTraverseTools::FindSceneNode(m_node, partName);
    // Brings the part's absolute position up to date at once, so that it does not wait for the
    // first frame.
    if (m_part)
        m_part->updateAbsolutePosition(false);
}

void ModelEffectObject::SetVisible(bool visible)
{
    for (engine::scene::ISceneNode* node : { m_node, m_part })
        if (node)
            node->setVisible(visible);
}
