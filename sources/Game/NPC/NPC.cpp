/*
 * Loads a character model with the shared animation file, turns mipmaps off while its textures are
 * made, and sets up its materials and hidden part.
 */
#include "Game/NPC/NPC.h"

#include "Core/Application.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "scene/ISceneNode.h"
#include "video/IVideoDriver.h"

NPC::NPC(const char* modelFile) : AnimatedWorldObject(KIND_WORLD)
{
    // The characters' textures are drawn at one size: mipmaps would only
    // blur them.
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    // The driver's option outlives this constructor, so its old value is kept and put back after
    // Load; otherwise models loaded later would go without mipmaps too.
    const bool mipMaps = driver && driver->getOption(engine::video::EDO_TEXTURE_CREATE_MIP_MAPS);
    if (driver)
        driver->setOption(engine::video::EDO_TEXTURE_CREATE_MIP_MAPS, false);
    Load(modelFile, kAnimationFile);
    if (driver)
        driver->setOption(engine::video::EDO_TEXTURE_CREATE_MIP_MAPS, mipMaps);
    if (engine::scene::ISceneNode* goofy = FindSceneNode("skater_goofy"))
        goofy->setVisible(false);
    SetMaskMaterials(m_node);
}

void NPC::SetMaskMaterials(engine::scene::ISceneNode* root)
{
    SceneNodeTraverseTools::SetMaterialTypeWhere(root, "mask", engine::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
}

void NPC::SetAnimationCallback(engine::collada::CSceneNodeAnimatorSet* set, bool loop)
{
    InstallCallback(set, loop, AnimationTransitionCallback);
}
