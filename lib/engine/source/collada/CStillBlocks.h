#pragma once
// The children of a still scene (neither it nor its nodes move; a node may
// only turn about its own origin, as billboards do) grouped by place, so that a frame skips whole groups out of view instead of testing
// node by node. The ground plan of the scene's box is cut into square
// blocks; a child goes to the block of its subtree box's centre, and a
// block's box holds the subtree boxes of its children, each mesh's grown to
// the cube its box stays in however the mesh turns. A block is tested
// with the loosest culling test of its meshes, so a block out of view holds
// only meshes that would be culled one by one. A child whose subtree holds
// anything but plain nodes and culled meshes (lights, cameras, particles,
// meshes drawn whatever the view) belongs to no block and is always walked.

#include "core/aabbox3d.h"
#include "core/array.h"
#include "scene/ECullingTypes.h"

namespace engine {
namespace scene {
class ISceneManager;
class ISceneNode;
} // namespace scene
namespace collada {

class CStillBlocks
{
public:
    // Groups the children of root, placed in the world, in blocks of
    // blockSize units (at most kMaxBlocksPerSide a side); below a chain of
    // plain only children, the children of its last node.
    void build(const scene::ISceneNode& root, f32 blockSize);
    // False once a child was added to or removed from root or the chain
    // since the build: the blocks must be built again before they are
    // walked.
    bool holds(const scene::ISceneNode& root) const;
    // Animates and registers the grouped children in their order (when the
    // chain above them is visible), skipping those of blocks out of
    // manager's view. The blocks must hold.
    void animateAndRegister(scene::ISceneManager& manager, u32 timeMs);

    static constexpr s32 kMaxBlocksPerSide = 16;

private:
    struct Block
    {
        core::aabbox3df box;
        scene::E_CULLING_TYPE test;
        bool inView;
        bool walk;
    };
    // A child and its block, or kAlwaysWalked.
    struct Member
    {
        scene::ISceneNode* child;
        s32 block;
    };
    static constexpr s32 kAlwaysWalked = -1;

    // The child-list versions of root and the chain added up: any change
    // of the lists changes the sum.
    u32 versionOf(const scene::ISceneNode& root) const;

    // The chain of only children from the root's down to the parent of the
    // grouped children; their transforms never change.
    core::array<const scene::ISceneNode*> m_chain;
    const scene::ISceneNode* m_parent = nullptr;
    u32 m_version = 0;
    core::array<Block> m_blocks;
    // All the blocks together, tested first.
    Block m_all{};
    // The grouped children in their order.
    core::array<Member> m_members;
    bool m_hasAlwaysWalked = false;
};

} // namespace collada
} // namespace engine
