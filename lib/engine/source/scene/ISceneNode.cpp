/*
 * Keeps a tree of scene nodes. A node stores its position, rotation and scale, and derives a
 * relative and an absolute matrix from them when bits in m_stateFlags call for it. A parent holds
 * a reference to the children it lists, and detaching a child always ends in releaseDetachedChild,
 * which clears its parent and scene manager. OnAnimate walks the tree from the top: it runs the
 * animators, updates the node's absolute matrix, visits the children and then clears the changed
 * bit that they read. Animators may be removed while such a walk is running.
 */
#include "scene/ISceneNode.h"

#include "io/IAttributes.h"
#include "os/Printer.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ITriangleSelector.h"
#include "video/ITexture.h"
#include "video/SMaterial.h"

#include <cassert>
#include <strings.h>

namespace engine {
namespace scene {

namespace {

// One of these bits is enough to have the relative matrix written again. The dirty bits come from
// the setters and go once the matrix is written; the ESNAF bits stay until setIsAnimated clears
// them, so an animated channel is written again at each request.
constexpr u32 kTransformBits =
    ESNAF_SCALE | ESNAF_ROTATION | ESNAF_POSITION | ESNS_SCALE_DIRTY | ESNS_ROTATION_DIRTY | ESNS_POSITION_DIRTY;
// Changes that touch only the translation cells and leave rotation and scale as they are in the
// matrix.
constexpr u32 kPositionBits = ESNAF_POSITION | ESNS_POSITION_DIRTY;
constexpr u32 kDirtyBits = ESNS_SCALE_DIRTY | ESNS_ROTATION_DIRTY | ESNS_POSITION_DIRTY;
constexpr f32 kDegreesToRadians = 0.017453294f;
constexpr f32 kUnitScaleTolerance = 1e-6f;
constexpr u32 kMaxTextureLayer = 3;

bool isUnit(f32 value)
{
    return value + kUnitScaleTolerance >= 1.0f && value - kUnitScaleTolerance <= 1.0f;
}

void writeTranslation(core::matrix4& m, const core::vector3df& position)
{
    m[12] = position.X;
    m[13] = position.Y;
    m[14] = position.Z;
}

// Multiplies the three axis vectors of the matrix, cells 0-2, 4-6 and 8-10, so the scale acts
// before the rotation. A scale of (2, 1, 1) doubles m[0], m[1] and m[2] and leaves the rest.
void scaleAxes(core::matrix4& m, const core::vector3df& scale)
{
    const f32 factors[3] = { scale.X, scale.Y, scale.Z };
    for (u32 axis = 0; axis < 3; ++axis)
        for (u32 i = 0; i < 3; ++i)
            m[4 * axis + i] *= factors[axis];
}

// The affine product parent * relative (relative applied first).
void multiplyAffine(core::matrix4& out, const core::matrix4& p, const core::matrix4& r)
{
    // j picks a group of four cells and i a spatial component; only group 3, the translation, adds
    // the parent's own translation. With an unrotated, unscaled parent at x = 10 and a child at x
    // = 2, out[12] is 1 * 2 + 10 = 12. out must not be p or r, because it is written while both
    // are still being read.
    for (u32 j = 0; j < 4; ++j) {
        for (u32 i = 0; i < 3; ++i) {
            f32 sum = p[i] * r[4 * j] + p[4 + i] * r[4 * j + 1] + p[8 + i] * r[4 * j + 2];
            out[4 * j + i] = j == 3 ? sum + p[12 + i] : sum;
        }
    }
    out[3] = out[7] = out[11] = 0.0f;
    out[15] = 1.0f;
}

} // namespace

ISceneNode::ISceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                       const core::quaternion& rotation, const core::vector3df& scale)
    : m_position(position), m_rotation(rotation), m_scale(scale), m_id(id), m_sceneManager(manager)
{
    // Gives the parent a reference to this node. The parent's scene manager replaces the one
    // passed in if the two differ.
    if (parent)
        parent->addChild(this);
    updateAbsolutePosition(false);
}

ISceneNode::ISceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                       const core::vector3df& scale)
    : m_position(position), m_rotation(rotation), m_scale(scale), m_id(id)
{
    updateAbsolutePosition(false);
}

// Gives up the references to children, selector and animators. A child that somebody else still
// holds lives on without a parent or scene manager.
ISceneNode::~ISceneNode()
{
    removeAll();
    if (m_triangleSelector)
        m_triangleSelector->drop();
    // Empty already when the node went through drop(); a node destroyed
    // otherwise (on the stack, by a derived owner) must not leak them.
    removeBindedAnimators();
    removeAnimators();
}

