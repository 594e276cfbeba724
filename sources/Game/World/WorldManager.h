#pragma once
// The in-game world, a script object: one instance that owns the level (up
// to 12 areas with their scenes, collision bodies and objects), the
// collision world, the skater, the cameras and the world's effects. It
// exists from its first use to the application's end; a level is loaded
// into it step by step and unloaded before the next one.
//
// The class is one definition in several sources, by concern:
// WorldManager.cpp (instance, construction, scenes, unloading),
// WorldManager_Collision.cpp (the collision world and the static bodies),
// WorldManager_SceneInfo.cpp (user properties of scene nodes, zones,
// attachments), WorldManager_Spawn.cpp (spawn zones, respawn points,
// flying-bullet targets), WorldManager_Loading.cpp (the loading steps and
// unloading), WorldManager_Batches.cpp (area batches, the low-resolution
// batch, area static meshes), WorldManager_Replay.cpp (the world's replay
// slice and its entry into and exit from playback), WorldManager_Update.cpp
// (the frame: areas, zones, sounds, the skater's steps, objects, fade
// clocks), WorldManager_Falls.cpp (warps, falls and respawns),
// WorldManager_Visibility.cpp (what is drawn, level of detail),
// WorldManager_Rails.cpp (the grind rail under the board, the grind spark),
// WorldManager_Script.cpp (script functions, cameras, effects,
// collectables) and WorldManager_Render.cpp (fades, respawn start, the 2D
// and 3D passes).
// Its state is public: the loading, update, visibility and replay code
// and the tests read and write it directly.

#include "Game/Replay/IReplayable.h"
#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/World/ChallengeTargets.h"
#include "Game/World/IWorldManager.h"
#include "Game/World/ZoneInformation.h"
#include "core/aabbox3d.h"
#include "core/quaternion.h"
#include "core/vector3d.h"

#include <LinearMath/btTransform.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AnimatedCamera;
class AnimatedTriggerObject;
class Arrow;
class ChaseCamera;
class Collectable;
class GenericCamera;
class MyBatchNode;
class WorldFileList;
class NPC;
class NPCFX;
class Shadow;
class SimpleAnimatedWorldObject;
class SunGlowSceneNode;
class colObjectProperty;
struct BatchSegmentInfo;
struct NodePropertyRecord;
struct SceneNodeGameData;

class btBroadphasePair;
class btBoxShape;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;
class btPairCachingGhostObject;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTriangleIndexVertexArray;
class btAxisSweep3;
struct btDispatcherInfo;

namespace engine {
namespace scene {
class ICameraSceneNode;
class IMeshBuffer;
class ISceneManager;
class ISceneNode;
} // namespace scene
namespace video {
class ITexture;
}
} // namespace engine

class WorldManager : public SkateScriptWrapper, public IReplayable, public IWorldManager, public ISkaterWorld
{
public:
    // What the world hands the skater it makes at loading.
    struct SkaterSetup
    {
        const char* modelFile;
        const char* animationFile;
        const char* startLevel;
        const char* startName;
        ChaseCamera* camera;
        btPairCachingGhostObject* ghost;
        btBoxShape* shape;
    };
    // Makes the level's skater; the world owns what it returns.
    using SkaterFactory = std::function<std::unique_ptr<ISkater>(const SkaterSetup&)>;

    using ZoneInformation = ::ZoneInformation;
    using SpawnZoneInformation = ::SpawnZoneInformation;
    using NodeList = std::vector<engine::scene::ISceneNode*>;

    static constexpr int kMaxAreas = 12;
    static constexpr int kTriggersPerArea = 8;
    // The broadphase's handles: the static bodies and the skater share them,
    // the last one kept for the skater's collision object.
    static constexpr int kMaxCollisionHandles = 1500;
    static constexpr int kMaxStaticBodies = kMaxCollisionHandles - 1;
    static constexpr float kWorldHalfSize = 10000.0f;
    // Flying-bullet targets: one per area of the first ten, up to three
    // middle points each.
    static constexpr int kFlyingAreas = 10;
    static constexpr int kFlyingMiddlePoints = 3;
    // The skater's glow count of a challenge never passes this.
    static constexpr int kMaxGlowCount = 16;

