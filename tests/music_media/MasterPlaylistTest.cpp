// The master playlist: its operations, and "masterplaylist.sav" in the
// Documents folder (the fixture's scratch folder), read when the player is
// made and written when it goes.
#include "IO/Audio/MusicPlayer.h"
#include "packkit/MusicLibraryWriter.h"
#include "support/CapturedLog.h"
#include "support/SoundFixture.h"

#include <filesystem>
#include <memory>

namespace {

using soundtest::SoundFixture;

// Puts the playlist through its changes and compares both the tracks in memory and the bytes on
// disk. Each test starts a player over a prepared or absent file, changes it by id, text or index,
// then reads it back. A track's text begins at the dot that ends its id, so id 1 with ". A - One"
// is the line "1. A - One". All helpers share the one player in m_music. Because its end writes
// the file, it has to be gone before a test replaces the file or reads the final save.
class MasterPlaylistTest : public SoundFixture
{
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        packkit::MusicLibraryWriter().writeFile(MusicArray::kFileName); // an empty soundtrack list
        Start(false);
    }

    // A player made over the file, once the last player saved its playlist.
    MusicPlayer& Reload()
    {
        // Destroying the player is what saves the playlist, so it must happen before the new
        // player reads the file.
        m_music.reset();
        return StartMusic();
    }

    // A player made over a file of this content.
    MusicPlayer& LoadFile(const std::string& content)
    {
        // The old player goes first: its closing save would otherwise overwrite the content
        // written below.
        m_music.reset();
        m_folder.write(MusicPlayer::kPlaylistFile, content);
        return StartMusic();
    }

    std::string File() const { return m_folder.read(MusicPlayer::kPlaylistFile); }

    static std::vector<std::string> Texts(const MusicPlayer& player)
    {
        std::vector<std::string> texts;
        // The index stays below the track count, where the name is not null; a std::string cannot
        // be made from the null that GetTrackName gives outside the playlist.
        for (int i = 0; i < player.GetNbOfTrack(); ++i)
            texts.push_back(player.GetTrackName(i));
        return texts;
    }
};

TEST_F(MasterPlaylistTest, LinesRoundTripByteForByte)
{
    // "8. " is 3 bytes and the filler 4093, which makes exactly 4096 without the newline.
    const std::string longest = "8. " + std::string(4093, 'x'); // a line at the 4096-byte limit
    testsupport::CaptureLog();
    // Six lines give five tracks: the empty line is passed over without ending the reading, and
    // the last line counts although no newline closes it.
    MusicPlayer& player = LoadFile("123456789012345678. Artist - Title\n"
                                   "\n"
                                   "4294967296007. Band - Song. Part 2\n"
                                   "0042. Leading - Zeros\n" +
                                   longest + "\n77. Last - Unterminated");
    EXPECT_EQ(testsupport::CapturedLog(), "") << "nothing to complain of";
    ASSERT_EQ(player.GetNbOfTrack(), 5);
    EXPECT_EQ(player.GetTrackIndex(123456789012345678ULL), 0);
    // The id is 1000 * 2^32 + 7, so keeping only its low 32 bits would turn it into 7.
    EXPECT_EQ(player.GetTrackIndex(4294967296007ULL), 1) << "an id above 2^32";
    EXPECT_EQ(player.GetTrackIndex(42ULL), 2);
    // Only the first dot ends the id; the one in "Song. Part 2" stays in the text. substr(1) takes
    // off the single digit of id 8.
    EXPECT_EQ(Texts(player),
              (std::vector<std::string>{ ". Artist - Title", ". Band - Song. Part 2", ". Leading - Zeros",
                                         longest.substr(1), ". Last - Unterminated" }));

    ASSERT_TRUE(player.Save());
    // Saving writes ids as plain numbers and ends each track with a newline: "0042" comes back as
    // "42", the empty line is gone and the last line is now closed.
    EXPECT_EQ(File(),
              "123456789012345678. Artist - Title\n"
              "4294967296007. Band - Song. Part 2\n"
              "42. Leading - Zeros\n" +
                  longest + "\n77. Last - Unterminated\n");
    // Saving goes through this temporary name, and a successful save leaves nothing behind under
    // it.
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("masterplaylist.sav.tmp")));
}

