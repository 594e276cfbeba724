/*
 * Drives the replay manager through recording, playback, pausing and its file, with fake
 * participants that note the frame numbers they are handed. While recording, each update stores
 * one frame, made of the participants' slices in order of registration, in a ring of blocks; whole
 * blocks go to the file and stopping adds the last part and the final header. Playback hands
 * frames from the ring back to the participants, and a flag on a participant decides whether it
 * also gets the frames passed over between two updates. Several tests compute file offsets, so
 * they depend on the sizes and the order set up by the fixture.
 */
#include "Game/Replay/ReplayManager.h"
#include "IO/DataStream/FileStream.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "support/CapturedLog.h"
#include "support/FakeReplayable.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::FakeReplayable;
using Reads = std::vector<int>;

// Builds the value from single bytes, lowest first, so the result does not depend on the machine's
// byte order: 0x0D, 0x01, 0, 0 give 13 + 256 = 269. Going through uint8_t first stops a negative
// char from filling the upper bits with ones.
uint32_t Le32(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(offset + i))) << (8 * i);
    return value;
}

// The inverse of Le32, used to change one header field in place; the length of the file stays the
// same.
void PutLe32(std::string& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<char>(value >> (8 * i));
}

// The game's five participants: chase camera, skater, board, world, and the
// sound manager, whose one-shot commands take part in every frame.
class ReplayManagerTest : public ::testing::Test
{
protected:
    // The slices add up to 269 bytes, in the order in which SetUp registers the participants.
    static constexpr int kFrameSize = 40 + 137 + 36 + 8 + 48;
    // A quarter of a second is exact in binary, so sums of steps can be compared for equality
    // without a tolerance.
    static constexpr double kStep = 0.25;

    void SetUp() override
    {
        // The folder has to be set first, since Init creates the replay file in it.
        FileSystemIPhone::setDocumentsPath(documents.path().c_str());
        ASSERT_TRUE(replay.Init(nullptr));
        for (FakeReplayable* participant : participants())
            replay.Register(participant);
    }

    std::vector<FakeReplayable*> participants() { return { &camera, &skater, &board, &world, &sound }; }

    // Records `frames` frames kStep seconds apart, then stops.
    void record(int frames)
    {
        replay.SwitchState(ReplayManager::STATE_RECORDING);
        ASSERT_EQ(replay.GetState(), ReplayManager::STATE_RECORDING);
        // The clock moves before the frame is stored, so frame i carries the time (i + 1) * kStep:
        // the first is at 0.25 and not at 0.
        for (int i = 0; i < frames; ++i)
            replay.update(kStep);
        replay.SwitchState(ReplayManager::STATE_STOPPED);
    }

    // Starts playback and applies the frame it starts on.
    void play()
    {
        replay.SwitchState(ReplayManager::STATE_PLAYING);
        ASSERT_EQ(replay.GetState(), ReplayManager::STATE_PLAYING);
        // An update without elapsed time applies the starting frame; its reads are then cleared so
        // that a test sees only what it causes itself.
        replay.update(0.0);
        clearReads();
    }

    void clearReads()
    {
        for (FakeReplayable* participant : participants())
            participant->reads.clear();
    }

    std::string file() const { return documents.read(ReplayManager::REPLAY_FILE_NAME); }

    // Members are destroyed in reverse order, so the manager goes before the participants it was
    // given and before the folder that holds its file.
    testsupport::ScratchFolder documents;
    FakeReplayable camera{ 40, false };
    FakeReplayable skater{ 137, false };
    FakeReplayable board{ 36, false };
    FakeReplayable world{ 8, false };
    // The one participant with the flag set: it gets each passed frame when playing forwards,
    // where the others get only the frame landed on.
    FakeReplayable sound{ 48, true };
    ReplayManager replay;
};

