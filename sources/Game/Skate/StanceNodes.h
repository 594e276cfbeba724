#pragma once
// The stance and facing of a model made of a regular and a goofy variant
// under one root, as the skater and its board are built: goofy shows the
// goofy variant and mirrors the root along x; the facing turns the root
// about z. Nothing happens unless all three nodes exist.

namespace engine {
namespace scene {
class ISceneNode;
}
} // namespace engine

namespace StanceNodes {

// The root's scale in a stance: (-1, 1, 1) goofy, (1, 1, 1) regular.
float MirrorX(bool goofy);
void Apply(engine::scene::ISceneNode* regular, engine::scene::ISceneNode* goofy, engine::scene::ISceneNode* root,
           bool isGoofy);
void Face(engine::scene::ISceneNode* regular, engine::scene::ISceneNode* goofy, engine::scene::ISceneNode* root,
          float degrees);
// (angle + 180) modulo 360.
float TurnHalf(float degrees);

} // namespace StanceNodes
