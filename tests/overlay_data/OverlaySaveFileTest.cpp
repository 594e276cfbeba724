// The overlay's save files: the remembered login and the trophy flags bound
// to one account, against bytes written by hand.

#include "NEW_STYLE_Game/OrvixSaveFiles.h"
#include "Online/PN_API.h"
#include "OverlayFolders.h"
#include "packkit/OverlaySaveWriter.h"
#include "support/StreamCapture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

namespace overlaytest {
namespace {

using packkit::OverlaySaveWriter;

// The 29 characters and their NUL take 30 bytes, which fixes the offsets used below: remember byte
// at 30, name at 31, password at 47, login stamp at 63. A profile is therefore 63 bytes without a
// stamp and 67 with one.
const Bytes kProfileHeader = Join({ Text("_Orvix_Profile_Head_V_0.0.0.1"), Of({ 0 }) });

// The length must not exceed the size of the bytes, since nothing here clamps it and an iterator
// past the end is undefined.
Bytes Cut(const Bytes& bytes, size_t length)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length));
}

class OverlaySaveFileTest : public OverlayFolders
{
protected:
    void writeDocuments(const std::string& name, const Bytes& bytes) const { documents.write(name, AsString(bytes)); }

    // What one call of ReadUserInfo left behind: its result, both texts up to their NUL, and the
    // stamp.
    struct Profile
    {
        bool read;
        std::string user, password;
        int stamp;
    };
    // Fills both buffers and the stamp with marker values before the call, so a refused read can
    // be told from one that wrote empty texts: untouched buffers come back as 16 times 'u' and 16
    // times 'p', and an untouched stamp as -7.
    static Profile Read(int size = 16)
    {
        std::vector<char> user(size, 'u'), password(size, 'p');
        Profile profile{};
        profile.stamp = -7;
        profile.read = orvix::ReadUserInfo(user.data(), size, password.data(), size, &profile.stamp);
        // A refused read leaves no NUL in the buffer, so strnlen has to stop at its size; a plain
        // string constructor would run past the end.
        profile.user = std::string(user.data(), strnlen(user.data(), size));
        profile.password = std::string(password.data(), strnlen(password.data(), size));
        return profile;
    }

    // An empty result means that LoadTrophyData gave null, which differs from a loaded set of
    // flags that are all 0: that one has TROPHY_FLAG_COUNT bytes.
    Bytes flagsOf(int account) const
    {
        // The caller owns the array that LoadTrophyData returns; the array form of unique_ptr
        // releases it with delete[].
        std::unique_ptr<char[]> flags(orvix::LoadTrophyData(account));
        return flags ? Bytes(flags.get(), flags.get() + orvix::TROPHY_FLAG_COUNT) : Bytes();
    }
};

TEST_F(OverlaySaveFileTest, ProfilesAreWrittenByteForByte)
{
    // Not remembered and with stamp 0, the file ends after the password field, 30 + 1 + 16 + 16 =
    // 63 bytes, and that field holds zeros instead of "secret".
    ASSERT_TRUE(orvix::SaveUserInfo(false, "alice", "secret", 0));
    EXPECT_EQ(readDocuments("profile.sav"), Join({ kProfileHeader, Of({ 0 }), Text("alice"), Zeros(11), Zeros(16) }));
    // Remembered, with a stamp; texts longer than their field give 16
    // bytes, and short ones are never read past their end.
    const char user[] = "bob";
    ASSERT_TRUE(orvix::SaveUserInfo(true, user, "0123456789abcdefXYZ", 0x01020304));
    // The 19 characters of the password are cut to the field's 16 with no NUL after them, and the
    // stamp follows low byte first: 0x01020304 is stored as 4, 3, 2, 1.
    EXPECT_EQ(
        readDocuments("profile.sav"),
        Join({ kProfileHeader, Of({ 1 }), Text("bob"), Zeros(13), Text("0123456789abcdef"), Of({ 4, 3, 2, 1 }) }));
    EXPECT_EQ(documents.read("profile.sav.tmp"), ""); // replaced whole, nothing left beside it
}

