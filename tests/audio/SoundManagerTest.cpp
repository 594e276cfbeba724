// The sound manager over sound files in a scratch data root: its table,
// playing and its refusals, instance limits, volumes, the soundtrack, the
// replay slice and files that give no samples.
#include "Core/Application.h"
#include "Game/ResManager/FileManager.h"
#include "Game/Scripts/Random.h"
#include "IO/Audio/CSound.h"
#include "IO/Audio/CSoundData.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/DataStream/BufferStream.h"
#include "support/SoundFixture.h"
#include "support/SoundSamples.h"
#include "packkit/MusicLibraryWriter.h"
#include "packkit/SwavWriter.h"
#include "packkit/WaveWriter.h"
#include "support/CapturedLog.h"

#include <functional>

namespace {

using soundtest::SoundFixture;
using Record = SoundManager::SReplayData;

// Runs the sound manager over registered files, from its table through playing, stopping and
// mixing to the replay slices. Game calls name a sound by its registry id, while the table and the
// replay records name it by row, so files are added before Start builds the rows. Step advances
// the manager together with the audio, and finished instances are removed there, not in the calls
// that stop them. The interrupted flag, the random seed and the Application's fields are global,
// so tests set them before they are used and put the interrupted flag back at once.
class SoundManagerTest : public SoundFixture
{
protected:
    // Plays with no position, pitch 1 and no end callback. The result is the index of the new
    // instance among those of the sound, or -1 when the call is refused.
    int Play(int id, bool loop = false, float volume = 1.0f, int fade = 0)
    {
        return m_manager->playEx(id, nullptr, loop, volume, fade, 1.0f, nullptr);
    }

    // The eight records of this frame as written into a replay frame.
    std::vector<uint8_t> Slice() const
    {
        BufferStream out;
        out.Open(Stream::MODE_WRITE, 0, nullptr);
        m_manager->UpdateRecordReplay(out);
        // The stream has one position for writing and reading, so it has to go back to the start
        // before the bytes are read.
        out.Seek(0, Stream::SEEK_FROM_START);
        // Eight records of six bytes. A null result becomes an empty vector, which fails the
        // comparison instead of reading through null.
        const uint8_t* bytes = out.GetBytes(48);
        return bytes ? std::vector<uint8_t>(bytes, bytes + 48) : std::vector<uint8_t>{};
    }

    // The shared generator's seed one step after `seed`.
    static int NextSeed(int seed)
    {
        // Steps the real generator and puts its seed back, so asking for the next seed does not
        // use up a draw.
        const int saved = Random::s_seed;
        Random::s_seed = seed;
        const int next = Random::Next();
        Random::s_seed = saved;
        return next;
    }

    std::vector<int> Commands() const
    {
        // Lists the commands in the order they were recorded, which is the order a playback would
        // carry them out.
        std::vector<int> commands;
        for (int i = 0; i < m_manager->GetReplayRecordCount(); ++i)
            commands.push_back(m_manager->GetReplayRecord(i).GetCommand());
        return commands;
    }
};

TEST_F(SoundManagerTest, TheTableHoldsTheRootsSoundFilesWithTheirFlagsAndLimits)
{
    // Many entries before the sounds: the root is not limited to 900.
    for (int i = 0; i < 1000; ++i)
        m_registry.add("filler_" + std::to_string(i), "filler" + std::to_string(i) + ".bin", 0);
    struct Case
    {
        const char* name;
        // Streaming is the default; the click is the static one. The music flag comes from the
        // "BGM" prefix or from a jingle's whole name.
        unsigned flags; // 0: no row
        int limit;
    };
    const Case cases[] = {
        { "BGM1.wav", SOUND_STREAMED | SOUND_WAV | SOUND_MUSIC, 1 },
        { "bgm_lower.wav", SOUND_STREAMED | SOUND_WAV, 1 }, // the music prefix is case-sensitive
        { "mem_sfx_clic.wav", SOUND_STATIC | SOUND_WAV, 3 },
        { "win2.wav", SOUND_STREAMED | SOUND_WAV | SOUND_MUSIC, 1 },
        { "xwin2.wav", SOUND_STREAMED | SOUND_WAV, 1 }, // jingles match whole names
        { "land.swav", SOUND_STREAMED | SOUND_SWAV, 1 },
        { "BGM_voice.swav", SOUND_STREAMED | SOUND_SWAV | SOUND_MUSIC, 1 },
        { "SHOUT.WAV", 0, 0 }, // the extension is case-sensitive
        { "notes.txt", 0, 0 },
        { "wav", 0, 0 },
    };
    std::vector<int> ids;
    for (const Case& c : cases)
        ids.push_back(m_registry.add(std::string(c.name) + "_c", c.name, 0));
    // Registered after the others, so a wrongly made row would show in the final count.
    m_registry.add("deep_wav", "sounds/deep.wav", 0); // not in the root
    SoundManager& manager = Start(false);

    // Rows follow the order of the registry, with entries that are no sounds left out, so the row
    // moves on for the accepted cases alone.
    int row = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].flags == 0)
            continue;
        SCOPED_TRACE(cases[i].name);
        ASSERT_LT(row, manager.GetSoundCount());
        EXPECT_EQ(manager.GetSoundId(row), ids[i]);
        EXPECT_EQ(manager.GetRowFlags(row), cases[i].flags);
        EXPECT_EQ(manager.GetInstanceLimit(row), cases[i].limit);
        ++row;
    }
    // Also proves that the 1000 fillers and the file in the subfolder made no row.
    EXPECT_EQ(manager.GetSoundCount(), row);
}

