#pragma once
// The node of the scene graph: a local transform (position, quaternion
// rotation, scale) with cached relative and absolute matrices, a cached
// world box, children it owns, animators it runs, and the per-frame walks.
//
// Ownership: a parent holds one reference to each child; parent is a plain
// back pointer. Animators are held by one reference per list entry. Every
// node of a managed tree carries the manager of its root.
//
// Animation writes straight into the fields that getPosition, getRotation
// and getScale return and marks the node once through setIsAnimated, so the
// relative matrix is rebuilt on every request from then on.

#include "core/CMatrix4.h"
#include "core/aabbox3d.h"
#include "core/list.h"
#include "core/quaternion.h"
#include "core/string.h"
#include "io/IAttributeExchangingObject.h"
#include "scene/ECullingTypes.h"
#include "scene/ESceneNodeTypes.h"
#include "video/EMaterialFlags.h"
#include "video/EMaterialTypes.h"

namespace engine {
namespace video {
class ITexture;
class SMaterial;
} // namespace video

namespace scene {

class ISceneManager;
class ISceneNodeAnimator;
class ITriangleSelector;

// Which parts of the transform an animation writes every frame.
enum ESCENE_NODE_ANIMATION_FLAG : u32
{
    ESNAF_SCALE = 0x001,
    ESNAF_ROTATION = 0x002,
    ESNAF_POSITION = 0x004
};

// The dirty and cache bits beside the animation flags.
enum ESCENE_NODE_STATE_FLAG : u32
{
    ESNS_SCALE_DIRTY = 0x008,
    ESNS_ROTATION_DIRTY = 0x010,
    ESNS_POSITION_DIRTY = 0x020,
    // The absolute matrix changed in this animation pass; children see it.
    ESNS_ABSOLUTE_CHANGED = 0x040,
    ESNS_PARENT_CHANGED = 0x080,
    ESNS_DEBUG_OBJECT = 0x100,
    ESNS_BOX_STALE = 0x200
};

enum E_OPTION_FLAG : u32
{
    // Neither the node nor its subtree is animated or advanced in time.
    EOPF_PAUSED = 0x001
};

class ISceneNode : public io::IAttributeExchangingObject
{
public:
    using NodeList = core::list<ISceneNode*>;
    using AnimatorList = core::list<ISceneNodeAnimator*>;

    // Attaches the new node under parent (when not null) before computing
    // its absolute transform.
    ISceneNode(ISceneNode* parent, ISceneManager* manager, s32 id = -1,
               const core::vector3df& position = core::vector3df(),
               const core::quaternion& rotation = core::quaternion(),
               const core::vector3df& scale = core::vector3df(1.0f));
    // Without parent or manager: the creator attaches it.
    explicit ISceneNode(s32 id, const core::vector3df& position = core::vector3df(),
                        const core::quaternion& rotation = core::quaternion(),
                        const core::vector3df& scale = core::vector3df(1.0f));
    ~ISceneNode() override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

    // The three walks the scene manager starts at its root.
    virtual void OnRegisterSceneNode();
    virtual void OnAnimate(u32 timeMs);
    virtual void OnUpdateTime(u32 timeMs);

    // Draws the entry registered with data.
    virtual void render(void* data) = 0;
    // A sort key of solid entries; -1 when unknown.
    virtual s32 getRenderVertexCount(void* data)
    {
        (void)data;
        return -1;
    }

    virtual const c8* getName() const { return m_name.c_str(); }
    virtual void setName(const c8* name) { m_name = name ? name : ""; }
    virtual void setName(const core::stringc& name) { m_name = name; }

    virtual const core::aabbox3df& getBoundingBox() const = 0;
    // The local box through the absolute matrix, recomputed only when stale.
    virtual const core::aabbox3df& getTransformedBoundingBox() const;