    // The four render counters, in this order: what the 3D passes since the
    // last world update added up from the scene manager's registrations and
    // refused (culled) registrations ("calls" and "culled"), the driver's
    // primitive count of its last recorded frame, and the scene manager's
    // "bindings", which nothing sets, so that counter stays 0.
    enum RenderCounter
    {
        kRenderRegistrations,
        kRenderCulled,
        kRenderPrimitives,
        kRenderBindings,
        kRenderCounters
    };

    struct AreaInfo
    {
        bool alwaysLoaded = false;
        bool staticMeshesLoaded = false;
        std::string spaceType;
        std::string label = "Unknown";
        std::string name = "Unknown";
        engine::core::aabbox3df box{ -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
        engine::core::vector3df centre{ 0.0f, 0.0f, 0.0f };
    };

    // A triangle mesh of a static body with the arrays it reads: four
    // floats a vertex, three 32-bit indices a triangle.
    struct CollisionMesh
    {
        CollisionMesh();
        ~CollisionMesh();
        std::vector<float> vertices;
        std::vector<int> indices;
        std::unique_ptr<btTriangleIndexVertexArray> mesh;
    };

    // Creates the world on first use with the application device's scene
    // manager; never null.
    static WorldManager* GetInstance();
    // Creates the world over that scene manager, replacing any instance.
    static WorldManager* CreateInstance(engine::scene::ISceneManager* deviceSceneManager);
    // Deletes the world when it exists (unloading a level it holds).
    static void DestroyInstance();
    // The world when it exists, without making one; else null.
    static WorldManager* ExistingInstance() { return s_worldManager; }
    // Replaces how the level's skater is made; null: the game's Skater.
    static void SetSkaterFactory(SkaterFactory factory);

    // Unloads a level it still holds.
    ~WorldManager() override;
    WorldManager(const WorldManager&) = delete;
    WorldManager& operator=(const WorldManager&) = delete;

    Scriptable* GetScriptObject() override { return this; }
    ISkater* GetSkater() override { return m_skater; }
    // The fixed steps the level's skater has run since it was made (a
    // replay's playback runs none).
    long GetSkaterSteps() const { return m_skaterSteps; }
    // The world's scene root, else the device's.
    engine::scene::ISceneNode* GetSceneRoot() override;
    bool IsFading() const override { return m_fadeInTime > 0.0f || m_fadeOutTime > 0.0f; }
    // Stops and restarts the HUD's trick timer with the application.
    void pause() override;
    void resume() override;
    // The active camera rebuilds its projection before its next use.
    void OnOrientationChanged() override;

    // ISkaterWorld.
    btCollisionWorld* GetCollisionWorld() override;
    bool IsRespawnPending() const override { return m_respawnPending; }
    bool KeepsSkaterState() const override;
    void SetShadowVisible(bool visible) override;
    int GetCurrentArea() const override { return m_currentArea; }
    void SetCurrentArea(int area) override { m_currentArea = area; }
    ZoneInformation* GetSkaterZone() override { return m_skaterZone; }
    btVector3 GetPushDirection() const override { return m_pushDirection; }
    void StopFadeIn() override { m_fadeInTime = -1.0f; }
    void ResetCollectables(bool collected) override;
    void ClearCollisionGuard() override { m_collisionCulled = false; }
    const ChallengeTargets& GetChallengeTargets() const override { return m_challengeTargets; }
    void startRespawn() override;
    void StopSFXSpeedEffect() override;
    void SetCameraAnim(const char* name) override;
    // Where the animated camera's node stands; the origin without one.
    engine::core::vector3df getCameraPosition() const override;
    // On: the replay pauses and the chase camera rises by 30; off undoes it.
    void SetCutscene(bool on) override;
    // Career mode only: the NPC effect's node shows or hides.
    void ShowNPCs(bool show) override;
    void NPCCheering(bool cheering) override;
    void SetNpcEffectAnim(const char* clip, bool loop, int blendMs, float speed) override;
    NPCFX* GetCurrentNPC() override { return m_npcFxInReach; }
    NPCFX* GetTalkingNPC() override { return m_challengeNpcFx; }
    void SetTalkingNPC(NPCFX* npc) override { m_challengeNpcFx = npc; }
    // From the HUD's NPCTalking(true) (a dialog shows) to NPCTalking(false).
    bool IsTalking() const override { return m_npcTalking; }
    // Gameplay input counts once both fades are over (a fade-in or a
    // respawn start clears the flag); the HUD cancels presses meanwhile.
    bool AllowsInput() const override { return m_fadesFinished; }
    bool IsRespawningAtStart() const override { return m_respawnInPlace && IsFading(); }
    void RunWorldAutomat(const char* name) override { RunWorldAutomat(name, true); }
    bool IsInTutorialBox(const engine::core::vector3df& point) const override;
    void ResetFlyingPoint(int area) override;
    void StopFades() override { m_fadeOutTime = m_fadeInTime = -1.0f; }
    void SetRespawnAtStart() override { m_respawnInPlace = true; }
    void UnloadWorldAutomat() override { UnloadAutomat(); }
    void UpdateOnce() override { Update(); }
    void InitCollectables(int challengeId) override;
    void UninitCollectables(int challengeId) override;

