#pragma once
// The engine's scene: at once the scene manager and the root node of the
// tree. Every frame its owner calls update() and then drawAll(): nodes
// register what they want drawn into six render lists, one per pass, which
// are sorted and drawn pass by pass.
//
// Contract with derived managers (the world's own manager derives from this
// class and replaces registerNodeForRendering and drawAll): the protected
// members below, the entry types and their orderings, renderList(),
// clearDeletionList() and the frame's steps are stable and meant for them.
// A derived drawAll follows the steps of this one: beginFrame, camera
// position, registration walk, the passes with renderList and the
// render... steps (in an order of its own), then endFrame.
//
// CSceneManager.cpp holds the tree and its look-ups, mesh loading, the
// render lists and the frame;
// CSceneManager_Creation.cpp the stock nodes it builds and those it reports
// as not built; CSceneManager_SceneFiles.cpp writing and reading XML scene
// files.

#include "core/array.h"
#include "core/string.h"
#include "io/CAttributes.h"
#include "scene/CMaterialClasses.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"

namespace engine {
namespace io {
template <class Char>
class IXMLReaderBase;
using IXMLReader = IXMLReaderBase<wchar_t>;
class IXMLWriter;
} // namespace io
namespace scene {

class CSceneManager : public ISceneManager, public ISceneNode
{
public:
    // Render-list entries. They hold no reference: a node must live from
    // its registration until the end of the frame's drawing.
    struct SUnsortedNodeEntry
    {
        ISceneNode* Node;
        void* Data;
    };

    // Lights: nearest first by squared distance less half the squared
    // extent of the light's box.
    struct SDistanceNodeEntry
    {
        ISceneNode* Node;
        void* Data;
        f64 Distance;
        bool operator<(const SDistanceNodeEntry& other) const { return Distance < other.Distance; }
    };

    // Solid geometry: higher layer first, then grouped by material (no
    // material first), then fewer vertices first. A strict weak ordering.
    // The material's sort key and the node's vertex count are taken once,
    // when the entry is made (make), so that sorting reads only the entries
    // in the common case; entries must be made with make. Entries of one
    // list with the same material class (CMaterialClasses; 0 for none) have
    // equal materials, and sort without comparing their fields.
    struct SDefaultNodeEntry
    {
        ISceneNode* Node;
        void* Data;
        const video::SMaterial* Material;
        s32 Layer;
        u32 MaterialKey;
        u32 MaterialClass;
        s32 VertexCount;
        static SDefaultNodeEntry make(ISceneNode* node, void* data, const video::SMaterial* material, s32 layer,
                                      u32 materialClass = 0);
        bool operator<(const SDefaultNodeEntry& other) const;
    };

    // Transparent geometry: higher layer first, then back to front by
    // squared distance plus the node's camera offset, then as solid.
    struct STransparentNodeEntry
    {
        ISceneNode* Node;
        void* Data;
        const video::SMaterial* Material;
        s32 Layer;
        f32 Distance;
        u32 MaterialKey;
        u32 MaterialClass;
        s32 VertexCount;
        static STransparentNodeEntry make(ISceneNode* node, void* data, const video::SMaterial* material, s32 layer,
                                          f32 distance, u32 materialClass = 0);
        bool operator<(const STransparentNodeEntry& other) const;
    };

    // The entry being drawn, or the one after it.
    struct SRenderedEntry
    {
        ISceneNode* Node;
        void* Data;
        s32 Layer;
    };

    // The process-wide registration counters, published by drawAll as the
    // parameters "calls" and "culled".
    struct Stats
    {
        static u32 calls;
        static u32 culled;
    };

    // cache may be null: the manager then makes its own.
    CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
                  IMeshCache* cache = nullptr, gui::IGUIEnvironment* guiEnvironment = nullptr);
    ~CSceneManager() override;

    // ISceneManager.
    IAnimatedMesh* getMesh(const c8* fileName) override;
    IAnimatedMesh* getMesh(io::IReadFile* file) override;
    ISceneNode* loadColladaScene(const c8* fileName) override;
    ISceneNode* loadColladaScene(io::IReadFile* file) override;
    IMeshCache* getMeshCache() override { return MeshCache; }
    video::IVideoDriver* getVideoDriver() override { return Driver; }
    gui::IGUIEnvironment* getGUIEnvironment() override { return GUIEnvironment; }