TEST_F(SoundManagerTest, PlayingIsRefusedInOrder)
{
    std::vector<int> effects;
    // Two seconds long, so that none of them ends by itself while the eight active instances are
    // counted.
    for (int i = 0; i < 9; ++i)
        effects.push_back(AddTone("fx" + std::to_string(i) + ".wav", 2.0));
    const int notes = AddFile("notes.txt", { 'h', 'i' });
    const int loop = AddTone("loop.wav");
    const int once = AddTone("once.wav");
    const int paused = AddTone("paused.wav");
    SoundManager& manager = Start();

    struct Case
    {
        const char* name;
        // The cases run in order on one manager and build on each other: the sounds started by the
        // middle ones are part of the eight that block the later ones.
        std::function<int()> play;
        int expected;
    };
    // -2 stands for a failed preparation, so it cannot be taken for the expected refusal of -1.
    const Case cases[] = {
        { "while interrupted",
          [&] {
              SoundManager::s_bAudioInterrupted = true;
              const int result = Play(effects[0]);
              SoundManager::s_bAudioInterrupted = false;
              return result;
          },
          -1 },
        { "id -1", [&] { return Play(-1); }, -1 },
        { "an id of no sound", [&] { return Play(notes); }, -1 },
        { "an id outside the registry", [&] { return Play(5000); }, -1 },
        { "a streamed sound looping", [&] { return Play(loop, true) == 0 ? Play(loop) : -2; }, -1 },
        { "a streamed one-shot restarts", [&] { return Play(once) == 0 ? Play(once) : -2; }, 0 },
        { "a paused streamed sound",
          [&] {
              Play(paused);
              manager.Pause(paused);
              return Play(paused);
          },
          -1 },
        { "8 instances active at the last update",
          [&] {
              for (int i = 0; i < 5; ++i)
                  Play(effects[i]);
              // The count of active instances is taken in the update. Without this step it would
              // be out of date and the next play would be let through.
              Step(); // loop, once, paused and five effects
              return Play(effects[8]);
          },
          -1 },
        { "fewer after the stopped one is reaped",
          [&] {
              manager.stop(effects[0], 0);
              // A stopped instance still counts until it has gone through its three updates and
              // been reaped: after two steps the play is refused, after the third it is accepted.
              Step(2);
              const int stillEight = Play(effects[8]);
              Step();
              return stillEight == -1 ? Play(effects[8]) : -2;
          },
          0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.play(), c.expected) << c.name;

    SoundManager uninitialised;
    EXPECT_EQ(uninitialised.playEx(effects[1], nullptr, false, 1.0f, 0, 1.0f, nullptr), -1) << "before init";
}

TEST_F(SoundManagerTest, PlayingIsRefusedDuringReplayPlaybackWhichStillSounds)
{
    const int hit = AddTone("hit.wav");
    const int other = AddTone("other.wav");
    SoundManager& manager = Start();
    ReplayManager& replay = StartRecording();
    Step();
    ASSERT_EQ(Play(hit, false, 0.5f), 0);
    replay.update(0.25);
    Step();
    replay.update(0.25);
    replay.SwitchState(ReplayManager::STATE_STOPPED);
    manager.stop(hit, 0);
    // Lets the stopped instance be reaped, so that an instance found later can have come from the
    // replay alone.
    Step(4);
    ASSERT_EQ(manager.GetInstanceCount(hit), 0);

    ASSERT_EQ(Play(other, true), 0);
    replay.SwitchState(ReplayManager::STATE_PLAYING);
    ASSERT_EQ(replay.GetState(), ReplayManager::STATE_PLAYING);
    EXPECT_EQ(Play(other), -1) << "game code is refused while the replay plays";
    // The recorded commands drive the same manager during playback, so calls from game code are
    // dropped there or they would disturb the replay.
    manager.PauseAllSounds("");
    EXPECT_FALSE(manager.AreSoundsPaused());
    manager.Pause(other);
    manager.stop(other, 0);
    manager.stopAllSounds(0, true);
    EXPECT_TRUE(manager.IsSoundPlaying(other, 0)) << "nor do its pauses and stops";
    replay.update(0.0);
    replay.update(0.25);
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_PLAYING) << "the player is resumed after each command";
    EXPECT_TRUE(manager.IsSoundPlaying(hit, 0)) << "the recorded play sounds again";
    // The effects setting of 0.8 times volume 1. With the recorded 0.5 it would be 0.4.
    EXPECT_FLOAT_EQ(manager.GetInstance(hit, 0)->GetAbsoluteVolume(), 0.8f) << "at volume 1, not the recorded one";
}