// Unbinds the animators while the node is still whole; once the base destructor runs, the derived
// parts are already gone.
void ISceneNode::onDelete()
{
    removeBindedAnimators();
    removeAnimators();
}

// Transforms ---------------------------------------------------------------

void ISceneNode::setScale(const core::vector3df& scale)
{
    // Only stores the value and marks the channel. The matrix work is done once at the next
    // request, however many setters ran before it.
    m_scale = scale;
    m_stateFlags |= ESNS_SCALE_DIRTY;
}

void ISceneNode::setRotation(const core::quaternion& rotation)
{
    m_rotation = rotation;
    m_stateFlags |= ESNS_ROTATION_DIRTY;
}

void ISceneNode::setPosition(const core::vector3df& position)
{
    m_position = position;
    m_stateFlags |= ESNS_POSITION_DIRTY;
}

void ISceneNode::setIsAnimated(u32 flags, bool animated)
{
    // The flags share one word with the dirty and state bits, so the mask keeps a caller from
    // changing those.
    flags &= ESNAF_SCALE | ESNAF_ROTATION | ESNAF_POSITION;
    m_stateFlags = animated ? (m_stateFlags | flags) : (m_stateFlags & ~flags);
}

// Brings the cached matrix up to date on demand. It writes members although it is const, so two
// threads must not call it on the same node at once while a transform bit is set.
const core::matrix4& ISceneNode::getRelativeTransformation() const
{
    const u32 changed = m_stateFlags & kTransformBits;
    if (!changed)
        return m_relativeTransform;
    // With only the position changed, the rotation and scale cells still hold, and writing three
    // cells is enough.
    if ((changed & ~kPositionBits) == 0) {
        writeTranslation(m_relativeTransform, m_position);
    } else {
        // The order counts: the rotation cells are filled first and then multiplied by the scale.
        // A scale within about a millionth of 1 on all axes skips the multiplication.
        m_rotation.getMatrix(m_relativeTransform);
        if (!isUnit(m_scale.X) || !isUnit(m_scale.Y) || !isUnit(m_scale.Z))
            scaleAxes(m_relativeTransform, m_scale);
        writeTranslation(m_relativeTransform, m_position);
    }
    m_stateFlags &= ~kDirtyBits;
    return m_relativeTransform;
}

void ISceneNode::setRelativeTransformation(const core::matrix4& transform)
{
    setPosition(transform.getTranslation());
    setRotation(core::quaternion(transform));
    setScale(transform.getScale());
    // The matrix is kept as given rather than rebuilt from the three parts, so cells that
    // position, rotation and scale cannot express stay until a later rebuild.
    m_relativeTransform = transform;
    m_stateFlags &= ~kDirtyBits;
}

// Recomputes the absolute matrix if the node's own transform, its parent link or the parent's
// matrix has changed. The parent's matrix is read as it stands, so parents must be updated before
// their children; the recursive form keeps that order.
void ISceneNode::updateAbsolutePosition(bool recursive)
{
    const bool parentMoved = m_parent && (m_parent->m_stateFlags & ESNS_ABSOLUTE_CHANGED);
    if ((m_stateFlags & (kTransformBits | ESNS_PARENT_CHANGED)) || parentMoved) {
        const core::matrix4& relative = getRelativeTransformation();
        const core::matrix4* parentMatrix = m_parent ? &m_parent->getAbsoluteTransformation() : nullptr;
        // With no parent, or with an identity matrix on either side, the product equals one of the
        // inputs and a copy will do.
        if (!parentMatrix || parentMatrix->getDefinitelyIdentityMatrix())
            m_absoluteTransform = relative;
        else if (relative.getDefinitelyIdentityMatrix())
            m_absoluteTransform = *parentMatrix;
        else
            multiplyAffine(m_absoluteTransform, *parentMatrix, relative);
        // The changed bit stays set so that children updated afterwards follow this node; the box
        // bit makes getTransformedBoundingBox work out its box again.
        m_stateFlags = (m_stateFlags | ESNS_ABSOLUTE_CHANGED | ESNS_BOX_STALE) & ~ESNS_PARENT_CHANGED;
    }
    if (recursive)
        for (ISceneNode* child : m_children)
            child->updateAbsolutePosition(true);
}

