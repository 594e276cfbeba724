/*
 * Keeps a table with one row for each sound file in the data root and makes instances of a sound
 * on demand, over sample data that the row owns and its instances share. _getReadySound reuses an
 * idle instance or has CreateInstance build one, which gets the data from _getSoundData. update
 * then advances the instances, erases those that have finished and releases the data of rows left
 * empty. Instances are built over a raw pointer to that data, so they must be destroyed before it.
 */
#include "IO/Audio/SoundManager.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/ResManager/FileManager.h"
#include "IO/Audio/ALSourcesPool.h"
#include "IO/Audio/CSoundData.h"
#include "IO/Audio/CSoundDecoderMSWAV.h"
#include "IO/Audio/StaticSound.h"
#include "IO/Audio/StreamingSound.h"
#include "platform/runloop/MainThread.h"

#include <algorithm>
#include <cstring>

bool SoundManager::m_isSoundInitialized = false;
bool SoundManager::s_bAudioInterrupted = false;

namespace {

constexpr char kClickSound[] = "mem_sfx_clic.wav";
// The length of the whole click name, so any sound file name that starts with it becomes static.
constexpr size_t kClickPrefix = 16;
constexpr int kClickLimit = 3;
const char* const kJingles[] = { "lose.wav", "win1.wav", "win2.wav", "win3.wav" };

// The table's flags of a file name; 0 for a file that is no sound.
unsigned FlagsOfName(const char* name)
{
    // The last dot decides and case counts: "a.b.wav" is a sound, "a.WAV" is not.
    const char* dot = std::strrchr(name, '.');
    unsigned format = 0;
    if (dot && std::strcmp(dot, ".swav") == 0)
        format = SOUND_SWAV;
    else if (dot && std::strcmp(dot, ".wav") == 0)
        format = SOUND_WAV;
    if (format == 0)
        return 0;
    unsigned flags = format | (std::strncmp(name, kClickSound, kClickPrefix) == 0 ? SOUND_STATIC : SOUND_STREAMED);
    // Music: a case-sensitive "BGM" prefix, or one of the jingles.
    bool music = std::strncmp(name, "BGM", 3) == 0;
    for (const char* jingle : kJingles)
        music = music || std::strcmp(name, jingle) == 0;
    return music ? flags | SOUND_MUSIC : flags;
}

} // namespace

SoundManager& SoundManager::getInstance()
{
    static SoundManager s_instance;
    return s_instance;
}

SoundManager::SoundManager()
{
    BuildSoundTable();
}

SoundManager::~SoundManager()
{
    unInit();
}

void SoundManager::BuildSoundTable()
{
    // The registry decides how many entries the data root holds.
    const int rootCount = FileManager::_GetResIdsFromDvdFolder("", nullptr, 0);
    // A negative count would turn into a huge size_t, so it is raised to 0 first.
    std::vector<int> ids(static_cast<size_t>(std::max(rootCount, 0)));
    FileManager::_GetResIdsFromDvdFolder("", ids.data(), rootCount);
    for (int id : ids) {
        const unsigned flags = FlagsOfName(FileManager::_GetName(id));
        if (flags == 0)
            continue;
        Row row;
        row.id = id;
        row.flags = flags;
        // Clicks may overlap, so they get several instances; a streamed sound has one.
        row.limit = (flags & SOUND_STATIC) ? kClickLimit : 1;
        m_rows.push_back(std::move(row));
    }
}

bool SoundManager::IsMusic(const Row& row)
{
    return (row.flags & SOUND_MUSIC) != 0;
}

const char* SoundManager::NameOf(const Row& row) const
{
    return FileManager::_GetName(row.id);
}

// Matches a jingle name anywhere inside the sound's name, while FlagsOfName requires the whole
// name to be equal.
bool SoundManager::IsJingle(const Row& row) const
{
    const char* name = NameOf(row);
    return std::any_of(std::begin(kJingles), std::end(kJingles),
                       [name](const char* jingle) { return std::strstr(name, jingle) != nullptr; });
}

int SoundManager::FindRow(int id) const
{
    // Negative ids stand for no sound and never match a row.
    if (id < 0)
        return -1;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].id == id)
            return static_cast<int>(row);
    }
    return -1;
}

int SoundManager::FindRowByName(const char* name) const
{
    return name && *name ? FindRow(FileManager::_GetId(name)) : -1;
}

int SoundManager::GetInstanceCount(int id) const
{
    const int row = FindRow(id);
    return row < 0 ? 0 : static_cast<int>(m_rows[static_cast<size_t>(row)].instances.size());
}

CSound* SoundManager::GetInstance(int id, int instance) const
{
    const int row = FindRow(id);
    if (row < 0)
        return nullptr;
    const auto& instances = m_rows[static_cast<size_t>(row)].instances;
    return instance >= 0 && static_cast<size_t>(instance) < instances.size()
        ? instances[static_cast<size_t>(instance)].get()
        : nullptr;
}