TEST_F(OverlaySaveFileTest, ProfilesAreReadableByTheirOwnerAlone)
{
    namespace fs = std::filesystem;
    const fs::path profile = documents.file("profile.sav");
    // A lambda and not a value, so each check asks the file system again and the second one sees
    // the file as the second save left it.
    const auto mode = [&] { return fs::status(profile).permissions() & fs::perms::mask; };
    ASSERT_TRUE(orvix::SaveUserInfo(true, "alice", "secret", 0));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, mode());

    // A second save over a file anyone could read, with a leftover
    // temporary file as open, leaves the password to its owner.
    fs::permissions(profile, fs::perms::all);
    // Creating a file that already exists keeps its old permissions. A save that simply wrote into
    // this leftover and renamed it would hand its open mode on to the profile.
    documents.write("profile.sav.tmp", "left over");
    fs::permissions(documents.file("profile.sav.tmp"), fs::perms::all);
    ASSERT_TRUE(orvix::SaveUserInfo(true, "alice", "secret2", 0));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, mode());
    // Shows that the new contents arrived as well, and not the text of the leftover file.
    EXPECT_EQ("secret2", Read().password);
}

// Files built by the writer or by hand go through ReadUserInfo, so reading is checked without
// relying on SaveUserInfo.
TEST_F(OverlaySaveFileTest, ProfilesReadBack)
{
    struct Case
    {
        Bytes file;
        Profile expected;
    };
    // In the second case the writer is given "pw" but no remember flag, and the password reads
    // back empty. In the last one the name fills its 16-byte field, while the 16-byte buffer also
    // needs room for a NUL, so one character is lost.
    const Case cases[] = {
        { OverlaySaveWriter::profile(true, "ann", "pw", 77), { true, "ann", "pw", 77 } },
        { OverlaySaveWriter::profile(false, "ann", "pw", 0), { true, "ann", "", 0 } },
        // A password stored without the remember byte stays unread.
        { Join({ kProfileHeader, Of({ 0 }), Text("ann"), Zeros(13), Text("pw"), Zeros(14) }), { true, "ann", "", 0 } },
        // A 16-character name without NUL comes back as its first 15.
        { OverlaySaveWriter::profile(true, "0123456789abcdef", "p", 0), { true, "0123456789abcde", "p", 0 } },
    };
    for (const Case& c : cases) {
        writeDocuments("profile.sav", c.file);
        const Profile read = Read();
        EXPECT_TRUE(read.read);
        EXPECT_EQ(read.user, c.expected.user);
        EXPECT_EQ(read.password, c.expected.password);
        EXPECT_EQ(read.stamp, c.expected.stamp);
    }
    // Into smaller buffers, cut with the terminator.
    writeDocuments("profile.sav", OverlaySaveWriter::profile(true, "abcdef", "ghijkl", 0));
    // A buffer of 4 holds 3 characters and the NUL: "abcdef" becomes "abc" and "ghijkl" becomes
    // "ghi".
    const Profile small = Read(4);
    EXPECT_EQ(small.user, "abc");
    EXPECT_EQ(small.password, "ghi");
}

