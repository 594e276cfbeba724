// The music controls over the game's soundtrack (the soundtrack list read
// from "MusicLibrary.gmap", the tracks played through a sound manager that
// mixes on the loopback device) and over the user's library player.
#include "Core/Application.h"
#include "Game/Menus/HudMenu.h"
#include "Game/ResManager/FileManager.h"
#include "IO/Audio/CSound.h"
#include "IO/Audio/MusicArray.h"
#include "IO/Audio/MusicPlayer.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "packkit/GmapWriter.h"
#include "packkit/MusicLibraryWriter.h"
#include "platform/music/MusicLibrary.h"
#include "support/CapturedLog.h"
#include "support/SoundFixture.h"

#include <memory>

namespace {

using soundtest::SoundFixture;

// Checks one MusicPlayer over two sources: the game's own tones, listed in a MusicArray file, and
// the platform library's player behind cMediaPlayer. Each fixture puts its tracks or songs in
// place first, then calls Start(), then StartMusic(). The player's stopped and paused marks are
// separate from the sound itself, so the tests check both. MusicArray is also read alone, from
// whole and damaged files, and StatusHud records what the HUD is told.
class StatusHud : public HudMenu
{
public:
    void SetMusicPlayerStatus(bool playing) override { statuses.push_back(playing); }
    std::vector<bool> statuses;
};

class SoundtrackTest : public SoundFixture
{
protected:
    // Three three-second tracks listed as "a", "b" and "c"; the player over them.
    MusicPlayer& StartThreeTracks()
    {
        // The list and its tones are written before Start() and StartMusic(), so they are in place
        // whenever the player looks for them.
        packkit::MusicLibraryWriter list;
        for (const char* name : { "a", "b", "c" }) {
            m_ids.push_back(AddTone(std::string(name) + ".wav", 3.0));
            list.add(std::string(name) + "_wav", std::string("Track ") + name);
        }
        list.writeFile(MusicArray::kFileName);
        Start();
        return StartMusic();
    }

    // Asks about instance 0 of the track's sound. The index is not checked, so StartThreeTracks()
    // must have run and track must be 0 to 2.
    bool Plays(int track) { return m_manager->IsSoundPlaying(m_ids[static_cast<size_t>(track)], 0); }

