#include "collada/CStillBlocks.h"

#include "collada/CSceneNode.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ISceneManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace collada {

namespace {

// The loosest of two tests: a box culled by the looser is culled by both.
scene::E_CULLING_TYPE Looser(scene::E_CULLING_TYPE a, scene::E_CULLING_TYPE b)
{
    return a == scene::EAC_FRUSTUM_BOX && b == scene::EAC_FRUSTUM_BOX ? scene::EAC_FRUSTUM_BOX : scene::EAC_BOX;
}

// The test a mesh's own culling passes at least; EAC_OFF when it is drawn
// whatever the view.
scene::E_CULLING_TYPE BlockTestOf(scene::E_CULLING_TYPE culling)
{
    switch (culling) {
    case scene::EAC_FRUSTUM_BOX:
        return scene::EAC_FRUSTUM_BOX;
    case scene::EAC_BOX:
    case scene::EAC_FRUSTUM_BOX_3: // its three planes are among the six: the box test is looser
        return scene::EAC_BOX;
    default:
        return scene::EAC_OFF;
    }
}

// A node that draws nothing itself.
bool IsPlain(const scene::ISceneNode& node)
{
    const u32 type = u32(node.getType());
    return type == ESNT_COLLADA_NODE || type == scene::ESNT_EMPTY;
}

// The box a node's box keeps inside however the node turns about its own
// origin (billboards face the camera).
core::aabbox3df TurningReach(const scene::ISceneNode& node)
{
    const core::aabbox3df& box = node.getTransformedBoundingBox();
    const core::vector3df pivot = node.getAbsolutePosition();
    const core::vector3df far(std::max(std::fabs(box.MinEdge.X - pivot.X), std::fabs(box.MaxEdge.X - pivot.X)),
                              std::max(std::fabs(box.MinEdge.Y - pivot.Y), std::fabs(box.MaxEdge.Y - pivot.Y)),
                              std::max(std::fabs(box.MinEdge.Z - pivot.Z), std::fabs(box.MaxEdge.Z - pivot.Z)));
    const f32 radius = far.getLength();
    return core::aabbox3df(pivot - core::vector3df(radius), pivot + core::vector3df(radius));
}

struct Subtree
{
    core::aabbox3df box;
    bool hasBox = false;
    scene::E_CULLING_TYPE test = scene::EAC_FRUSTUM_BOX;
    bool drawnAlways = false;
};

// Gathers the box and the test of node's subtree; false when something in
// it registers whatever the view.
bool Gather(const scene::ISceneNode& node, Subtree& out)
{
    if (u32(node.getType()) == ESNT_COLLADA_MESH) {
        const scene::E_CULLING_TYPE test = BlockTestOf(node.getAutomaticCulling());
        if (test == scene::EAC_OFF)
            return false;
        out.test = Looser(out.test, test);
        const core::aabbox3df reach = TurningReach(node);
        if (out.hasBox)
            out.box.addInternalBox(reach);
        else
            out.box = reach;
        out.hasBox = true;
    } else if (!IsPlain(node)) {
        return false;
    }
    for (const scene::ISceneNode* child : node.getChildren())
        if (!Gather(*child, out))
            return false;
    return true;
}

// The cell of a coordinate along one side, clamped to the grid.
s32 CellOf(f32 at, f32 from, f32 cellSize, s32 side)
{
    const f32 cell = cellSize > 0.0f ? std::floor((at - from) / cellSize) : 0.0f;
    if (!(cell >= 0.0f))
        return 0;
    return cell >= f32(side - 1) ? side - 1 : s32(cell);
}

} // namespace

