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
    // Elements are stored column by column, so 4 * j + i is row i of column j. Just the last
    // column takes in a's translation: if a moves x by 7 and b by -5, out[12] is 1 * -5 + 7 = 2.
    // out must not overlap a or b, which are still read while it is written.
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
    // Starts at the pair of the pass's first vertex, whereas counts starts at vertex 0 and is
    // indexed by the vertex number.
    const collada::SSkinInfluence* influence;
    const u8* counts;
    const f32* weights;
    const f32* joints; // sixteen floats a joint
    const f32* unweighted; // for vertices whose weights are all 0
};

// The weighted sum of the matrices' images of p (and of the rotations'
// images of n), divided by the weights' sum unless it is 1.
template <bool Normals>
void skinVertices(const SSkinPass& pass, const collada::SAccessor& from, const collada::SAccessor& fromNormals,
                  const collada::SAccessor& to, const collada::SAccessor& toNormals, u32 first, u32 end)
{
    // This pointer runs on through the whole loop and is not reset per vertex, so a vertex must
    // use up exactly counts[v] pairs to leave it at the next vertex's first pair.
    const collada::SSkinInfluence* influence = pass.influence;
    const u8* const counts = pass.counts;
    const f32* const weights = pass.weights;
    const f32* const joints = pass.joints;
    const u8* in = collada::elementAt(from, first);
    const u8* inNormal = Normals ? collada::elementAt(fromNormals, first) : nullptr;
    u8* out = collada::elementAt(to, first);
    u8* outNormal = Normals ? collada::elementAt(toNormals, first) : nullptr;
    for (u32 v = first; v < end; ++v) {
        const f32* p = reinterpret_cast<const f32*>(in);
        const f32 px = p[0], py = p[1], pz = p[2];
        f32 nx = 0, ny = 0, nz = 0;
        if (Normals) {
            const f32* n = reinterpret_cast<const f32*>(inNormal);
            nx = n[0], ny = n[1], nz = n[2];
        }
        f32 x = 0, y = 0, z = 0, tx = 0, ty = 0, tz = 0, sum = 0;
        for (const collada::SSkinInfluence* last = influence + counts[v]; influence != last; ++influence) {
            const f32 w = weights[influence->weight];
            // Skipping still moves on to the next pair. A vertex whose weights are all 0 ends with
            // sum 0, like one with no pairs.
            if (w == 0.0f)
                continue;
            const f32* m = joints + 16 * influence->joint;
            sum += w;
            x += w * (px * m[0] + py * m[4] + pz * m[8] + m[12]);
            y += w * (px * m[1] + py * m[5] + pz * m[9] + m[13]);
            z += w * (px * m[2] + py * m[6] + pz * m[10] + m[14]);
            // Normals leave out the translation in elements 12 to 14. They are not brought to unit
            // length here, so a scale in a joint's matrix shows in their length.
            if (Normals) {
                tx += w * (nx * m[0] + ny * m[4] + nz * m[8]);
                ty += w * (nx * m[1] + ny * m[5] + nz * m[9]);
                tz += w * (nx * m[2] + ny * m[6] + nz * m[10]);
            }
        }
        // Also keeps the division below from dividing by 0. The values are assigned, not added, so
        // nothing from the loop above remains.
        if (sum == 0.0f) {
            const f32* m = pass.unweighted;
            x = px * m[0] + py * m[4] + pz * m[8] + m[12];
            y = px * m[1] + py * m[5] + pz * m[9] + m[13];
            z = px * m[2] + py * m[6] + pz * m[10] + m[14];
            tx = nx * m[0] + ny * m[4] + nz * m[8];
            ty = nx * m[1] + ny * m[5] + nz * m[9];
            tz = nx * m[2] + ny * m[6] + nz * m[10];
        } else if (sum != 1.0f) {
            // Weights 0.5 and 0.25 sum to 0.75; dividing by that makes them count as 2/3 and 1/3.
            // Without it the vertex would be pulled towards the world's origin.
            const f32 inverse = 1.0f / sum;
            x *= inverse, y *= inverse, z *= inverse;
            tx *= inverse, ty *= inverse, tz *= inverse;
        }
        f32* o = reinterpret_cast<f32*>(out);
        o[0] = x, o[1] = y, o[2] = z;
        in += from.Stride;
        // Source and target step by strides of their own, since their layouts may differ.
        out += to.Stride;
        if (Normals) {
            f32* on = reinterpret_cast<f32*>(outNormal);
            on[0] = tx, on[1] = ty, on[2] = tz;
            inNormal += fromNormals.Stride;
            outNormal += toNormals.Stride;
        }
    }
}

void clearNormals(const collada::SAccessor& to, u32 first, u32 end)
{
    // Clears three floats per element and steps by the stride, so other components interleaved
    // with the normals keep their values.
    for (u8* out = collada::elementAt(to, first); first < end; ++first, out += to.Stride)
        std::memset(out, 0, 12);
}

} // namespace