// The matrix set here lasts only until updateAbsolutePosition next finds a reason to recompute it
// from the parent and the relative matrix.
void ISceneNode::setAbsoluteTransformation(const core::matrix4& transform)
{
    m_absoluteTransform = transform;
    m_stateFlags |= ESNS_ABSOLUTE_CHANGED | ESNS_BOX_STALE;
}

const core::aabbox3df& ISceneNode::getTransformedBoundingBox() const
{
    if (m_stateFlags & ESNS_BOX_STALE) {
        // Starts again from the local box each time; transforming the cached one would apply the
        // matrix on top of an earlier result.
        m_transformedBox = getBoundingBox();
        m_absoluteTransform.transformBoxEx(m_transformedBox);
        m_stateFlags &= ~ESNS_BOX_STALE;
    }
    return m_transformedBox;
}

// Small properties -----------------------------------------------------------

void ISceneNode::SetOption(E_OPTION_FLAG flag, bool on)
{
    m_options = on ? (m_options | flag) : (m_options & ~u32(flag));
}

void ISceneNode::setTriangleSelector(ITriangleSelector* selector)
{
    // Grabs the new selector before dropping the old one: if both are the same and this node holds
    // the last reference, dropping first would destroy it.
    if (selector)
        selector->grab();
    if (m_triangleSelector)
        m_triangleSelector->drop();
    m_triangleSelector = selector;
}

video::SMaterial& ISceneNode::getMaterial(u32 index)
{
    (void)index;
    // Callers that ignore getMaterialCount() get a harmless material rather
    // than a null reference; what they write there is shared and unused.
    static video::SMaterial dummy;
    return dummy;
}

void ISceneNode::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value)
{
    // The loop is bounded by getMaterialCount(), so a node that reports 0 materials never writes
    // to the shared dummy.
    for (u32 i = 0; i < getMaterialCount(); ++i)
        getMaterial(i).setFlag(flag, value);
}

void ISceneNode::setMaterialType(video::E_MATERIAL_TYPE type)
{
    for (u32 i = 0; i < getMaterialCount(); ++i)
        getMaterial(i).setMaterialType(type);
}

void ISceneNode::setMaterialTexture(u32 layer, video::ITexture* texture)
{
    // Layers 0 to 3 are accepted; a higher one is ignored.
    if (layer > kMaxTextureLayer)
        return;
    for (u32 i = 0; i < getMaterialCount(); ++i)
        getMaterial(i).setTexture(layer, texture);
}

// Hierarchy -----------------------------------------------------------------

bool ISceneNode::isSelfOrAncestor(const ISceneNode* node) const
{
    for (const ISceneNode* walk = this; walk; walk = walk->m_parent)
        if (walk == node)
            return true;
    return false;
}

void ISceneNode::addChild(ISceneNode* child)
{
    if (!child || child == this)
        return;
    // Taking an ancestor as a child would close a ring, and the recursive walks over m_children
    // would never end.
    if (isSelfOrAncestor(child)) {
        os::Printer::log("Refused to add a scene node's ancestor as its child", child->getName(), ELL_WARNING);
        return;
    }
    // This becomes the new parent's reference. It is taken before the child leaves its old parent,
    // whose release drops one and could otherwise destroy the child.
    child->grab();
    // A child of another node takes its link along: moving a node between
    // parents allocates nothing.
    ISceneNode* from = child->m_parent;
    if (!from || !from->passChild(child, m_children)) {
        child->remove();
        m_children.push_back(child);
    }
    ++m_childListVersion;
    // Comes last because setParent calls remove(). The child's m_parent is null by now, so that
    // call does nothing; with the old link still in place it would detach the child again.
    child->setParent(this);
}

// Sets the link but does not enter the node in the parent's list; addChild has done that before it
// calls here.
void ISceneNode::setParent(ISceneNode* parent)
{
    // Keeps the node alive while remove() gives up the old parent's reference; the drop() at the
    // end returns this one.
    grab();
    remove();
    m_stateFlags |= ESNS_PARENT_CHANGED;
    m_parent = parent;
    // A detached node has no manager, so attaching it below a managed parent passes the manager to
    // its whole subtree. If both are already equal, nobody is notified.
    if (parent && parent->m_sceneManager != m_sceneManager)
        setSceneManager(parent->m_sceneManager);
    drop();
}

void ISceneNode::setSceneManager(ISceneManager* manager)
{
    m_sceneManager = manager;
    // The children go first, so onChangedSceneManager reaches the deepest nodes before their
    // ancestors.
    for (ISceneNode* child : m_children)
        child->setSceneManager(manager);
    onChangedSceneManager();
}