void CStillBlocks::build(const scene::ISceneNode& root, f32 blockSize)
{
    m_blocks.set_used(0);
    m_members.set_used(0);
    m_chain.set_used(0);
    m_hasAlwaysWalked = false;
    // Scene files nest their nodes under a node or two of their own: the
    // blocks group the first level that branches.
    m_parent = &root;
    while (m_parent->getChildren().getSize() == 1 && IsPlain(**m_parent->getChildren().begin())) {
        m_parent = *m_parent->getChildren().begin();
        m_chain.push_back(m_parent);
    }
    core::array<Subtree> subtrees;
    core::aabbox3df scene;
    bool hasScene = false;
    for (const scene::ISceneNode* child : m_parent->getChildren()) {
        Subtree subtree;
        subtree.drawnAlways = !Gather(*child, subtree);
        if (!subtree.drawnAlways && subtree.hasBox) {
            if (hasScene)
                scene.addInternalBox(subtree.box);
            else
                scene = subtree.box;
            hasScene = true;
        }
        subtrees.push_back(subtree);
    }
    const f32 widest = std::max(scene.MaxEdge.X - scene.MinEdge.X, scene.MaxEdge.Y - scene.MinEdge.Y);
    const f32 cells = blockSize > 0.0f ? std::ceil(widest / blockSize) : 1.0f;
    const s32 side = cells >= 1.0f ? s32(std::min(cells, f32(kMaxBlocksPerSide))) : 1;
    const f32 cellSize = widest / f32(side);
    core::array<s32> cellBlocks(u32(side * side));
    for (s32 cell = 0; cell < side * side; ++cell)
        cellBlocks.push_back(kAlwaysWalked);

    m_all = Block{ scene, scene::EAC_FRUSTUM_BOX, true, true };
    u32 i = 0;
    for (scene::ISceneNode* child : m_parent->getChildren()) {
        Subtree& subtree = subtrees[i++];
        if (subtree.drawnAlways) {
            m_members.push_back(Member{ child, kAlwaysWalked });
            m_hasAlwaysWalked = true;
            continue;
        }
        if (!subtree.hasBox) // nothing drawn: a point of the scene
            subtree.box = core::aabbox3df(scene.MinEdge);
        const core::vector3df centre = subtree.box.getCenter();
        s32& slot = cellBlocks[u32(CellOf(centre.Y, scene.MinEdge.Y, cellSize, side) * side +
                                   CellOf(centre.X, scene.MinEdge.X, cellSize, side))];
        if (slot == kAlwaysWalked) {
            slot = s32(m_blocks.size());
            m_blocks.push_back(Block{ subtree.box, subtree.test, true, true });
        }
        for (Block* block : { &m_blocks[u32(slot)], &m_all }) {
            block->box.addInternalBox(subtree.box);
            block->test = Looser(block->test, subtree.test);
        }
        m_members.push_back(Member{ child, slot });
    }
    m_version = versionOf(root);
}

u32 CStillBlocks::versionOf(const scene::ISceneNode& root) const
{
    u32 version = root.getChildListVersion();
    for (u32 c = 0; c < m_chain.size(); ++c)
        version += m_chain[c]->getChildListVersion();
    return version;
}

bool CStillBlocks::holds(const scene::ISceneNode& root) const
{
    return m_parent && versionOf(root) == m_version;
}

void CStillBlocks::animateAndRegister(scene::ISceneManager& manager, u32 timeMs)
{
    assert(m_parent && "the blocks are built");
    for (u32 c = 0; c < m_chain.size(); ++c)
        if (!m_chain[c]->isVisible())
            return;
    const bool culling = manager.isCullingEnabled();
    // A block that just left the view is walked once more: its meshes, culled
    // one by one, drop their shown marks as they would without blocks.
    const bool sceneInView = !culling || !manager.isCulled(m_all.box, m_all.test);
    if (sceneInView || m_all.inView) {
        for (u32 b = 0; b < m_blocks.size(); ++b) {
            Block& block = m_blocks[b];
            const bool inView = sceneInView && (!culling || !manager.isCulled(block.box, block.test));
            block.walk = inView || block.inView;
            block.inView = inView;
        }
    }
    m_all.walk = sceneInView || m_all.inView;
    m_all.inView = sceneInView;
    if (!m_all.walk && !m_hasAlwaysWalked)
        return;
    for (u32 i = 0; i < m_members.size(); ++i) {
        const Member& member = m_members[i];
        if (member.block != kAlwaysWalked && !(m_all.walk && m_blocks[u32(member.block)].walk))
            continue;
        member.child->OnAnimate(timeMs);
        member.child->OnRegisterSceneNode();
    }
}

} // namespace collada
} // namespace engine