    // Loading (WorldManager_Loading.cpp) --------------------------------------
    // One loading step of the level of that world list. A level of N areas
    // takes the steps 0 to 2N+12; m_loaded is set by the last. Step 0 on a
    // world that holds a level, whole or in part, unloads it first.
    void LoadIncremental(const char* worldList, int step);
    // LoadIncremental at m_loadStep, counted up.
    void LoadNextStep(const char* worldList) override { LoadIncremental(worldList, m_loadStep++); }
    bool IsLoaded() const override { return m_loaded; }
    void LoadAreaCollidable(int area, const char* descriptorFile);
    void LoadArea(int area, const char* descriptorFile);
    // The area's trigger objects from the level file's kind-6 records into
    // its eight slots (the rest logged and left out).
    static void SafeConstructAdditionnalsObjects(const char* levelFile, AnimatedTriggerObject** slots);
    // The animated object of that model playing the clip (or
    // "AUTO_SceneAnims_Range") from its start; null for an empty model name.
    static SimpleAnimatedWorldObject* SafeConstructAnimatedScene(const char* model, const char* animationFile,
                                                                 const char* clip);
    // Releases the level; works after any loading step, and leaves the world
    // ready for a new load from step 0.
    void Unload() override;
    // Releases the areas' scenes, batches and objects.
    void UnloadArea();
    // True while anything of a level is held.
    bool HoldsLevel() const;

    // Batches (WorldManager_Batches.cpp) -------------------------------------
    void CreateBatchSceneNodeInformation(int area);
    void DestroyBatchSceneNodeInformation(int area);
    void CreateBatchSceneNode(int area);
    void CollectResBatchSceneNodeInformation();
    void LoadAreaStaticMeshes(int area, const char* descriptorFile);
    void UnloadAreaStaticMeshes(int area);
    // Loads or unloads the area's static meshes as the space type of the
    // level-of-detail area asks.
    void RefreshAreaStaticMeshes(int area, const char* descriptorFile);

    // Update (WorldManager_Update.cpp, WorldManager_Falls.cpp) --------------
    // One frame of the running world, in a fixed order: the world's
    // automat, ambient sounds, areas and zones, collision culling, the
    // skater's fixed steps (or the replayed pose), objects, fade clocks,
    // area changes, visibility, collectables, the replay clock, warps, then
    // falls and respawns. Allocates nothing unless the area changes.
    void Update() override;
    // Loads the named automat on the world's script object; a name the
    // registry lacks is logged and the running automat stays.
    void RunWorldAutomat(const char* name, bool replace);
    // Switches the zone ambience from the zone left to the zone entered
    // (either may be null), with the city ambience when no zone sound plays.
    void UpdateSoundZone(ZoneInformation* entered, ZoneInformation* left);
    // Whether the NPC effect of a challenge shows the accomplished icon
    // (from the skater's 46 progress bytes): 1 or 0, -1 for no icon.
    static int NpcIconAccomplished(int challengeId, const uint8_t* progress);

    // Replay (WorldManager_Replay.cpp): an 8-byte mask, bit i set when the
    // i-th collectable is collected in the current area.
    int CalculateReplaySize() const override { return 8; }
    void UpdateRecordReplay(BufferStream& out) const override;
    void UpdatePlaybackReplay(BufferStream& in) override;
    // Playback stops the speed effect and the animated camera (the chase
    // camera follows the replayed skater); its end brings both back.
    void EnterPlaybackReplay() override;
    void ExitPlaybackReplay() override;

