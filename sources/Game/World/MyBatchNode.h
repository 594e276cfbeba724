#pragma once
// The world's batched node: static geometry compiled over the world's
// segment record, each segment telling which node made it and which
// batch-segment record it belongs to (MyCallback runs for the length of
// every compile).

#include "Game/World/MyCallback.h"
#include "Game/World/MySegment.h"
#include "scene/CBatchSceneNode.h"

class MyBatchNode : public engine::scene::CBatchSceneNode<MySegment>
{
public:
    // Compile buffers the world gives every batch: vertex and index bytes.
    static constexpr engine::u32 kVertexBytes = 5242880;
    static constexpr engine::u32 kIndexBytes = 655360;

    // Id -1, no mesh until the first compile, solid batches registered at once.
    MyBatchNode();

    void compile(engine::scene::ISceneNode* root, bool skipPostCompile, engine::u32 vertexBytes,
                 engine::u32 indexBytes) override;
    engine::scene::IBatchMesh* allocateDefaultBatchMesh() const override;

    // Compiles the subtree with the world's settings and quantises the mesh.
    void CompileForWorld();

    // Calls f(MySegment&) on every segment of every batch; nothing before
    // the first compile.
    template <class F>
    void ForEachSegment(F&& f)
    {
        engine::scene::IBatchMesh* mesh = getBatchMesh();
        if (!mesh)
            return;
        const engine::u32 batches = mesh->getBatchCount();
        for (engine::u32 batch = 0; batch < batches; ++batch) {
            const engine::u32 segments = mesh->getSegmentCount(batch);
            for (engine::u32 segment = 0; segment < segments; ++segment)
                f(*static_cast<MySegment*>(mesh->getSegmentData(batch, segment)));
        }
    }

private:
    mutable MyCallback m_callback;
};
