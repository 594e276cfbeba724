/*
 * Runs a small state machine that records participants' slices into a ring file and applies them
 * back. update hands a step to RecordStep or PlaybackStep, and both work through m_buffer, which
 * holds one block at a time: recording fills it for WriteBlock, playback has ReadFrame fill it
 * through LoadBlock. Init must open a file before either can start, and the set of participants
 * must not change while one runs, since their slices make up the frame size. Frame numbers are
 * slots in the ring, so order in time comes from PositionOf or from walking on from m_firstFrame.
 */
#include "Game/Replay/ReplayManager.h"

#include "Core/Logs.h"
#include "Game/Replay/IReplayable.h"
#include "IO/DataStream/FileStream.h"
#include "IO/FileSystem/FileSystemIPhone.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstring>

constexpr char ReplayManager::REPLAY_FILE_NAME[];

namespace {

constexpr int kBufferMode = Stream::MODE_READ | Stream::MODE_WRITE;

} // namespace

ReplayManager::ReplayManager() = default;

ReplayManager::~ReplayManager() = default;

std::unique_ptr<Stream> ReplayManager::OpenFile(const std::string& path, bool truncate)
{
    auto file = std::make_unique<FileStream>();
    if (!file->Open(path.c_str(), kBufferMode | (truncate ? Stream::MODE_CREATE : 0)))
        return nullptr;
    return file;
}

bool ReplayManager::Init(const char* name)
{
    // Stopping comes first so that a recording still running is written to the file it belongs to,
    // before m_file is replaced.
    SwitchState(STATE_STOPPED);
    const std::string path = FileSystemIPhone::getDocumentsPath() + (name ? name : REPLAY_FILE_NAME);
    std::unique_ptr<Stream> file = OpenFile(path, name == nullptr);
    if (!file) {
        Logs::errorf("replay file \"%s\" cannot be opened", path.c_str());
        return false;
    }
    if (name) {
        // The header is read into a temporary, so a refused file leaves m_header and the open file
        // untouched.
        auto header = std::make_unique<ReplayHeader>();
        if (!ReadHeader(*file, path, *header))
            return false;
        if (const char* problem = header->ProblemWithRing()) {
            Logs::errorf("replay file \"%s\" is refused: %s", path.c_str(), problem);
            return false;
        }
        m_header = *header;
        m_ringSize = m_header.RingSize();
    }
    m_file = std::move(file);
    m_path = path;
    m_saveFailed = false;
    m_buffer.Open(kBufferMode, std::clamp(m_header.m_blockSize, 0, ReplayHeader::BLOCK_CAPACITY), nullptr);
    // The buffer holds nothing of the new file yet; -1 matches no block and makes the next
    // LoadBlock read.
    m_bufferedBlock = -1;
    return true;
}

void ReplayManager::Register(IReplayable* participant)
{
    if (!participant)
        return;
    participant->InitReplayable();
    m_participants.push_back(participant);
    m_participantBytes += participant->GetReplaySize();
}

// A participant registered twice keeps its other entry. It must still be alive here, because its
// slice size is taken off the total.
void ReplayManager::Unregister(IReplayable* participant)
{
    const auto it = std::find(m_participants.begin(), m_participants.end(), participant);
    if (it == m_participants.end())
        return;
    participant->UninitReplayable();
    m_participantBytes -= participant->GetReplaySize();
    m_participants.erase(it);
    assert(m_participantBytes >= 0 && "a participant's slice keeps the size it registered with");
}