    // Visibility (WorldManager_Visibility.cpp) -------------------------------
    // Sky, challenge nodes, interiors and far areas, from the current area
    // and the reference point (the skater, or the animated camera).
    void UpdateVisibility();
    // One challenge, glow, arrow or waypoint node, which carries a record.
    void UpdateVisibilityChallengeNode(engine::scene::ISceneNode* node);
    // Level of detail inside the visible batches, for the camera about to
    // draw: distances, then the helicopter rule on the engine's real time.
    void UpdateLOD(engine::scene::ICameraSceneNode* camera);

    // Rails (WorldManager_Rails.cpp) -------------------------------------------
    // The rail under the board while the skater is not grinding, the grind
    // spark while it is.
    void UpdateSpline();
    // Searches the area's rails for a segment through the board's box
    // closer than `best` (squared); returns the best squared distance.
    double UpdateAreaSpline(int area, double best);

    // Script functions, cameras, effects, collectables (WorldManager_Script.cpp)
    static constexpr int kFunctionCount = 14;
    void FunctionCall(const CallFunc& call, int index) override;
    void showShadow(bool show) { SetShadowVisible(show); }
    void NPCTalking(bool talking) override;
    // Free ride: collectables within 150 units of the skater are collected
    // and come back 30 s later.
    void UpdateFreeRideCollectables(float seconds);
    void TestLeak() override { }

    // Fades and rendering (WorldManager_Render.cpp) ----------------------------
    void FadeOut(float duration, int colour, bool drawnInPlay) override;
    void Render2D(bool inPlay) override;
    void Render(GenericCamera* camera, bool updateLod);
    // The active camera, with level of detail.
    void Render() override;

    // Scenes ----------------------------------------------------------------
    // The scene of that file, or an empty node when the name is empty or the
    // file cannot be built; one reference for the caller.
    static engine::scene::ISceneNode* SafeConstructScene(const char* file);
    // Detaches a scene built by SafeConstructScene and drops it; null is
    // allowed.
    static void ReleaseScene(engine::scene::ISceneNode*& scene);

    // Collision (WorldManager_Collision.cpp) --------------------------------
    // The collision world, its broadphase over +-10000 with 1500 handles and
    // the ghost pair callback, gravity (0, 0, -920).
    void CreateCollisionWorld();
    // Bodies of the node's subtree; `text` is the user-property text that
    // applies (null for none).
    void CreateStaticBodies(engine::scene::ISceneNode* node, const char* text, int area);
    // One body, added to the world and to the area's bodies; null, logged,
    // when the static bodies hold every handle but the skater's.
    btRigidBody* localCreateRigidBody(float mass, const btTransform& transform, btCollisionShape* shape, int area);
    // Switches static bodies on near the skater (and the camera while the
    // animated camera runs) and off elsewhere, once until the update clears
    // m_collisionCulled. The camera node is not used: the active camera's is.
    void UpdateCollision(engine::scene::ICameraSceneNode* cameraNode, float radius, bool force) override;
    // The triangle-mesh shape of one buffer (its arrays kept in
    // m_triangleMeshes), or null when it has no usable triangle; triangles
    // with a non-finite vertex or an index past the vertices are dropped
    // with a warning naming the node.
    btCollisionShape* CreateMeshShape(const engine::scene::IMeshBuffer& buffer, const char* nodeName);
    // Mesh shape over float positions (x, y, z per vertex) and triangle
    // indices, as CreateMeshShape makes it.
    btCollisionShape* CreateMeshShape(const std::vector<engine::core::vector3df>& positions,
                                      const std::vector<int>& indices, const engine::core::aabbox3df& box,
                                      const char* nodeName);
    // Frees the collision world with everything in it (unloading).
    void ReleaseCollisionWorld();

