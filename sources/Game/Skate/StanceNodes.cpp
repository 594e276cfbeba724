/*
 * Stateless helpers that write straight to the nodes: Apply sets visibility and scale, Face sets
 * only rotation, so neither undoes the other.
 */
#include "Game/Skate/StanceNodes.h"

#include "core/quaternion.h"
#include "scene/ISceneNode.h"

#include <cmath>

namespace StanceNodes {

float MirrorX(bool goofy)
{
    return goofy ? -1.0f : 1.0f;
}

void Apply(engine::scene::ISceneNode* regular, engine::scene::ISceneNode* goofy, engine::scene::ISceneNode* root,
           bool isGoofy)
{
    if (!regular || !goofy || !root)
        return;
    regular->setVisible(!isGoofy);
    goofy->setVisible(isGoofy);
    root->setScale(engine::core::vector3df(MirrorX(isGoofy), 1.0f, 1.0f));
}

void Face(engine::scene::ISceneNode* regular, engine::scene::ISceneNode* goofy, engine::scene::ISceneNode* root,
          float degrees)
{
    if (!regular || !goofy || !root)
        return;
    root->setRotation(engine::core::quaternion(engine::core::vector3df(0.0f, 0.0f, degrees * engine::core::DEGTORAD)));
}

float TurnHalf(float degrees)
{
    // fmod keeps the sign of its input, so 270 gives 90 but -270 gives -90.
    return std::fmod(degrees + 180.0f, 360.0f);
}

} // namespace StanceNodes