TEST_F(SoundManagerTest, StopsAreRefusedWhileInterruptedAndJinglesStopByName)
{
    const int win = AddTone("win1.wav");
    const int lose = AddTone("lose.wav");
    const int music = AddTone("BGM1.wav");
    const int effect = AddTone("xwin1.wav");
    SoundManager& manager = Start();
    for (int id : { win, lose, music, effect })
        Play(id, true);
    // The flag is static and is reset right after the call; left on, it would make the manager
    // refuse in later tests as well.
    SoundManager::s_bAudioInterrupted = true;
    manager.stop(effect, 0);
    SoundManager::s_bAudioInterrupted = false;
    EXPECT_TRUE(manager.IsSoundPlaying(effect, 0));

    // The first argument is the id to spare. A sound is stopped when it is flagged as music and
    // its whole name is a jingle's, which leaves out both "BGM1" and "xwin1".
    manager.StopPlayingWinLoseBGM(lose, 0);
    EXPECT_FALSE(manager.IsSoundPlaying(win, 0));
    EXPECT_TRUE(manager.IsSoundPlaying(lose, 0)) << "the excepted jingle";
    EXPECT_TRUE(manager.IsSoundPlaying(music, 0)) << "music, but no jingle";
    EXPECT_TRUE(manager.IsSoundPlaying(effect, 0)) << "a jingle's name, but no music";
    // -1 matches no id, so nothing is spared.
    manager.StopPlayingWinLoseBGM(-1, 0);
    EXPECT_FALSE(manager.IsSoundPlaying(lose, 0));
}

TEST_F(SoundManagerTest, ClicksInOneFrameLeaveAtMostTwoSounding)
{
    const int click = AddTone("mem_sfx_clic.wav", 0.5);
    SoundManager& manager = Start();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Play(click), i);
    EXPECT_FALSE(manager.IsSoundPlaying(click, 0)) << "the oldest was stopped";
    EXPECT_TRUE(manager.IsSoundPlaying(click, 1));
    EXPECT_TRUE(manager.IsSoundPlaying(click, 2));
    // Three updates bring the stopped click to ready and the fourth leaves time for it to be
    // reaped.
    Step(4);
    EXPECT_EQ(manager.GetInstanceCount(click), 2);
    EXPECT_GT(testsupport::LoopbackAudioDevice::Rms(Step()), 0.01);
}