TEST_F(OverlaySaveFileTest, ForeignOrMissingProfilesAreRefusedAndLeaveTheBuffersAlone)
{
    // Has to run before this test writes its first profile.
    EXPECT_FALSE(Read().read); // missing
    const Bytes good = OverlaySaveWriter::profile(true, "ann", "pw", 1);
    // The first two bytes of the header, one in its middle, its last character and its NUL, so a
    // comparison that stops early or leaves out the terminator fails. None of these places holds
    // an 'x' already; offset 5 does, and changing it to 'x' would change nothing.
    for (size_t at : { 0, 1, 21, 28, 29 }) {
        Bytes changed = good;
        changed[at] = 'x';
        writeDocuments("profile.sav", changed);
        // Declared outside the lambda because PrintedBy returns only what was printed; the result
        // of the read has to leave through the capture.
        Profile read{};
        const testsupport::Printed printed = testsupport::PrintedBy([&] { read = Read(); });
        EXPECT_NE(printed.err.find("\"profile.sav\" is damaged: its header is not \"_Orvix_Profile_Head_V_0.0.0.1\""),
                  std::string::npos)
            << at << ":\n"
            << printed.err;
        EXPECT_FALSE(read.read) << at;
        // All 16 markers are still there, so not even a terminator was written.
        EXPECT_EQ(read.user, std::string(16, 'u'));
        EXPECT_EQ(read.stamp, -7);
    }
    // With an intact file back in place, the two refusals below can only come from the arguments:
    // a null buffer and a size of 0.
    writeDocuments("profile.sav", good);
    char text[16];
    EXPECT_FALSE(orvix::ReadUserInfo(nullptr, 16, text, 16, nullptr));
    EXPECT_FALSE(orvix::ReadUserInfo(text, 16, text, 0, nullptr));
    EXPECT_TRUE(orvix::ReadUserInfo(text, 16, text, 16, nullptr)); // no stamp asked
}

// Each case puts one kind of file in place, binds account 42, and then checks the result three
// ways: the bytes on disk, the account read back and the flags loaded for it.
TEST_F(OverlaySaveFileTest, BindingAnAccountKeepsOnlyTheFlagsOfAFileBoundToNobody)
{
    const Bytes flags = Of({ 1, 0, 1 });
    // The writer is given three flags; on disk and in memory the rest up to TROPHY_FLAG_COUNT are
    // 0.
    const Bytes kept = Join({ flags, Zeros(orvix::TROPHY_FLAG_COUNT - 3) });
    const Bytes cleared = Zeros(orvix::TROPHY_FLAG_COUNT);
    // Account -1 marks a file bound to nobody.
    const Bytes nobody = OverlaySaveWriter::trophy(-1, flags);
    struct Case
    {
        const char* what;
        Bytes before;
        Bytes flagsAfter;
    };
    // Binding the same account again clears the flags too. A file cut to 20 bytes holds the
    // 15-byte header, 4 bytes of account and a single flag, so of 1, 0, 1 only the first 1 is
    // carried over and the other 1004 flags become 0.
    const Case cases[] = {
        { "missing", Bytes(), cleared },
        { "bound to nobody", nobody, kept },
        { "the same account", OverlaySaveWriter::trophy(42, flags), cleared },
        { "another account", OverlaySaveWriter::trophy(7, flags), cleared },
        { "a foreign header", OverlaySaveWriter::trophy(-1, flags, "_Trophy_Header?"), cleared },
        { "cut short, bound to nobody", Bytes(nobody.begin(), nobody.begin() + 20), Join({ Of({ 1 }), Zeros(1004) }) },
        { "cut short, bound to someone", Cut(OverlaySaveWriter::trophy(7, flags), 20), cleared },
    };
    for (const Case& c : cases) {
        // Removes what the case before left behind; without this the "missing" case, whose bytes
        // are empty and are not written, would not be sure to start without a file.
        std::remove(documents.file("trophy.sav").c_str());
        if (!c.before.empty())
            writeDocuments("trophy.sav", c.before);
        ASSERT_TRUE(orvix::BindTrophyAccount(42)) << c.what;
        EXPECT_EQ(readDocuments("trophy.sav"), OverlaySaveWriter::trophy(42, c.flagsAfter)) << c.what;
        EXPECT_EQ(orvix::ReadTrophyAccount(), 42) << c.what;
        EXPECT_EQ(flagsOf(42), c.flagsAfter) << c.what;
    }
}