bool SoundManager::IsReplayPlaying() const
{
    // The application may have no replay manager; both replay queries then answer false.
    const ReplayManager* replay = Application::GetInstance().m_replayManager;
    return replay && replay->GetState() == ReplayManager::STATE_PLAYING;
}

bool SoundManager::IsReplayRecording() const
{
    const ReplayManager* replay = Application::GetInstance().m_replayManager;
    return replay && replay->GetState() == ReplayManager::STATE_RECORDING;
}

engine::core::vector3d<engine::f32> SoundManager::convertVisual3DToSound3D(const engine::core::vector3d<engine::f32>& v)
{
    // Scales by a hundredth: 250 visual units become 2.5 in sound space.
    return v * 0.01f;
}

void SoundManager::allocBuffers()
{
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].flags & SOUND_PRELOAD)
            _getSoundData(static_cast<int>(row));
    }
}

// Keeps a static sound's instance ready between plays; streamed sounds are ignored. Holds are
// counted, so each one needs its own Release.
void SoundManager::Hold(int id)
{
    const int row = FindRow(id);
    if (row < 0 || !(m_rows[static_cast<size_t>(row)].flags & SOUND_STATIC))
        return;
    Row& entry = m_rows[static_cast<size_t>(row)];
    // Counted even when no instance can be made now, because ReapRow looks at the count to decide
    // whether a later play's instance stays.
    ++entry.holds;
    // Without an OpenAL context nothing is made yet; a later play's instance stays.
    if (!(m_flags & FLAG_INITIALISED) || !entry.instances.empty())
        return;
    std::unique_ptr<CSound> instance = CreateInstance(row);
    if (!instance) {
        Logs::errorf("the sound \"%s\" cannot be read; it is not held ready", NameOf(entry));
        return;
    }
    entry.instances.push_back(std::move(instance));
}

// Only lowers the count. Once it reaches 0, the next update erases the idle instance and may
// release its data.
void SoundManager::Release(int id)
{
    const int row = FindRow(id);
    if (row >= 0 && m_rows[static_cast<size_t>(row)].holds > 0)
        --m_rows[static_cast<size_t>(row)].holds;
}

void SoundManager::unInit()
{
    // m_flags is cleared below, so a second call, such as the destructor's after an explicit one,
    // does nothing.
    if (!(m_flags & FLAG_INITIALISED))
        return;
    // Not stopAllSounds: it asks the application about the replay, and the
    // manager's destructor runs this at exit, when the application (a
    // function-local static made after it) may be gone already.
    for (Row& row : m_rows) {
        StopInstances(row, 0);
        row.instances.clear();
    }
    // The order matters: instances are gone before the source pool and their data, and the context
    // closes last because OpenAL calls need a current one.
    DestroyALSourcesPool();
    for (Row& row : m_rows)
        row.data.reset();
    CloseContext();
    // A later init starts the session from scratch.
    m_flags = 0;
    m_deactivations = 0;
    m_isSoundInitialized = false;
    s_bAudioInterrupted = false;
}

// Returns the index of an instance to play, or -1 when a new one is needed and cannot be made.
int SoundManager::_getReadySound(int row)
{
    auto& instances = m_rows[static_cast<size_t>(row)].instances;
    const size_t count = instances.size();
    const int limit = m_rows[static_cast<size_t>(row)].limit;
    // At most two instances of a multi-instance sound overlap.
    if (limit > 1 && count > 1) {
        // Stops all but the newest, as new instances are appended at the back. Any that then
        // reports ready is picked up by the search below.
        for (size_t i = 0; i + 1 < count; ++i)
            instances[i]->Stop(0);
    }
    for (size_t i = 0; i < count; ++i) {
        if (instances[i]->GetStatus() == CSound::STATUS_READY)
            return static_cast<int>(i);
    }
    if (count == 0 || static_cast<int>(count) < limit) {
        std::unique_ptr<CSound> instance = CreateInstance(row);
        if (!instance)
            return -1;
        instances.push_back(std::move(instance));
        return static_cast<int>(count);
    }
    // At the limit the oldest instance is cut off and reused, so playing a sound of limit 1 again
    // takes over its only instance.
    instances.front()->Stop(0);
    return 0;
}

std::unique_ptr<CSound> SoundManager::CreateInstance(int row)
{
    Row& entry = m_rows[static_cast<size_t>(row)];
    CSoundData* data = _getSoundData(row);
    if (!data)
        return nullptr;
    if (entry.flags & SOUND_STATIC)
        return std::make_unique<StaticSound>(data);
    auto stream = std::make_unique<StreamingSound>(data);
    if (stream->HasDecoder())
        return stream;
    // Data loaded just for this failed stream is released, but not while other instances of the
    // row are using it.
    if (entry.instances.empty())
        ReleaseData(entry);
    return nullptr;
}

