#pragma once
// The scene: the root of the node tree, the node, mesh and animator
// creation operations, look-ups, render registration and the frame's
// drawing. Factories hand out objects with one reference for the caller;
// getters and the add... operations hand out borrowed pointers (the tree or
// the mesh cache keeps the object).

#include "IEventReceiver.h"
#include "IReferenceCounted.h"
#include "core/array.h"
#include "core/dimension2d.h"
#include "core/vector3d.h"
#include "scene/ECullingTypes.h"
#include "scene/ESceneNodeRenderPass.h"
#include "scene/ESceneNodeTypes.h"
#include "video/SColor.h"
#include "video/SColorf.h"

namespace engine {
namespace core {
template <class T>
class aabbox3d;
}
namespace gui {
class ICursorControl;
class IGUIEnvironment;
class IGUIFont;
} // namespace gui
namespace io {
class IAttributes;
class IFileSystem;
class IReadFile;
class IWriteFile;
} // namespace io
namespace video {
class IImage;
class ITexture;
class IVideoDriver;
class SMaterial;
} // namespace video

namespace scene {

class IAnimatedMesh;
class ICameraSceneNode;
class ILightSceneNode;
class IMesh;
class IMeshBuffer;
class IMeshCache;
class IMeshLoader;
class IMeshManipulator;
class IMeshWriter;
class ISceneCollisionManager;
class ISceneNode;
class ISceneNodeAnimator;
class ISceneNodeAnimatorFactory;
class ISceneNodeFactory;
class ISceneUserDataSerializer;
class ITriangleSelector;

// A key binding of the first-person camera.
struct SKeyMap
{
    s32 Action;
    u32 KeyCode;
};

// Four-character codes of the mesh writers createMeshWriter knows.
enum EMESH_WRITER_TYPE : u32
{
    EMWT_STL = makeNodeTypeCode('s', 't', 'l', 0),
    EMWT_COLLADA = makeNodeTypeCode('c', 'o', 'l', 'l'),
    EMWT_NATIVE = makeNodeTypeCode('n', 'a', 't', 'm')
};

// The time that update() reads from the engine clock instead of adding.
constexpr f32 SCENE_TIME_FROM_CLOCK = -123456.0f;

class ISceneManager : public virtual IReferenceCounted
{
public:
    // Meshes and pre-compiled scenes.
    virtual IAnimatedMesh* getMesh(const c8* fileName) = 0;
    virtual IAnimatedMesh* getMesh(io::IReadFile* file) = 0;
    // The root of a new scene (not attached; the caller owns it), or null.
    virtual ISceneNode* loadColladaScene(const c8* fileName) = 0;
    virtual ISceneNode* loadColladaScene(io::IReadFile* file) = 0;
    virtual IMeshCache* getMeshCache() = 0;
    // Null when the driver could not be created.
    virtual video::IVideoDriver* getVideoDriver() = 0;
    virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;