TEST_F(OverlaySaveFileTest, TrophyFlagsLoadOnlyForTheirAccount)
{
    // With no file the account reads as -1, yet asking for the flags of account -1 still gives
    // none: a missing file does not count as one bound to nobody.
    EXPECT_EQ(orvix::ReadTrophyAccount(), -1);
    EXPECT_EQ(flagsOf(-1), Bytes());
    writeDocuments("trophy.sav", OverlaySaveWriter::trophy(5, Of({ 3 })));
    EXPECT_EQ(flagsOf(5), Join({ Of({ 3 }), Zeros(orvix::TROPHY_FLAG_COUNT - 1) }));
    EXPECT_EQ(flagsOf(6), Bytes());
    // Every read closed its file: the overlay's eight handles are free.
    std::vector<int> handles;
    const std::string path = documents.file("trophy.sav");
    for (int i = 0; i < 8; ++i)
        handles.push_back(orvix::PN_API_FILE_OPEN(path.c_str(), "rb"));
    // Handles are handed out from 1 upwards, so one left open by the reads above would break the
    // run from 1 to 8.
    EXPECT_EQ(handles, (std::vector<int>{ 1, 2, 3, 4, 5, 6, 7, 8 }));
    // Given back at once, as these eight are all the overlay has.
    for (int handle : handles)
        orvix::PN_API_FILE_CLOSE(handle);
}

// Bytes of a damaged copy of a file: its first half, its header alone, or
// random bytes of its length.
struct Damaged
{
    const char* what;
    Bytes file;
    // The part of the logged line that differs from case to case; the tests add the fixed text
    // around it.
    std::string reason;
};