// Loads a row's data on first use and shares it afterwards. A refused file leaves the row without
// data, so the next request tries again.
CSoundData* SoundManager::_getSoundData(int row)
{
    Row& entry = m_rows[static_cast<size_t>(row)];
    if (entry.data)
        return entry.data.get();
    if (entry.flags & SOUND_SWAV) {
        // A ".swav" is always streamed, as 22050 Hz stereo.
        entry.data = std::make_unique<CSoundData>(entry.flags, entry.id, kSwavRate, kSwavChannels, nullptr, 0);
        return entry.data.get();
    }
    // For a streamed sound this decoder only supplies the rate and channel count; no bytes are
    // kept, and the byte count stays 0.
    CSoundDecoderMSWAV decoder(NameOf(entry));
    if (!decoder.IsValid())
        return nullptr;
    const int channels = decoder.GetChannel();
    std::unique_ptr<char[]> bytes;
    int byteCount = 0;
    if (entry.flags & SOUND_STATIC) {
        const int total = decoder.GetTotalSamples();
        // Room for everything Decode may write, including the padding of the last block, computed
        // in 64 bits so the product cannot overflow. make_unique zeroes the array, so any part
        // left undecoded is silence.
        const int64_t size = std::max<int64_t>(decoder.GetPCMSize(), int64_t(total) * channels * 2);
        bytes = std::make_unique<char[]>(static_cast<size_t>(size));
        decoder.Decode(reinterpret_cast<short*>(bytes.get()), total, false);
        // Leaves the padding out of the played length: a mono sound of 1010 total and 1000
        // effective samples fills 2020 bytes, but 2000 are handed on.
        const int64_t effective = int64_t(decoder.GetNbEffectiveSamples()) * channels * 2;
        byteCount = static_cast<int>(effective != 0 ? std::min(effective, size) : decoder.GetPCMSize());
    }
    entry.data = std::make_unique<CSoundData>(entry.flags, entry.id, decoder.GetSamplingRate(), channels,
                                              std::move(bytes), byteCount);
    return entry.data.get();
}

void SoundManager::ReleaseData(Row& row)
{
    // Rows flagged SOUND_KEEP_DATA hold on to their data until unInit.
    if (!(row.flags & SOUND_KEEP_DATA))
        row.data.reset();
}

void SoundManager::update(double ms)
{
    MAIN_THREAD_ONLY();
    if (!(m_flags & FLAG_INITIALISED))
        return;
    // Has to come before ReapRow, which adds this update's keep-playing commands.
    if (IsReplayRecording()) {
        // Commands collect from one update to the next.
        std::fill(std::begin(m_replay), std::end(m_replay), SReplayData());
        m_replayCount = 0;
    }
    // Fractions of a millisecond are dropped: 16.7 counts as 16.
    const int step = static_cast<int>(ms);
    m_otherAudioTimer += step;
    if (m_otherAudioTimer > kOtherAudioCheckMs) {
        m_otherAudioTimer = 0;
        if ((m_flags & FLAG_OTHER_AUDIO) || Application::s_isOS30Available)
            CheckForOtherAudioPlaying();
    }
    // Only sets the flag; nothing here clears it when other audio starts again.
    if (!OtherAudioPlays())
        m_flags |= FLAG_NO_OTHER_AUDIO;
    m_activeCount = 0;
    for (size_t row = 0; row < m_rows.size(); ++row)
        ReapRow(static_cast<int>(row), step);
}

void SoundManager::ReapRow(int row, int ms)
{
    Row& entry = m_rows[static_cast<size_t>(row)];
    // The index moves on only past instances that stay; after an erase, the next instance has slid
    // into position j.
    for (size_t j = 0; j < entry.instances.size();) {
        CSound& instance = *entry.instances[j];
        instance.Update(ms);
        if (instance.GetStatus() == CSound::STATUS_READY) {
            // Skips the active count as well, since a held idle instance is not playing.
            if (entry.holds > 0) { // a held sound keeps its ready instance for the next play
                ++j;
                continue;
            }
            entry.instances.erase(entry.instances.begin() + static_cast<long>(j));
            // The last instance has been destroyed by now, so nothing uses the data any more.
            if (entry.instances.empty())
                ReleaseData(entry);
            continue;
        }
        // Repeated on every update, because the recorded commands are cleared each time; it covers
        // looping sounds and those with "BGM" anywhere in their name.
        if (instance.GetStatus() == CSound::STATUS_PLAYING && entry.recorded &&
            (std::strstr(NameOf(entry), "BGM") || instance.IsLooping()))
            AddReplayCmd(SReplayData::CMD_KEEP_PLAYING, row, instance.IsLooping(), instance.GetAbsoluteVolume(), 0);
        ++m_activeCount;
        ++j;
    }
}
