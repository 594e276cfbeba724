// Plays arbitrary replay slices into a chase camera while the replay manager
// plays, stepping the camera after each, then leaves playback and chases for
// a few steps. The first byte sets the followed skater's flags; every 40
// bytes after it are one slice, and a shorter tail is played as a slice cut
// short. Whatever the slices hold, everything the camera hands its node
// (position, look-at point, up vector, field of view, projection) must stay
// finite.
//
// With bit 0x40 of the first byte the bytes after it go to a skater and its
// board instead: 137 bytes to the skater, 36 to the board, in turn. The
// skater's ghost transform, position and node rotation must stay finite.
#include "../tests/support/TestTarget.h"
#include "FuzzScratch.h"

#include "Core/Application.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Skate/Skateboard.h"
#include "Game/Skate/Skater.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "Game/Replay/ReplayManager.h"
#include "IO/DataStream/BufferStream.h"
#include "io/CFileSystem.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "video/CNullDriver.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

// A participant of the camera's slice size that records zeros.
class Silent : public IReplayable
{
public:
    void UpdateRecordReplay(BufferStream& out) const override
    {
        const uint8_t zeros[ChaseCamera::kSliceSize] = {};
        out.Write(zeros, sizeof zeros);
    }
    void UpdatePlaybackReplay(BufferStream& in) override { in.GetBytes(ChaseCamera::kSliceSize); }
    int CalculateReplaySize() const override { return ChaseCamera::kSliceSize; }
};

// "replay.sav" kept in memory.
class MemoryReplayManager : public ReplayManager
{
protected:
    std::unique_ptr<Stream> OpenFile(const std::string&, bool) override
    {
        return std::make_unique<BufferStream>(Stream::MODE_READ | Stream::MODE_WRITE, 0, nullptr);
    }
};

// The scene, and a replay manager left playing one recorded frame.
struct Rig
{
    Rig()
    {
        io::IFileSystem* files = new io::CFileSystem;
        video::IVideoDriver* driver = video::createNullDriver(files, core::dimension2d<s32>(320, 480));
        scene = new scene::CSceneManager(driver, files, nullptr);
        Application::s_videoDriver = driver;
        replay.Init(nullptr);
        replay.Register(&silent);
        replay.SwitchState(ReplayManager::STATE_RECORDING);
        replay.update(1.0 / 30.0);
        replay.SwitchState(ReplayManager::STATE_STOPPED);
        replay.SwitchState(ReplayManager::STATE_PLAYING);
        // The skater's files are missing: empty nodes, no animators.
        FileSystemIPhone::setDocumentsPath(FuzzScratchFolder().c_str());
        ghost.setCollisionShape(&shape);
        skater = new Skater("", "", nullptr, nullptr, nullptr, &ghost, &shape);
    }

    scene::CSceneManager* scene;
    Silent silent;
    MemoryReplayManager replay;
    btBoxShape shape{ btVector3(18.0f, 35.0f, 40.0f) };
    btPairCachingGhostObject ghost;
    Skater* skater;
};

Rig& TheRig()
{
    static Rig* rig = new Rig;
    return *rig;
}

void SetFlags(testsupport::TestTarget& target, uint8_t flags)
{
    target.setGrounded(flags & 1);
    target.state.launchedFromRamp = target.state.inVertAir = flags & 2;
    target.state.startedDescending = flags & 4;
    target.state.droppedIn = flags & 8;
    target.state.ground.groundTag = flags & 8 ? 6 : -1;
    target.state.isLipBalancing = flags & 16;
    target.state.cameraPitchHint = flags & 32 ? 30.0f : 0.0f;
}

bool Finite(const core::vector3df& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

void CheckNode(ChaseCamera& camera)
{
    const scene::ICameraSceneNode* node = camera.GetCamera();
    if (!Finite(node->getAbsolutePosition()) || !Finite(node->getTarget()) || !Finite(node->getUpVector()) ||
        !GenericCamera::IsUsableFov(node->getFOV()))
        __builtin_trap();
    camera.UpdateProjectionMatrix();
    for (u32 i = 0; i < 16; ++i)
        if (!std::isfinite(node->getProjectionMatrix()[i]))
            __builtin_trap();
}

void Play(ChaseCamera& camera, const uint8_t* bytes, size_t size)
{
    std::vector<uint8_t> slice(bytes, bytes + size);
    BufferStream in(Stream::MODE_READ, static_cast<int>(slice.size()), slice.data());
    camera.UpdatePlaybackReplay(in);
    camera.Update(0);
    CheckNode(camera);
}

void CheckSkater(const Skater& skater)
{
    const btTransform transform = skater.GetWorldTransform();
    const core::quaternion& q = skater.GetSceneNode()->getRotation();
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(transform.getBasis()[row].m_floats[i]))
                __builtin_trap();
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(transform.getOrigin().m_floats[i]))
            __builtin_trap();
    if (!Finite(skater.GetPosition()) || !std::isfinite(q.X) || !std::isfinite(q.Y) || !std::isfinite(q.Z) ||
        !std::isfinite(q.W) || !std::isfinite(skater.GetHeading()))
        __builtin_trap();
}

void PlayInto(IReplayable& participant, const uint8_t* bytes, size_t size)
{
    std::vector<uint8_t> slice(bytes, bytes + size);
    BufferStream in(Stream::MODE_READ, static_cast<int>(slice.size()), slice.data());
    participant.UpdatePlaybackReplay(in);
}

void PlaySkater(Skater& skater, const uint8_t* data, size_t size)
{
    skater.EnterPlaybackReplay();
    IReplayable* participants[2] = { &skater, skater.GetSkateboard() };
    const size_t sizes[2] = { static_cast<size_t>(skater.CalculateReplaySize()),
                              static_cast<size_t>(AnimatedWorldObject::kSliceSize) };
    for (size_t at = 0, turn = 0; at < size; turn ^= 1) {
        const size_t n = std::min(sizes[turn], size - at);
        PlayInto(*participants[turn], data + at, n);
        CheckSkater(skater);
        at += n;
    }
    skater.ExitPlaybackReplay();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheRig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    Rig& rig = TheRig();
    if (data[0] & 0x40) {
        PlaySkater(*rig.skater, data + 1, size - 1);
        return 0;
    }
    testsupport::TestTarget target;
    SetFlags(target, data[0]);
    ChaseCamera camera(rig.scene);
    camera.SetTarget(&target);

    Application::GetInstance().m_replayManager = &rig.replay;
    camera.EnterPlaybackReplay();
    size_t at = 1;
    for (; at + ChaseCamera::kSliceSize <= size; at += ChaseCamera::kSliceSize)
        Play(camera, data + at, ChaseCamera::kSliceSize);
    if (at < size)
        Play(camera, data + at, size - at);
    camera.ExitPlaybackReplay();
    Application::GetInstance().m_replayManager = nullptr;

    for (int step = 0; step < 4; ++step) {
        camera.Update(0);
        CheckNode(camera);
    }
    return 0;
}
