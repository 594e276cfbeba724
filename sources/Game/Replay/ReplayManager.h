#pragma once
// Records every frame of play into a ring of fixed-size frames in
// "replay.sav" (Documents), and plays the ring back at any speed, either
// way, seeks in it and marks a window of it for upload.
//
// A frame is every registered participant's slice, in registration order.
// With frames of F bytes the ring has B blocks of K frames: K = 32768 / F,
// B = 3600 / K. The file is the header (ReplayHeader) and then the blocks,
// block b at 14932 + b x F x K. Recording writes whole blocks as they fill
// (and the part of the last block when it stops); playback reads a block
// when it needs one and applies frames from memory.
//
// Bad files are refused with a logged error: playback never starts on a
// header whose ring does not match the participants or the file's own
// shape, so frame indexes always stay inside the ring. A recording keeps
// its header as sound as a file must be, and the participants' slices fill
// each frame exactly (both asserted in Debug builds).

#include "Game/Replay/ReplayHeader.h"
#include "IO/DataStream/BufferStream.h"

#include <memory>
#include <string>
#include <vector>

class IReplayable;
class Stream;

class ReplayManager
{
public:
    enum EState
    {
        STATE_STOPPED = 0,
        STATE_PLAYING = 1,
        STATE_RECORDING = 2,
        STATE_PAUSED = 3,
    };

    static constexpr char REPLAY_FILE_NAME[] = "replay.sav";

    ReplayManager();
    // Forgets the participants and closes the file without writing: a
    // recording still running loses its unwritten frames.
    virtual ~ReplayManager();
    ReplayManager(const ReplayManager&) = delete;
    ReplayManager& operator=(const ReplayManager&) = delete;

    // Null: creates or empties "replay.sav" in Documents. A name: opens that
    // file of Documents and reads its header. False, with the manager as it
    // was, when the file cannot be opened or its header read.
    virtual bool Init(const char* name);
    // Records or plays one step of dt seconds; nothing in the other states.
    virtual void update(double dt);

    // Null ignored; no duplicate check.
    void Register(IReplayable* participant);
    // Removes the first entry of the participant, keeping the order.
    void Unregister(IReplayable* participant);

    void SwitchState(EState state);
    // From playing or recording; nothing otherwise.
    void Pause();
    // Back to the state Pause left.
    void Resume();

    // Seconds since the first stored frame.
    double GetCurTime() const;
    // Jumps to t seconds after the first stored frame; nothing is applied
    // until the next update.
    void GotoTime(double t);
    // Moves the clock by delta seconds within the stored frames.
    void SeekTime(double delta);
    // Marks the upload window (seconds after the first frame) and writes the
    // header.
    void UpdatePlaybackDuration(double start, double end);
    // Applies a frame of the ring; -1 is the current frame.
    void ReadFrame(int frame);

    EState GetState() const { return m_state; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    void SetLoop(bool loop) { m_loop = loop; }
    double GetDuration() const { return m_duration; }
    int GetCurrentFrame() const { return m_currentFrame; }
    const ReplayHeader& GetHeader() const { return m_header; }
    // The skater puts its configuration here; the game mode comes with it.
    void SetConfiguration(const uint8_t (&image)[SkaterConfiguration::IMAGE_SIZE], int32_t gameMode);
    // The replay file, or null before Init.
    Stream* GetReplayFile() const { return m_file.get(); }
    const std::string& GetPath() const { return m_path; }
    // False once a write to the file failed since it was opened or the last
    // recording started: the file does not hold the replay whole.
    bool IsKeptWhole() const { return !m_saveFailed; }

protected:
    // Opens the replay file for reading and writing, emptied when asked; null
    // when it cannot be opened. Tests put their own file here.
    virtual std::unique_ptr<Stream> OpenFile(const std::string& path, bool truncate);

private:
    bool StartRecording();
    bool StartPlayback();
    void StopRecording();
    void StopPlayback();
    void RecordStep(double dt);
    void PlaybackStep(double dt);
    // The clock kept within the stored frames, or wrapped when looping.
    void ApplyEndRule();
    int NearestFrame(double t) const;
    // Ring position of a frame counted from the first stored frame.
    int PositionOf(int frame) const;
    double FirstTime() const { return m_header.m_frameTimes[m_header.m_firstFrame]; }
    bool ReadHeader(Stream& file, const std::string& path, ReplayHeader& header);
    void WriteHeader();
    void WriteBlock(int block, int bytes);
    // Names the first failed write of a recording, such as on a full disk.
    void ReportWrite(bool written);
    void LoadBlock(int block);

    std::vector<IReplayable*> m_participants;
    // The sum of the participants' slice sizes: the frame size they need.
    int64_t m_participantBytes = 0;
    BufferStream m_buffer;
    std::unique_ptr<Stream> m_file;
    std::string m_path;
    EState m_state = STATE_STOPPED;
    EState m_stateBeforePause = STATE_STOPPED;
    ReplayHeader m_header;
    double m_clock = 0.0;
    double m_duration = 0.0;
    float m_speed = 1.0f;
    int m_currentFrame = 0;
    int m_previousFrame = -1;
    int m_bufferedBlock = -1;
    // A write of this recording failed and was reported.
    bool m_saveFailed = false;
    int m_ringSize = 1;
    bool m_loop = false;
    bool m_forceRead = false;
    bool m_readAll = true;
    bool m_skipIdle = true;
};
