// Loading a level one step per frame from its world list, and unloading it.
// A level of N areas loads in the steps 0 to 2N+12:
//
//     0 reset            1 cameras             2 collision world
//     3 .. N+2           each area's collision
//     N+3 sky            N+4 skater
//     N+5 .. 2N+4        each area's scenes
//     2N+5 low-resolution batch, attachments, shadow and arrow
//     2N+6 NPC effect    2N+7 NPCs             2N+8 shadow and arrow placement
//     2N+9 effects       2N+10 recording       2N+11 materials and culling
//     2N+12 roles, and the level is loaded
//
// The world list is read again at every step from 3 on, so its area count
// numbers the later steps. Every step sets m_skipDraw: its frame draws no
// 3D world.

#include "Game/World/WorldManager.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/Settings/SkaterResource.h"
#include "Game/Camera/AnimatedCamera.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Cheats/CheatManager.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/NPC/NPC.h"
#include "Game/NPC/NPCFX.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/ISkater.h"
#include "Game/Skate/Skater.h"
#include "Game/World/AnimatedTriggerObject.h"
#include "Game/World/BatchSegmentInfo.h"
#include "Game/World/LevelFileWalk.h"
#include "Game/World/MyBatchNode.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "Game/World/World.h"
#include "Game/World/WorldDescriptor.h"
#include "Game/World/WorldFileList.h"
#include "IO/Audio/ISoundManager.h"
#include "IO/DataStream/ResStream.h"
#include "RenderingEffects/Arrow.h"
#include "RenderingEffects/ComplexSkyBoxColladaFactory.h"
#include "RenderingEffects/Shadow.h"
#include "RenderingEffects/SunGlowSceneNode.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "collada/CColladaDatabase.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cstring>

using engine::core::vector3df;
using engine::scene::ISceneNode;