    // Scene-node information (WorldManager_SceneInfo.cpp) ------------------
    // The node (null: none) and its whole subtree, depth first, appended.
    static void CollectSubtree(engine::scene::ISceneNode* node, NodeList& nodes);
    // Parses the node's user properties into its game data, which must exist.
    void ProcessSceneNodeInformation(engine::scene::ISceneNode* node);
    // The same with the text given.
    void ParseSceneNodeProperties(engine::scene::ISceneNode* node, const char* text);
    void CollectSceneNodeInformation(int area);
    void ProcessZoneInformation(engine::scene::ISceneNode* node);
    void ProcessSpawnZoneInformation(engine::scene::ISceneNode* node);
    // The zone keywords of a zone mesh's parent text into its zone record.
    void ParseZoneProperties(engine::scene::ISceneNode* meshNode, ZoneInformation& zone, const char* text);
    void CreateDefaultStaticSceneNodeInformation(int area);
    void DestroyDefaultStaticSceneNodeInformation(int area);
    void CollectAttachableSceneNode(engine::scene::ISceneNode* node, bool collectable, int area);
    // Frees the information of the information scenes of every area, the
    // attached objects and the collectables (unloading).
    void ReleaseSceneNodeInformation();

    // Spawns (WorldManager_Spawn.cpp) ----------------------------------------
    // Fills the static spawn tables from the level files (construction).
    static void InitSpawnTables();
    // The spawn zone of the current area that holds the point, or null.
    SpawnZoneInformation* GetSpawnZoneInformation(engine::core::vector3df point);
    engine::scene::ISceneNode* GetNearestRespawnPointInZone(engine::core::vector3df& point, SpawnZoneInformation* zone);
    engine::scene::ISceneNode* GetNearestRespawnPoint(engine::core::vector3df& point) override;
    // The flying-bullet target of an area, or (0, 0, 0) outside the tables
    // or more than 3000 units from the skater.
    engine::core::vector3df getFlyingPositions(int index) override;

    // State ------------------------------------------------------------------
    // The script index of the world's first script function.
    int m_firstScriptFunction = 0;
    engine::core::vector3df m_direction{ 0.0f, 0.0f, 0.0f };
    NPCFX* m_npcFx = nullptr;
    NPCFX* m_npcFxInReach = nullptr;
    NPCFX* m_challengeNpcFx = nullptr;
    NPC* m_npcGuy = nullptr;
    NPC* m_npcGirl = nullptr;
    int32_t m_renderStatistics[kRenderCounters] = {};
    engine::scene::ISceneManager* m_sceneManager = nullptr;
    engine::scene::ISceneNode* m_areaStaticMeshScene[kMaxAreas] = {};

    NodeList m_staticNodes[kMaxAreas];
    NodeList m_staticLodNodes[kMaxAreas];
    NodeList m_billboardNodes[kMaxAreas];
    NodeList m_billboard360Nodes[kMaxAreas];
    NodeList m_animatedNodes[kMaxAreas];
    NodeList m_infoNodes[kMaxAreas];
    NodeList m_infoLodNodes[kMaxAreas];
    std::vector<BatchSegmentInfo*> m_batchSegments[kMaxAreas];
    BatchSegmentInfo* m_lowResSegment[kMaxAreas] = {};
    NodeList m_zoneNodes[kMaxAreas];
    NodeList m_areaVolumeNodes[kMaxAreas];
    NodeList m_spawnZoneNodes[kMaxAreas];
    NodeList m_soundZoneNodes;
    NodeList m_grindNodes[kMaxAreas];
    NodeList m_npcNodes[kMaxAreas];
    NodeList m_attachNodes[kMaxAreas];
    std::vector<std::unique_ptr<SimpleAnimatedWorldObject>> m_attachedObjects[kMaxAreas];
    std::vector<Collectable*> m_collectables;

    int m_lodReferenceTime = 0;
    int m_lodLastTime = 0;

    engine::core::vector3df m_flyingPositions[kFlyingAreas];
    engine::core::vector3df m_flyingMiddlePoints[kFlyingAreas][kFlyingMiddlePoints];
    int m_flyingMiddleCount[kFlyingAreas] = {};
    int m_flyingMiddleIndex = 0;
    Arrow* m_arrow = nullptr;
    ChallengeTargets m_challengeTargets;

    // What replay playback saved on entry and restores on exit.
    SimpleAnimatedWorldObject* m_savedSpeedEffect = nullptr;
    float m_savedSpeedEffectTimer = -1.0f;
    bool m_savedCameraAnimActive = false;
    engine::core::vector3df m_savedCarrierPosition{ 0.0f, 0.0f, 0.0f };
    engine::core::quaternion m_savedCarrierRotation;