// Playing and recording start only from the stopped state, and a refused start leaves the manager
// stopped. A paused manager goes on through Resume, not by asking for its former state here.
void ReplayManager::SwitchState(EState state)
{
    switch (state) {
    case STATE_STOPPED:
        // The state under the pause is restored first, so that stopping a paused recording still
        // writes its last frames and a paused playback still gives its participants their exit
        // call.
        if (m_state == STATE_PAUSED)
            m_state = m_stateBeforePause;
        if (m_state == STATE_RECORDING)
            StopRecording();
        else if (m_state == STATE_PLAYING)
            StopPlayback();
        m_state = STATE_STOPPED;
        break;
    case STATE_PLAYING:
        if (m_state == STATE_STOPPED && StartPlayback())
            m_state = STATE_PLAYING;
        break;
    case STATE_RECORDING:
        if (m_state == STATE_STOPPED && StartRecording())
            m_state = STATE_RECORDING;
        break;
    case STATE_PAUSED:
        Pause();
        break;
    }
}

void ReplayManager::Pause()
{
    if (m_state != STATE_PLAYING && m_state != STATE_RECORDING)
        return;
    m_stateBeforePause = m_state;
    m_state = STATE_PAUSED;
}

void ReplayManager::Resume()
{
    if (m_state == STATE_PAUSED)
        m_state = m_stateBeforePause;
}

void ReplayManager::SetConfiguration(const uint8_t (&image)[SkaterConfiguration::IMAGE_SIZE], int32_t gameMode)
{
    std::memcpy(m_header.m_configuration, image, sizeof image);
    m_header.m_gameMode = gameMode;
}

bool ReplayManager::StartRecording()
{
    if (!m_file) {
        Logs::errorf("recording needs a replay file");
        return false;
    }
    // The sum is 64 bits wide and is checked before SetFrameSize narrows it to int and divides by
    // it.
    if (m_participantBytes <= 0 || m_participantBytes > ReplayHeader::BLOCK_CAPACITY) {
        Logs::errorf("recording refused: frames of %lld bytes (1 to %d allowed)",
                     static_cast<long long>(m_participantBytes), ReplayHeader::BLOCK_CAPACITY);
        return false;
    }
    m_header.ClearRing();
    m_header.SetFrameSize(static_cast<int>(m_participantBytes));
    m_ringSize = m_header.RingSize();
    m_clock = 0.0;
    m_currentFrame = 0;
    m_previousFrame = -1;
    m_bufferedBlock = -1;
    m_buffer.Open(kBufferMode, m_header.m_blockSize, nullptr);
    m_saveFailed = false;
    // The file now describes a ring without frames, which StartPlayback refuses, until
    // StopRecording writes the final header.
    WriteHeader();
    return true;
}

// m_currentFrame is the slot that would be recorded next, so its index in the block is the number
// of frames not yet written. With 32 frames a block and slot 70 next, block 2 gets 6 frames. When
// a block has just been filled the count is 0 and WriteBlock does nothing. Once the ring has
// wrapped, the rest of that block in the file holds the oldest stored frames, which is why only
// the new part is written.
void ReplayManager::StopRecording()
{
    WriteHeader();
    WriteBlock(m_currentFrame / m_header.m_framesPerBlock,
               m_header.m_frameSize * (m_currentFrame % m_header.m_framesPerBlock));
}