// Unlike setSceneManager, this does not call onChangedSceneManager: a detached node gets no notice
// that its manager is gone.
void ISceneNode::clearSceneManagerOfSubtree()
{
    m_sceneManager = nullptr;
    for (ISceneNode* child : m_children)
        child->clearSceneManagerOfSubtree();
}

// The child must already be out of the list. The drop comes last, since it may destroy the child.
void ISceneNode::releaseDetachedChild(ISceneNode* child)
{
    child->m_parent = nullptr;
    child->clearSceneManagerOfSubtree();
    child->drop();
}

ISceneNode::NodeList::Iterator ISceneNode::findChild(const ISceneNode* child)
{
    NodeList::Iterator it = m_children.begin();
    while (it != m_children.end() && *it != child)
        ++it;
    return it;
}

bool ISceneNode::removeChild(ISceneNode* child)
{
    NodeList::Iterator it = findChild(child);
    if (it == m_children.end())
        return false;
    // List and version are settled before the release, because dropping the child may run code
    // that looks at this node.
    m_children.erase(it);
    ++m_childListVersion;
    releaseDetachedChild(child);
    return true;
}

bool ISceneNode::passChild(ISceneNode* child, NodeList& to)
{
    NodeList::Iterator it = findChild(child);
    if (it == m_children.end())
        return false;
    // Moves the list cell itself, then gives up this node's reference. The caller must hold a
    // reference of its own, as addChild does; otherwise the drop could destroy a child that the
    // target list now contains.
    to.splice_back(m_children, it);
    ++m_childListVersion;
    releaseDetachedChild(child);
    return true;
}

void ISceneNode::removeAll()
{
    // One child at a time, so that whatever a release triggers sees a
    // consistent list.
    while (!m_children.empty()) {
        NodeList::Iterator first = m_children.begin();
        ISceneNode* child = *first;
        m_children.erase(first);
        ++m_childListVersion;
        releaseDetachedChild(child);
    }
}

// Drops the parent's reference, which may be the last one. A caller without its own reference must
// not touch the node afterwards.
void ISceneNode::remove()
{
    if (!m_parent)
        return;
    // A node's parent lists it once: a node missing from the list would keep
    // a parent that no longer draws, updates or releases it.
    [[maybe_unused]] const bool listed = m_parent->removeChild(this);
    assert(listed && "a node is in its parent's child list");
}

// Animators -----------------------------------------------------------------

void ISceneNode::addAnimator(ISceneNodeAnimator* animator)
{
    if (!animator)
        return;
    // There is no test for duplicates: an animator added twice takes two cells and two references,
    // and runs twice per walk. onBind is called once the node already holds it.
    m_animators.push_back(animator);
    animator->grab();
    animator->onBind(this);
}

// Removes one cell and leaves the iterator on the next one in both branches; the loops that call
// this rely on it and do not advance themselves. During a walk the cell is only nulled, since
// unlinking it would pull it from under the iterator in runAnimators.
void ISceneNode::releaseAnimatorAt(AnimatorList& list, AnimatorList::Iterator& cell)
{
    ISceneNodeAnimator* animator = *cell;
    if (m_animatorWalks > 0) {
        *cell = nullptr;
        m_animatorsHaveHoles = true;
        ++cell;
    } else {
        list.erase(cell);
    }
    // The cell is dealt with before the callback, so onUnbind finds the list already without it.
    // The drop follows last, because it may destroy the animator.
    animator->onUnbind(this);
    animator->drop();
}

void ISceneNode::releaseAllAnimators(AnimatorList& list)
{
    AnimatorList::Iterator it = list.begin();
    while (it != list.end()) {
        // A null cell is a hole left by a removal during a walk that has not finished; there is
        // nothing in it to release.
        if (*it)
            releaseAnimatorAt(list, it);
        else
            ++it;
    }
}

void ISceneNode::compactAnimators(AnimatorList& list)
{
    AnimatorList::Iterator it = list.begin();
    while (it != list.end()) {
        if (*it)
            ++it;
        else
            list.erase(it);
    }
}

void ISceneNode::removeAnimator(ISceneNodeAnimator* animator)
{
    if (!animator)
        return;
    for (AnimatorList::Iterator it = m_animators.begin(); it != m_animators.end(); ++it) {
        if (*it == animator) {
            // Only the first match goes, so an animator added twice stays once. The loop must end
            // here, because the iterator has already moved on.
            releaseAnimatorAt(m_animators, it);
            return;
        }
    }
}

