// Feeds arbitrary bytes to what the world makes of its level scenes: as a
// user-property text to the static-body, scene-node and zone parsers, as
// the vertices of a collision mesh (built into a body that rays are cast
// through) and as the 24 vertices of a zone box (tested against points).
// The first byte picks the use; the rest is the input.

#include "Game/Skate/ISkater.h"
#include "Game/Skate/SkaterRail.h"
#include "Game/World/SceneNodeGameData.h"
#include "Game/World/WorldManager.h"
#include "Game/World/colObjectProperty.h"
#include "scene/CEmptySceneNode.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A skater of counters alone, for the properties that raise them.
class CountingSkater : public ISkater
{
public:
    // The overrides give fixed answers, such as null, false, zero or -1; only GlowCount, PartCount
    // and Rail hand out state that the object holds.
    Scriptable* GetScriptObject() override { return nullptr; }
    bool IsPaused() const override { return false; }
    void playFallSound() override { }
    Challenge* GetCurrentChallenge() override { return nullptr; }
    int GetCurrentChallengeNumber() const override { return -1; }
    bool IsChallengeEnded() const override { return false; }
    void SetChallengeEnded() override { }
    void ForgetSpeedAutomat() override { }
    void CompleteTutorial() override { }
    void CopyAlertText(const char*) override { }
    bool IsBlocked() const override { return false; }
    bool IsInChallengeDialog() const override { return false; }
    engine::scene::ISceneNode* GetSceneNode() override { return nullptr; }
    const char* GetClipName() const override { return ""; }
    bool GetPipeSwitch() const override { return false; }
    int* GlowCount(int challengeId) override { return Counter(m_glow, challengeId); }
    int* PartCount(int grindIndex) override { return Counter(m_parts, grindIndex); }
    // Never stepped here.
    bool IsGrounded() const override { return false; }
    bool IsBailing() const override { return false; }
    void transposeWorldTransform() override { }
    void UpdatePrePhysic(int) override { }
    void updateAction(btCollisionWorld*, float) override { }
    void UpdatePostPhysic(int) override { }
    void CalcGroundDistAndRot(btCollisionWorld*) override { }
    void CastAllRays(btCollisionWorld*, float) override { }
    void UpdateSceneNode() override { }
    void ResetControlUpdate() override { }
    ITargetable* GetTarget() override { return nullptr; }
    btActionInterface* GetCharacterController() override { return nullptr; }
    void SettleOnGround(btCollisionWorld*) override { }
    engine::core::vector3df getShadowPosition() const override { return {}; }
    engine::core::vector3df getShadowOrientation() const override { return {}; }
    engine::core::vector3df getArrowOrientation() override { return {}; }
    engine::scene::ISceneNode* GetSkateboardNode() override { return nullptr; }
    bool IsRefreshingAll() const override { return false; }
    bool GetHelicopterFlag() const override { return false; }
    const uint8_t* PartFlag(int) const override { return nullptr; }
    bool IsUnlocked() const override { return false; }
    float GetHalfHeight() const override { return 0.0f; }
    engine::core::aabbox3df getSkateboardAABB() const override { return {}; }
    btVector3 GetVelocity() const override { return btVector3(0, 0, 0); }
    bool IsGoofy() const override { return false; }
    bool IsOnGrind() const override { return false; }
    bool HasGrindContact() const override { return false; }
    // A reference cannot be null, so this one needs a real member behind it, unlike the pointer
    // getters that return nullptr.
    SkaterRail& Rail() override { return m_rail; }
    void initChallengeDialog() override { }
    float GetAnimTotalTime() override { return 0.0f; }
    bool IsWaterLocked() const override { return false; }
    void ClearRespawnState() override { }
    btTransform GetWorldTransform() const override { return btTransform::getIdentity(); }
    // Never updated here.
    WorldUpdateState GetWorldUpdateState() const override { return {}; }
    void SetWaterLocked(bool) override { }
    void ClearWarpLock() override { }
    void SetMaxSpeed(float) override { }
    void Respawn(const char*, const char*) override { }
    void Respawn(const btVector3*, const btQuaternion*, float) override { }
    btVector3 getRespawnPosition() const override { return btVector3(0, 0, 0); }
    btQuaternion getRespawnOrientation() const override { return btQuaternion::getIdentity(); }
    float getRespawnTurnAngle() const override { return 0.0f; }
    void SetAnim(const char*, bool, float, float, float) override { }
    void PlayCurAnimFromStart() override { }
    void BailTrick() override { }
    void ChallengeRespawn(bool) override { }
    void ResetChallenge() override { }
    void ResetCameraPos() override { }
    void RefreshChallengeVisibility() override { }
    void manageRailLanding(btCollisionWorld*) override { }
    bool GetHudFlag(HudFlag) const override { return false; }
    void SetHudFlag(HudFlag, bool) override { }
    void deinitChallenge() override { }
    int GetSelectedChallenge() const override { return -1; }
    bool SelectChallenge(int) override { return false; }
    void StartChallenge() override { }
    void SetChallengeTrickDesc(int) override { }
    void SkipTutorial() override { }
    void LeaveTutorial(bool) override { }
    void goToFirstTutorialBox() override { }
    void resetForTutorial() override { }
    void LoadNamedAutomat(const char*) override { }
    float GetSpeed() const override { return 0.0f; }
    int GetBestCombo() const override { return 0; }
    void SaveBestCombo(int) override { }
    void StopPlayer() override { }
    void ChangeFacing() override { }
    void PrepareChangeGoofiness() override { }
    void ChangeGoofiness() override { }
    void SetChallengePages(bool, bool) override { }
    float GetBalanceAngle() const override { return 0.0f; }
    int GetChallengeTextId() const override { return -1; }
    const char* GetAlertText() const override { return ""; }

private:
    SkaterRail m_rail;
    // N is deduced from the array passed in, so the bound follows each array's declared size. For
    // m_glow, 45 gives the last counter, while 46 and -1 give null.
    template <int N>
    static int* Counter(int (&counters)[N], int i)
    {
        return i >= 0 && i < N ? &counters[i] : nullptr;
    }
    // Nothing here resets the counters, so their values carry over from one input to the next.
    int m_glow[46] = {};
    int m_parts[32] = {};
};