// Reading stops at the first bad line and does not resume: "3. After" is well formed, yet it must
// not appear. The track read before the damage stays.
TEST_F(MasterPlaylistTest, DamageEndsTheReadingAndKeepsTheTracksBefore)
{
    struct Case
    {
        const char* what;
        std::string file;
        const char* reason;
    };
    // Each file opens with 2^64 - 1, the largest id that fits; 2^64 is one too many. The id of
    // twenty nines has as many digits as that largest id, so counting digits could not refuse it.
    // The long line is 3 + 4094 = 4097 bytes. In the last case the file ends before any dot, so
    // its "3" is not taken as an id.
    const Case cases[] = {
        { "the largest id, then one too large", "18446744073709551615. Max\n18446744073709551616. Over\n3. After\n",
          "line 2: the id passes 64 bits" },
        { "an id of twenty nines", "18446744073709551615. Max\n99999999999999999999. Over\n3. After\n",
          "line 2: the id passes 64 bits" },
        { "a line one byte too long", "18446744073709551615. Max\n5. " + std::string(4094, 'x') + "\n3. After\n",
          "a line is longer than 4096 bytes" },
        { "a line without a dot", "18446744073709551615. Max\nno dot on this line\n3. After\n",
          "line 2: it does not begin with an id and a '.'" },
        { "a text without its id", "18446744073709551615. Max\n. No - Id\n3. After\n",
          "line 2: it does not begin with an id and a '.'" },
        { "random bytes after a digit", "18446744073709551615. Max\n7\x93\x01. x\x7f\n3. After\n",
          "line 2: it does not begin with an id and a '.'" },
        { "cut inside the id", "18446744073709551615. Max\n3", "line 2: it does not begin with an id and a '.'" },
    };
    for (const Case& c : cases) {
        // Capturing starts anew for each file, as the check for a single error below would fail on
        // messages left from earlier cases.
        testsupport::CaptureLog();
        MusicPlayer& player = LoadFile(c.file);
        const std::string log = testsupport::CapturedLog();
        EXPECT_EQ(Texts(player), std::vector<std::string>{ ". Max" }) << c.what;
        EXPECT_TRUE(player.ContainsTrack(18446744073709551615ULL)) << c.what;
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.what << ": " << log;
        // The first and the last "ERROR" stand at the same position when the word occurs once.
        EXPECT_EQ(log.find("ERROR"), log.rfind("ERROR")) << c.what << ": one error";
        EXPECT_NE(log.find("masterplaylist.sav"), std::string::npos) << c.what;
    }
}