// Joints are looked up after attach and after skinning is turned back on.
void CColladaSkinnedMesh::prepareSkeletonMtxPtrCache() const
{
    // With skinning off the flag stays set, so the lookup is made up for later.
    if (!SkinningEnabled || !m_jointPointersDirty)
        return;
    for (u32 j = 0; j < m_jointNodes.size(); ++j) {
        ISceneNode* node = m_attach ? m_attach->getSceneNodeFromScopeID(m_skin->joints[s32(j)].c_str()) : nullptr;
        // The address of the node's matrix is kept, not its value, so later movement of the joint
        // is seen without another search.
        m_jointNodes[j] = node ? &node->getAbsoluteTransformation() : nullptr;
    }
    // Cleared even when nodes were missing: a node added afterwards is not found until the next
    // attach or until skinning is switched back on.
    m_jointPointersDirty = false;
}

// A joint without node stands at the identity.
void CColladaSkinnedMesh::prepareSkeletonMtxCache() const
{
    // m_skeletonDirty stays set here, so the matrices are still due once skinning is on.
    if (!SkinningEnabled)
        return;
    prepareSkeletonMtxPtrCache();
    for (u32 j = 0; j < m_jointNodes.size(); ++j) {
        const core::matrix4* world = m_jointNodes[j];
        const f32* inverseBind = m_skin->inverseBindMatrices[s32(j)].m;
        f32 jointBind[16];
        // A missing node and an identity matrix both leave the inverse bind matrix as the product,
        // so it is copied. Otherwise, for a joint bound at x = 5 and now at x = 7, the inverse
        // bind moves by -5 and the world matrix by 7: a vertex at 5 goes to 0 and then to 7.
        if (world && !world->getDefinitelyIdentityMatrix())
            affineProduct(world->pointer(), inverseBind, jointBind);
        else
            std::memcpy(jointBind, inverseBind, sizeof jointBind);
        f32* matrix = m_jointMatrices.pointer() + 16 * j;
        // The bind shape acts on the vertex first, so it is the right-hand factor; an identity one
        // is skipped.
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
    // Brings the joint pointers and m_unweighted up to date, both of which are read below. It also
    // clears m_skeletonDirty, so a skin call that follows in the same step does not repeat the
    // work.
    prepareSkeletonMtxCache();
    bool found = false;
    for (u32 j = 0; j < m_jointNodes.size(); ++j) {
        const core::matrix4* world = m_jointNodes[j];
        if (!world)
            continue;
        // A box of a single point, the joint's position, unless the file supplies a box in the
        // joint's own space.
        core::aabbox3df box(world->getTranslation());
        if (m_skin->jointBoxes.count > 0) {
            const collada::SSkinJointBox& own = m_skin->jointBoxes[s32(j)];
            box = core::aabbox3df(own.min[0], own.min[1], own.min[2], own.max[0], own.max[1], own.max[2]);
            world->transformBox(box);
        }
        // The first joint found replaces the box of the previous step. Merging into it instead
        // would let the box grow but never shrink.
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
    // The first buffer skinned after a step pays for the matrices and the others reuse them.
    // m_boxDirty is left as it is, because the box is not computed here.
    if (m_skeletonDirty)
        prepareSkeletonMtxCache();
    // The buffer must have a proxy, as it is used unchecked; onPrepareBufferForRendering makes
    // sure of that before it calls.
    const SBuffer& skinned = m_buffers[buffer];
    const IMeshBuffer& source = *skinned.Source.getBuffer();
    const collada::SAccessor from = skinned.Source.positions();
    const collada::SAccessor fromNormals = skinned.Source.normals();
    const video::S3DVertexComponentArrays& to = skinned.Proxy->getArrays();
    if (!from.Data || !to.Position.Data)
        return;
    const core::matrix4& unweighted = m_unweighted;
    // The pairs are offset to this buffer's first vertex but the counts are not, because the loop
    // looks counts up by absolute vertex number. For a buffer starting at vertex 2 with
    // FirstInfluence 5, the first vertex reads counts[2] and pairs from 5 on.
    const SSkinPass pass{ m_skin->influences.begin() + skinned.FirstInfluence, m_skin->influenceCounts.begin(),
                          m_skin->weights.begin(), m_jointMatrices.const_pointer(), unweighted.pointer() };
    const u32 first = source.getVertexIndexStart();
    const u32 end = source.getVertexIndexEnd();
    // The choice is made once per buffer through the template argument, not again for each vertex.
    if (to.Normal.Data && fromNormals.Data)
        skinVertices<true>(pass, from, fromNormals, to.Position, to.Normal, first, end);
    else
        skinVertices<false>(pass, from, fromNormals, to.Position, to.Normal, first, end);
    // The target has normals but the source has none: zeros replace whatever the granted memory
    // held before.
    if (to.Normal.Data && !fromNormals.Data)
        clearNormals(to.Normal, first, end);
}

} // namespace scene
} // namespace engine