    virtual const core::matrix4& getAbsoluteTransformation() const { return m_absoluteTransform; }
    virtual void setAbsoluteTransformation(const core::matrix4& transform);
    // Rebuilds the cached matrix from the dirty or animated parts.
    virtual const core::matrix4& getRelativeTransformation() const;
    // Splits the matrix into position, rotation and scale and keeps the
    // matrix itself as the relative transform.
    virtual void setRelativeTransformation(const core::matrix4& transform);

    virtual bool isVisible() const { return m_visible != 0; }
    // The visibility word (0 or 1), for animations that read it in place.
    virtual u32& getVisibility() { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible ? 1 : 0; }

    // True when any of the given bits is set.
    virtual bool isAnimated(u32 flags) const { return (m_stateFlags & flags) != 0; }
    virtual void setIsAnimated(u32 flags, bool animated);

    virtual s32 getID() const { return m_id; }
    virtual void setID(s32 id) { m_id = id; }
    // Scene-file ids; the empty text for nodes without a scene-file record.
    virtual const c8* getUID() const { return ""; }
    virtual const c8* getScopeID() const { return ""; }

    // Takes a reference to child and moves it here from its old parent.
    // Ignores null, the node itself and its ancestors (a cycle).
    virtual void addChild(ISceneNode* child);
    // Releases the child; false when it is not a child of this node.
    virtual bool removeChild(ISceneNode* child);
    virtual void removeAll();
    // Detaches the node from its parent.
    virtual void remove();

    virtual void addAnimator(ISceneNodeAnimator* animator);
    virtual void removeAnimator(ISceneNodeAnimator* animator);
    virtual void removeAnimators();
    // Animators that target this node while another node runs them.
    virtual void addBindedAnimator(ISceneNodeAnimator* animator);
    virtual void removeBindedAnimator(ISceneNodeAnimator* animator);
    virtual void removeBindedAnimators();

    // A shared default material for nodes without one (count 0).
    virtual video::SMaterial& getMaterial(u32 index);
    virtual u32 getMaterialCount() const { return 0; }
    virtual void notifyMaterialChanged() { }

    virtual const core::vector3df& getScale() const { return m_scale; }
    virtual void setScale(const core::vector3df& scale);
    virtual const core::quaternion& getRotation() const { return m_rotation; }
    virtual void setRotation(const core::quaternion& rotation);
    virtual const core::vector3df& getPosition() const { return m_position; }
    virtual void setPosition(const core::vector3df& position);
    virtual core::vector3df getAbsolutePosition() const { return m_absoluteTransform.getTranslation(); }

    virtual void setDebugDataVisible(s32 flags) { m_debugDataVisible = flags; }

    virtual const void* getUserProperty() const { return nullptr; }
    virtual const c8* getUserPropertyStr() const { return nullptr; }

    virtual ITriangleSelector* getTriangleSelector() const { return m_triangleSelector; }
    virtual void setTriangleSelector(ITriangleSelector* selector);

    virtual void updateAbsolutePosition(bool recursive);

    virtual ESCENE_NODE_TYPE getType() const { return ESNT_UNKNOWN; }

    // A copy with one reference owned by the caller, or null when the kind
    // cannot be copied.
    virtual ISceneNode* clone() { return nullptr; }

    virtual void setGameData(void* data) { m_gameData = data; }
    virtual void* getGameData() const { return m_gameData; }
    virtual void setCameraOffset(f32 offset) { m_cameraOffset = offset; }
    virtual f32 getCameraOffset() const { return m_cameraOffset; }
    virtual void setRenderingLayer(s32 layer) { m_renderingLayer = layer; }
    virtual s32 getRenderingLayer() const { return m_renderingLayer; }

    virtual void onMaterialChanged() { }
    // Scene-file nodes restore their stored transform here.
    virtual void resetTransform(bool recursive) { (void)recursive; }
    void onDelete() override;
    virtual void notifyVisibilityChanged(bool visible) { (void)visible; }
    // After the node's manager changed; its subtree has run the hook first.
    virtual void onChangedSceneManager() { }

    void SetOption(E_OPTION_FLAG flag, bool on);
    bool hasOption(E_OPTION_FLAG flag) const { return (m_options & flag) != 0; }