// Set once by LLVMFuzzerInitialize and shared by every input, so whatever an input adds to the
// world has to be taken out again.
WorldManager* s_world = nullptr;
CountingSkater s_skater;

// Reads the bytes as packed triples of floats, 12 bytes a point, and drops the remainder: 30 bytes
// give two points and leave 6 unread. The bit patterns are kept as they come, so coordinates can
// be NaN or infinite.
std::vector<engine::core::vector3df> Points(const uint8_t* data, size_t size)
{
    std::vector<engine::core::vector3df> points(size / 12);
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!points.empty())
        std::memcpy(points.data(), data, points.size() * 12);
    return points;
}

void ParseNode(const std::string& text)
{
    engine::scene::ISceneNode* node = new engine::scene::CEmptySceneNode(-1);
    engine::scene::ISceneNode* child = new engine::scene::CEmptySceneNode(-1);
    node->addChild(child);
    // Gives up the reference held since creation, leaving the child to its parent; dropping the
    // node at the end then takes both.
    child->drop();
    // Lives on the stack and is still there when the node, which was given its address, is dropped
    // below.
    SceneNodeGameData data;
    data.area = 3;
    node->setGameData(&data);
    s_world->ParseSceneNodeProperties(node, text.c_str());
    ZoneInformation zone;
    // The same node and text go through both parsers, so this one meets the node as the first has
    // left it.
    s_world->ParseZoneProperties(node, zone, text.c_str());
    node->drop();
}