void ISceneNode::removeAnimators()
{
    releaseAllAnimators(m_animators);
}

// Holds an animator without running it: runAnimators visits only m_animators. A second call with
// the same animator changes nothing.
void ISceneNode::addBindedAnimator(ISceneNodeAnimator* animator)
{
    if (!animator)
        return;
    for (ISceneNodeAnimator* bound : m_boundAnimators)
        if (bound == animator)
            return;
    animator->grab();
    m_boundAnimators.push_back(animator);
}

void ISceneNode::removeBindedAnimator(ISceneNodeAnimator* animator)
{
    if (!animator)
        return;
    for (AnimatorList::Iterator it = m_boundAnimators.begin(); it != m_boundAnimators.end(); ++it) {
        if (*it == animator) {
            releaseAnimatorAt(m_boundAnimators, it);
            return;
        }
    }
}

void ISceneNode::removeBindedAnimators()
{
    releaseAllAnimators(m_boundAnimators);
}

// An animator may remove itself or others while it runs: removed cells are
// nulled and skipped, and unlinked once the outermost walk is done.
template <class Visit>
void ISceneNode::runAnimators(Visit visit)
{
    if (m_animators.empty())
        return;
    // A counter rather than a flag, because an animator may start another walk on the same node.
    // With two walks open, the end of the inner one leaves 1 and the holes stay; the outer one
    // reaches 0 and unlinks them.
    ++m_animatorWalks;
    for (ISceneNodeAnimator* animator : m_animators)
        if (animator)
            visit(animator);
    if (--m_animatorWalks == 0 && m_animatorsHaveHoles) {
        m_animatorsHaveHoles = false;
        compactAnimators(m_animators);
        compactAnimators(m_boundAnimators);
    }
}

// Walks -----------------------------------------------------------------------

void ISceneNode::OnAnimate(u32 timeMs)
{
    // A hidden or paused node ends the walk for its whole subtree.
    if (!m_visible || (m_options & EOPF_PAUSED))
        return;
    runAnimators([this, timeMs](ISceneNodeAnimator* animator) { animator->animateNode(this, timeMs); });
    // The animators have moved the node by now, so its matrix is updated before the children build
    // on it.
    updateAbsolutePosition(false);
    for (ISceneNode* child : m_children)
        child->OnAnimate(timeMs);
    // Cleared only after the children have been visited. They read this bit in
    // updateAbsolutePosition, and without it a child that did not move itself would stay at its
    // old place.
    m_stateFlags &= ~ESNS_ABSOLUTE_CHANGED;
}

void ISceneNode::OnUpdateTime(u32 timeMs)
{
    if (!m_visible || (m_options & EOPF_PAUSED))
        return;
    runAnimators([timeMs](ISceneNodeAnimator* animator) { animator->updateTime(timeMs); });
    for (ISceneNode* child : m_children)
        child->OnUpdateTime(timeMs);
}

void ISceneNode::OnRegisterSceneNode()
{
    // Passes the call down without registering anything for this node. Hidden nodes cut off their
    // subtree, but paused ones are still visited.
    if (!m_visible)
        return;
    for (ISceneNode* child : m_children)
        child->OnRegisterSceneNode();
}

// Look-ups --------------------------------------------------------------------

template <class IdOf>
ISceneNode* ISceneNode::findInSubtree(const c8* id, IdOf idOf)
{
    // Searches depth first, the node itself before its children, so the first of several equal ids
    // wins. Case is ignored: "Lamp" finds "lamp". A node whose id is null is passed over, but its
    // children are still searched.
    const c8* own = idOf(this);
    if (own && strcasecmp(own, id) == 0)
        return this;
    for (ISceneNode* child : m_children)
        if (ISceneNode* found = child->findInSubtree(id, idOf))
            return found;
    return nullptr;
}

ISceneNode* ISceneNode::getSceneNodeFromUID(const c8* uid)
{
    // The null test has to come before the search, as strcasecmp needs two valid strings.
    return uid ? findInSubtree(uid, [](const ISceneNode* node) { return node->getUID(); }) : nullptr;
}

ISceneNode* ISceneNode::getSceneNodeFromScopeID(const c8* scopeId)
{
    return scopeId ? findInSubtree(scopeId, [](const ISceneNode* node) { return node->getScopeID(); }) : nullptr;
}