    // Sound ids in list order, so a track index from the player fits here too: entry 2, "c_wav",
    // is m_ids[2].
    std::vector<int> m_ids;
};

TEST_F(SoundtrackTest, NextAndPreviousStepThroughTheListAndWrap)
{
    MusicPlayer& player = StartThreeTracks();
    EXPECT_TRUE(player.isMusicStopped());
    EXPECT_EQ(player.setMusicTrackIndex("C_WAV"), 2) << "names compare ignoring case";
    EXPECT_FALSE(player.isMusicStopped());
    player.play(true);
    EXPECT_TRUE(Plays(2));

    player.playNext();
    EXPECT_EQ(player.GetMusicTrackIndex(), 0) << "past the last entry: the first";
    EXPECT_FALSE(Plays(2)) << "the track left is stopped";
    EXPECT_TRUE(Plays(0));
    EXPECT_STREQ(player.getMusicTrackName(), "Track a");

    Step(3); // a stopped track is let go after a few updates
    player.playPrevious();
    EXPECT_EQ(player.GetMusicTrackIndex(), 2) << "before the first entry: the last";
    EXPECT_TRUE(Plays(2));
    EXPECT_FALSE(Plays(0));

    player.pause(true);
    player.playPrevious();
    EXPECT_FALSE(player.isMusicPaused()) << "stepping starts the music again";
    EXPECT_TRUE(Plays(1));

    // 0 is also the index of a real entry, so the result does not tell a miss from a match;
    // MusicArray::Find answers -1 instead.
    EXPECT_EQ(player.setMusicTrackIndex("nothing_wav"), 0) << "an unknown name gives entry 0";
    EXPECT_EQ(player.setMusicTrackIndex(nullptr), 0);
}

TEST_F(SoundtrackTest, PlayWithoutStartOnlyResumes)
{
    MusicPlayer& player = StartThreeTracks();
    player.play(false);
    EXPECT_EQ(m_manager->GetInstanceCount(m_ids[0]), 0) << "nothing is started";
    EXPECT_FALSE(player.isMusicStopped());

    player.play(true);
    EXPECT_TRUE(Plays(0));
    EXPECT_FALSE(m_manager->GetInstance(m_ids[0], 0)->IsLooping()) << "a track plays once";
    // The argument is about the mark: false halts the sound all the same, so silence and
    // isMusicPaused() can disagree.
    player.pause(false);
    EXPECT_FALSE(Plays(0));
    EXPECT_FALSE(player.isMusicPaused()) << "paused without the mark";
    player.play(false);
    EXPECT_TRUE(Plays(0)) << "resumed";

    player.pause(true);
    EXPECT_TRUE(player.isMusicPaused());
    player.play(false);
    EXPECT_TRUE(Plays(0));
    EXPECT_TRUE(player.isMusicPaused()) << "only a start clears the mark";
    player.play(true);
    EXPECT_FALSE(player.isMusicPaused());
    EXPECT_EQ(m_manager->GetInstanceCount(m_ids[0]), 1) << "a paused track resumes, it does not start again";
}

TEST_F(SoundtrackTest, AnEmptyListChangesNothing)
{
    Start();
    MusicPlayer& player = StartMusic();
    EXPECT_EQ(player.GetSoundtrack().GetCount(), 0);
    // The mark serves as a probe, since a step that is taken clears it.
    player.pause(true);
    player.playNext();
    player.playPrevious();
    EXPECT_EQ(player.GetMusicTrackIndex(), 0);
    EXPECT_TRUE(player.isMusicPaused()) << "no step was taken";
    EXPECT_STREQ(player.getMusicTrackName(), "");
}

TEST_F(SoundtrackTest, ThePausedMarkShowsOnTheHud)
{
    Start();
    MusicPlayer& player = StartMusic();
    player.setToPaused(true);
    EXPECT_TRUE(player.isMusicPaused());
    StatusHud hud;
    player.setToPaused(true);
    player.setToPaused(false);
    EXPECT_FALSE(player.isMusicPaused());
    // The HUD is told whether music plays, the reverse of paused, so true then false arrive as
    // false, true. The first call came before the HUD existed; the second is reported although the
    // mark was already set.
    EXPECT_EQ(hud.statuses, (std::vector<bool>{ false, true }));
}

// Entries are read by their size; damage ends the list and keeps what came
// before it.
TEST(MusicArrayTest, EntriesAreReadByTheirSize)
{
    testsupport::ScratchFolder folder(testsupport::ScratchFolder::Entered);
    packkit::MusicLibraryWriter::Track longer;
    longer.resourceName = "two_wav";
    longer.displayName = "Two";
    // Seven bytes is no multiple of four, so the third entry is found only by stepping over the
    // second by its stated size.
    longer.extra = { 1, 2, 3, 4, 5, 6, 7 };
    packkit::MusicLibraryWriter().add("one_wav", "One").add(longer).add("three_wav", "Three").writeFile("list.gmap");
    const MusicArray list("list.gmap");
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_STREQ(list.Get(1)->m_displayName.get(), "Two");
    EXPECT_STREQ(list.Get(2)->m_resourceName.get(), "three_wav") << "read after the longer entry's extra fields";
    EXPECT_EQ(list.Find("TWO_WAV"), 1);
    EXPECT_EQ(list.Find("four_wav"), -1);
    EXPECT_EQ(list.Get(3), nullptr);

    // A size of 0 leaves the entry's size as written, which the cut-file case relies on.
    struct Case
    {
        const char* what;
        int32_t size; // of the second entry
        size_t cut; // bytes cut from the file's end
    };
    const std::vector<uint8_t> first = packkit::MusicLibraryWriter().add("one_wav", "One").bytes();
    // Drops the file's first four bytes and the entry's four-byte size, leaving the bare fields to
    // be wrapped again.
    const std::vector<uint8_t> fields(first.begin() + 8, first.end());
    // 1000 reaches beyond the file, while 12 stays inside it but is too small for the fields, so
    // an entry's own end matters as well as the file's.
    for (const Case& c : { Case{ "a negative size", -4, 0 }, Case{ "a size past the file's end", 1000, 0 },
                           Case{ "fields past the entry's size", 12, 0 }, Case{ "a cut file", 0, 3 } }) {
        packkit::GmapWriter file;
        file.record().raw(fields);
        file.record().raw(fields);
        std::vector<uint8_t> bytes = file.bytes();
        // Offset of the second entry's size: four bytes at the file's start, the first entry's
        // four-byte size, then its fields.
        const size_t second = 4 + 4 + fields.size();
        if (c.size != 0) {
            // The size goes in high byte first: 1000 becomes 00 00 03 E8, and -4, made unsigned
            // before the shifts, FF FF FF FC.
            const uint32_t size = static_cast<uint32_t>(c.size);
            for (int i = 0; i < 4; ++i)
                bytes[second + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (24 - 8 * i));
        }
        bytes.resize(bytes.size() - c.cut);
        packkit::ByteWriter::writeFile("damaged.gmap", bytes);
        testsupport::CaptureLog();
        const MusicArray damaged("damaged.gmap");
        const std::string log = testsupport::CapturedLog();
        // Ends the test on a wrong count, before a null from Get(0) could be dereferenced.
        ASSERT_EQ(damaged.GetCount(), 1) << c.what;
        EXPECT_STREQ(damaged.Get(0)->m_displayName.get(), "One") << c.what;
        EXPECT_NE(log.find("ERROR"), std::string::npos) << c.what;
    }
}

class LibraryMusicTest : public SoundFixture
{
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        platform::MusicLibrary& library = platform::MusicLibrary::defaultLibrary();
        for (unsigned long long id : { 11ULL, 12ULL, 13ULL })
            library.addSong({ id, "Artist", "Song " + std::to_string(id), "Album", "" });
        cMediaPlayer::Initialize();
        m_library = std::make_unique<cMediaPlayer>(1, 3);
        m_library->Prepare();
        Application& app = Application::GetInstance();
        app.m_musicLibrary = m_library.get();
        // With these values the player works on the library. Once s_isOS30Available is false as
        // well, pause has nothing to act on, as the last test checks.
        Application::s_gameMusicUsed = false;
        Application::s_isOS30Available = true;
        Start();
    }