    // While the node runs its animators, removed entries read null until the
    // walk ends.
    const AnimatorList& getAnimators() const { return m_animators; }
    const AnimatorList& getBindedAnimators() const { return m_boundAnimators; }
    const NodeList& getChildren() const { return m_children; }
    // Changes whenever a child is added or removed, so that what was
    // gathered from the children can tell that it still holds.
    u32 getChildListVersion() const { return m_childListVersion; }
    ISceneNode* getParent() const { return m_parent; }
    ISceneManager* getSceneManager() const { return m_sceneManager; }

    void setAutomaticCulling(E_CULLING_TYPE type) { m_cullingType = type; }
    E_CULLING_TYPE getAutomaticCulling() const { return m_cullingType; }
    s32 getDebugDataVisible() const { return m_debugDataVisible; }
    bool isDebugObject() const { return (m_stateFlags & ESNS_DEBUG_OBJECT) != 0; }
    // The animation, dirty and cache bits.
    u32 getStateFlags() const { return m_stateFlags; }

    // Gives the subtree the manager; the hooks run bottom-up.
    void setSceneManager(ISceneManager* manager);

    // Pre-order searches from this node, ignoring ASCII case.
    ISceneNode* getSceneNodeFromUID(const c8* uid);
    ISceneNode* getSceneNodeFromScopeID(const c8* scopeId);

    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value);
    void setMaterialType(video::E_MATERIAL_TYPE type);
    // Layers above 3 are ignored.
    void setMaterialTexture(u32 layer, video::ITexture* texture);

    // True when node is this node or lies above it.
    bool isSelfOrAncestor(const ISceneNode* node) const;

protected:
    // The second half of addChild: links the node to parent (whose list it
    // does not touch) and takes over the parent's manager.
    void setParent(ISceneNode* parent);
    // The child's place in the child list; the end when it is not there.
    NodeList::Iterator findChild(const ISceneNode* child);
    // Releases the child as removeChild does, its link moved to the end of
    // `to`; false when it is not a child of this node.
    bool passChild(ISceneNode* child, NodeList& to);

    // Copies the base members of source into this freshly built node and
    // clones source's children and animators under it.
    void cloneMembers(ISceneNode* source);

    core::stringc m_name;
    core::matrix4 m_absoluteTransform;
    mutable core::matrix4 m_relativeTransform;
    core::vector3df m_position;
    core::quaternion m_rotation;
    core::vector3df m_scale;
    mutable core::aabbox3df m_transformedBox;
    ISceneNode* m_parent = nullptr;
    NodeList m_children;
    AnimatorList m_animators;
    AnimatorList m_boundAnimators;
    s32 m_id;
    ISceneManager* m_sceneManager = nullptr;
    ITriangleSelector* m_triangleSelector = nullptr;
    E_CULLING_TYPE m_cullingType = EAC_BOX;
    u32 m_options = 0;
    mutable u32 m_stateFlags = ESNS_SCALE_DIRTY | ESNS_ROTATION_DIRTY | ESNS_POSITION_DIRTY;
    u32 m_visible = 1;
    s32 m_debugDataVisible = 0;
    void* m_gameData = nullptr;
    f32 m_cameraOffset = 0.0f;
    s32 m_renderingLayer = 0;

private:
    template <class Visit>
    void runAnimators(Visit visit);
    // Unbinds and releases the animator in the cell; during a walk the cell
    // stays (nulled) so that the walk can step on.
    void releaseAnimatorAt(AnimatorList& list, AnimatorList::Iterator& cell);
    void releaseAllAnimators(AnimatorList& list);
    static void compactAnimators(AnimatorList& list);
    // Releases a child that has already left the list.
    static void releaseDetachedChild(ISceneNode* child);
    void clearSceneManagerOfSubtree();
    template <class IdOf>
    ISceneNode* findInSubtree(const c8* id, IdOf idOf);

    u32 m_animatorWalks = 0;
    bool m_animatorsHaveHoles = false;
    u32 m_childListVersion = 0;
};

} // namespace scene
} // namespace engine