TEST_F(ReplayManagerTest, TheGameSetShapesTheRingAndTheFileHoldsEveryBlockOnceTheRingWraps)
{
    // A block holds at most 32768 bytes, so 121 frames of 269 fit and take 32549 bytes. The ring
    // may have at most 3600 frames, so there are 29 blocks (3600 / 121), which gives 3509 frames.
    // The file is the header of 14932 bytes and 29 * 32549 bytes of blocks, 958853 in all.
    record(3600);
    const ReplayHeader& header = replay.GetHeader();
    EXPECT_EQ(header.m_frameSize, 269);
    EXPECT_EQ(header.m_framesPerBlock, 121);
    EXPECT_EQ(header.m_blockSize, 32549);
    EXPECT_EQ(header.m_blockCount, 29);
    EXPECT_EQ(header.RingSize(), 3509);
    EXPECT_EQ(file().size(), 958853u);
    // Full: the oldest frame is the one after the newest (3599 mod 3509).
    EXPECT_EQ(header.m_storedFrames, 3509);
    EXPECT_EQ(header.m_lastFrame, 90);
    EXPECT_EQ(header.m_firstFrame, 91);
    EXPECT_FLOAT_EQ(header.m_frameTimes[90], 3600 * kStep);
    // Slot 91 was not overwritten in the second round. It still holds frame 91 of the recording,
    // stored at step 92, which is 3600 - 3508.
    EXPECT_FLOAT_EQ(header.m_frameTimes[91], (3600 - 3508) * kStep);
}

TEST_F(ReplayManagerTest, StoppingAfter130FramesWritesTheHeaderAnd9FramesOfTheSecondBlockFieldByField)
{
    uint8_t configuration[SkaterConfiguration::IMAGE_SIZE];
    // Each byte differs from its neighbours, so a copy that is shifted or cut short would show in
    // the comparison below.
    for (int i = 0; i < SkaterConfiguration::IMAGE_SIZE; ++i)
        configuration[i] = static_cast<uint8_t>(i);
    replay.SetConfiguration(configuration, 1);
    record(130);

    const std::string bytes = file();
    // 130 frames are one whole block of 121 and 9 more, and of the second block only those 9
    // frames are written.
    ASSERT_EQ(bytes.size(), 14932u + 32549u + 9u * kFrameSize);
    // In order: block size, frame size, block count, frames per block, first frame, last frame,
    // stored frames, and the first and last frame of the playback window.
    const uint32_t fields[] = { 32549, 269, 29, 121, 0, 129, 130, 0, 129 };
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(Le32(bytes, 4 * i), fields[i]) << "field " << i;
    float time;
    // The nine fields take 36 bytes and the table of frame times follows, four bytes each, so
    // frame 129 is at 36 + 516 = 552.
    const uint32_t bits = Le32(bytes, 36 + 4 * 129);
    std::memcpy(&time, &bits, 4);
    EXPECT_EQ(time, 130 * kStep);
    // The table has room for 3600 times whatever the ring size, so it ends at 36 + 14400 = 14436.
    // The configuration of 492 bytes comes next, and the number passed with it is at 14928, the
    // last four bytes of the header.
    EXPECT_EQ(bytes.compare(14436, 492, std::string(configuration, configuration + 492)), 0);
    EXPECT_EQ(Le32(bytes, 14928), 1u);
    // Frame 125 is frame 4 of block 1; the skater's slice follows the camera's.
    EXPECT_EQ(Le32(bytes, 14932 + 32549 + 4 * kFrameSize + 40), 125u);
}

TEST_F(ReplayManagerTest, PlaybackStartsAtTheFirstFrameAndSpeedTwoGivesInBetweenFramesOnlyToFlaggedParticipants)
{
    record(10);
    replay.SwitchState(ReplayManager::STATE_PLAYING);
    EXPECT_EQ(camera.enters, 1);
    EXPECT_EQ(sound.enters, 1);
    replay.update(0.0);
    EXPECT_EQ(skater.reads, Reads{ 0 });
    EXPECT_EQ(sound.reads, Reads{ 0 });
    clearReads();

    // At double speed one step covers 0.5 seconds, so playback goes from frame 0 to frame 2 and
    // passes frame 1 on the way.
    replay.SetSpeed(2.0f);
    replay.update(kStep);
    EXPECT_EQ(replay.GetCurrentFrame(), 2);
    EXPECT_EQ(sound.reads, (Reads{ 1, 2 }));
    EXPECT_EQ(skater.reads, Reads{ 2 });
    EXPECT_EQ(world.reads, Reads{ 2 });
    clearReads();

    // Standing still: only participants without one-shot events read again.
    replay.update(0.0);
    EXPECT_EQ(skater.reads, Reads{ 2 });
    EXPECT_EQ(sound.reads, Reads{});
}