    ISceneNode* addVolumeLightSceneNode(ISceneNode* parent = nullptr, s32 id = -1, u32 subdivU = 32, u32 subdivV = 32,
                                        video::SColor foot = video::SColor(51, 0, 230, 180),
                                        video::SColor tail = video::SColor(0, 0, 0, 0),
                                        const core::vector3df& position = core::vector3df(),
                                        const core::vector3df& rotation = core::vector3df(),
                                        const core::vector3df& scale = core::vector3df(1.0f)) override;
    ISceneNode* addCubeSceneNode(f32 size = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
                                 const core::vector3df& position = core::vector3df(),
                                 const core::vector3df& rotation = core::vector3df(),
                                 const core::vector3df& scale = core::vector3df(1.0f)) override;
    ISceneNode* addSphereSceneNode(f32 radius = 5.0f, s32 polyCount = 16, ISceneNode* parent = nullptr, s32 id = -1,
                                   const core::vector3df& position = core::vector3df(),
                                   const core::vector3df& rotation = core::vector3df(),
                                   const core::vector3df& scale = core::vector3df(1.0f)) override;
    ISceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                         const core::vector3df& position = core::vector3df(),
                                         const core::vector3df& rotation = core::vector3df(),
                                         const core::vector3df& scale = core::vector3df(1.0f),
                                         bool alsoAddIfMeshPointerZero = false) override;
    ISceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                 const core::vector3df& position = core::vector3df(),
                                 const core::vector3df& rotation = core::vector3df(),
                                 const core::vector3df& scale = core::vector3df(1.0f),
                                 bool alsoAddIfMeshPointerZero = false) override;
    ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight = 2.0f, f32 waveSpeed = 300.0f,
                                         f32 waveLength = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
                                         const core::vector3df& position = core::vector3df(),
                                         const core::vector3df& rotation = core::vector3df(),
                                         const core::vector3df& scale = core::vector3df(1.0f)) override;
    ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                    s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) override;
    ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                    s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) override;
    ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = nullptr,
                                         const core::vector3df& position = core::vector3df(),
                                         const core::vector3df& lookat = core::vector3df(0, 0, 100),
                                         s32 id = -1) override;
    ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* target, ISceneNode* parent = nullptr,
                                                     const core::vector3df& position = core::vector3df(),
                                                     s32 id = -1) override;
    ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent = nullptr, f32 rotateSpeed = -1500.0f,
                                             f32 zoomSpeed = 200.0f, f32 translationSpeed = 1500.0f,
                                             s32 id = -1) override;
    ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent = nullptr, f32 rotateSpeed = 100.0f,
                                            f32 moveSpeed = 500.0f, s32 id = -1, SKeyMap* keyMapArray = nullptr,
                                            s32 keyMapSize = 0, bool noVerticalMovement = false,
                                            f32 jumpSpeed = 0.0f) override;
    ILightSceneNode* addLightSceneNode(ISceneNode* parent = nullptr,
                                       const core::vector3df& position = core::vector3df(),
                                       video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f), f32 radius = 100.0f,
                                       s32 id = -1) override;
    ISceneNode* addBillboardSceneNode(ISceneNode* parent = nullptr,
                                      const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
                                      const core::vector3df& position = core::vector3df(), s32 id = -1,
                                      video::SColor shadeTop = video::SColor(255, 255, 255, 255),
                                      video::SColor shadeBottom = video::SColor(255, 255, 255, 255)) override;
    ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                   video::ITexture* right, video::ITexture* front, video::ITexture* back,
                                   ISceneNode* parent = nullptr, s32 id = -1) override;
    ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
                                    f64 spherePercentage, ISceneNode* parent = nullptr, s32 id = -1) override;
    ISceneNode* addParticleSystemSceneNode(bool withDefaultEmitter = true, ISceneNode* parent = nullptr, s32 id = -1,
                                           const core::vector3df& position = core::vector3df(),
                                           const core::vector3df& rotation = core::vector3df(),
                                           const core::vector3df& scale = core::vector3df(1.0f)) override;
    ISceneNode* addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent = nullptr, s32 id = -1,
                                    const core::vector3df& position = core::vector3df(),
                                    const core::vector3df& rotation = core::vector3df(),
                                    const core::vector3df& scale = core::vector3df(1.0f),
                                    video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5,
                                    s32 patchSize = 17, s32 smoothFactor = 0,
                                    bool addAlsoIfHeightmapEmpty = false) override;
    ISceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent = nullptr, s32 id = -1,
                                    const core::vector3df& position = core::vector3df(),
                                    const core::vector3df& rotation = core::vector3df(),
                                    const core::vector3df& scale = core::vector3df(1.0f),
                                    video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5,
                                    s32 patchSize = 17, s32 smoothFactor = 0,
                                    bool addAlsoIfHeightmapEmpty = false) override;
    ISceneNode* addQuake3SceneNode(IMeshBuffer* meshBuffer, const void* shader, ISceneNode* parent = nullptr,
                                   s32 id = -1) override;
    ISceneNode* addEmptySceneNode(ISceneNode* parent = nullptr, s32 id = -1) override;
    ISceneNode* addDummyTransformationSceneNode(ISceneNode* parent = nullptr, s32 id = -1) override;
    ISceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
                                 video::SColor color = video::SColor(255, 255, 255, 100), ISceneNode* parent = nullptr,
                                 const core::vector3df& position = core::vector3df(), s32 id = -1) override;
    ISceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text, ISceneNode* parent = nullptr,
                                          const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
                                          const core::vector3df& position = core::vector3df(), s32 id = -1,
                                          video::SColor shadeTop = video::SColor(255, 255, 255, 255),
                                          video::SColor shadeBottom = video::SColor(255, 255, 255, 255)) override;

    IAnimatedMesh*
    addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize, const core::dimension2d<u32>& tileCount,
                     video::SMaterial* material = nullptr, f32 hillHeight = 0.0f,
                     const core::dimension2d<f32>& countHills = core::dimension2d<f32>(0.0f, 0.0f),
                     const core::dimension2d<f32>& textureRepeatCount = core::dimension2d<f32>(1.0f, 1.0f)) override;
    IAnimatedMesh*
    addTerrainMesh(const c8* meshname, video::IImage* texture, video::IImage* heightmap,
                   const core::dimension2d<f32>& stretchSize = core::dimension2d<f32>(10.0f, 10.0f),
                   f32 maxHeight = 200.0f,
                   const core::dimension2d<s32>& defaultVertexBlockSize = core::dimension2d<s32>(64, 64)) override;
    IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0 = video::SColor(255, 255, 255, 255),
                                video::SColor vtxColor1 = video::SColor(255, 255, 255, 255),
                                u32 tesselationCylinder = 4, u32 tesselationCone = 8, f32 height = 1.0f,
                                f32 cylinderHeight = 0.6f, f32 width0 = 0.05f, f32 width1 = 0.3f) override;
    IAnimatedMesh* addSphereMesh(const c8* name, f32 radius = 5.0f, u32 polyCountX = 16, u32 polyCountY = 16) override;

    ISceneNode* getRootSceneNode() override { return this; }
    ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = nullptr) override;
    ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start = nullptr) override;
    using ISceneNode::getSceneNodeFromUID;
    ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = nullptr) override;
    ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start = nullptr) override;
    void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
                               ISceneNode* start = nullptr) override;

    ICameraSceneNode* getActiveCamera() const override { return ActiveCamera; }
    void setActiveCamera(ICameraSceneNode* camera) override;
    void setShadowColor(video::SColor color = video::SColor(150, 0, 0, 0)) override { ShadowColor = color; }
    video::SColor getShadowColor() const override { return ShadowColor; }

    bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material = nullptr, void* data = nullptr,
                                  E_SCENE_NODE_RENDER_PASS pass = ESNRP_AUTOMATIC,
                                  const core::vector3df* position = nullptr,
                                  s32 layer = NODE_OWN_RENDERING_LAYER) override;
    void drawAll(ISceneNode* root = nullptr) override;
    void update(f32 timeMs, bool onlyTime = false) override;
    void enableCulling() override { CullingEnabled = true; }
    void disableCulling() override { CullingEnabled = false; }
    bool isCullingEnabled() const override { return CullingEnabled; }

    ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationPerSecond) override;
    ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center = core::vector3df(), f32 radius = 100.0f,
                                                f32 speed = 0.001f,
                                                const core::vector3df& direction = core::vector3df(0, 1, 0)) override;
    ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint, const core::vector3df& endPoint,
                                                  u32 timeForWay, bool loop = false) override;
    ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures, s32 timePerFrame,
                                              bool loop = true) override;
    ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) override;
    ISceneNodeAnimator*
    createCollisionResponseAnimator(ITriangleSelector* world, ISceneNode* node,
                                    const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
                                    const core::vector3df& gravityPerSecond = core::vector3df(0, -100.0f, 0),
                                    const core::vector3df& ellipsoidTranslation = core::vector3df(),
                                    f32 slidingValue = 0.0005f) override;
    ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
                                                   f32 speed = 1.0f, f32 tightness = 0.5f) override;
    ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) override;
    ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) override;
    ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
                                                     s32 minimalPolysPerNode = 32) override;
    ITriangleSelector* createMetaTriangleSelector() override;
    ITriangleSelector* createTerrainTriangleSelector(ISceneNode* node, s32 LOD = 0) override;

    void addExternalMeshLoader(IMeshLoader* externalLoader) override;
    ISceneCollisionManager* getSceneCollisionManager() override { return nullptr; }
    IMeshManipulator* getMeshManipulator() override;
    void addToDeletionQueue(ISceneNode* node) override;
    bool postEventFromUser(const SEvent& event) override;
    void clear() override;
    io::IAttributes* getParameters() override { return &Parameters; }
    E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const override { return CurrentRendertime; }
    E_SCENE_NODE_RENDER_PASS setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) override;

    ISceneNodeFactory* getDefaultSceneNodeFactory() override { return getSceneNodeFactory(0); }
    void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) override;
    u32 getRegisteredSceneNodeFactoryCount() const override { return SceneNodeFactoryList.size(); }
    ISceneNodeFactory* getSceneNodeFactory(u32 index) override;
    ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() override { return getSceneNodeAnimatorFactory(0); }
    void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) override;
    u32 getRegisteredSceneNodeAnimatorFactoryCount() const override { return SceneNodeAnimatorFactoryList.size(); }
    ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) override;
    const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE type) override;
    ISceneNode* addSceneNode(const c8* sceneNodeTypeName, ISceneNode* parent = nullptr) override;
    ISceneManager* createNewSceneManager(bool cloneContent = false) override;

    bool saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
    bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
    bool loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
    bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
    IMeshWriter* createMeshWriter(u32 type) override;

    void setAmbientLight(const video::SColorf& ambientColor) override { AmbientLight = ambientColor; }
    const video::SColorf& getAmbientLight() const override { return AmbientLight; }
    bool isCulled(const ISceneNode* node) override;
    bool isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type) override;
    ISceneNode* getCurrentRenderedNode(void** data = nullptr, s32* layer = nullptr) const override;
    ISceneNode* getNextRenderedNode(void** data = nullptr, s32* layer = nullptr) const override;
    bool isTransparentPassRegisteredAsSolid() const override { return TransparentAsSolid; }
    void setRegisterTransparentPassAsSolid(bool asSolid) override { TransparentAsSolid = asSolid; }

    // The root node.
    void render(void* data) override { (void)data; }
    const core::aabbox3df& getBoundingBox() const override;
    void OnRegisterSceneNode() override { ISceneNode::OnRegisterSceneNode(); }
    void removeAll() override;
    ESCENE_NODE_TYPE getType() const override { return ESNT_SCENE_MANAGER; }
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

    // Asks the animator factories from the first to the last.
    const c8* getAnimatorTypeName(s32 type);

    // Renders and empties one list in pass; the lists of every pass go
    // through these steps.
    template <class Entry>
    void renderList(E_SCENE_NODE_RENDER_PASS pass, core::array<Entry>& list, u32 count);
    template <class Entry>
    void renderList(E_SCENE_NODE_RENDER_PASS pass, core::array<Entry>& list)
    {
        renderList(pass, list, list.size());
    }

    // Removes and drops every queued node, then frees the queue.
    void clearDeletionList();

    // Builds the scene of a pre-compiled ".bdae" file: the root of a new
    // tree (not attached; the caller owns it), or null. The scene resource
    // runtime's builder is the default; with none such files are reported
    // as unsupported.
    using ColladaSceneBuilder = ISceneNode* (*)(io::IReadFile* file);
    static void setColladaSceneBuilder(ColladaSceneBuilder builder) { s_colladaSceneBuilder = builder; }
    static ColladaSceneBuilder getColladaSceneBuilder() { return s_colladaSceneBuilder; }

