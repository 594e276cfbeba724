/*
 * Visits a subtree by recursion, parents before children; node and f must not be null.
 */
#include "Utils/TraverseTree.h"

#include "Utils/TraverseFunction.h"
#include "scene/ISceneNode.h"

void TraverseTree(engine::scene::ISceneNode* node, TraverseFunction* f)
{
    f->execute(node);
    // The copy holds plain pointers, so f must not destroy a sibling still waiting its turn.
    const engine::scene::ISceneNode::NodeList children = node->getChildren();
    for (engine::scene::ISceneNode* child : children)
        TraverseTree(child, f);
}
