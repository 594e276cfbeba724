// The skeleton's matrices and box, and the skinning of one buffer.
#include "CColladaSkinnedMesh.h"

#include "CMeshBufferProxy.h"
#include "scene/ISceneNode.h"

#include <cstring>

namespace engine {
namespace scene {

namespace {

// out = a x b for affine matrices (b acts first): elements 3, 7 and 11
// are 0 and element 15 is 1.
void affineProduct(const f32* a, const f32* b, f32* out)
{
    for (u32 j = 0; j < 4; ++j) {
        for (u32 i = 0; i < 3; ++i)
            out[4 * j + i] =
                a[i] * b[4 * j] + a[4 + i] * b[4 * j + 1] + a[8 + i] * b[4 * j + 2] + (j == 3 ? a[12 + i] : 0.0f);
        out[4 * j + 3] = j == 3 ? 1.0f : 0.0f;
    }
}

// What the skinning loop reads of one buffer.
struct SSkinPass
{
    const collada::SSkinInfluence* influence;
    const u8* counts;
    const f32* weights;
    const f32* joints; // sixteen floats a joint
    const f32* unweighted; // for vertices whose weights are all 0
};

// The weighted sum of the matrices' images of p (and of the rotations'
// images of n), divided by the weights' sum unless it is 1.
template <bool Normals>
void skinVertices(SSkinPass pass, const collada::SAccessor& from, const collada::SAccessor& fromNormals,
                  const collada::SAccessor& to, const collada::SAccessor& toNormals, u32 first, u32 end)
{
    const u8* in = collada::elementAt(from, first);
    const u8* inNormal = Normals ? collada::elementAt(fromNormals, first) : nullptr;
    u8* out = collada::elementAt(to, first);
    u8* outNormal = Normals ? collada::elementAt(toNormals, first) : nullptr;
    for (u32 v = first; v < end; ++v) {
        const f32* p = reinterpret_cast<const f32*>(in);
        const f32* n = reinterpret_cast<const f32*>(inNormal);
        f32 P[3] = { 0, 0, 0 }, N[3] = { 0, 0, 0 }, W = 0;
        for (u32 c = pass.counts[v]; c > 0; --c, ++pass.influence) {
            const f32 w = pass.weights[pass.influence->weight];
            if (w == 0.0f)
                continue;
            const f32* m = pass.joints + 16 * pass.influence->joint;
            W += w;
            for (u32 k = 0; k < 3; ++k) {
                P[k] += w * (p[0] * m[k] + p[1] * m[4 + k] + p[2] * m[8 + k] + m[12 + k]);
                if (Normals)
                    N[k] += w * (n[0] * m[k] + n[1] * m[4 + k] + n[2] * m[8 + k]);
            }
        }
        if (W == 0.0f) {
            const f32* m = pass.unweighted;
            for (u32 k = 0; k < 3; ++k) {
                P[k] = p[0] * m[k] + p[1] * m[4 + k] + p[2] * m[8 + k] + m[12 + k];
                if (Normals)
                    N[k] = n[0] * m[k] + n[1] * m[4 + k] + n[2] * m[8 + k];
            }
        } else if (W != 1.0f) {
            const f32 inverse = 1.0f / W;
            for (u32 k = 0; k < 3; ++k) {
                P[k] *= inverse;
                N[k] *= inverse;
            }
        }
        std::memcpy(out, P, 12);
        in += from.Stride;
        out += to.Stride;
        if (Normals) {
            std::memcpy(outNormal, N, 12);
            inNormal += fromNormals.Stride;
            outNormal += toNormals.Stride;
        }
    }
}

void clearNormals(const collada::SAccessor& to, u32 first, u32 end)
{
    for (u8* out = collada::elementAt(to, first); first < end; ++first, out += to.Stride)
        std::memset(out, 0, 12);
}

} // namespace

// Joints are looked up after attach and after skinning is turned back on.
void CColladaSkinnedMesh::prepareSkeletonMtxPtrCache() const
{
    if (!SkinningEnabled || !m_jointPointersDirty)
        return;
    for (u32 j = 0; j < m_jointNodes.size(); ++j) {
        ISceneNode* node = m_attach ? m_attach->getSceneNodeFromScopeID(m_skin->joints[s32(j)].c_str()) : nullptr;
        m_jointNodes[j] = node ? &node->getAbsoluteTransformation() : nullptr;
    }
    m_jointPointersDirty = false;
}

// A joint without node stands at the identity.
void CColladaSkinnedMesh::prepareSkeletonMtxCache() const
{
    if (!SkinningEnabled)
        return;
    prepareSkeletonMtxPtrCache();
    for (u32 j = 0; j < m_jointNodes.size(); ++j) {
        const core::matrix4* world = m_jointNodes[j];
        const f32* inverseBind = m_skin->inverseBindMatrices[s32(j)].m;
        f32 jointBind[16];
        if (world && !world->getDefinitelyIdentityMatrix())
            affineProduct(world->pointer(), inverseBind, jointBind);
        else
            std::memcpy(jointBind, inverseBind, sizeof jointBind);
        f32* matrix = m_jointMatrices.pointer() + 16 * j;
        if (m_bindShapeIdentity)
            std::memcpy(matrix, jointBind, sizeof jointBind);
        else
            affineProduct(jointBind, m_skin->bindShape, matrix);
    }
    m_unweighted = m_attach ? m_attach->getAbsoluteTransformation() * m_bindShape : m_bindShape;
    m_skeletonDirty = false;
}

// Joints without node take no part; without any, the box is the source's
// where unweighted vertices go.
void CColladaSkinnedMesh::computeBoundingBox() const
{
    prepareSkeletonMtxCache();
    bool found = false;
    for (u32 j = 0; j < m_jointNodes.size(); ++j) {
        const core::matrix4* world = m_jointNodes[j];
        if (!world)
            continue;
        core::aabbox3df box(world->getTranslation());
        if (m_skin->jointBoxes.count > 0) {
            const collada::SSkinJointBox& own = m_skin->jointBoxes[s32(j)];
            box = core::aabbox3df(own.min[0], own.min[1], own.min[2], own.max[0], own.max[1], own.max[2]);
            world->transformBox(box);
        }
        if (found)
            m_box.addInternalBox(box);
        else
            m_box = box;
        found = true;
    }
    if (!found && m_source) {
        m_box = m_source->getBoundingBox();
        m_unweighted.transformBox(m_box);
    }
    m_boxDirty = false;
}

void CColladaSkinnedMesh::skin(u32 buffer)
{
    if (m_skeletonDirty)
        prepareSkeletonMtxCache();
    const SBuffer& skinned = m_buffers[buffer];
    const IMeshBuffer& source = *skinned.Source.getBuffer();
    const collada::SAccessor from = skinned.Source.positions();
    const collada::SAccessor fromNormals = skinned.Source.normals();
    const video::S3DVertexComponentArrays& to = skinned.Proxy->getArrays();
    if (!from.Data || !to.Position.Data)
        return;
    const core::matrix4& unweighted = m_unweighted;
    const SSkinPass pass{ m_skin->influences.begin() + skinned.FirstInfluence, m_skin->influenceCounts.begin(),
                          m_skin->weights.begin(), m_jointMatrices.const_pointer(), unweighted.pointer() };
    const u32 first = source.getVertexIndexStart();
    const u32 end = source.getVertexIndexEnd();
    if (to.Normal.Data && fromNormals.Data)
        skinVertices<true>(pass, from, fromNormals, to.Position, to.Normal, first, end);
    else
        skinVertices<false>(pass, from, fromNormals, to.Position, to.Normal, first, end);
    if (to.Normal.Data && !fromNormals.Data)
        clearNormals(to.Normal, first, end);
}

} // namespace scene
} // namespace engine