protected:
    // The frame's steps, for derived managers (see the contract above).
    // beginFrame: false without a driver, and then the frame does nothing.
    bool beginFrame();
    // Lights cut to the driver's limit, nearest first; solid entries with
    // unbatched draws not flushing the batch; transparent entries.
    void renderLights();
    void renderSolid();
    void renderTransparent();
    // The deletion queue emptied, the pass back to none and the frame's
    // registration counts published as "calls" and "culled".
    void endFrame(s32 calls, s32 culled);
    // Files one registration by its pass without counting it; false when
    // refused (null node, culled, a camera already filed, no such pass).
    bool fileForRendering(ISceneNode* node, const video::SMaterial* material, void* data, E_SCENE_NODE_RENDER_PASS pass,
                          const core::vector3df* position, s32 layer);
    // A manager made over this one's driver and the rest gets the mesh
    // loaders added to this one and, when asked, a copy of its tree.
    CSceneManager* adoptNewManager(CSceneManager* manager, bool cloneContent);

    // Members for derived managers (see the contract above).
    video::IVideoDriver* Driver;
    io::IFileSystem* FileSystem;
    gui::IGUIEnvironment* GUIEnvironment;
    gui::ICursorControl* CursorControl;

    core::array<SUnsortedNodeEntry> CameraList;
    core::array<SDistanceNodeEntry> LightList;
    core::array<SUnsortedNodeEntry> ShadowNodeList;
    core::array<SUnsortedNodeEntry> SkyBoxList;
    core::array<SDefaultNodeEntry> SolidNodeList;
    core::array<STransparentNodeEntry> TransparentNodeList;
    SRenderedEntry CurrentRenderedEntry = { nullptr, nullptr, 0 };
    SRenderedEntry NextRenderedEntry = { nullptr, nullptr, 0 };

    core::array<IMeshLoader*> MeshLoaderList;
    u32 OwnMeshLoaderCount = 0; // the loaders the constructor made; the rest were added
    core::array<ISceneNode*> DeletionList;
    core::array<ISceneNodeFactory*> SceneNodeFactoryList;
    core::array<ISceneNodeAnimatorFactory*> SceneNodeAnimatorFactoryList;

    ICameraSceneNode* ActiveCamera = nullptr;
    core::vector3df CamWorldPos;
    video::SColor ShadowColor = video::SColor(150, 0, 0, 0);
    video::SColorf AmbientLight = video::SColorf(0.0f, 0.0f, 0.0f, 0.0f);
    io::CAttributes Parameters;
    IMeshCache* MeshCache = nullptr;
    E_SCENE_NODE_RENDER_PASS CurrentRendertime = ESNRP_NONE;
    const core::stringw IRR_XML_FORMAT_SCENE = L"irr_scene";
    const core::stringw IRR_XML_FORMAT_NODE = L"node";
    const core::stringw IRR_XML_FORMAT_NODE_ATTR_TYPE = L"type";
    bool CullingEnabled = true;
    // Milliseconds, accumulated in double so that long sessions keep whole
    // milliseconds.
    f64 SceneTime = 0.0;
    bool TransparentAsSolid = false;