// The generator is seeded with the count, and the standard fixes the sequence of mt19937, so a
// given length yields the same bytes on every run and a failure can be repeated.
Bytes RandomBytes(size_t count)
{
    std::mt19937 random(count);
    Bytes bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

// What a damaged file logs: the game's own error lines, on standard error;
// nothing reaches standard output.
template <typename Reading>
std::string LoggedBy(Reading reading)
{
    // Returns the whole of standard error, so callers that compare it for equality also rule out
    // additional lines.
    const testsupport::Printed printed = testsupport::PrintedBy(reading);
    EXPECT_EQ(printed.out, "");
    return printed.err;
}

// A profile is refused as a whole: one wrong size, header, remember byte or stamp is enough to
// leave name, password and stamp unread.
TEST_F(OverlaySaveFileTest, DamagedProfilesAreNamedAndTheirLoginIsNotUsed)
{
    const Bytes good = OverlaySaveWriter::profile(true, "al", "secret", 9);
    Bytes remember = good;
    // Offset 30 is the byte right after the header; 0x81 is the 129 named in the log.
    remember[30] = 0x81;
    Bytes stamp = good;
    // The stamp is the last four bytes of the 67, and all bits set read as the signed value -1.
    std::fill(stamp.end() - 4, stamp.end(), 0xFF);
    // Half of 67 bytes is 33, which still holds the header, the remember byte and both letters of
    // "al", yet the size alone refuses it. The random file has the full 67 bytes, so it passes the
    // size check and is refused for its header.
    const Damaged cases[] = {
        { "halved", Cut(good, good.size() / 2), "it holds 33 bytes, not 63 or 67" },
        { "cut after the header", Cut(good, 30), "it holds 30 bytes, not 63 or 67" },
        { "one byte more", Join({ good, Of({ 0 }) }), "it holds 68 bytes, not 63 or 67" },
        { "random", RandomBytes(good.size()), "its header is not \"_Orvix_Profile_Head_V_0.0.0.1\"" },
        { "a flipped remember byte", remember, "its remember byte is 129" },
        { "a flipped stamp", stamp, "its login stamp is -1" },
    };
    for (const Damaged& c : cases) {
        writeDocuments("profile.sav", c.file);
        Profile read{};
        EXPECT_EQ(LoggedBy([&] { read = Read(); }),
                  "ERROR: \"profile.sav\" is damaged: " + c.reason + "; the login in it is not used\n")
            << c.what;
        EXPECT_FALSE(read.read) << c.what;
        EXPECT_EQ(read.user, std::string(16, 'u')) << c.what;
        EXPECT_EQ(read.password, std::string(16, 'p')) << c.what;
        EXPECT_EQ(read.stamp, -7) << c.what;
    }
    // The counterpart to the cases above: an intact file is read without a line in the log.
    writeDocuments("profile.sav", good);
    EXPECT_EQ(LoggedBy([] { EXPECT_TRUE(Read().read); }), "");
}

// A damaged trophy file is named in one line at each read, and read all the
// same: its first 1024 bytes, those it lacks as 0; its flags only behind the
// header. Its account alone reads 0 from a file that ends inside it.
TEST_F(OverlaySaveFileTest, DamagedTrophyFilesAreNamedAndReadWithTheirMissingBytesAsZero)
{
    // The header takes 15 bytes, the account the next 4 with its low byte first (0D, 0C, 0B, 0A),
    // and the flags start at offset 19.
    const Bytes good = OverlaySaveWriter::trophy(0x0A0B0C0D, Of({ 1 }));
    const Bytes flags = Join({ Of({ 1 }), Zeros(orvix::TROPHY_FLAG_COUNT - 1) });
    const Bytes random = RandomBytes(good.size());
    // Puts the account together from offsets 15 to 18 as the readers do. Each byte is widened to
    // unsigned first, so the shift by 24 cannot overflow a signed int.
    const int randomAccount =
        int(uint32_t(random[15]) | uint32_t(random[16]) << 8 | uint32_t(random[17]) << 16 | uint32_t(random[18]) << 24);
    struct Case
    {
        const char* what;
        Bytes file;
        std::string reason;
        int account; // as ReadTrophyAccount reads it
        int stored; // as the flags' reader reads it
        Bytes flags;
    };
    // The 17-byte file ends after two bytes of the account, 0D and 0C. ReadTrophyAccount then
    // gives 0, while the flags' reader fills up with zeros and sees 0x0C0D; the two fields for the
    // account exist for this case.
    const Case cases[] = {
        { "halved", Cut(good, 512), "it holds 512 bytes, not 1024; the missing ones read as 0", 0x0A0B0C0D, 0x0A0B0C0D,
          flags },
        { "cut after the account", Cut(good, 19), "it holds 19 bytes, not 1024; the missing ones read as 0", 0x0A0B0C0D,
          0x0A0B0C0D, Zeros(orvix::TROPHY_FLAG_COUNT) },
        { "cut inside the account", Cut(good, 17), "it holds 17 bytes, not 1024; the missing ones read as 0", 0, 0x0C0D,
          Zeros(orvix::TROPHY_FLAG_COUNT) },
        { "one byte more", Join({ good, Of({ 0 }) }), "it holds more than 1024 bytes; the rest is not read", 0x0A0B0C0D,
          0x0A0B0C0D, flags },
        { "random", random, "its header is not \"_Trophy_Header_\"; its trophy flags are not used", randomAccount,
          randomAccount, Bytes() },
    };
    for (const Case& c : cases) {
        writeDocuments("trophy.sav", c.file);
        const std::string line = "ERROR: \"trophy.sav\" is damaged: " + c.reason + "\n";
        int account = -2;
        EXPECT_EQ(LoggedBy([&] { account = orvix::ReadTrophyAccount(); }), line) << c.what;
        EXPECT_EQ(account, c.account) << c.what;
        Bytes flagsRead;
        // Asks with the account that the flags' reader finds in the file. With another one the
        // flags would be empty for that reason alone, and the random case could not show that the
        // header refuses them.
        EXPECT_EQ(LoggedBy([&] { flagsRead = flagsOf(c.stored); }), line) << c.what;
        EXPECT_EQ(flagsRead, c.flags) << c.what;
    }
    writeDocuments("trophy.sav", good);
    EXPECT_EQ(LoggedBy([] { EXPECT_EQ(orvix::ReadTrophyAccount(), 0x0A0B0C0D); }), "");
}

TEST_F(OverlaySaveFileTest, FilesThatCannotBeWrittenReportFalse)
{
    // Points the documents path at a folder that was not created, then has the overlay set up its
    // paths again; the order matters, as the saves below must meet the new path.
    FileSystemIPhone::setDocumentsPath(documents.file("missing/").c_str());
    orvix::InitMacPathForOVQ();
    EXPECT_EQ(LoggedBy([] { EXPECT_FALSE(orvix::SaveUserInfo(true, "a", "b", 0)); }),
              "ERROR: could not save \"profile.sav\": No such file or directory; the file is left as it was\n");
    EXPECT_EQ(LoggedBy([] { EXPECT_FALSE(orvix::BindTrophyAccount(1)); }),
              "ERROR: could not save \"trophy.sav\": No such file or directory; the file is left as it was\n");
}

// A save that cannot be written (here its temporary file's place is taken
// by a folder, as a full disk would refuse it) names the file and the
// system's reason, as the game's own saves do, and leaves the old file.
TEST_F(OverlaySaveFileTest, AFailedSaveIsNamedWithItsReasonAndKeepsTheOldFile)
{
    // The three kinds of save share one failure path to check: the same wording, the file's own
    // name, and the old contents kept.
    const struct
    {
        const char* name;
        std::function<bool()> save;
    } cases[] = {
        { "profile.sav", [] { return orvix::SaveUserInfo(true, "alice", "secret", 9); } },
        { "trophy.sav", [] { return orvix::BindTrophyAccount(5); } },
        { "gctime_alice", [] { return orvix::WriteLocalFile("gctime_alice", "S2", 2); } },
    };
    for (const auto& c : cases) {
        documents.write(c.name, "old");
        // A folder cannot be opened for writing, so the save fails at its temporary file, before
        // the real one is touched.
        std::filesystem::create_directory(documents.file(std::string(c.name) + ".tmp"));
        // The whole output is compared, so binding an account over the three bytes "old" must not
        // add a line about those contents.
        EXPECT_EQ(LoggedBy([&] { EXPECT_FALSE(c.save()) << c.name; }),
                  "ERROR: could not save \"" + std::string(c.name) +
                      "\": Is a directory; the file is left as it was\n");
        EXPECT_EQ(documents.read(c.name), "old") << c.name;
    }
}

TEST(OverlayFileNameTest, NamesAreLowerCasedAndKeptInTheirFolder)
{
    // Room for 23 characters and the NUL. 19 times 'x' and ".png" make exactly 23 and pass; 20
    // times 'x' make 24 and are refused.
    char name[24];
    EXPECT_TRUE(orvix::ConditionsStampFileName(name, sizeof name, "Bob"));
    EXPECT_STREQ(name, "gctime_bob");
    EXPECT_TRUE(orvix::PictureFileName(name, sizeof name, "Ann-S1"));
    EXPECT_STREQ(name, "ann-s1.png");
    EXPECT_TRUE(orvix::PictureFileName(name, sizeof name, std::string(19, 'x').c_str()));

    // A refused name leaves no name, and the refusal says why.
    const std::string tooLong(20, 'x');
    // "../x" also holds a separator, but the leading '.' is what gets reported, so that check
    // comes first. The table keeps only a pointer into tooLong, which therefore has to outlive it.
    const struct
    {
        bool (*make)(char*, int, const char*);
        const char* name;
        std::string refusal;
    } refused[] = {
        { orvix::PictureFileName, "../x", "\"../x\" is refused: it begins with '.'" },
        { orvix::PictureFileName, "a/b", "\"a/b\" is refused: it holds a folder separator" },
        { orvix::PictureFileName, nullptr, "\"\" is refused: no name" },
        { orvix::PictureFileName, tooLong.c_str(), "\"" + tooLong + "...\" is longer than 23 bytes" },
        { orvix::ConditionsStampFileName, "/etc/passwd", "\"/etc/passwd\" is refused: it holds a folder separator" },
    };
    for (const auto& c : refused) {
        // Starts as true, so the expectation below holds only if the call really returned false.
        bool made = true;
        const testsupport::Printed printed = testsupport::PrintedBy([&] { made = c.make(name, sizeof name, c.name); });
        EXPECT_FALSE(made) << c.refusal;
        // The first refused call finds the 19-character picture name from above still in the
        // buffer, so an empty string here proves that a refusal clears it.
        EXPECT_STREQ(name, "") << c.refusal;
        EXPECT_NE(printed.err.find("overlay: the file name " + c.refusal), std::string::npos) << printed.err;
    }
}

} // namespace
} // namespace overlaytest
