#pragma once
// What TraverseTree does at every node of a subtree.

namespace engine {
namespace scene {
class ISceneNode;
}
} // namespace engine

class TraverseFunction
{
public:
    virtual ~TraverseFunction() = default;
    virtual void execute(engine::scene::ISceneNode* node) = 0;
};
