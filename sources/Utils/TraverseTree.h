#pragma once
// A pre-order, depth-first walk of a scene subtree. Each node's children are
// copied after the function ran on it, so the function may change the child
// list of the node it is given.

class TraverseFunction;

namespace engine {
namespace scene {
class ISceneNode;
}
} // namespace engine

void TraverseTree(engine::scene::ISceneNode* node, TraverseFunction* f);