TEST_F(ReplayManagerTest, SpeedMinusOneStopsAtTheFirstFrameAndStoppingAppliesTheLastFrame)
{
    record(10);
    play();
    replay.GotoTime(4 * kStep);
    replay.update(0.0);
    EXPECT_EQ(replay.GetCurrentFrame(), 4);
    clearReads();

    // Four steps lead from frame 4 back to frame 0; the other four stay there, and the state is
    // still playing and not stopped.
    replay.SetSpeed(-1.0f);
    for (int i = 0; i < 8; ++i)
        replay.update(kStep);
    EXPECT_EQ(replay.GetCurrentFrame(), 0);
    EXPECT_EQ(replay.GetCurTime(), 0.0);
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_PLAYING);
    // Backwards, frames are landed on, never passed: one-shot events are not replayed.
    EXPECT_EQ(skater.reads, (Reads{ 3, 2, 1, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(sound.reads, Reads{});
    clearReads();

    // Stopping hands over the newest frame, 9, wherever playback stood, so the participants end
    // where the recording ended.
    replay.SwitchState(ReplayManager::STATE_STOPPED);
    EXPECT_EQ(skater.reads, Reads{ 9 });
    EXPECT_EQ(camera.exits, 1);
    EXPECT_EQ(sound.exits, 1);
}

TEST_F(ReplayManagerTest, TheNearestFrameTakesTheEarlierOfTwoEquallyNearFrames)
{
    record(10);
    play();
    // Half a step lies exactly between frames 0 and 1 and goes to 0, while 0.6 goes to 1. Times
    // before the first frame or after the last are held at frame 0 or 9.
    const struct
    {
        double time;
        int frame;
    } cases[] = { { 0.5 * kStep, 0 }, { 0.6 * kStep, 1 }, { 0.4 * kStep, 0 },
                  { -5.0, 0 },        { 100.0, 9 },       { 9 * kStep, 9 } };
    for (const auto& c : cases) {
        replay.GotoTime(c.time);
        EXPECT_EQ(replay.GetCurrentFrame(), c.frame) << c.time;
    }
}

TEST_F(ReplayManagerTest, SeekingAndTheUploadWindowStayWithinTheStoredFrames)
{
    record(10);
    play();
    replay.SeekTime(3 * kStep);
    EXPECT_EQ(replay.GetCurrentFrame(), 3);
    // Standing still after a seek lands on the frame without passing the ones before.
    replay.update(0.0);
    EXPECT_EQ(skater.reads, Reads{ 3 });
    EXPECT_EQ(sound.reads, Reads{});
    replay.SeekTime(100.0);
    EXPECT_EQ(replay.GetCurrentFrame(), 9);
    // The time is held back together with the frame: it is 2.25, the time of frame 9 counted from
    // frame 0, and not the 100 asked for.
    EXPECT_DOUBLE_EQ(replay.GetCurTime(), 9 * kStep);
    replay.SeekTime(-100.0);
    EXPECT_EQ(replay.GetCurrentFrame(), 0);

    // The window is given in seconds and saved at once as frame numbers: 0.5 and 1.5 become frames
    // 2 and 6, the last two of the nine header fields.
    replay.UpdatePlaybackDuration(2 * kStep, 6 * kStep);
    const std::string bytes = file();
    EXPECT_EQ(Le32(bytes, 28), 2u);
    EXPECT_EQ(Le32(bytes, 32), 6u);
}

TEST_F(ReplayManagerTest, FramesOutsideTheRingAreNotApplied)
{
    record(10);
    play();
    testsupport::CaptureLog();
    // The ring has slots 0 to 3508, so 3509 is the first number beyond it, although the header's
    // time table has room for more.
    replay.ReadFrame(3509);
    replay.ReadFrame(-2);
    const std::string log = testsupport::CapturedLog();
    EXPECT_EQ(skater.reads, Reads{});
    EXPECT_NE(log.find("replay frame 3509 is outside the ring"), std::string::npos);
    EXPECT_NE(log.find("replay frame -2 is outside the ring"), std::string::npos);
    // -1 is not treated as outside: here it applies frame 0, the one playback stands on.
    replay.ReadFrame(-1);
    replay.ReadFrame(7);
    EXPECT_EQ(skater.reads, (Reads{ 0, 7 }));
}

TEST_F(ReplayManagerTest, LoopingPlaybackWrapsAroundTheEnd)
{
    record(10);
    play();
    replay.SetLoop(true);
    replay.GotoTime(8 * kStep);
    replay.update(0.0);
    clearReads();
    // Playback lasts 9 * 0.25 = 2.25 seconds. From 2.0 the step leads to 2.5, which wraps to 0.25,
    // frame 1. The end and the start are the same moment, so frames 9 and 0 are both passed and
    // two steps give three reads.
    replay.update(2 * kStep);
    EXPECT_EQ(replay.GetCurrentFrame(), 1);
    EXPECT_EQ(sound.reads, (Reads{ 9, 0, 1 }));
}

TEST_F(ReplayManagerTest, PlaybackNeedsTheFramesOfTheParticipantsNowRegistered)
{
    record(10);
    replay.Unregister(&world);
    EXPECT_EQ(world.uninits, 1);
    testsupport::CaptureLog();
    // Without the world's 8 bytes a frame would have 261 bytes while the recording has 269.
    // Playback is refused before any participant is told to enter it.
    replay.SwitchState(ReplayManager::STATE_PLAYING);
    EXPECT_NE(testsupport::CapturedLog().find("frame size differs"), std::string::npos);
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_STOPPED);
    EXPECT_EQ(camera.enters, 0);

    // Registered again at the end, the frame size fits but the order does
    // not: the world now reads the sound manager's bytes.
    replay.Register(&world);
    play();
    // The world's slice is now the last 8 bytes of the frame, 261 to 268, which belong to the 48
    // bytes the sound manager wrote from 221 on.
    replay.update(kStep);
    EXPECT_EQ(world.reads, Reads{ -1 });
}

TEST_F(ReplayManagerTest, HostileHeadersAreRefusedAndPlaybackDoesNotStart)
{
    record(10);
    const std::string good = file();
    // Each entry damages a copy of a good file. Offsets 0 to 32 are the nine header fields. 30
    // blocks of 121 frames would need 3630 times, more than the table holds; 122 frames no longer
    // match the block size; 0xFFFFFFFF reads as -1; 3510 is one more than the ring. Offset 40 is
    // the time of frame 1, set to the bits of a float that is not a number. 14931 bytes are one
    // short of a header.
    const struct
    {
        const char* name;
        std::function<void(std::string&)> damage;
    } cases[] = {
        { "block size", [](std::string& b) { PutLe32(b, 0, 32548); } },
        { "frame size zero", [](std::string& b) { PutLe32(b, 4, 0); } },
        { "too many blocks", [](std::string& b) { PutLe32(b, 8, 30); } },
        { "frames per block", [](std::string& b) { PutLe32(b, 12, 122); } },
        { "first outside", [](std::string& b) { PutLe32(b, 16, 3509); } },
        { "last negative", [](std::string& b) { PutLe32(b, 20, 0xFFFFFFFF); } },
        { "stored beyond ring", [](std::string& b) { PutLe32(b, 24, 3510); } },
        { "nothing stored", [](std::string& b) { PutLe32(b, 24, 0); } },
        { "window outside", [](std::string& b) { PutLe32(b, 32, 5000); } },
        { "time not a number", [](std::string& b) { PutLe32(b, 40, 0x7FC00000); } },
        { "header cut", [](std::string& b) { b.resize(14931); } },
        { "halved", [](std::string& b) { b.resize(b.size() / 2); } },
        { "random",
          [](std::string& b) {
              // A fixed seed gives the same bytes on each run, so a failure can be repeated.
              std::mt19937 random(7);
              for (char& c : b)
                  c = static_cast<char>(random());
          } },
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        documents.write(ReplayManager::REPLAY_FILE_NAME, bytes);
        ReplayManager reader;
        testsupport::CaptureLog();
        const bool opened = reader.Init(ReplayManager::REPLAY_FILE_NAME);
        // The same participants in the same order as in the recording, so a refusal comes from the
        // damage and not from a different frame size.
        reader.Register(&camera);
        reader.Register(&skater);
        reader.Register(&board);
        reader.Register(&world);
        reader.Register(&sound);
        reader.SwitchState(ReplayManager::STATE_PLAYING);
        const std::string log = testsupport::CapturedLog();
        EXPECT_EQ(reader.GetState(), ReplayManager::STATE_STOPPED) << c.name;
        EXPECT_NE(log.find("replay.sav"), std::string::npos) << c.name << ": " << log;
        // A header that counts no frames is still well formed, so Init accepts it and only the
        // start of playback is refused.
        EXPECT_EQ(opened, std::string(c.name) == "nothing stored") << c.name;
    }
}

TEST_F(ReplayManagerTest, InitWithANameReadsTheFileAndWithoutOneEmptiesIt)
{
    record(10);
    ReplayManager reader;
    ASSERT_TRUE(reader.Init(ReplayManager::REPLAY_FILE_NAME));
    EXPECT_EQ(reader.GetHeader().m_storedFrames, 10);
    EXPECT_EQ(reader.GetPath(), documents.file(ReplayManager::REPLAY_FILE_NAME));

    // Copied now because the next Init, given no name, empties the same file.
    const std::string recorded = file();
    ReplayManager fresh;
    ASSERT_TRUE(fresh.Init(nullptr));
    EXPECT_EQ(file().size(), 0u);
    testsupport::CaptureLog();
    EXPECT_FALSE(fresh.Init("missing.sav"));
    EXPECT_NE(testsupport::CapturedLog().find("missing.sav"), std::string::npos);
    // A path longer than 255 characters is no problem.
    const std::string longName = std::string(200, 'a') + "/" + std::string(200, 'b') + "/replay.sav";
    documents.write(longName, recorded);
    ASSERT_TRUE(fresh.Init(longName.c_str()));
    EXPECT_EQ(fresh.GetHeader().m_storedFrames, 10);
}

// A replay file on a full disk: every write is refused.
class FullDiskFile : public FileStream
{
public:
    // Reports that no byte was written and sets errno, from which the reason in the expected
    // message comes.
    int Write(const void*, int) override
    {
        errno = ENOSPC;
        return 0;
    }
};

class FullDiskReplayManager : public ReplayManager
{
protected:
    // Replaces the stream the manager works on. The file itself opens and is created as usual, so
    // the manager gets as far as writing before it meets the full disk.
    std::unique_ptr<Stream> OpenFile(const std::string& path, bool) override
    {
        auto file = std::make_unique<FullDiskFile>();
        if (!file->Open(path.c_str(), Stream::MODE_READ | Stream::MODE_WRITE | Stream::MODE_CREATE))
            return nullptr;
        return file;
    }
};

// On a full disk the recording goes on in memory; the first failed write
// is named once, not each block after it.
TEST_F(ReplayManagerTest, AFailedWriteIsNamedOnceARecording)
{
    FullDiskReplayManager full;
    // Starting a fresh file writes nothing yet, so this succeeds even though each later write is
    // refused.
    ASSERT_TRUE(full.Init(nullptr));
    for (FakeReplayable* participant : participants())
        full.Register(participant);
    const std::string line =
        "ERROR: could not save \"replay.sav\": No space left on device; the replay is not kept whole\n";
    // The second round shows that the message is held back only within one recording: a new
    // recording names its own failure again, once.
    for (int recording = 0; recording < 2; ++recording) {
        testsupport::CaptureLog();
        full.SwitchState(ReplayManager::STATE_RECORDING);
        for (int i = 0; i < 300; ++i) // two whole blocks and the part of a third
            full.update(kStep);
        full.SwitchState(ReplayManager::STATE_STOPPED);
        EXPECT_EQ(testsupport::CapturedLog(), line) << recording;
    }
}

// A disk that fills once the first block is in: the header is rewritten in
// place, but the last part-block (five frames, within the C library's
// buffer) waits there until the flush, which the disk refuses. The file,
// not whole, is said to be so until a fresh one is made.
TEST_F(ReplayManagerTest, AFlushTheDiskRefusesIsNamedAndTheFileIsNotKeptWhole)
{
    testsupport::CaptureLog();
    {
        // The limit is exactly the header and one block. The last five frames, 5 * 269 = 1345
        // bytes, do not fit, and the limit is lifted at the end of this scope.
        testsupport::FileSizeLimit full(14932 + 32549);
        record(121 + 5);
    }
    EXPECT_EQ(testsupport::CapturedLog(),
              "ERROR: could not save \"replay.sav\": File too large; the replay is not kept whole\n");
    EXPECT_EQ(file().size(), 14932u + 32549u);
    EXPECT_FALSE(replay.IsKeptWhole());
    // A fresh file clears the mark left by the failed flush; until then the manager goes on saying
    // that the file is not whole.
    ASSERT_TRUE(replay.Init(nullptr));
    EXPECT_TRUE(replay.IsKeptWhole());
}

TEST_F(ReplayManagerTest, RecordingIsRefusedWithoutFramesOrWithFramesLargerThanABlock)
{
    for (FakeReplayable* participant : participants())
        replay.Unregister(participant);
    testsupport::CaptureLog();
    replay.SwitchState(ReplayManager::STATE_RECORDING);
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_STOPPED);

    // One byte more than a block can hold, so not even a single frame would fit; the log names the
    // size.
    FakeReplayable huge(32769, false);
    replay.Register(&huge);
    replay.SwitchState(ReplayManager::STATE_RECORDING);
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_STOPPED);
    EXPECT_NE(testsupport::CapturedLog().find("32769"), std::string::npos);

    // Exactly the largest size allowed: one frame fills a block, and 3600 blocks give a ring of
    // 3600 frames.
    FakeReplayable whole(32768, false);
    replay.Unregister(&huge);
    replay.Register(&whole);
    replay.SwitchState(ReplayManager::STATE_RECORDING);
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_RECORDING);
    EXPECT_EQ(replay.GetHeader().RingSize(), 3600);
    replay.SwitchState(ReplayManager::STATE_STOPPED);
}