TEST_F(SoundManagerTest, VolumesAreClampedAndScaleTheirRows)
{
    const int music = AddTone("BGM1.wav");
    const int effect = AddTone("hit.wav");
    SoundManager& manager = Start();
    struct Case
    {
        float set;
        float stored;
    };
    // The range is 0 to 1. NAN has its own case because it fails every ordered comparison, so a
    // plain pair of limit checks would let it through.
    for (const Case& c : { Case{ 1.5f, 1.0f }, Case{ -0.2f, 0.0f }, Case{ 0.25f, 0.25f }, Case{ NAN, 0.0f } }) {
        manager.setSfxVolume(c.set);
        manager.setMusicVolume(c.set);
        EXPECT_EQ(manager.getSfxVolume(), c.stored) << c.set;
        EXPECT_EQ(manager.getMusicVolume(), c.stored) << c.set;
    }
    manager.setMusicVolume(0.5f);
    manager.setSfxVolume(0.8f);
    Play(music, true, 0.5f);
    Play(effect, true, 0.5f);
    // The volume asked for times the setting of the row's kind: 0.5 * 0.5 for music, 0.5 * 0.8 for
    // the effect.
    EXPECT_FLOAT_EQ(manager.GetInstance(music, 0)->GetAbsoluteVolume(), 0.25f);
    EXPECT_FLOAT_EQ(manager.GetInstance(effect, 0)->GetAbsoluteVolume(), 0.4f);
    manager.setMusicVolume(0.3f);
    // A new setting is written over the running instance's volume and not multiplied with it: 0.3,
    // where the product with the earlier 0.5 would be 0.15.
    EXPECT_FLOAT_EQ(manager.GetInstance(music, 0)->GetAbsoluteVolume(), 0.3f) << "the setting replaces the volume";
    EXPECT_FLOAT_EQ(manager.GetInstance(effect, 0)->GetAbsoluteVolume(), 0.4f);
    manager.SetVolume(effect, 0.1f);
    // Set directly on the instance, without the effects setting of 0.8.
    EXPECT_FLOAT_EQ(manager.GetInstance(effect, 0)->GetAbsoluteVolume(), 0.1f);
}

TEST_F(SoundManagerTest, APlacedSoundGetsItsPositionInOpenALUnitsAndItsPitch)
{
    const int hit = AddTone("hit.wav");
    SoundManager& manager = Start();
    const engine::core::vector3df place(100.0f, 250.0f, -300.0f);
    ASSERT_EQ(manager.playEx(hit, &place, false, 1.0f, 0, 1.5f, nullptr), 0);
    const ALuint source = manager.GetInstance(hit, 0)->GetSource();
    // Starts at 0, a value that none of the expected results has, so a failed query cannot pass.
    ALfloat x = 0, y = 0, z = 0, pitch = 0;
    alGetSource3f(source, AL_POSITION, &x, &y, &z);
    alGetSourcef(source, AL_PITCH, &pitch);
    // Game units are divided by 100 on each axis and the signs are kept.
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 2.5f);
    EXPECT_FLOAT_EQ(z, -3.0f);
    EXPECT_FLOAT_EQ(pitch, 1.5f);
}

TEST_F(SoundManagerTest, FinishedSoundsAreReapedWithOneEndCallback)
{
    const int shortSound = AddTone("short.wav", 0.2);
    SoundManager& manager = Start();
    // A lambda without captures can still reach a static local. The value survives a repeated run
    // of the test, hence the separate reset.
    static int s_ends;
    s_ends = 0;
    manager.playEx(shortSound, nullptr, false, 1.0f, 0, 1.0f, [] { ++s_ends; });
    // Fetched while the instance lives, since neither it nor its data can be asked afterwards.
    const ALuint buffer = manager.GetInstance(shortSound, 0)->GetData()->GetBuffer(0);
    ASSERT_TRUE(alIsBuffer(buffer));
    // About half a second: enough for the 0.2 s of sound, the three updates to ready and the
    // reaping.
    Step(15);
    EXPECT_EQ(manager.GetInstanceCount(shortSound), 0);
    EXPECT_FALSE(alIsBuffer(buffer)) << "the data goes with its last instance";
    EXPECT_EQ(s_ends, 1);
    EXPECT_EQ(manager.GetActiveInstanceCount(), 0);
    EXPECT_EQ(Play(shortSound), 0) << "its data is made again";
}