void ReplayManager::RecordStep(double dt)
{
    // A changed total would put slices outside the frame layout fixed at the start, so this is
    // tested before anything of the step is stored.
    if (m_participantBytes != m_header.m_frameSize) {
        Logs::errorf("the replay participants changed during a recording; it stops");
        SwitchState(STATE_STOPPED);
        return;
    }
    ReplayHeader& h = m_header;
    m_clock += dt;
    h.m_frameTimes[m_currentFrame] = static_cast<float>(m_clock);
    h.m_storedFrames = std::min(h.m_storedFrames + 1, m_ringSize);
    // Until the ring is full the first frame stays at 0; after that it is the slot following the
    // newest one. In a full ring of 3584 with slot 5 just recorded, the first is (3584 + 5 - 3583)
    // % 3584 = 6 and the last comes out as 5.
    h.m_firstFrame = (m_ringSize + m_currentFrame - (h.m_storedFrames - 1)) % m_ringSize;
    h.m_lastFrame = (h.m_storedFrames - 1 + h.m_firstFrame) % m_ringSize;
    h.m_windowStart = h.m_firstFrame;
    h.m_windowEnd = h.m_lastFrame;

    const int indexInBlock = m_currentFrame % h.m_framesPerBlock;
    int sliceStart = h.m_frameSize * indexInBlock;
    for (IReplayable* participant : m_participants) {
        // Seeking to each slice's own start keeps a participant that wrote the wrong length from
        // shifting the slices after it.
        m_buffer.Seek(sliceStart, Stream::SEEK_FROM_START);
        participant->UpdateRecordReplay(m_buffer);
        sliceStart += participant->GetReplaySize();
        assert(m_buffer.Tell() == sliceStart && "a participant wrote more or less than its slice");
    }
    // The block is saved before the next frame reuses the buffer from its beginning.
    if (indexInBlock == h.m_framesPerBlock - 1)
        WriteBlock(m_currentFrame / h.m_framesPerBlock, h.m_blockSize);

    m_previousFrame = m_currentFrame;
    m_currentFrame = (m_currentFrame + 1) % m_ringSize;
    assert(!m_header.ProblemWithRing() && "recording keeps the ring's header sound");
}

bool ReplayManager::StartPlayback()
{
    if (!m_file) {
        Logs::errorf("playback needs a replay file");
        return false;
    }
    auto header = std::make_unique<ReplayHeader>();
    if (!ReadHeader(*m_file, m_path, *header))
        return false;
    if (const char* problem = header->ProblemForPlayback(static_cast<int>(m_participantBytes))) {
        Logs::errorf("replay file \"%s\" cannot be played: %s", m_path.c_str(), problem);
        return false;
    }
    // This also replaces the configuration and game mode with those of the recording.
    m_header = *header;
    m_ringSize = m_header.RingSize();
    m_bufferedBlock = -1;
    m_buffer.Open(kBufferMode, m_header.m_blockSize, nullptr);
    m_forceRead = true;
    m_duration = static_cast<double>(m_header.m_frameTimes[m_header.m_lastFrame]) - FirstTime();
    m_clock = FirstTime();
    // The clock starts at the first frame but the current frame at the last. The first forward
    // step then looks like a wrap from the end, so PlaybackStep passes over the frames from
    // position 0 on and their one-shot events are not lost.
    m_currentFrame = m_previousFrame = m_header.m_lastFrame;
    for (IReplayable* participant : m_participants)
        participant->EnterPlaybackReplay();
    return true;
}

// Playback ends with the last stored frame applied, wherever the clock was, and the participants
// hear of the exit only after that.
void ReplayManager::StopPlayback()
{
    m_clock = FirstTime() + m_duration;
    m_currentFrame = m_previousFrame = NearestFrame(m_clock);
    // With every participant gone there is nobody to put at the end.
    if (m_participants.empty())
        return;
    ReadFrame(-1);
    for (IReplayable* participant : m_participants)
        participant->ExitPlaybackReplay();
}

// Moves the clock, finds the frame nearest to it and applies the frames on the way. m_readAll lets
// participants that take part in every frame read, and m_skipIdle lets the others read; ReadFrame
// looks at both.
void ReplayManager::PlaybackStep(double dt)
{
    if (m_participantBytes != m_header.m_frameSize) {
        Logs::errorf("the replay participants changed during playback; it stops");
        SwitchState(STATE_STOPPED);
        return;
    }
    const double step = m_speed * dt;
    if (step != 0.0) {
        m_clock += step;
        ApplyEndRule();
    }
    m_previousFrame = m_currentFrame;
    m_currentFrame = NearestFrame(m_clock);
    // Standing still or going backwards passes over no frames, so one-shot events are not fired
    // during a rewind.
    if (step <= 0.0)
        m_previousFrame = m_currentFrame;

    const int stored = m_header.m_storedFrames;
    int n = PositionOf(m_currentFrame);
    const int p = PositionOf(m_previousFrame);
    m_readAll = m_skipIdle = true;
    if (n == p && !m_forceRead) {
        // The frame did not change: only participants without one-shot events read it again.
        m_readAll = false;
        ReadFrame(m_currentFrame);
    } else {
        m_skipIdle = false;
        // A smaller position after a forward step means the clock wrapped. With 100 stored frames,
        // going from position 98 to 1 makes n 101, so k runs over 99 and 100, which are positions
        // 99 and 0, before the frame at position 1 is applied.
        if (n < p)
            n += stored;
        for (int k = p + 1; k < n; ++k) {
            m_previousFrame = ((k % stored) + m_header.m_firstFrame) % m_ringSize;
            ReadFrame(m_previousFrame);
        }
        // Only the frame landed on is read by both kinds of participant.
        m_skipIdle = true;
        ReadFrame(m_currentFrame);
    }
    m_forceRead = false;
}