TEST_F(ReplayManagerTest, PauseHoldsRecordingOrPlaybackAndResumeReturnsToIt)
{
    // With nothing running there is nothing to hold, so the state stays stopped and does not
    // become paused.
    replay.Pause();
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_STOPPED);
    replay.SwitchState(ReplayManager::STATE_RECORDING);
    // The header is in the file from the start.
    EXPECT_EQ(file().size(), 14932u);
    EXPECT_EQ(Le32(file(), 4), static_cast<uint32_t>(kFrameSize));
    replay.update(kStep);
    replay.Pause();
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_PAUSED);
    // This update falls in the pause and must store nothing; the count of 2 further down comes
    // from the updates before and after it.
    replay.update(kStep);
    // A switch to playing is ignored during a pause, so the interrupted recording is not lost and
    // Resume returns to it.
    replay.SwitchState(ReplayManager::STATE_PLAYING);
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_PAUSED);
    replay.Resume();
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_RECORDING);
    replay.update(kStep);
    EXPECT_EQ(replay.GetHeader().m_storedFrames, 2);

    // Stopping while paused still writes the recording.
    replay.Pause();
    replay.SwitchState(ReplayManager::STATE_STOPPED);
    // Both frames are in the file, 2 * 269 = 538 bytes after the header, though the stop came
    // during a pause.
    EXPECT_EQ(file().size(), 14932u + 2u * kFrameSize);
}

} // namespace