TEST_F(SoundManagerTest, PausingAndResumingSingleAllAndMusic)
{
    const int click = AddTone("mem_sfx_clic.wav");
    const int music = AddTone("BGM1.wav");
    const int effect = AddTone("hit.wav");
    SoundManager& manager = Start();
    Play(click, true);
    Play(music, true);
    Play(effect, true);

    // The overlay pauses everything but the click.
    Application& app = Application::GetInstance();
    // The Application reaches the manager through this pointer, so it has to be set before the
    // overlay state changes.
    app.m_soundManager = &manager;
    app.SetOrvixState(true);
    EXPECT_TRUE(manager.AreSoundsPaused());
    EXPECT_TRUE(manager.IsSoundPlaying(click, 0));
    EXPECT_FALSE(manager.IsSoundPlaying(music, 0));
    EXPECT_FALSE(manager.IsSoundPlaying(effect, 0));
    app.SetOrvixState(false);
    EXPECT_FALSE(manager.AreSoundsPaused());
    EXPECT_TRUE(manager.IsSoundPlaying(effect, 0));

    // A null exception spares no music. Effects are untouched, and the flag for a general pause
    // stays off.
    manager.PauseAllBGM(nullptr);
    EXPECT_FALSE(manager.IsSoundPlaying(music, 0));
    EXPECT_TRUE(manager.IsSoundPlaying(effect, 0));
    EXPECT_FALSE(manager.AreSoundsPaused()) << "pausing music is not pausing all";
    EXPECT_TRUE(manager.IsSoundExtPlaying("hit", 0));
    // A paused sound does not count as playing, so the search by name finds no music, and neither
    // does the search for its id below.
    EXPECT_FALSE(manager.IsSoundExtPlaying("BGM", 0));
    EXPECT_EQ(manager.FindPlayingBGMId(), -1);
    manager.ResumeAllBGM(-1);
    EXPECT_EQ(manager.FindPlayingBGMId(), music);

    manager.Pause(effect);
    EXPECT_FALSE(manager.IsSoundPlaying(effect, 0));
    // The argument is the one id that is left paused.
    manager.ResumeAllSounds(effect);
    EXPECT_FALSE(manager.IsSoundPlaying(effect, 0)) << "the excepted sound stays paused";
    manager.Resume(effect);
    EXPECT_TRUE(manager.IsSoundPlaying(effect, 0));

    // Soundtrack music the player paused counts as playing.
    StartMusic().SetPausedMark(true);
    manager.stop(music, 0);
    // The sound itself is stopped, so this answer comes from the player's paused mark. The name is
    // matched here in lower case.
    EXPECT_TRUE(manager.IsSoundExtPlaying("bgm", 0));
    EXPECT_FALSE(manager.IsSoundExtPlaying(nullptr, 0));

    manager.StopAllSFX(nullptr, 0);
    // A null name makes the call do nothing; it does not mean that no sound is spared.
    EXPECT_TRUE(manager.IsSoundPlaying(effect, 0));
    EXPECT_FALSE(manager.IsSoundPlaying(-1, 0));
    // Spares effects with the text in their name. The call to stopSoundsExtentions below works the
    // other way round and stops those that match.
    manager.StopAllSFX("clic", 0);
    EXPECT_TRUE(manager.IsSoundPlaying(click, 0)) << "kept by name";
    EXPECT_FALSE(manager.IsSoundPlaying(effect, 0));
    manager.stopSoundsExtentions("clic", 0);
    EXPECT_FALSE(manager.IsSoundPlaying(click, 0));

    Play(effect, true);
    Play(music, true);
    manager.stopAllSounds(0, true);
    EXPECT_FALSE(manager.IsSoundPlaying(effect, 0) || manager.IsSoundPlaying(music, 0));
}

TEST_F(SoundManagerTest, TheSoundtrackDrawsOnceFromOneCandidateAndStartsBgm1)
{
    const int music = AddTone("BGM1.wav", 2.0);
    // The library lists two tracks, but just "BGM1.wav" exists as a sound, so one candidate is
    // left. It is written before the music player is started.
    packkit::MusicLibraryWriter().add("other_wav", "Other").add("bgm1_wav", "Theme").writeFile(MusicArray::kFileName);
    SoundManager& manager = Start();
    Application& app = Application::GetInstance();
    MusicPlayer& player = StartMusic();
    // A known seed makes each draw visible: one draw moves it by exactly one step.
    Random::s_seed = 1234;

    app.m_orvixActive = true;
    manager.PlayRandomBGM(1.0f, true);
    EXPECT_EQ(Random::s_seed, 1234) << "nothing while the overlay is open";
    app.m_orvixActive = false;

    app.m_inGameMenuShown = true;
    manager.PlayRandomBGM(1.0f, true);
    // The draw fills the queue even though the menu keeps the track from starting, and the next
    // call finds the queue filled.
    EXPECT_EQ(Random::s_seed, NextSeed(1234)) << "one draw for the one candidate";
    EXPECT_EQ(manager.GetInstanceCount(music), 0) << "nothing starts under the in-game menu";
    app.m_inGameMenuShown = false;

    const int seed = Random::s_seed;
    manager.PlayRandomBGM(0.5f, true);
    EXPECT_EQ(Random::s_seed, seed) << "the queue was not empty";
    EXPECT_TRUE(manager.IsSoundPlaying(music, 0));
    EXPECT_TRUE(manager.GetInstance(music, 0)->IsLooping());
    EXPECT_STREQ(player.getMusicTrackName(), "Theme") << "the player names the track started";

    // A paused soundtrack id is resumed instead.
    manager.Pause(music);
    manager.SetPausedBGMId(music);
    // Resuming the paused id takes precedence over starting a new track, so the instance goes on
    // instead of being played again.
    manager.PlayRandomBGM(1.0f, true);
    EXPECT_TRUE(manager.IsSoundPlaying(music, 0));
    EXPECT_EQ(Random::s_seed, NextSeed(seed)) << "the emptied queue was refilled";
}

