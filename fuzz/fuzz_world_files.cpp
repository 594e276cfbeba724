// Feeds arbitrary bytes to the readers of the world's files: the world list,
// an area descriptor, the level-file walk with the spawn tables and an
// area's trigger objects read from the same file, "replay.sav", whole (header and
// blocks from the input) or shaped (the nine ring fields from the input,
// frame times made up, so that playback starts often), and a trigger
// record, whose trigger is then animated and updated with the skater inside
// its box and outside (the models "gate.bdae" and "caravan.bdae" are held
// in a scene-file cache of the target's own). The first byte picks the
// reader; the rest is the file. Played replays are driven by further input
// bytes: speeds, jumps and seeks.
#include "FuzzScratch.h"

#include "Game/Replay/IReplayable.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/World/AnimatedTriggerObject.h"
#include "Game/World/ChallengeSpawnPoint.h"
#include "Game/World/HelicopterSpawnPoint.h"
#include "Game/World/LevelFileWalk.h"
#include "Game/World/RoofTopSpawnPoint.h"
#include "Game/World/WorldDescriptor.h"
#include "Game/World/WorldFileList.h"
#include "Game/World/WorldManager.h"
#include "IO/DataStream/BufferStream.h"
#include "IO/DataStream/DataStream.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "collada/CColladaDatabase.h"
#include "collada/CResFileManager.h"
#include "io/IReadFile.h"
#include "packkit/AnimatedModelWriter.h"
#include "scene/ISceneNode.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A participant that reads and writes its slice as raw bytes.
class Slice : public IReplayable
{
public:
    Slice(int size, bool everyFrame) : m_bytes(size) { m_participates = everyFrame; }
    void UpdateRecordReplay(BufferStream& out) const override
    {
        out.Write(m_bytes.data(), static_cast<int>(m_bytes.size()));
    }
    void UpdatePlaybackReplay(BufferStream& in) override { in.Read(m_bytes.data(), static_cast<int>(m_bytes.size())); }
    int CalculateReplaySize() const override { return static_cast<int>(m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
};

void WalkLevel(BufferStream& file, const std::vector<uint8_t>& bytes)
{
    LevelFileWalk walk(file, "fuzz.gmap");
    LevelFileWalk::PlacedObject object;
    while (walk.Next()) {
        if (walk.PeekKind() == LevelFileWalk::KIND_PLACED_OBJECT)
            walk.ReadPlacedObject(object);
    }
    const std::string path = WriteFuzzFile("spawns.gmap", bytes.data(), bytes.size());
    ChallengeSpawnPoint::InitSpawnPoints(path.c_str());
    HelicopterSpawnPoint::InitHelicopterSpawnPoints(path.c_str());
    RoofTopSpawnPoint::InitRoofTopSpawnPoints(path.c_str());
    AnimatedTriggerObject* triggers[WorldManager::kTriggersPerArea];
    WorldManager::SafeConstructAdditionnalsObjects(path.c_str(), triggers);
    for (AnimatedTriggerObject* trigger : triggers)
        delete trigger;
    AnimatedTriggerObject::ResetSharedState();
}

uint32_t Le32(const uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A replay manager whose "replay.sav" is the input, kept in memory.
class MemoryReplayManager : public ReplayManager
{
public:
    explicit MemoryReplayManager(const std::vector<uint8_t>& file) : m_file(file) { }

protected:
    std::unique_ptr<Stream> OpenFile(const std::string&, bool) override
    {
        auto stream = std::make_unique<BufferStream>(Stream::MODE_READ | Stream::MODE_WRITE, 0, nullptr);
        stream->Write(m_file.data(), static_cast<int>(m_file.size()));
        stream->Seek(0, Stream::SEEK_FROM_START);
        return stream;
    }

private:
    const std::vector<uint8_t>& m_file;
};

// Plays the replay file with participants of its own frame size, driven by
// the control bytes.
void Play(const std::vector<uint8_t>& file, const uint8_t* controls, size_t count)
{
    const int frameSize = file.size() >= 8 ? static_cast<int>(Le32(file.data() + 4)) : 0;
    if (frameSize <= 0 || frameSize > ReplayHeader::BLOCK_CAPACITY)
        return;
    MemoryReplayManager replay(file);
    if (!replay.Init(ReplayManager::REPLAY_FILE_NAME))
        return;
    const int first = frameSize / 3;
    Slice idle(first, false);
    Slice events(frameSize - first, true);
    replay.Register(&idle);
    replay.Register(&events);
    replay.SwitchState(ReplayManager::STATE_PLAYING);
    for (size_t i = 0; i + 1 < count && i < 64; i += 2) {
        const double amount = static_cast<int8_t>(controls[i + 1]) * 0.05;
        switch (controls[i] % 6) {
        case 0:
            replay.SetSpeed(static_cast<float>(amount));
            break;
        case 1:
            replay.SetLoop(controls[i + 1] & 1);
            break;
        case 2:
            replay.GotoTime(amount);
            break;
        case 3:
            replay.SeekTime(amount);
            break;
        case 4:
            replay.UpdatePlaybackDuration(amount, amount * 2);
            break;
        default:
            replay.update(amount);
            break;
        }
        replay.ReadFrame(static_cast<int>(controls[i + 1]) * 15 - 1);
    }
    replay.SwitchState(ReplayManager::STATE_STOPPED);
    replay.Unregister(&idle);
    replay.Unregister(&events);
}

// The nine ring fields from the input, then steadily rising frame times, an
// empty configuration and the blocks from the input.
std::vector<uint8_t> ShapedReplay(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file(ReplayHeader::SIZE, 0);
    if (size > 0)
        std::memcpy(file.data(), data, std::min<size_t>(size, 36));
    for (int frame = 0; frame < ReplayHeader::MAX_FRAMES; ++frame) {
        const float time = frame / 30.0f;
        std::memcpy(file.data() + 36 + 4 * frame, &time, 4);
    }
    if (size > 36)
        file.insert(file.end(), data + 36, data + size);
    return file;
}

// The trigger models, cached under their names and held for the whole run
// (there is no device, so no file is read from disk).
void CacheTriggerModels()
{
    static engine::collada::CResFileManager* cache = new engine::collada::CResFileManager(nullptr);
    static std::vector<uint8_t> bytes = [] {
        packkit::AnimatedModelWriter model;
        model.meshNode("body").clip("idle", 0, 1000).clip("enter", 1000, 1500).clip("inside", 1500, 2500);
        model.clip("exit", 2500, 3000).clip("caravan_inpact_by_grind", 3000, 4000);
        return model.clip("caravan_npc_reaction", 4000, 4500).bytes();
    }();
    static std::vector<engine::collada::CColladaDatabase> held;
    for (const char* name : { "gate.bdae", "caravan.bdae" }) {
        engine::io::IReadFile* file =
            engine::io::createMemoryReadFile(bytes.data(), engine::s32(bytes.size()), name, false);
        held.emplace_back(cache->load(file, false, nullptr, false), &engine::collada::CColladaDatabase::DefaultFactory);
        file->drop();
    }
}

// The input is one trigger record, read as the world reads it from a level
// file: from a copy of the record's bytes.
void UpdateTrigger(BufferStream& file, int size)
{
    DataStream in(file, DataStream::BIG);
    AnimatedTriggerObject trigger(in, size, "fuzz.gmap", 1);
    const engine::core::aabbox3df& box = trigger.GetBox();
    engine::u32 time = 1000;
    for (const engine::core::vector3df& skater : { box.getCenter(), box.MaxEdge + engine::core::vector3df(1, 1, 1) }) {
        trigger.Update(33, skater);
        if (engine::scene::ISceneNode* node = trigger.GetSceneNode())
            node->OnAnimate(time += 700);
    }
    AnimatedTriggerObject::ResetSharedState();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FileSystemIPhone::setDocumentsPath(FuzzScratchFolder().c_str());
    CacheTriggerModels();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 17)
        return 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    BufferStream file(Stream::MODE_READ, static_cast<int>(bytes.size()), bytes.data());
    switch (data[0] % 6) {
    case 0:
        WorldFileList("").Read(file, "fuzz.array");
        break;
    case 1:
        WorldDescriptor("").Read(file, "fuzz.array");
        break;
    case 2:
        WalkLevel(file, bytes);
        break;
    case 3: {
        // The controls are the input's last 16 bytes.
        const size_t controls = std::min<size_t>(16, bytes.size());
        Play(std::vector<uint8_t>(bytes.begin(), bytes.end() - controls), bytes.data() + bytes.size() - controls,
             controls);
        break;
    }
    case 4: {
        const size_t controls = std::min<size_t>(16, bytes.size());
        Play(ShapedReplay(bytes.data(), bytes.size() - controls), bytes.data() + bytes.size() - controls, controls);
        break;
    }
    default:
        UpdateTrigger(file, static_cast<int>(bytes.size()));
        break;
    }
    return 0;
}