// The type of the argument picks the removal: a string removes by text, an unsigned long long by
// id, and an int by index. RemoveTrack(3ULL) and RemoveTrack(3) are therefore different requests.
TEST_F(MasterPlaylistTest, AddAndTheThreeRemovals)
{
    MusicPlayer& player = StartMusic();
    EXPECT_EQ(player.GetNbOfTrack(), 0) << "no file, no tracks";
    EXPECT_TRUE(player.AddTrack(1, ". A - One"));
    EXPECT_TRUE(player.AddTrack(2, ". B - Two"));
    EXPECT_TRUE(player.AddTrack(3, ". C - Three"));
    EXPECT_TRUE(player.AddTrack(4, ". b - two"));
    // The id alone decides what is a duplicate. Id 2 is refused with a new text, while id 4 was
    // taken with a text that differs from id 2's only in case.
    EXPECT_FALSE(player.AddTrack(2, ". Other")) << "an id already present";
    EXPECT_EQ(Texts(player), (std::vector<std::string>{ ". A - One", ". B - Two", ". C - Three", ". b - two" }));
    EXPECT_EQ(player.GetTrackName(4), nullptr);
    EXPECT_EQ(player.GetTrackName(-1), nullptr);

    // Ids 2 and 4 both match here; the earlier one goes and ". b - two" stays.
    EXPECT_TRUE(player.RemoveTrack(". B - TWO")) << "the first text equal ignoring case";
    EXPECT_EQ(Texts(player), (std::vector<std::string>{ ". A - One", ". C - Three", ". b - two" }));
    EXPECT_FALSE(player.ContainsTrack(2ULL));
    EXPECT_FALSE(player.RemoveTrack(". Nobody"));
    EXPECT_FALSE(player.RemoveTrack(nullptr));

    EXPECT_TRUE(player.RemoveTrack(3ULL));
    EXPECT_FALSE(player.RemoveTrack(3ULL));
    EXPECT_FALSE(player.ContainsTrack(3ULL));
    EXPECT_EQ(player.GetTrackIndex(4ULL), 1) << "later tracks move up";

    // Two tracks are left, so index 2 is the first one outside the playlist.
    EXPECT_FALSE(player.RemoveTrack(2));
    EXPECT_FALSE(player.RemoveTrack(-1));
    // A literal 0 is an int, so this removes the first track and is not taken as a null text.
    EXPECT_TRUE(player.RemoveTrack(0));
    EXPECT_EQ(Texts(player), std::vector<std::string>{ ". b - two" });
    EXPECT_FALSE(player.ContainsTrack(1ULL));
    EXPECT_EQ(player.GetTrackId(0), 4ULL);
    EXPECT_EQ(player.GetTrackId(1), 0ULL) << "outside the playlist";
}

TEST_F(MasterPlaylistTest, AnIdTheFileRepeatsIsKnownUntilItsLastEntryGoes)
{
    // Loading keeps both entries of a repeated id, although AddTrack would refuse the second.
    MusicPlayer& player = LoadFile("5. A - One\n5. A - Again\n");
    ASSERT_EQ(player.GetNbOfTrack(), 2);
    // Removal by id takes out one entry, the earlier, so the id has to remain known for the other.
    EXPECT_TRUE(player.RemoveTrack(5ULL));
    EXPECT_TRUE(player.ContainsTrack(5ULL));
    EXPECT_EQ(Texts(player), std::vector<std::string>{ ". A - Again" });
    EXPECT_TRUE(player.RemoveTrack(0));
    EXPECT_FALSE(player.ContainsTrack(5ULL));
    EXPECT_TRUE(player.AddTrack(5, ". A - Back"));
}

TEST_F(MasterPlaylistTest, TheLastSaveIsThePlayersEnd)
{
    MusicPlayer& player = StartMusic();
    // Written as it is, the newline would split the track in two, and the second line, which
    // starts with "with", would end the next reading. Saving puts a space in its place.
    player.AddTrack(9, ". Artist - Title\nwith 8. a newline");
    m_music.reset();
    EXPECT_EQ(File(), "9. Artist - Title with 8. a newline\n") << "one track, one line";
    EXPECT_EQ(Reload().GetNbOfTrack(), 1);
}

TEST_F(MasterPlaylistTest, AFailedSaveKeepsTheOldFile)
{
    MusicPlayer& player = LoadFile("5. Kept - Track\n");
    player.AddTrack(6, ". New - Track");
    // A directory under the temporary name keeps the save from creating its file there, so it
    // fails before the real playlist is touched.
    std::filesystem::create_directory(m_folder.file("masterplaylist.sav.tmp"));
    testsupport::CaptureLog();
    EXPECT_FALSE(player.Save());
    EXPECT_NE(testsupport::CapturedLog().find("masterplaylist.sav"), std::string::npos);
    EXPECT_EQ(File(), "5. Kept - Track\n");
    EXPECT_EQ(player.GetNbOfTrack(), 2) << "the playlist itself is kept";
    // Track 6 was never saved, so reading the old file again drops it.
    player.Load();
    EXPECT_EQ(Texts(player), std::vector<std::string>{ ". Kept - Track" }) << "loading replaces the playlist";
    // Clears the temporary name again, so that a later save by this player can use it.
    std::filesystem::remove(m_folder.file("masterplaylist.sav.tmp"));
}

} // namespace