namespace {

constexpr char kSkaterAnimationFile[] = "./ANIM_SKATER.bdae";
constexpr char kAnimatedCameraFile[] = "./ANIM_CAMERA.bdae";
constexpr char kGlowTexture[] = "./add_glow.tga";
constexpr char kSparkFile[] = "./FX_spark.bdae";
constexpr char kSpeedEffect1File[] = "./SFX_speedEffect1.bdae";
constexpr char kSpeedEffect2File[] = "./SFX_speedEffect2.bdae";
// The clip played when no clip name is given; the speed effects use it as well.
constexpr char kAutoClip[] = "AUTO_SceneAnims_Range";
// The skater's box and where its collision object joins the world.
const btVector3 kSkaterHalfExtents(18.0f, 35.0f, 40.0f);
constexpr int kCharacterGroup = btBroadphaseProxy::CharacterFilter;
// The mask is 1 | 2 = 3 and lacks the character bit, 32. Bullet pairs two objects when each one's
// group is in the other's mask, so two objects added with these values do not collide with each
// other.
constexpr int kCharacterMask = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter;
// The skater's area is sought this far above its node.
constexpr float kAreaProbeHeight = 20.0f;
constexpr float kSunGlowSize = 40960.0f;
// Half the edge of the tutorial's box, which is therefore 1400 units wide along each axis.
constexpr float kTutorialHalfSize = 700.0f;
constexpr int kSpeedEffectLayer = -900;
constexpr float kCollisionRadius = 400.0f;
// Characters 6 and 7 ride as the NPCs' models; the others leave them generic.
constexpr int kGuyCharacter = 6;
// These two are values of World's m_characterIndex, while the two constants below are rows passed
// to GetSkaterResource; NpcModel brings the two together.
constexpr int kGirlCharacter = 7;
constexpr unsigned kGuyResourceRow = 0;
constexpr unsigned kGirlResourceRow = 4;

// The factory lives in a function-local static, built at the first call, so SetSkaterFactory also
// works during static initialisation. While it is empty, LoadSkater falls back to MakeGameSkater.
WorldManager::SkaterFactory& SkaterFactoryHook()
{
    static WorldManager::SkaterFactory factory;
    return factory;
}

std::unique_ptr<ISkater> MakeGameSkater(const WorldManager::SkaterSetup& setup)
{
    return std::make_unique<Skater>(setup.modelFile, setup.animationFile, setup.startLevel, setup.startName,
                                    setup.camera, setup.ghost, setup.shape);
}

bool Contains(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

// Picks an NPC's model from the player's character. For the guy, character 6 gives the scene file
// of row 0 and character 2 gives the generic file. A row that cannot be found also falls back to
// the generic one.
const char* NpcModel(unsigned row, int character, int ownCharacter, const char* generic)
{
    if (character != ownCharacter)
        return generic;
    const SkaterResource* resource = GetSkaterResource(row);
    return resource ? resource->m_sceneFile : generic;
}

} // namespace

// The factory is read when LoadSkater runs, so it has to be set before step N+4 to affect that
// load. Setting an empty one brings back the game's own skater.
void WorldManager::SetSkaterFactory(SkaterFactory factory)
{
    SkaterFactoryHook() = std::move(factory);
}

// The steps --------------------------------------------------------------------

void WorldManager::LoadIncremental(const char* worldList, int step)
{
    m_skipDraw = true;
    // The first three steps do not need the area count, so they return before the world list is
    // opened.
    switch (step) {
    case 0:
        ResetForLoad();
        return;
    case 1:
        LoadCameras();
        return;
    case 2:
        CreateCollisionWorld();
        return;
    default:
        break;
    }
    const WorldFileList list(worldList ? worldList : "");
    const int n = list.GetAreaCount();
    m_areaCount = n;
    // With N = 3, steps 3 to 5 load the collision, 6 the sky, 7 the skater, 8 to 10 the scenes, 11
    // to 17 the single steps after them, and 18 the roles. The tests run in rising order, so each
    // one relies on those above it having failed.
    if (step < n + 3) {
        const int area = step - 3;
        // The file name is kept because LoadAreaScenes needs it again N+2 steps later, when this
        // step's list is gone.
        m_areaFiles[area] = list.GetAreaFile(area);
        LoadAreaCollidable(area, m_areaFiles[area].c_str());
    } else if (step == n + 3) {
        LoadSky(list);
    } else if (step == n + 4) {
        LoadSkater(list);
    } else if (step < 2 * n + 5) {
        // With N = 3, step 9 gives 9 - 8 = 1, the second area.
        LoadAreaScenes(step - (n + 5));
    } else if (step == 2 * n + 5) {
        BuildLowResolutionAndAttach();
    } else if (step == 2 * n + 6) {
        LoadNpcEffect();
    } else if (step == 2 * n + 7) {
        LoadNpcs();
    } else if (step == 2 * n + 8) {
        PlaceShadowAndArrow();
    } else if (step == 2 * n + 9) {
        LoadEffectObjects();
    } else if (step == 2 * n + 10) {
        StartPlay();
    } else if (step == 2 * n + 11) {
        SetMaterialsAndCulling();
    } else {
        // A step beyond 2N+12 would also land here and assign the roles again.
        AssignRoles();
    }
}

// Looks at what is held and not at m_loaded, which is set at the last step and would miss a level
// left half way.
bool WorldManager::HoldsLevel() const
{
    if (m_sceneManager || m_batchSceneManager || m_collisionWorld || m_chaseCamera || m_ownedSkater || m_sky)
        return true;
    for (int area = 0; area < kMaxAreas; ++area)
        if (!m_areaBodies[area].empty() || !m_infoNodes[area].empty() || m_areaBatch[area])
            return true;
    return false;
}

void WorldManager::ResetForLoad()
{
    // A load may start over a level that is loaded, or was left half way.
    if (HoldsLevel())
        Unload();
    m_skipDraw = true;
    // These pointers are cleared and not deleted: if a level was held, Unload has already released
    // what they pointed to.
    m_tutorialBox = nullptr;
    m_sunGlow = nullptr;
    m_glowTexture = nullptr;
    m_skyBox = nullptr;
    m_npcFxInReach = nullptr;
    m_challengeNpcFx = nullptr;
    for (int area = 0; area < kMaxAreas; ++area) {
        AreaInfo& info = m_areas[area];
        info.staticMeshesLoaded = false;
        // "Unknown" contains none of the words AssignRoles looks for, so an area that keeps this
        // name gets no role.
        info.label = info.name = "Unknown";
        m_areaStaticMeshScene[area] = nullptr;
    }
    // Both managers are released with drop() in ReleaseSceneManagers. Without a device scene
    // manager they stay null, which is why later steps test m_sceneManager before using it.
    m_batchSceneManager = m_deviceSceneManager ? m_deviceSceneManager->createNewSceneManager(false) : nullptr;
    m_sceneManager = m_deviceSceneManager ? m_deviceSceneManager->createNewSceneManager(false) : nullptr;
    if (m_sceneManager)
        m_sceneManager->enableCulling();
    // The two values differ and neither is a valid area index. LoadSkater replaces both with the
    // area the skater starts in.
    m_lodArea = -1;
    m_previousLodArea = -2;
    m_cameraZone = m_skaterZone = m_soundZone = nullptr;
    m_segmentCount = 0;
    m_cameraAnimActive = false;
    m_soundZoneNodes.clear();
}

void WorldManager::LoadCameras()
{
    // The chase camera has to exist before step N+4, which passes it to the skater. It gets its
    // collision world at step 2N+8 and its target at step 2N+10.
    m_chaseCamera = new ChaseCamera(m_sceneManager);
    m_animatedCamera = new AnimatedCamera(m_sceneManager, kAnimatedCameraFile);
    if (ReplayManager* replay = Application::GetInstance().m_replayManager)
        replay->Register(m_chaseCamera);
    m_activeCamera = m_chaseCamera;
}

void WorldManager::LoadSky(const WorldFileList& list)
{
    ComplexSkyBoxColladaFactory factory;
    const char* file = list.GetSkyFile();
    m_sky = file && *file ? engine::collada::CColladaDatabase::constructScene(file, &factory) : nullptr;
    // A sky that cannot be built does not stop the load: m_sky stays null, and the lookups below
    // and AttachToRoot skip it.
    if (!m_sky)
        Logs::errorf("World: the sky \"%s\" cannot be built; the level has none", file ? file : "");
    SceneNodeTraverseTools::SetMaterialFlag(m_sky, engine::video::EMF_LIGHTING, false);
    m_skyBox = m_sky ? SceneNodeTraverseTools::FindSceneNode(m_sky, "SKY_skybox") : nullptr;
    engine::video::IVideoDriver* driver = m_sceneManager ? m_sceneManager->getVideoDriver() : nullptr;
    m_glowTexture = driver ? driver->getTexture(kGlowTexture) : nullptr;
    m_sunGlow = nullptr;
    // The sun node serves as a marker: it is hidden and lends its position to the glow.
    if (ISceneNode* sun = m_sky ? SceneNodeTraverseTools::FindSceneNode(m_sky, "sun") : nullptr) {
        sun->setVisible(false);
        // An absolute position is the one last computed, so it is brought up to date before the
        // glow reads it.
        sun->updateAbsolutePosition(false);
        m_sunGlow = new SunGlowSceneNode(-1, m_glowTexture, sun->getAbsolutePosition(),
                                         engine::core::dimension2df(kSunGlowSize, kSunGlowSize));
    }
    if (m_skyBox)
        m_skyBox->setPosition(vector3df(0.0f, 0.0f, 0.0f));
}

// Builds the collision object first, then the skater around it, then sets it on the ground. The
// areas' collision comes from earlier steps, so there is ground to settle on.
void WorldManager::LoadSkater(const WorldFileList& list)
{
    const SkaterResource* resource = GetSkaterResource(unsigned(World::GetInstance().m_characterIndex));
    m_skaterShape = new btBoxShape(kSkaterHalfExtents);
    m_ghostObject = new btPairCachingGhostObject;
    m_ghostObject->setCollisionShape(m_skaterShape);
    m_ghostObject->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    m_ghostObject->activate();
    // Keeps Bullet from putting the object to sleep when it stands still.
    m_ghostObject->setActivationState(DISABLE_DEACTIVATION);
    // The axis sweep broadphase has a fixed number of handles, so the count is checked before the
    // object is added. When none is left the error is logged and the skater is still built,
    // without its object in the world.
    if (m_collisionWorld && m_broadphase->getNumHandles() < kMaxCollisionHandles)
        m_collisionWorld->addCollisionObject(m_ghostObject, kCharacterGroup, kCharacterMask);
    else if (m_collisionWorld)
        Logs::errorf("World: the collision world has no handle left for the skater");

    // The setup is a local and ends with this call, so a factory must not keep a reference to it.
    // Without a resource row the model file is an empty string.
    const SkaterSetup setup{ resource ? resource->m_sceneFile : "",
                             kSkaterAnimationFile,
                             list.GetStartLevel(),
                             list.GetStartName(),
                             m_chaseCamera,
                             m_ghostObject,
                             m_skaterShape };
    const SkaterFactory& factory = SkaterFactoryHook();
    // m_ownedSkater owns the skater and m_skater merely points to it. A factory must not return
    // null, because the result is used at once.
    m_ownedSkater = factory ? factory(setup) : MakeGameSkater(setup);
    m_skater = m_ownedSkater.get();
    m_skaterSteps = 0;
    NPC::SetMaskMaterials(m_skater->GetSceneNode());

    // The world never steps its dynamics, so the controller runs only when
    // the skater's fixed step calls it.
    if (btActionInterface* controller = m_skater->GetCharacterController(); controller && m_collisionWorld)
        m_collisionWorld->addCharacter(controller);
    m_skater->SettleOnGround(m_collisionWorld);

    // Both values start equal, so the first comparison between them sees no change of area.
    m_lodArea = m_previousLodArea = StartingArea();

    if (ReplayManager* replay = Application::GetInstance().m_replayManager) {
        // The world and the sound take part in the replay besides the chase camera; Unload takes
        // out all three.
        replay->Register(this);
        if (ISoundManager* sound = SkateScriptWrapper::Sound())
            replay->Register(sound->GetReplayPart());
    }
}

int WorldManager::StartingArea() const
{
    ISceneNode* node = m_skater->GetSceneNode();
    if (!node)
        return m_backgroundArea;
    node->updateAbsolutePosition(false);
    vector3df probe = node->getAbsolutePosition();
    // The probe is raised along Z: a node at height 100 is tested at 120.
    probe.Z += kAreaProbeHeight;
    for (int area = 0; area < m_areaCount; ++area) {
        if (area == m_roadsArea || area == m_backgroundArea)
            continue;
        // Where boxes overlap, the area with the lowest index wins. The boxes were filled in by
        // LoadAreaCollidable.
        if (m_areas[area].box.isPointInside(probe))
            return area;
    }
    return m_backgroundArea;
}

// Clears the area's slots, refreshes its static meshes, then loads its other scenes.
// FindTutorialBox comes last because it searches an information scene that LoadArea builds.
void WorldManager::LoadAreaScenes(int area)
{
    m_areas[area].staticMeshesLoaded = false;
    // The slots are overwritten without a release, which relies on step 0 having unloaded the
    // former level.
    m_areaBatchSource[area] = nullptr;
    m_areaStaticMeshes[area] = nullptr;
    m_areaBatch[area] = nullptr;
    m_areaAnimated[area] = m_areaAnimatedFreeRide[area] = m_areaAnimatedGame[area] = nullptr;
    for (NodeList* list :
         { &m_staticNodes[area], &m_staticLodNodes[area], &m_billboardNodes[area], &m_billboard360Nodes[area] })
        list->clear();
    m_batchSegments[area].clear();

    const char* file = m_areaFiles[area].c_str();
    RefreshAreaStaticMeshes(area, file);
    // The empty batch fills in when the refresh has left the area without one.
    if (!m_areaBatch[area])
        BuildEmptyBatch(area);
    LoadArea(area, file);
    FindTutorialBox(file);
}

void WorldManager::FindTutorialBox(const char* descriptorFile)
{
    // The tutorial's box is sought in the second area's information scene,
    // which does not exist before that area loads.
    constexpr int kTutorialArea = 1;
    if (!std::strstr(descriptorFile, "wonderland") || !m_areaInfoScene2[kTutorialArea])
        return;
    ISceneNode* node = SceneNodeTraverseTools::FindSceneNode(m_areaInfoScene2[kTutorialArea], "tutoriel");
    if (!node)
        return;
    const vector3df q = node->getAbsolutePosition();
    // The search succeeds again for each later area whose file name contains "wonderland", so the
    // box found before is deleted first.
    delete m_tutorialBox;
    // A node at (1000, 2000, 300) gives a box from (300, 1300, -400) to (1700, 2700, 1000).
    m_tutorialBox =
        new engine::core::aabbox3df(q.X - kTutorialHalfSize, q.Y - kTutorialHalfSize, q.Z - kTutorialHalfSize,
                                    q.X + kTutorialHalfSize, q.Y + kTutorialHalfSize, q.Z + kTutorialHalfSize);
}

// Runs after the last area's scenes, since it gathers from the areas together and hangs their
// nodes under the root. AttachToRoot ignores null, so a level without a sky or a sun needs no test
// here.
void WorldManager::BuildLowResolutionAndAttach()
{
    CollectResBatchSceneNodeInformation();
    // Goes over kMaxAreas and not m_areaCount; slots of areas that are not in use hold null and
    // are skipped.
    for (int area = 0; area < kMaxAreas; ++area) {
        if (m_areaCareerScene[area])
            AttachToRoot(m_areaCareerScene[area]);
        for (AnimatedTriggerObject* trigger : m_triggers[area])
            if (trigger)
                AttachToRoot(trigger->GetSceneNode());
    }
    if (m_lowResBatch)
        m_lowResBatch->setVisible(true);
    m_shadow = new Shadow;
    m_arrow = new Arrow;
    AttachToRoot(m_skater ? m_skater->GetSceneNode() : nullptr);
    AttachToRoot(m_shadow->GetSceneNode());
    AttachToRoot(m_arrow->GetSceneNode());
    AttachToRoot(m_chaseCamera ? m_chaseCamera->GetCamera() : nullptr);
    AttachToRoot(m_sky);
    AttachToRoot(m_sunGlow);
    engine::collada::CColladaDatabase::OptimizeSceneNodes = false;
    if (CControlManager* pad = Application::GetInstance().m_controlManager)
        pad->setCameraProxy(this);
}

void WorldManager::LoadNpcEffect()
{
    // Outside career mode m_npcFx stays null.
    if (World::GetInstance().m_gameMode != World::MODE_CAREER)
        return;
    constexpr int kBlendMs = 200;
    m_npcFx = new NPCFX;
    m_npcFx->SetAnim("npc_fx", true, kBlendMs, 1.0f);
    ISceneNode* node = m_npcFx->GetSceneNode();
    node->setVisible(true);
    AttachToRoot(node);
    node->setAutomaticCulling(engine::scene::EAC_FRUSTUM_BOX);
}

void WorldManager::LoadNpcs()
{
    const int character = World::GetInstance().m_characterIndex;
    // When the player is character 6, the guy takes the model of row 0 and the girl keeps the
    // generic one; for character 7 it is the girl who takes row 4.
    m_npcGuy = new NPC(NpcModel(kGuyResourceRow, character, kGuyCharacter, "CHAR_GENGUY.bdae"));
    m_npcGirl = new NPC(NpcModel(kGirlResourceRow, character, kGirlCharacter, "CHAR_GENGIRL.bdae"));
    for (NPC* npc : { m_npcGuy, m_npcGirl }) {
        AttachToRoot(npc->GetSceneNode());
        npc->GetSceneNode()->setAutomaticCulling(engine::scene::EAC_FRUSTUM_BOX);
    }
}

void WorldManager::PlaceShadowAndArrow()
{
    // Comes before the test for the skater, so the camera gets its collision world even without
    // one.
    if (m_chaseCamera)
        m_chaseCamera->SetCollisionWorld(m_collisionWorld);
    if (!m_skater)
        return;
    if (m_shadow) {
        m_shadow->setPosition(m_skater->getShadowPosition());
        m_shadow->SetRotation(m_skater->getShadowOrientation());
    }
    if (!m_arrow)
        return;
    // The arrow is placed if it is shown; otherwise it keeps its old position while hidden.
    const bool shown = GuidedChallengeRuns();
    m_arrow->SetVisible(shown);
    if (shown)
        PlaceArrow();
}

void WorldManager::LoadEffectObjects()
{
    m_sparkFx = new SimpleAnimatedWorldObject(LevelObject::KIND_WORLD);
    m_sparkFx->Load(kSparkFile, kSparkFile);
    // The spark hangs under the skateboard and not under the root, so it moves with the board.
    if (ISceneNode* board = m_skater ? m_skater->GetSkateboardNode() : nullptr)
        board->addChild(m_sparkFx->GetSceneNode());
    m_sparkFx->GetSceneNode()->setVisible(false);

    // The loop goes over the addresses of the two members, so both effects get the same settings
    // and differ in their file alone.
    for (SimpleAnimatedWorldObject** effect : { &m_speedEffect1, &m_speedEffect2 }) {
        const char* file = effect == &m_speedEffect1 ? kSpeedEffect1File : kSpeedEffect2File;
        *effect = new SimpleAnimatedWorldObject(LevelObject::KIND_WORLD);
        (*effect)->Load(file, file);
        (*effect)->SetAnim(kAutoClip, true, 1.0f);
        ISceneNode* node = (*effect)->GetSceneNode();
        // With depth test and depth writes off, the effect is not hidden by the world and leaves
        // no depth behind for what is drawn after it.
        SceneNodeTraverseTools::SetMaterialFlag(node, engine::video::EMF_ZBUFFER, false);
        SceneNodeTraverseTools::SetMaterialFlag(node, engine::video::EMF_ZWRITE_ENABLE, false);
        node->setRenderingLayer(kSpeedEffectLayer);
        AttachToRoot(node);
        node->setVisible(false);
    }
    // A null effect with a timer of -1 means that none is running; the saved pair starts in the
    // same state.
    m_speedEffect = nullptr;
    m_speedEffectTimer = -1.0f;
    m_savedSpeedEffect = nullptr;
    m_savedSpeedEffectTimer = -1.0f;
    m_savedCameraAnimActive = false;
}

void WorldManager::StartPlay()
{
    if (m_dispatcher)
        m_dispatcher->setNearCallback(customNearCallback);
    Application& app = Application::GetInstance();
    if (app.m_cheatManager)
        app.m_cheatManager->Enable(true);
    // Recording starts once the participants have registered: the camera at step 1, the world and
    // the sound at step N+4.
    if (app.m_replayManager)
        app.m_replayManager->SwitchState(ReplayManager::STATE_RECORDING);
    if (m_chaseCamera && m_skater)
        m_chaseCamera->SetTarget(m_skater->GetTarget());
    if (m_skater)
        SceneNodeTraverseTools::RemoveUselessNodes(m_skater->GetSceneNode());
}

// Both passes walk down from the root, so they come after the steps that attach the nodes. The
// NPCs are taken out after the passes and so still receive the settings.
void WorldManager::SetMaterialsAndCulling()
{
    ISceneNode* root = GetSceneRoot();
    SceneNodeTraverseTools::SetMaterialFlag(root, engine::video::EMF_LIGHTING, false);
    SceneNodeTraverseTools::SetCulling(root, engine::scene::EAC_FRUSTUM_BOX);
    if (m_sceneManager)
        m_sceneManager->enableCulling();
    // Neither NPC stands in the level on its own, where the skater would
    // ride through it at the level's origin: the NPC effect shows the one it
    // carries, near its place.
    for (NPC* npc : { m_npcGuy, m_npcGirl })
        if (npc)
            npc->GetSceneNode()->remove();
}

void WorldManager::AssignRoles()
{
    // A role keeps -1 when no area name contains its word. If two names match the same word, the
    // later area wins; a name with two of the words gets the role tested first.
    m_roadsArea = m_factoryInsideArea = m_plantInsideArea = m_backgroundArea = -1;
    for (int area = 0; area < m_areaCount; ++area) {
        const std::string& name = m_areas[area].name;
        if (Contains(name, "ROADS"))
            m_roadsArea = area;
        else if (Contains(name, "FCTYINS"))
            m_factoryInsideArea = area;
        else if (Contains(name, "PPLTINS"))
            m_plantInsideArea = area;
        else if (Contains(name, "BGND"))
            m_backgroundArea = area;
    }
    if (CControlManager* pad = Application::GetInstance().m_controlManager)
        pad->setTarget(m_skater);
    UpdateCollision(m_activeCamera ? m_activeCamera->GetCamera() : nullptr, kCollisionRadius, true);
    // Set as the last act of the last step, so a load that was broken off does not count as
    // loaded.
    m_loaded = true;
}

void WorldManager::AttachToRoot(ISceneNode* node)
{
    ISceneNode* root = GetSceneRoot();
    if (node && root)
        root->addChild(node);
}

// Areas -------------------------------------------------------------------------

void WorldManager::LoadAreaCollidable(int area, const char* descriptorFile)
{
    engine::collada::CColladaDatabase::OptimizeSceneNodes = false;
    AreaInfo& info = m_areas[area];
    // A reference to the slot, so building and releasing the scene below act on m_areaCollision
    // itself.
    ISceneNode*& scene = m_areaCollision[area];
    if (!descriptorFile || !*descriptorFile) {
        scene = SafeConstructScene("");
        info.name = "Unknown";
    } else {
        const WorldDescriptor descriptor(descriptorFile);
        scene = SafeConstructScene(descriptor.GetText(WorldDescriptor::TEXT_COLLISION_SCENE));
        // The order matters: the box is rebuilt and the absolute transform updated before the
        // transformed box is read. StartingArea later looks for the skater in that box.
        SceneNodeTraverseTools::ReconstructBoundingBox(scene);
        scene->updateAbsolutePosition(true);
        info.staticMeshesLoaded = false;
        info.box = scene->getTransformedBoundingBox();
        info.centre = info.box.getCenter();
        info.label = descriptor.GetText(WorldDescriptor::TEXT_LABEL);
        info.spaceType = descriptor.GetText(WorldDescriptor::TEXT_SPACE_TYPE);
        info.name = descriptor.GetText(WorldDescriptor::TEXT_NAME);
        info.alwaysLoaded = descriptor.IsAlwaysLoaded();
    }
    // The bodies are made from the scene, so they come before its release; the scene is not kept
    // after this step.
    CreateStaticBodies(scene, nullptr, area);
    ReleaseScene(scene);
}

void WorldManager::LoadArea(int area, const char* descriptorFile)
{
    engine::collada::CColladaDatabase::OptimizeSceneNodes = false;
    if (!descriptorFile || !*descriptorFile) {
        // Each slot goes through SafeConstructScene with an empty name, so the code after the
        // branch treats both cases alike.
        for (ISceneNode** scene : { &m_areaLowRes[area], &m_areaInfoScene2[area], &m_areaInfoScene3[area],
                                    &m_areaInfoScene1[area], &m_areaCareerScene[area] })
            *scene = SafeConstructScene("");
        SafeConstructAdditionnalsObjects("", m_triggers[area]);
    } else {
        const WorldDescriptor descriptor(descriptorFile);
        using D = WorldDescriptor;
        // The background area gets an empty name for its low-resolution scene, whatever its
        // descriptor lists.
        const bool background = std::strstr(descriptor.GetText(D::TEXT_NAME), "BGND") != nullptr;
        m_areaLowRes[area] = SafeConstructScene(background ? "" : descriptor.GetText(D::TEXT_LOW_RESOLUTION_SCENE));
        m_areaInfoScene2[area] = SafeConstructScene(descriptor.GetText(D::TEXT_INFO_SCENE_2));
        SafeConstructAdditionnalsObjects(descriptor.GetText(D::TEXT_TRIGGER_LEVEL), m_triggers[area]);
        m_areaInfoScene3[area] = SafeConstructScene(descriptor.GetText(D::TEXT_INFO_SCENE_3));
        m_areaInfoScene1[area] = SafeConstructScene(descriptor.GetText(D::TEXT_INFO_SCENE_1));
        const bool career = World::GetInstance().m_gameMode == World::MODE_CAREER;
        m_areaCareerScene[area] = SafeConstructScene(career ? descriptor.GetText(D::TEXT_CAREER_SCENE) : "");
    }
    // The boxes are rebuilt before CollectSceneNodeInformation goes through the area.
    for (ISceneNode* scene : { m_areaLowRes[area], m_areaInfoScene2[area], m_areaInfoScene3[area],
                               m_areaInfoScene1[area], m_areaCareerScene[area] })
        SceneNodeTraverseTools::ReconstructBoundingBox(scene);
    CollectSceneNodeInformation(area);
}

void WorldManager::SafeConstructAdditionnalsObjects(const char* levelFile, AnimatedTriggerObject** slots)
{
    // The array must have room for kTriggersPerArea pointers. It is filled with null first, so the
    // loops that attach and delete the triggers can go over the whole array however few were read.
    std::fill(slots, slots + kTriggersPerArea, nullptr);
    if (!levelFile || !*levelFile)
        return;
    ResStream file(levelFile, Stream::MODE_READ);
    LevelFileWalk walk(file, levelFile);
    int count = 0;
    int ignored = 0;
    while (walk.Next()) {
        if (walk.PeekKind() != LevelFileWalk::KIND_TRIGGER_OBJECT)
            continue;
        // The walk goes on when the slots are full, so the message can give the total. A file with
        // two triggers too many logs kTriggersPerArea + 2 found and 2 left out.
        if (count == kTriggersPerArea) {
            ++ignored;
            continue;
        }
        slots[count++] = new AnimatedTriggerObject(walk.GetStream(), walk.RecordEnd(), levelFile, walk.RecordNumber());
    }
    if (ignored)
        Logs::errorf("World: \"%s\" holds %d trigger objects; an area takes %d, the other %d are left out", levelFile,
                     count + ignored, kTriggersPerArea, ignored);
}

// Returns null without a model. Otherwise the object is already playing its clip, and the caller
// has to delete it.
SimpleAnimatedWorldObject* WorldManager::SafeConstructAnimatedScene(const char* model, const char* animationFile,
                                                                    const char* clip)
{
    if (!model || !*model)
        return nullptr;
    auto* object = new SimpleAnimatedWorldObject(LevelObject::KIND_WORLD);
    object->Load(model, animationFile);
    object->SetAnim(clip && *clip ? clip : kAutoClip, true, 1.0f);
    object->PlayCurAnimFromStart();
    return object;
}

// Unloading ----------------------------------------------------------------------

void WorldManager::Unload()
{
    Application& app = Application::GetInstance();
    // The control manager was given the skater as its target, so it lets go before the skater is
    // destroyed.
    if (app.m_controlManager)
        app.m_controlManager->unsetTarget();
    ReleaseSceneNodeInformation();
    for (BatchSegmentInfo*& segment : m_lowResSegment) {
        delete segment;
        segment = nullptr;
    }
    UnloadArea();
    if (ReplayManager* replay = app.m_replayManager) {
        // Stopped while its participants are still there: a recording writes
        // its last frames, a playback applies its last frame and leaves.
        replay->SwitchState(ReplayManager::STATE_STOPPED);
        // The participants leave the replay before the camera is deleted below, so that it keeps
        // no pointer to it.
        replay->Unregister(m_chaseCamera);
        replay->Unregister(this);
        if (ISoundManager* sound = SkateScriptWrapper::Sound())
            replay->Unregister(sound->GetReplayPart());
    }
    ReleaseCamerasAndEffects();
    // The controller belongs to the skater and is registered in the collision world, so it is
    // taken out while both still exist.
    if (m_collisionWorld && m_skater && m_skater->GetCharacterController())
        m_collisionWorld->removeCharacter(m_skater->GetCharacterController());
    ReleaseCollisionWorld();
    if (m_ownedSkater) {
        // m_skater is cleared before the skater is destroyed, so code reached from its destructor
        // does not find it through the world.
        m_skater = nullptr;
        m_ownedSkater.reset();
    }
    m_currentArea = -1;
    delete m_npcFx;
    delete m_npcGuy;
    delete m_npcGirl;
    m_npcFx = m_npcFxInReach = m_challengeNpcFx = nullptr;
    m_npcGuy = m_npcGirl = nullptr;
    // The scene managers go last, after the objects whose nodes hang in their scenes.
    ReleaseSceneManagers();
    if (app.m_cheatManager)
        app.m_cheatManager->Enable(false);
    m_loaded = false;
    // The next load begins again with step 0.
    m_loadStep = 0;
}

void WorldManager::ReleaseCamerasAndEffects()
{
    // This pointer owns nothing: it refers to a camera that is deleted just below, so it is
    // cleared first.
    m_activeCamera = nullptr;
    delete m_chaseCamera;
    delete m_animatedCamera;
    delete m_speedEffect1;
    delete m_speedEffect2;
    delete m_sparkFx;
    m_chaseCamera = nullptr;
    m_animatedCamera = nullptr;
    // m_speedEffect refers to one of the two effects or to none, so it is cleared with them and
    // not deleted itself.
    m_speedEffect = m_speedEffect1 = m_speedEffect2 = m_sparkFx = nullptr;
    m_savedSpeedEffect = nullptr;
    delete m_tutorialBox;
    m_tutorialBox = nullptr;
    ReleaseScene(m_sky);
    // The sky box is a node inside the sky's scene and goes with it, so the pointer is just
    // cleared.
    m_skyBox = nullptr;
    if (m_sunGlow) {
        // remove() takes the glow out of its parent, and drop() gives up the reference held since
        // it was created.
        m_sunGlow->remove();
        m_sunGlow->drop();
        m_sunGlow = nullptr;
    }
    delete m_shadow;
    delete m_arrow;
    m_shadow = nullptr;
    m_arrow = nullptr;
}

void WorldManager::ReleaseSceneManagers()
{
    // The texture goes first, because the driver that holds it is reached through the scene
    // manager released below.
    if (m_glowTexture && m_sceneManager && m_sceneManager->getVideoDriver())
        m_sceneManager->getVideoDriver()->removeTexture(m_glowTexture);
    m_glowTexture = nullptr;
    // Empties each manager before dropping it, then clears the member so that HoldsLevel no longer
    // counts it.
    for (engine::scene::ISceneManager** manager : { &m_sceneManager, &m_batchSceneManager }) {
        if (!*manager)
            continue;
        (*manager)->getRootSceneNode()->removeAll();
        (*manager)->clear();
        (*manager)->drop();
        *manager = nullptr;
    }
}

void WorldManager::UnloadArea()
{
    if (m_lowResBatch) {
        m_lowResBatch->remove();
        m_lowResBatch->drop();
        m_lowResBatch = nullptr;
    }
    // Covers kMaxAreas, because a level left half way may have filled some areas and not others.
    for (int area = 0; area < kMaxAreas; ++area) {
        DestroyBatchSceneNodeInformation(area);
        DestroyDefaultStaticSceneNodeInformation(area);
        m_attachedObjects[area].clear();
        m_attachNodes[area].clear();
        for (ISceneNode** scene :
             { &m_areaBatchSource[area], &m_areaLowRes[area], &m_areaStaticMeshes[area], &m_areaInfoScene2[area],
               &m_areaInfoScene3[area], &m_areaInfoScene1[area], &m_areaCareerScene[area], &m_areaCollision[area] })
            ReleaseScene(*scene);
        m_areaStaticMeshScene[area] = nullptr;
        ReleaseAnimatedScenes(area);
        // The loop variable is a reference, so the slot itself becomes null and a second unload
        // finds nothing to delete.
        for (AnimatedTriggerObject*& trigger : m_triggers[area]) {
            delete trigger;
            trigger = nullptr;
        }
        m_areas[area].staticMeshesLoaded = false;
    }
}