TEST_F(SoundManagerTest, RecordsOnePerCommandAndRowAndAtMostEight)
{
    std::vector<int> sounds;
    for (const char* name : { "a.wav", "b.wav", "c.wav", "BGM1.wav", "e.wav" })
        sounds.push_back(AddTone(name));
    SoundManager& manager = Start();
    StartRecording();
    Step();
    Play(sounds[0], false, 0.5f, 300);
    // Each record is six bytes. The fade is stored low byte first, 0x012C being 300, and the
    // command sits above the row's top bits, so 0x10 is play on row 0. The volume is 0.5 * 0.8 *
    // 127 = 50.8, cut to 50, and the clear top bit of that byte means no loop.
    EXPECT_EQ(Slice(),
              (std::vector<uint8_t>{ 0x2C, 0x01, 0x00, 0x10, 50, 0, // fade 300, row 0, play, 0.4 x 127
                                     0,    0,    0,    0,    0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                     0,    0,    0,    0,    0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    manager.stop(sounds[0], 100);
    manager.stop(sounds[0], 200);
    EXPECT_EQ(Commands(), (std::vector<int>{ 1, 6 })) << "two stops of one sound are one record";
    // Plays five sounds, but row 0 has its play on record from before, so four records are added
    // and six are in use. The pause and resume of row 1 take the last two places.
    for (int id : sounds)
        Play(id, id == sounds[2]);
    manager.Pause(sounds[1]);
    manager.Resume(sounds[1]);
    manager.Pause(sounds[4]);
    EXPECT_EQ(Commands(), (std::vector<int>{ 1, 6, 1, 1, 1, 1, 2, 4 }))
        << "the second play of row 0 and a ninth record are dropped";
    // The limit applies to the record alone: the pause of row 4 is missing from the replay but
    // takes effect in the game.
    EXPECT_FALSE(manager.IsSoundPlaying(sounds[4], 0)) << "the call itself is carried out";

    // Each update starts a fresh slice; rows that keep playing and loop, or
    // are soundtrack music, are recorded again.
    Step();
    // Row 2 loops and row 3 is soundtrack music. Row 1 was resumed and sounds too, but it is
    // neither, so it gets no record.
    ASSERT_EQ(manager.GetReplayRecordCount(), 2);
    EXPECT_EQ(manager.GetReplayRecord(0).GetCommand(), Record::CMD_KEEP_PLAYING);
    EXPECT_EQ(manager.GetReplayRecord(0).GetRow(), 2);
    EXPECT_TRUE(manager.GetReplayRecord(0).GetLoop());
    EXPECT_EQ(manager.GetReplayRecord(1).GetRow(), 3);
}

TEST_F(SoundManagerTest, ReplayedCommandsActOnTheirRows)
{
    const int loop = AddTone("loop.wav");
    const int other = AddTone("other.wav");
    SoundManager& manager = Start();
    // Playing back asks the replay for its speed through the Application, so one has to exist even
    // though no recording is run.
    m_replay = std::make_unique<ReplayManager>();
    Application::GetInstance().m_replayManager = m_replay.get();
    // One record of `command` for `row`, fade 0, volume 127, looping.
    const auto replay = [&](int command, int row) {
        // The row takes 12 bits, the low 8 in the third byte and the other 4 below the command:
        // row 4000 is 0xFA0, stored as 0xA0 and 0x0F. 0xFF combines the loop bit with volume 127.
        // The remaining seven records stay zero.
        uint8_t records[48] = { 0,    0, static_cast<uint8_t>(row), static_cast<uint8_t>((row >> 8) | (command << 4)),
                                0xFF, 0 };
        BufferStream in;
        in.Open(Stream::MODE_READ, sizeof records, records);
        manager.UpdatePlaybackReplay(in);
    };
    const auto playing = [&](int id) { return manager.IsSoundPlaying(id, 0); };

    replay(Record::CMD_PLAY, 1); // "other" is row 1
    EXPECT_TRUE(playing(other));
    EXPECT_TRUE(manager.GetInstance(other, 0)->IsLooping());
    // The table has rows 0 and 1, so 2 is the first one past its end, and 4000 still fits the 12
    // bits of a record.
    replay(Record::CMD_PLAY, 2);
    replay(Record::CMD_PLAY, 4000);
    EXPECT_EQ(manager.GetInstanceCount(loop), 0) << "rows outside the table are ignored";
    replay(Record::CMD_KEEP_PLAYING, 0);
    EXPECT_TRUE(playing(loop)) << "a kept row that does not sound starts";
    const CSound* kept = manager.GetInstance(loop, 0);
    replay(Record::CMD_KEEP_PLAYING, 0);
    // The same pointer shows that the playing instance was left alone and not replaced, which
    // would be heard as a jump back to the start.
    EXPECT_EQ(manager.GetInstance(loop, 0), kept);
    EXPECT_EQ(kept->GetStatus(), CSound::STATUS_PLAYING) << "one that sounds goes on";
    replay(Record::CMD_PAUSE, 0);
    EXPECT_FALSE(playing(loop));
    EXPECT_TRUE(playing(other));
    replay(Record::CMD_RESUME, 0);
    EXPECT_TRUE(playing(loop));
    // The commands for all sounds take no notice of the row they carry.
    replay(Record::CMD_PAUSE_ALL, 0);
    EXPECT_FALSE(playing(loop) || playing(other));
    replay(Record::CMD_RESUME_ALL, 0);
    EXPECT_TRUE(playing(loop) && playing(other));
    replay(Record::CMD_STOP, 1);
    EXPECT_FALSE(playing(other));
    EXPECT_TRUE(playing(loop));
    replay(Record::CMD_STOP_ALL, 0);
    EXPECT_FALSE(playing(loop));

    // Scrubbing (speed 0) replays nothing.
    Step(4);
    m_replay->SetSpeed(0.0f);
    replay(Record::CMD_PLAY, 1);
    EXPECT_EQ(manager.GetInstanceCount(other), 0);
}

TEST_F(SoundManagerTest, FilesThatGiveNoSamplesAreRefusedAndTheRestPlays)
{
    // Registered but not written to disk, so the table gets a row for it and the failure comes
    // when it is played.
    const int missing = m_registry.add("gone_wav", "gone.wav", 0);
    const int missingSwav = m_registry.add("gone_swav", "gone.swav", 0);
    const int hostile = AddFile("bad.wav", std::vector<uint8_t>(60, 0xFF));
    // Under the click's name, so the failure is also met on the path that loads a whole sound into
    // memory.
    const int hostileClick = AddFile("mem_sfx_clic.wav", std::vector<uint8_t>(20, 0));
    const int good = AddFile("good.swav", packkit::SwavWriter::encode(soundtest::Tone(22050)));
    SoundManager& manager = Start();
    testsupport::CaptureLog();
    for (int id : { missing, missingSwav, hostile, hostileClick })
        EXPECT_EQ(Play(id), -1) << id;
    const std::string log = testsupport::CapturedLog();
    // Each of the four files has to be named in the log, so a silent refusal would fail here.
    for (const char* name : { "gone.wav", "gone.swav", "bad.wav", "mem_sfx_clic.wav" })
        EXPECT_NE(log.find(std::string("\"") + name + "\" gives no samples"), std::string::npos) << log;
    // A valid file plays right after four failures, so these left nothing behind that blocks the
    // manager.
    EXPECT_EQ(Play(good), 0);
    EXPECT_GT(testsupport::LoopbackAudioDevice::Rms(Step(3)), 0.01);
    // A refused play must not leave an empty instance behind, as it would take up the sound's
    // limit.
    EXPECT_EQ(manager.GetInstanceCount(missingSwav), 0);
}

} // namespace
