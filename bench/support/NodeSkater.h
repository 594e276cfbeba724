#pragma once
// The skater a world benchmark's level makes: the test stand-in with a scene
// node of its own, which the benchmark moves.

#include "scene/CEmptySceneNode.h"
#include "support/FakeSkater.h"

class NodeSkater : public FakeSkater
{
public:
    NodeSkater()
    {
        m_node = new engine::scene::CEmptySceneNode(-1);
        m_target.node = m_node;
    }
    ~NodeSkater() override { m_node->drop(); }
    NodeSkater(const NodeSkater&) = delete;
    NodeSkater& operator=(const NodeSkater&) = delete;
};
