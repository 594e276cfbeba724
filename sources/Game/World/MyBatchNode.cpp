/*
 * Puts m_callback on the batch mesh for the length of a compile and takes it off again. Before the
 * first compile there is no mesh to put it on, so allocateDefaultBatchMesh does it when the base
 * class asks for one.
 */
#include "Game/World/MyBatchNode.h"

MyBatchNode::MyBatchNode() : CBatchSceneNode<MySegment>(-1, nullptr, true) { }

engine::scene::IBatchMesh* MyBatchNode::allocateDefaultBatchMesh() const
{
    engine::scene::IBatchMesh* mesh = CBatchSceneNode<MySegment>::allocateDefaultBatchMesh();
    // The first compile makes the mesh after the callback would have been
    // installed on it.
    mesh->setCompileCallback(&m_callback);
    return mesh;
}

void MyBatchNode::compile(engine::scene::ISceneNode* root, bool skipPostCompile, engine::u32 vertexBytes,
                          engine::u32 indexBytes)
{
    // Set before the base compile, because the callback asks this manager which node is being
    // drawn.
    m_callback.SetSceneManager(getSceneManager());
    if (engine::scene::IBatchMesh* mesh = getBatchMesh())
        mesh->setCompileCallback(&m_callback);
    CBatchSceneNode<MySegment>::compile(root, skipPostCompile, vertexBytes, indexBytes);
    // Fetched again, as the mesh may have been made during the compile.
    if (engine::scene::IBatchMesh* mesh = getBatchMesh())
        mesh->setCompileCallback(nullptr);
}

void MyBatchNode::CompileForWorld()
{
    compile(nullptr, false, kVertexBytes, kIndexBytes);
    if (engine::scene::IBatchMesh* mesh = getBatchMesh())
        mesh->quantizeComponents(false, false);
}