    btTransform m_staticBodyTransform = btTransform::getIdentity();
    btPairCachingGhostObject* m_ghostObject = nullptr;
    engine::scene::ISceneManager* m_deviceSceneManager = nullptr;
    engine::scene::ISceneManager* m_batchSceneManager = nullptr;
    bool m_skipDraw = false;
    std::string m_areaFiles[kMaxAreas];
    int m_areaCount = 0;
    MyBatchNode* m_areaBatch[kMaxAreas] = {};
    MyBatchNode* m_lowResBatch = nullptr;
    int m_roadsArea = -1;
    int m_factoryInsideArea = -1;
    int m_plantInsideArea = -1;
    int m_backgroundArea = -1;
    AreaInfo m_areas[kMaxAreas];

    engine::scene::ISceneNode* m_areaStaticMeshes[kMaxAreas] = {};
    engine::scene::ISceneNode* m_areaBatchSource[kMaxAreas] = {};
    engine::scene::ISceneNode* m_areaLowRes[kMaxAreas] = {};
    engine::scene::ISceneNode* m_areaCollision[kMaxAreas] = {};
    engine::scene::ISceneNode* m_areaInfoScene2[kMaxAreas] = {};
    engine::scene::ISceneNode* m_areaInfoScene3[kMaxAreas] = {};
    engine::scene::ISceneNode* m_areaCareerScene[kMaxAreas] = {};
    engine::scene::ISceneNode* m_areaInfoScene1[kMaxAreas] = {};
    engine::core::vector3df m_lowResCentre[kMaxAreas];
    engine::core::aabbox3df m_lowResBox[kMaxAreas];
    int m_segmentCount = 0;

    SimpleAnimatedWorldObject* m_areaAnimated[kMaxAreas] = {};
    SimpleAnimatedWorldObject* m_areaAnimatedFreeRide[kMaxAreas] = {};
    SimpleAnimatedWorldObject* m_areaAnimatedGame[kMaxAreas] = {};
    AnimatedTriggerObject* m_triggers[kMaxAreas][kTriggersPerArea] = {};

    // The effect objects, owned; the running speed effect is one of the two.
    SimpleAnimatedWorldObject* m_sparkFx = nullptr;
    SimpleAnimatedWorldObject* m_speedEffect = nullptr;
    SimpleAnimatedWorldObject* m_speedEffect1 = nullptr;
    SimpleAnimatedWorldObject* m_speedEffect2 = nullptr;
    // Milliseconds the running speed effect has left; -1 for none.
    float m_speedEffectTimer = -1.0f;
    bool m_grindSparkStarted = false;

    engine::core::aabbox3df* m_tutorialBox = nullptr;
    engine::scene::ISceneNode* m_sky = nullptr;
    engine::scene::ISceneNode* m_skyBox = nullptr;
    SunGlowSceneNode* m_sunGlow = nullptr;
    engine::video::ITexture* m_glowTexture = nullptr;
    ChaseCamera* m_chaseCamera = nullptr;
    AnimatedCamera* m_animatedCamera = nullptr;
    GenericCamera* m_activeCamera = nullptr;
    bool m_cameraAnimActive = false;
    ISkater* m_skater = nullptr;
    // The skater the world made, which m_skater points at.
    std::unique_ptr<ISkater> m_ownedSkater;
    long m_skaterSteps = 0;
    Shadow* m_shadow = nullptr;

    // The collision world and its parts, owned.
    btDiscreteDynamicsWorld* m_collisionWorld = nullptr;
    btGhostPairCallback* m_ghostPairCallback = nullptr;
    btCollisionDispatcher* m_dispatcher = nullptr;
    btDefaultCollisionConfiguration* m_collisionConfiguration = nullptr;
    btAxisSweep3* m_broadphase = nullptr;
    btSequentialImpulseConstraintSolver* m_solver = nullptr;
    // What the static bodies use, owned for the level's life.
    std::vector<std::unique_ptr<btCollisionShape>> m_collisionShapes;
    std::vector<std::unique_ptr<CollisionMesh>> m_triangleMeshes;
    // Each area's static bodies in creation order; each owns its motion
    // state and its colObjectProperty (the user pointer).
    std::vector<btRigidBody*> m_areaBodies[kMaxAreas];
    btBoxShape* m_skaterShape = nullptr;