    // Reads the platform's player directly, past MusicPlayer, so the tests see what really reached
    // it.
    const platform::MusicPlayerController& Player() const
    {
        return platform::MusicLibrary::defaultLibrary().applicationMusicPlayer();
    }

    std::unique_ptr<cMediaPlayer> m_library;
};

TEST_F(LibraryMusicTest, WithAnEmptyPlaylistPlayOnlyClearsTheStoppedMark)
{
    MusicPlayer& player = StartMusic();
    player.pause(true);
    player.play(true);
    EXPECT_FALSE(player.isMusicStopped());
    EXPECT_TRUE(player.isMusicPaused()) << "the mark stays";
    EXPECT_EQ(Player().playbackState(), platform::MusicPlayerController::STOPPED)
        << "the library player was not asked to play";
    EXPECT_EQ(m_manager->GetOtherAudioTimer(), 0);

    player.AddTrack(12, ". Artist - Song 12");
    player.play(true);
    EXPECT_EQ(Player().playbackState(), platform::MusicPlayerController::PLAYING);
    EXPECT_FALSE(player.isMusicPaused());
    EXPECT_EQ(m_manager->GetOtherAudioTimer(), -500) << "the next check for other audio comes a second later";
}

TEST_F(LibraryMusicTest, ControlsDriveTheLibraryPlayer)
{
    MusicPlayer& player = StartMusic();
    // Only song 11 is added, yet the steps walk all three songs: next gives 12, then two steps
    // back give 11 and 13.
    player.AddTrack(11, ". Artist - Song 11");
    player.play(true);
    player.playNext();
    EXPECT_EQ(Player().nowPlayingItem()->persistentId, 12u);
    player.playPrevious();
    player.playPrevious();
    EXPECT_EQ(Player().nowPlayingItem()->persistentId, 13u) << "the queue repeats";

    player.pause(true);
    EXPECT_EQ(Player().playbackState(), platform::MusicPlayerController::PAUSED);
    // This skip goes from 13 round to 11, the song that must still be playing after the library is
    // taken away.
    player.playNext();
    EXPECT_EQ(Player().playbackState(), platform::MusicPlayerController::PLAYING) << "a skip while marked paused plays";
    EXPECT_FALSE(player.isMusicPaused());

    // Without the application's library player nothing is asked of it.
    Application::GetInstance().m_musicLibrary = nullptr;
    player.playNext();
    player.pause(true);
    EXPECT_EQ(Player().nowPlayingItem()->persistentId, 11u);
    EXPECT_EQ(Player().playbackState(), platform::MusicPlayerController::PLAYING);
    EXPECT_TRUE(player.isMusicPaused());

    // Neither the soundtrack nor a library: pause does nothing.
    Application::s_isOS30Available = false;
    // Clears the mark left by the pause above, so a mark seen afterwards could only come from the
    // next call.
    player.SetPausedMark(false);
    player.pause(true);
    EXPECT_FALSE(player.isMusicPaused());
}

} // namespace
