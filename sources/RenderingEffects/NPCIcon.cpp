/*
 * Looks the root node up once, right after loading, so that later callers only read a stored
 * pointer.
 */
#include "RenderingEffects/NPCIcon.h"

NPCIcon::NPCIcon() : SimpleAnimatedWorldObject(KIND_WORLD)
{
    Load(kFile, kFile);
    m_rootNode = FindSceneNode("root");
}