void ReplayManager::update(double dt)
{
    if (m_state == STATE_RECORDING)
        RecordStep(dt);
    else if (m_state == STATE_PLAYING)
        PlaybackStep(dt);
}

// When looping, the overshoot is kept: with a first time of 2 s and a duration of 10 s, a clock of
// 12.5 becomes 2.5.
void ReplayManager::ApplyEndRule()
{
    const double first = FirstTime();
    const double end = first + m_duration;
    if (m_clock < first)
        m_clock = m_loop ? m_clock + m_duration : first;
    else if (m_clock > end)
        m_clock = m_loop ? m_clock - m_duration : end;
}

// Adding the ring size keeps the left side of the modulo from going negative. With a ring of 3584
// and first frame 3580, slot 5 is position 9.
int ReplayManager::PositionOf(int frame) const
{
    return (m_ringSize + frame - m_header.m_firstFrame) % m_ringSize;
}

// Walks from the oldest frame to the first one not earlier than t, stopping at the last stored
// frame, then compares it with the one before; a tie goes to the earlier. For times 1.0, 1.5 and
// 2.0 and t = 1.7, the walk stops at 2.0 and 1.5 wins by 0.2 to 0.3.
int ReplayManager::NearestFrame(double t) const
{
    const float* times = m_header.m_frameTimes;
    int frame = m_header.m_firstFrame;
    int position = 0;
    while (position < m_header.m_storedFrames - 1 && times[frame] < t) {
        frame = (frame + 1) % m_ringSize;
        ++position;
    }
    // The slot before the first stored frame is not part of the recording in time order, so it is
    // not a candidate.
    if (position == 0)
        return frame;
    const int before = (frame + m_ringSize - 1) % m_ringSize;
    return std::fabs(times[before] - t) <= std::fabs(times[frame] - t) ? before : frame;
}

double ReplayManager::GetCurTime() const
{
    const double time = m_clock - FirstTime();
    return time < 0.0 ? time + m_duration : time;
}

void ReplayManager::GotoTime(double t)
{
    m_clock = FirstTime() + t;
    m_previousFrame = m_currentFrame;
    // Setting both frames makes the jump pass over nothing, so events between the old and the new
    // place do not fire.
    m_currentFrame = m_previousFrame = NearestFrame(m_clock);
}

void ReplayManager::SeekTime(double delta)
{
    if (delta != 0.0) {
        m_clock += delta;
        ApplyEndRule();
    }
    m_previousFrame = m_currentFrame;
    m_currentFrame = NearestFrame(m_clock);
    if (delta <= 0.0)
        m_previousFrame = m_currentFrame;
}

void ReplayManager::UpdatePlaybackDuration(double start, double end)
{
    m_header.m_windowStart = NearestFrame(FirstTime() + start);
    m_header.m_windowEnd = NearestFrame(FirstTime() + end);
    WriteHeader();
}