    // The screen fades: colours (red in the lowest byte), remaining and
    // total times (-1 for none), and whether the normal 2D pass draws them.
    uint32_t m_fadeInColor = 0;
    uint32_t m_fadeOutColor = 0;
    float m_fadeInTime = -1.0f;
    float m_fadeInDuration = -1.0f;
    float m_fadeOutTime = -1.0f;
    float m_fadeOutDuration = -1.0f;
    bool m_fadeInDrawnInPlay = true;
    // Where surfaces whose third tag is '$' push the skater; zero: none.
    btVector3 m_pushDirection{ 0.0f, 0.0f, 0.0f };
    bool m_fadeOutDrawnInPlay = true;

    // Set while the static bodies stand as UpdateCollision last left them.
    bool m_collisionCulled = true;
    // The update's pending respawn, warp and zone sound, and both fades over.
    bool m_respawnPending = false;
    // The pending respawn puts the skater back where it is.
    bool m_respawnInPlace = false;
    // A warp placed the skater: the screen fades back once it has landed.
    bool m_warped = false;
    bool m_helicopterRising = false;
    bool m_leavesSoundPlayed = false;
    // The factory fan loop plays.
    bool m_fanSoundPlaying = false;
    bool m_fadesFinished = false;
    // The HUD's dialog makes the NPC talk.
    bool m_npcTalking = false;
    // NPC effects placed in the current area (0 or 1).
    int m_npcFxCount = 0;
    // The zones the camera, the skater and the zone sound are in; null
    // outside every zone.
    ZoneInformation* m_cameraZone = nullptr;
    ZoneInformation* m_skaterZone = nullptr;
    ZoneInformation* m_soundZone = nullptr;
    int m_currentArea = -1;
    int m_volumeArea = -1;
    int m_lodArea = -1;
    int m_previousLodArea = -2;
    bool m_loaded = false;
    int m_loadStep = 0;

private:
    explicit WorldManager(engine::scene::ISceneManager* deviceSceneManager);

    // Collision ---------------------------------------------------------------
    // The body of one collision mesh node; null when it has no buffer.
    btCollisionShape* CreateNodeShape(engine::scene::ISceneNode* meshNode);
    void AttachBodyProperty(btRigidBody* body, const char* text, int area, const char* nodeName);
    static void EnableBody(btCollisionObject& body, bool enabled);
    // Where the skater's collision object stands.
    engine::core::vector3df SkaterCollisionPosition() const;
    // Null without an active camera.
    const engine::scene::ISceneNode* ActiveCameraNode() const;
    bool PipeSwitchBodiesOff() const;
    friend void customNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info);

    // Scene-node information --------------------------------------------------
    SceneNodeGameData* NewGameData(engine::scene::ISceneNode* node, int area);
    // Distance records and parent boxes of the lod nodes of `nodes`,
    // appended to `lodNodes`.
    void CollectLodInformation(const NodeList& nodes, NodeList& lodNodes);
    void ClassifyInformationNodes(int area);
    void BuildZones(int area);
    void RaiseGlowCount(int challengeId, const char* nodeName);
    void RaisePartCount(int grindIndex, const char* nodeName);
    void AddFlyingMiddlePoint(int area, int index, const engine::core::vector3df& point, const char* nodeName);
    void SetFlyingPosition(int area, const engine::core::vector3df& point, const char* nodeName);
    void AttachCollectable(engine::scene::ISceneNode* node, const std::string& name, int area);
    void FreeGameData(engine::scene::ISceneNode* node);

    // Loading steps -----------------------------------------------------------
    void ResetForLoad();
    void LoadCameras();
    void LoadSky(const WorldFileList& list);
    void LoadSkater(const WorldFileList& list);
    int StartingArea() const;
    void LoadAreaScenes(int area);
    void FindTutorialBox(const char* descriptorFile);
    void BuildLowResolutionAndAttach();
    void LoadNpcEffect();
    void LoadNpcs();
    void PlaceShadowAndArrow();
    void LoadEffectObjects();
    void StartPlay();
    void SetMaterialsAndCulling();
    void AssignRoles();
    void ReleaseCamerasAndEffects();
    void ReleaseSceneManagers();
    // Attaches a node under the world root; null is skipped.
    void AttachToRoot(engine::scene::ISceneNode* node);