    // Node creation: a null parent means the root. The stock kinds that
    // the game does not use answer null with a logged warning.
    virtual ISceneNode* addVolumeLightSceneNode(ISceneNode* parent = nullptr, s32 id = -1, u32 subdivU = 32,
                                                u32 subdivV = 32, video::SColor foot = video::SColor(51, 0, 230, 180),
                                                video::SColor tail = video::SColor(0, 0, 0, 0),
                                                const core::vector3df& position = core::vector3df(),
                                                const core::vector3df& rotation = core::vector3df(),
                                                const core::vector3df& scale = core::vector3df(1.0f)) = 0;
    virtual ISceneNode* addCubeSceneNode(f32 size = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
                                         const core::vector3df& position = core::vector3df(),
                                         const core::vector3df& rotation = core::vector3df(),
                                         const core::vector3df& scale = core::vector3df(1.0f)) = 0;
    virtual ISceneNode* addSphereSceneNode(f32 radius = 5.0f, s32 polyCount = 16, ISceneNode* parent = nullptr,
                                           s32 id = -1, const core::vector3df& position = core::vector3df(),
                                           const core::vector3df& rotation = core::vector3df(),
                                           const core::vector3df& scale = core::vector3df(1.0f)) = 0;
    virtual ISceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                                 const core::vector3df& position = core::vector3df(),
                                                 const core::vector3df& rotation = core::vector3df(),
                                                 const core::vector3df& scale = core::vector3df(1.0f),
                                                 bool alsoAddIfMeshPointerZero = false) = 0;
    virtual ISceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                         const core::vector3df& position = core::vector3df(),
                                         const core::vector3df& rotation = core::vector3df(),
                                         const core::vector3df& scale = core::vector3df(1.0f),
                                         bool alsoAddIfMeshPointerZero = false) = 0;
    virtual ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight = 2.0f, f32 waveSpeed = 300.0f,
                                                 f32 waveLength = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
                                                 const core::vector3df& position = core::vector3df(),
                                                 const core::vector3df& rotation = core::vector3df(),
                                                 const core::vector3df& scale = core::vector3df(1.0f)) = 0;
    virtual ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                            s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) = 0;
    virtual ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                            s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) = 0;
    // The new camera becomes the active one.
    virtual ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = nullptr,
                                                 const core::vector3df& position = core::vector3df(),
                                                 const core::vector3df& lookat = core::vector3df(0, 0, 100),
                                                 s32 id = -1) = 0;
    virtual ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* target, ISceneNode* parent = nullptr,
                                                             const core::vector3df& position = core::vector3df(),
                                                             s32 id = -1) = 0;
    virtual ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent = nullptr, f32 rotateSpeed = -1500.0f,
                                                     f32 zoomSpeed = 200.0f, f32 translationSpeed = 1500.0f,
                                                     s32 id = -1) = 0;
    virtual ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent = nullptr, f32 rotateSpeed = 100.0f,
                                                    f32 moveSpeed = 500.0f, s32 id = -1, SKeyMap* keyMapArray = nullptr,
                                                    s32 keyMapSize = 0, bool noVerticalMovement = false,
                                                    f32 jumpSpeed = 0.0f) = 0;
    virtual ILightSceneNode* addLightSceneNode(ISceneNode* parent = nullptr,
                                               const core::vector3df& position = core::vector3df(),
                                               video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f),
                                               f32 radius = 100.0f, s32 id = -1) = 0;
    virtual ISceneNode* addBillboardSceneNode(ISceneNode* parent = nullptr,
                                              const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
                                              const core::vector3df& position = core::vector3df(), s32 id = -1,
                                              video::SColor shadeTop = video::SColor(255, 255, 255, 255),
                                              video::SColor shadeBottom = video::SColor(255, 255, 255, 255)) = 0;
    virtual ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                           video::ITexture* right, video::ITexture* front, video::ITexture* back,
                                           ISceneNode* parent = nullptr, s32 id = -1) = 0;
    virtual ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
                                            f64 spherePercentage, ISceneNode* parent = nullptr, s32 id = -1) = 0;
    virtual ISceneNode* addParticleSystemSceneNode(bool withDefaultEmitter = true, ISceneNode* parent = nullptr,
                                                   s32 id = -1, const core::vector3df& position = core::vector3df(),
                                                   const core::vector3df& rotation = core::vector3df(),
                                                   const core::vector3df& scale = core::vector3df(1.0f)) = 0;
    virtual ISceneNode* addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent = nullptr, s32 id = -1,
                                            const core::vector3df& position = core::vector3df(),
                                            const core::vector3df& rotation = core::vector3df(),
                                            const core::vector3df& scale = core::vector3df(1.0f),
                                            video::SColor vertexColor = video::SColor(255, 255, 255, 255),
                                            s32 maxLOD = 5, s32 patchSize = 17, s32 smoothFactor = 0,
                                            bool addAlsoIfHeightmapEmpty = false) = 0;
    virtual ISceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent = nullptr, s32 id = -1,
                                            const core::vector3df& position = core::vector3df(),
                                            const core::vector3df& rotation = core::vector3df(),
                                            const core::vector3df& scale = core::vector3df(1.0f),
                                            video::SColor vertexColor = video::SColor(255, 255, 255, 255),
                                            s32 maxLOD = 5, s32 patchSize = 17, s32 smoothFactor = 0,
                                            bool addAlsoIfHeightmapEmpty = false) = 0;
    virtual ISceneNode* addQuake3SceneNode(IMeshBuffer* meshBuffer, const void* shader, ISceneNode* parent = nullptr,
                                           s32 id = -1) = 0;
    virtual ISceneNode* addEmptySceneNode(ISceneNode* parent = nullptr, s32 id = -1) = 0;
    virtual ISceneNode* addDummyTransformationSceneNode(ISceneNode* parent = nullptr, s32 id = -1) = 0;
    virtual ISceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
                                         video::SColor color = video::SColor(255, 255, 255, 100),
                                         ISceneNode* parent = nullptr,
                                         const core::vector3df& position = core::vector3df(), s32 id = -1) = 0;
    virtual ISceneNode*
    addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text, ISceneNode* parent = nullptr,
                              const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
                              const core::vector3df& position = core::vector3df(), s32 id = -1,
                              video::SColor shadeTop = video::SColor(255, 255, 255, 255),
                              video::SColor shadeBottom = video::SColor(255, 255, 255, 255)) = 0;

    // Generated meshes, kept in the mesh cache under their names.
    virtual IAnimatedMesh*
    addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize, const core::dimension2d<u32>& tileCount,
                     video::SMaterial* material = nullptr, f32 hillHeight = 0.0f,
                     const core::dimension2d<f32>& countHills = core::dimension2d<f32>(0.0f, 0.0f),
                     const core::dimension2d<f32>& textureRepeatCount = core::dimension2d<f32>(1.0f, 1.0f)) = 0;
    virtual IAnimatedMesh*
    addTerrainMesh(const c8* meshname, video::IImage* texture, video::IImage* heightmap,
                   const core::dimension2d<f32>& stretchSize = core::dimension2d<f32>(10.0f, 10.0f),
                   f32 maxHeight = 200.0f,
                   const core::dimension2d<s32>& defaultVertexBlockSize = core::dimension2d<s32>(64, 64)) = 0;
    virtual IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0 = video::SColor(255, 255, 255, 255),
                                        video::SColor vtxColor1 = video::SColor(255, 255, 255, 255),
                                        u32 tesselationCylinder = 4, u32 tesselationCone = 8, f32 height = 1.0f,
                                        f32 cylinderHeight = 0.6f, f32 width0 = 0.05f, f32 width1 = 0.3f) = 0;
    virtual IAnimatedMesh* addSphereMesh(const c8* name, f32 radius = 5.0f, u32 polyCountX = 16,
                                         u32 polyCountY = 16) = 0;

    // Look-ups: depth first in pre-order from start (the root when null).
    virtual ISceneNode* getRootSceneNode() = 0;
    virtual ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = nullptr) = 0;
    virtual ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start = nullptr) = 0;
    // Names compare ignoring ASCII case.
    virtual ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = nullptr) = 0;
    // ESNT_ANY matches every node.
    virtual ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start = nullptr) = 0;
    virtual void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
                                       ISceneNode* start = nullptr) = 0;

    // Null when no camera is active.
    virtual ICameraSceneNode* getActiveCamera() const = 0;
    // Grabs the new camera (null allowed) and drops the old one.
    virtual void setActiveCamera(ICameraSceneNode* camera) = 0;
    virtual void setShadowColor(video::SColor color = video::SColor(150, 0, 0, 0)) = 0;
    virtual video::SColor getShadowColor() const = 0;

    // Asks for node to be drawn in pass: its render(data) is called then.
    // material is null for nodes without one of their own; position null
    // unless the pass sorts by it; layer NODE_OWN_RENDERING_LAYER defers to
    // the node's own layer. True when an entry was appended.
    virtual bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material = nullptr,
                                          void* data = nullptr, E_SCENE_NODE_RENDER_PASS pass = ESNRP_AUTOMATIC,
                                          const core::vector3df* position = nullptr,
                                          s32 layer = NODE_OWN_RENDERING_LAYER) = 0;
    // Draws the tree below root, the whole scene when null.
    virtual void drawAll(ISceneNode* root = nullptr) = 0;
    // Adds timeMs to the scene time (SCENE_TIME_FROM_CLOCK takes the engine
    // clock's time) and animates the tree, or only tells it the time.
    virtual void update(f32 timeMs, bool onlyTime = false) = 0;
    virtual void enableCulling() = 0;
    virtual void disableCulling() = 0;
    virtual bool isCullingEnabled() const = 0;

    // Stock animators, triangle selectors: each answers null with a logged
    // warning in this engine.
    virtual ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationPerSecond) = 0;
    virtual ISceneNodeAnimator*
    createFlyCircleAnimator(const core::vector3df& center = core::vector3df(), f32 radius = 100.0f, f32 speed = 0.001f,
                            const core::vector3df& direction = core::vector3df(0, 1, 0)) = 0;
    virtual ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint,
                                                          const core::vector3df& endPoint, u32 timeForWay,
                                                          bool loop = false) = 0;
    virtual ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures, s32 timePerFrame,
                                                      bool loop = true) = 0;
    virtual ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) = 0;
    virtual ISceneNodeAnimator*
    createCollisionResponseAnimator(ITriangleSelector* world, ISceneNode* node,
                                    const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
                                    const core::vector3df& gravityPerSecond = core::vector3df(0, -100.0f, 0),
                                    const core::vector3df& ellipsoidTranslation = core::vector3df(),
                                    f32 slidingValue = 0.0005f) = 0;
    virtual ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
                                                           f32 speed = 1.0f, f32 tightness = 0.5f) = 0;
    virtual ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) = 0;
    virtual ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) = 0;
    virtual ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
                                                             s32 minimalPolysPerNode = 32) = 0;
    virtual ITriangleSelector* createMetaTriangleSelector() = 0;
    virtual ITriangleSelector* createTerrainTriangleSelector(ISceneNode* node, s32 LOD = 0) = 0;

    // Grabs and appends a loader (null ignored); later loaders are asked first.
    virtual void addExternalMeshLoader(IMeshLoader* externalLoader) = 0;
    virtual ISceneCollisionManager* getSceneCollisionManager() = 0;
    virtual IMeshManipulator* getMeshManipulator() = 0;

    // Grabs the node (null ignored) and removes it at the end of the next
    // drawAll.
    virtual void addToDeletionQueue(ISceneNode* node) = 0;
    // The active camera's answer; false without one.
    virtual bool postEventFromUser(const SEvent& event) = 0;
    // Removes every node and leaves no active camera.
    virtual void clear() = 0;

    virtual io::IAttributes* getParameters() = 0;
    virtual E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const = 0;
    // Returns the previous pass.
    virtual E_SCENE_NODE_RENDER_PASS setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) = 0;

    // Factories: registering grabs (null ignored); indexes past the end give null.
    virtual ISceneNodeFactory* getDefaultSceneNodeFactory() = 0;
    virtual void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) = 0;
    virtual u32 getRegisteredSceneNodeFactoryCount() const = 0;
    virtual ISceneNodeFactory* getSceneNodeFactory(u32 index) = 0;
    virtual ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() = 0;
    virtual void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) = 0;
    virtual u32 getRegisteredSceneNodeAnimatorFactoryCount() const = 0;
    virtual ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) = 0;
    // Asks the node factories from the last registered to the first.
    virtual const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE type) = 0;
    virtual ISceneNode* addSceneNode(const c8* sceneNodeTypeName, ISceneNode* parent = nullptr) = 0;

    // A new manager over the same driver, file system, cursor, mesh cache and
    // GUI; the caller owns it.
    virtual ISceneManager* createNewSceneManager(bool cloneContent = false) = 0;

    // XML scene files.
    virtual bool saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
    virtual bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
    virtual bool loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
    virtual bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;

    // Null for every code in this engine: the writers are not built.
    virtual IMeshWriter* createMeshWriter(u32 type) = 0;

    virtual void setAmbientLight(const video::SColorf& ambientColor) = 0;
    virtual const video::SColorf& getAmbientLight() const = 0;

    // The culling tests of registration.
    virtual bool isCulled(const ISceneNode* node) = 0;
    virtual bool isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type) = 0;

    // The entry being drawn and the one drawn next in the same pass; the
    // node is null outside a pass (and for the next entry of the last).
    virtual ISceneNode* getCurrentRenderedNode(void** data = nullptr, s32* layer = nullptr) const = 0;
    virtual ISceneNode* getNextRenderedNode(void** data = nullptr, s32* layer = nullptr) const = 0;
    virtual bool isTransparentPassRegisteredAsSolid() const = 0;
    virtual void setRegisterTransparentPassAsSolid(bool asSolid) = 0;
};

} // namespace scene
} // namespace engine