void ReplayManager::ReadFrame(int frame)
{
    if (frame == -1)
        frame = m_currentFrame;
    const ReplayHeader& h = m_header;
    // Callers outside the class can pass any number, and a header without a shape would divide by
    // zero below.
    if (h.m_framesPerBlock <= 0 || frame < 0 || frame >= h.RingSize()) {
        Logs::errorf("replay frame %d is outside the ring", frame);
        return;
    }
    if (m_participantBytes != h.m_frameSize) {
        Logs::errorf("replay frames of %d bytes do not fit the participants' %lld", h.m_frameSize,
                     static_cast<long long>(m_participantBytes));
        return;
    }
    LoadBlock(frame / h.m_framesPerBlock);
    int sliceStart = h.m_frameSize * (frame % h.m_framesPerBlock);
    for (IReplayable* participant : m_participants) {
        const bool everyFrame = participant->TakesPartInEveryFrame();
        if ((m_readAll && everyFrame) || (m_skipIdle && !everyFrame)) {
            m_buffer.Seek(sliceStart, Stream::SEEK_FROM_START);
            participant->UpdatePlaybackReplay(m_buffer);
        }
        // The offset moves on for a skipped participant too, since its slice is still in the
        // frame.
        sliceStart += participant->GetReplaySize();
    }
    assert(sliceStart == h.m_frameSize * (frame % h.m_framesPerBlock + 1) && "the slices fill their frame");
}

// Decodes without judging: the caller must run one of the header's checks before using it. The
// static buffer keeps 14932 bytes off the stack but is shared by all calls, so two must not run at
// once.
bool ReplayManager::ReadHeader(Stream& file, const std::string& path, ReplayHeader& header)
{
    static uint8_t bytes[ReplayHeader::SIZE];
    file.Seek(0, Stream::SEEK_FROM_START);
    if (file.Read(bytes, sizeof bytes) != static_cast<int>(sizeof bytes)) {
        Logs::errorf("replay file \"%s\" has no whole header", path.c_str());
        return false;
    }
    header.Read(bytes);
    return true;
}

void ReplayManager::WriteHeader()
{
    static uint8_t bytes[ReplayHeader::SIZE];
    if (!m_file)
        return;
    m_header.Write(bytes);
    m_file->Seek(0, Stream::SEEK_FROM_START);
    ReportWrite(m_file->Write(bytes, sizeof bytes) == static_cast<int>(sizeof bytes) && m_file->Flush());
}

void ReplayManager::WriteBlock(int block, int bytes)
{
    if (!m_file || bytes <= 0)
        return;
    // With blocks of 32000 bytes, block 2 starts at 14932 + 64000 = 78932.
    m_file->Seek(ReplayHeader::SIZE + block * m_header.m_blockSize, Stream::SEEK_FROM_START);
    m_buffer.Seek(0, Stream::SEEK_FROM_START);
    ReportWrite(m_file->Write(m_buffer.GetPtr(), bytes) == bytes && m_file->Flush());
}

// Logs only the first failure; Init and StartRecording clear the flag, so a full disk does not log
// again for every block.
void ReplayManager::ReportWrite(bool written)
{
    if (written || m_saveFailed)
        return;
    m_saveFailed = true;
    const size_t slash = m_path.rfind('/');
    Logs::errorf("could not save \"%s\": %s; the replay is not kept whole",
                 m_path.c_str() + (slash == std::string::npos ? 0 : slash + 1), std::strerror(errno));
}

// Reads the whole block even for one frame, so neighbouring frames are then applied without
// touching the file. Whoever changes the file, the block size or the buffer must set
// m_bufferedBlock to -1, or old bytes would pass for the block.
void ReplayManager::LoadBlock(int block)
{
    if (block == m_bufferedBlock)
        return;
    m_buffer.Seek(0, Stream::SEEK_FROM_START);
    if (m_file) {
        m_file->Seek(ReplayHeader::SIZE + block * m_header.m_blockSize, Stream::SEEK_FROM_START);
        m_buffer.Write(*m_file, m_header.m_blockSize);
    }
    m_bufferedBlock = block;
}