// Takes the mesh's body out of the world again: a fresh world an input (its
// pools zeroed) cost more than everything else the target does.
void RemoveMeshBody(btRigidBody* body)
{
    // The world points at the body, so the body must leave it before being deleted. The motion
    // state is reached through the body and therefore has to go first.
    s_world->m_collisionWorld->removeRigidBody(body);
    delete body->getMotionState();
    delete body;
    // Takes off the last entry, whatever it is, so this fits only the body added most recently.
    s_world->m_areaBodies[0].pop_back();
}

// A body of the mesh, rays down through its box, then the world as it was.
void BuildMesh(const uint8_t* data, size_t size)
{
    // The first half holds the vertices and the second the indices, one byte each: 49 bytes give
    // two points from the first 24 and 25 indices from the rest.
    const size_t half = size / 2;
    const std::vector<engine::core::vector3df> points = Points(data, half);
    std::vector<int> indices;
    // Subtracting 2 gives indices from -2 to 253, so both negative and too large ones occur. With
    // two points, only the bytes 2 and 3 name a real vertex.
    for (size_t i = half; i < size; ++i)
        indices.push_back(int(data[i]) - 2);
    engine::core::aabbox3df box(points.empty() ? engine::core::vector3df(0, 0, 0) : points[0]);
    btCollisionShape* shape = s_world->CreateMeshShape(points, indices, box, "fuzz");
    // Without a shape the pops at the end must not run, or they would take off entries that are
    // not this input's.
    if (!shape)
        return;
    if (btRigidBody* body = s_world->localCreateRigidBody(0, btTransform::getIdentity(), shape, 0)) {
        // Each ray runs along z from 5000 to -5000, with the same number for x and y. The hits are
        // ignored; only the casting matters.
        for (float x : { -100.0f, 0.0f, 0.5f, 100.0f }) {
            btCollisionWorld::ClosestRayResultCallback ray(btVector3(x, x, 5000), btVector3(x, x, -5000));
            s_world->m_collisionWorld->rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        }
        // The body refers to the shape, so it goes before the shape is popped. When no body was
        // made, the shape and mesh are still popped.
        RemoveMeshBody(body);
    }
    // CreateMeshShape kept the shape and its mesh last.
    s_world->m_collisionShapes.pop_back();
    // Goes after the shape, which refers to this mesh.
    s_world->m_triangleMeshes.pop_back();
}

// Needs 24 points, which is 288 bytes after the first one; 287 bytes make 23 points and nothing is
// tested.
void TestZoneBox(const uint8_t* data, size_t size)
{
    const std::vector<engine::core::vector3df> points = Points(data, size);
    if (points.size() < ZonePlanes::kVertexCount)
        return;
    engine::core::vector3df vertices[ZonePlanes::kVertexCount];
    std::copy(points.begin(), points.begin() + ZonePlanes::kVertexCount, vertices);
    ZonePlanes planes;
    planes.Build(vertices);
    // Goes over all the points, the box's own vertices included, so an input of exactly 24 still
    // gets 24 tests.
    for (const engine::core::vector3df& point : points)
        planes.Contains(point);
}

} // namespace

// libFuzzer calls this once, before the first input. The collision world has to exist by then,
// because BuildMesh uses it without a check.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_world = WorldManager::CreateInstance(nullptr);
    s_world->m_skater = &s_skater;
    s_world->CreateCollisionWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no first byte to pick a use. The shift binds tighter than the comparison,
    // so 65536 bytes still pass.
    if (size == 0 || size > 1 << 16)
        return 0;
    // The copy adds the closing zero that the raw input lacks. As the parsers get c_str(), a zero
    // byte within the input ends the text early.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Each use gets a quarter of the byte values; 6, for example, leaves 2 and builds a mesh.
    switch (data[0] % 4) {
    case 0: {
        engine::core::vector3df direction;
        colObjectProperty::FromText(text.c_str(), 1, "fuzz", direction);
        break;
    }
    case 1:
        ParseNode(text);
        break;
    case 2:
        BuildMesh(data + 1, size - 1);
        break;
    default:
        TestZoneBox(data + 1, size - 1);
        break;
    }
    return 0;
}