    // Batches -------------------------------------------------------------------
    // The area's low-resolution segment from its scene's first mesh node.
    void CollectLowResolutionSegment(int area);
    // Builds the area's batch from an empty batch-source scene.
    void BuildEmptyBatch(int area);
    void ReleaseAnimatedScenes(int area);

    // Script functions -------------------------------------------------------------
    void script_WorldManagerdummy_fn(const CallFunc& call);
    void script_FadeIn(const CallFunc& call);
    void script_FadeOut(const CallFunc& call);
    void script_IsFading(const CallFunc& call);
    void script_SetCameraAnim(const CallFunc& call);
    void script_SetCameraPlayerPivot(const CallFunc& call);
    void script_ResetCameraPivot(const CallFunc& call);
    void script_IsCameraAnimOver(const CallFunc& call);
    void script_StartSFXSpeedEffect(const CallFunc& call);
    void script_Respawn(const CallFunc& call);
    void script_IsRespawn(const CallFunc& call);
    void script_StopSFXSpeedEffect(const CallFunc& call);
    void script_ShowDialog(const CallFunc& call);
    void script_GetStringFromId(const CallFunc& call);
    // The animated camera becomes the active camera, its pivot placed, its
    // view and projection rebuilt, its node the scene manager's camera;
    // false without an animated camera.
    bool ActivateAnimatedCamera(const engine::core::vector3df& pivotPosition,
                                const engine::core::quaternion& pivotRotation);
    void SetPivot(const engine::core::vector3df& position, const engine::core::quaternion& rotation);
    void MarkCollectables(int challengeId, bool collected);

    // Visibility -----------------------------------------------------------------------
    // Where visibility and level of detail measure from.
    engine::core::vector3df ReferencePoint(const engine::scene::ISceneNode* cameraNode) const;
    void ShowArea(int area, bool batch, bool lowRes, bool staticMeshes);
    void ApplyHelicopterRule(MyBatchNode& batch);

    // Rendering ------------------------------------------------------------------------
    void StartFadeIn(float ms, uint32_t colour);
    void StartFadeOut(float ms, uint32_t colour, bool drawnInPlay);

    // Update ------------------------------------------------------------------------------
    void UpdateFanSound();
    // The first area (roads and background skipped) whose box holds p, else
    // the background area.
    int LodAreaOf(const engine::core::vector3df& p) const;
    void UpdateLodArea(const engine::core::vector3df& p);
    void UpdateZones(const engine::core::vector3df& camera, const engine::core::vector3df& skaterZonePoint);
    // The first area one of whose volumes holds p, or -1.
    int VolumeAreaOf(const engine::core::vector3df& p) const;
    void UpdateCurrentArea(const engine::core::vector3df& p, const engine::core::vector3df& camera);
    void UpdateNpcFx();
    void UpdateSkaterSteps(bool playing);
    void UpdateBillboards();
    void UpdateAreaObjects(int ms);
    void UpdateShadowAndArrow(bool playing);
    // The skater runs a challenge whose arrow points the way.
    bool GuidedChallengeRuns() const;
    // The arrow in front of the chase camera (where it has one), turned as
    // the skater says.
    void PlaceArrow();
    void UpdateSpeedEffect(int ms);
    void UpdateFadeClocks(bool playing);
    void OnAreaChange();
    void PlaceNpcFx();
    void AttachAreaCollectables();
    void UpdateChallengeCollectables();
    // The screen fades back from black over the warp or area-change time.
    void FadeBackAfterWarp(bool drawnInPlay);
    // Falls (WorldManager_Falls.cpp) --------------------------------------------------------
    void UpdateWarp();
    void UpdateRespawn();
    void UpdateFalls();
    void FallIntoWater();
    void FallOffTheRide();
    // Loads the named automat on the skater's script object, replacing its stack.
    void RunSkaterAutomat(const char* name);
    void StopSkaterAutomat();
    void UpdateWarpedLanding(bool playing);

    static const ScriptFunctionEntry<WorldManager> s_functions[kFunctionCount];
    static WorldManager* s_worldManager;
};

// The dispatcher's near callback: a pair goes to the narrow phase only when
// the stored boxes of both its proxies reach the skater, or both reach the
// camera (200 units across, from 500 above to 50000 below).
void customNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
