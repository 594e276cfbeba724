#pragma once
// The world's batch compile callback: told of every segment a draw added,
// it records in the segment the node being drawn and, for a Collada mesh
// node whose parent carries game data, the parent's batch-segment record.

#include "scene/IBatchCompileCallback.h"

namespace engine {
namespace scene {
class ISceneManager;
}
} // namespace engine

class MyCallback : public engine::scene::IBatchCompileCallback
{
public:
    explicit MyCallback(engine::scene::ISceneManager* manager = nullptr) : m_manager(manager) { }
    void SetSceneManager(engine::scene::ISceneManager* manager) { m_manager = manager; }

    void operator()(engine::scene::IBatchList* list, engine::u32 batch, engine::u32 segment,
                    const engine::scene::SCompileInfo& info) override;

private:
    engine::scene::ISceneManager* m_manager;
};