// Copying ---------------------------------------------------------------------

void ISceneNode::cloneMembers(ISceneNode* source)
{
    m_name = source->m_name;
    m_absoluteTransform = source->m_absoluteTransform;
    m_relativeTransform = source->m_relativeTransform;
    m_position = source->m_position;
    m_rotation = source->m_rotation;
    m_scale = source->m_scale;
    m_id = source->m_id;
    // Goes through the setter because the copy needs its own reference to the selector.
    setTriangleSelector(source->m_triangleSelector);
    m_cullingType = source->m_cullingType;
    m_debugDataVisible = source->m_debugDataVisible;
    // The dirty bits travel with the matrices they describe, so a change still pending in the
    // source is pending in the copy too.
    m_stateFlags = source->m_stateFlags;
    m_visible = source->m_visible;

    for (ISceneNode* child : source->m_children) {
        if (ISceneNode* copy = child->clone()) {
            addChild(copy);
            // addChild has taken the parent's reference, so the one that came with the clone is
            // given back. The animators below are handled the same way.
            copy->drop();
        }
    }
    for (ISceneNodeAnimator* animator : source->m_animators) {
        // The source may be in the middle of an animator walk, with null cells in its list.
        ISceneNodeAnimator* copy = animator ? animator->createClone() : nullptr;
        if (copy) {
            addAnimator(copy);
            copy->drop();
        }
    }
}

// Attributes --------------------------------------------------------------------

void ISceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    out->addString("Name", m_name.c_str());
    out->addInt("Id", m_id);
    out->addVector3d("Position", getPosition());
    out->addQuaternion("Rotation", getRotation());
    out->addVector3d("Scale", getScale());
    out->addBool("Visible", isVisible());
    out->addEnum("AutomaticCulling", cullingNameIndex(m_cullingType), AutomaticCullingNames);
    out->addInt("DebugDataVisible", m_debugDataVisible);
    out->addBool("IsDebugObject", isDebugObject());
    // An exact comparison, not a bit test: the editor keys are written only if this is the sole
    // flag set.
    if (options && options->Flags == io::EARWF_FOR_EDITOR) {
        out->addFloat("Camera Offset", getCameraOffset());
        out->addInt("Rendering Layer", getRenderingLayer());
    }
}

// Keys the store lacks leave their fields as they are.
void ISceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    if (in->existsAttribute("Name"))
        m_name = in->getAttributeAsString("Name");
    if (in->existsAttribute("Id"))
        m_id = in->getAttributeAsInt("Id");
    if (in->existsAttribute("Position"))
        setPosition(in->getAttributeAsVector3d("Position"));
    // A rotation stored as a 3D vector holds angles in degrees and is turned into radians first,
    // so 90 becomes about 1.5708. Other stored forms are read as a quaternion.
    if (in->getAttributeType("Rotation") == io::EAT_VECTOR3D)
        setRotation(core::quaternion(in->getAttributeAsVector3d("Rotation") * kDegreesToRadians));
    else if (in->existsAttribute("Rotation"))
        setRotation(in->getAttributeAsQuaternion("Rotation"));
    if (in->existsAttribute("Scale"))
        setScale(in->getAttributeAsVector3d("Scale"));
    if (in->existsAttribute("Visible"))
        m_visible = in->getAttributeAsBool("Visible") ? 1 : 0;
    const s32 culling = in->getAttributeAsEnumeration("AutomaticCulling", AutomaticCullingNames);
    if (culling >= 0)
        m_cullingType = E_CULLING_TYPE(culling);
    if (in->existsAttribute("DebugDataVisible"))
        m_debugDataVisible = in->getAttributeAsInt("DebugDataVisible");
    if (in->existsAttribute("IsDebugObject")) {
        const bool debugObject = in->getAttributeAsBool("IsDebugObject");
        m_stateFlags = debugObject ? (m_stateFlags | ESNS_DEBUG_OBJECT) : (m_stateFlags & ~ESNS_DEBUG_OBJECT);
    }
    if (options && options->Flags == io::EARWF_FOR_EDITOR) {
        setCameraOffset(in->getAttributeAsFloat("Camera Offset"));
        setRenderingLayer(in->getAttributeAsInt("Rendering Layer"));
    }
    // The setters above only marked the channels; this refreshes the node's own absolute matrix.
    // The children are left to a later update.
    updateAbsolutePosition(false);
}

} // namespace scene
} // namespace engine