private:
    // The scene parameter that has COLLADA scenes create their instances.
    static constexpr const c8* CreateSceneInstancesParameter = "COLLADA_CreateSceneInstances";
    static ColladaSceneBuilder s_colladaSceneBuilder;
    CMaterialClasses MaterialClasses;

    // The loader's answer for an open file, asked from the last loader to
    // the first; cached under name.
    IAnimatedMesh* loadMesh(io::IReadFile* file, const c8* name);
    // Attaches a node made by an add... operation and hands back a borrowed pointer.
    template <class Node>
    Node* attach(Node* node, ISceneNode* parent);
    // The warning of a stock kind that this engine does not build.
    static void logNotBuilt(const c8* kind);
    IAnimatedMesh* generatedMesh(const c8* name, const c8* kind);

    bool appendSolid(ISceneNode* node, const video::SMaterial* material, void* data, s32 layer);
    // The class of an entry's material (0 for none), numbered among the
    // entries of the solid and transparent lists.
    u32 materialClassOf(const video::SMaterial* material);
    bool appendTransparent(ISceneNode* node, const video::SMaterial* material, void* data,
                           const core::vector3df* position, s32 layer);
    bool isTransparentMaterial(const video::SMaterial* material);
    f64 lightDistance(ISceneNode* node) const;
    bool boxIsCulled(const core::aabbox3df& box, E_CULLING_TYPE type) const;
    template <class Entry>
    void sortAndRender(E_SCENE_NODE_RENDER_PASS pass, core::array<Entry>& list);

    void writeSceneNode(io::IXMLWriter* writer, ISceneNode* node, ISceneUserDataSerializer* userDataSerializer);
    void readSceneNode(io::IXMLReader* reader, ISceneNode* parent, ISceneUserDataSerializer* userDataSerializer);
    void readMaterials(io::IXMLReader* reader, ISceneNode* node);
    void readAnimators(io::IXMLReader* reader, ISceneNode* node);
    void readUserData(io::IXMLReader* reader, ISceneNode* node, ISceneUserDataSerializer* userDataSerializer);
    ISceneNode* createNodeOfElement(io::IXMLReader* reader, ISceneNode* parent);
};

} // namespace scene
} // namespace engine
