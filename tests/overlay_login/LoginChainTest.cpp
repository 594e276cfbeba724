// The login chain as the service receives it, from the login request to
// the main menu: remembered logins, new conditions, registrations, the
// avatar cache and the trophies earned offline.
#include "support/LoginFixture.h"

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "Online/TavrixChat.h"
#include "System/CGLImage.h"
#include "support/CapturedLog.h"

#include <cstdio>
#include <random>

namespace logintest {
namespace {

// Scripted answers and seeded files drive the overlay from opening to the menu, and the numbers of
// the requests it sent are compared with the expected order. What is stored beforehand picks the
// way: a differing or damaged conditions stamp puts 98 in, a cached avatar leaves 101 out, and
// flagged trophies add 85 between 86 and 81. Files and answers must therefore be in place before
// the overlay opens. Tables that run several logins call Restart between them.
const Ids kChainAfterLogin = { 99, 73, 74, 86, 81, 101, 88 };

// The file's last flag set.
std::vector<uint8_t> LastFlag()
{
    // With 1,005 flags the set one has index 1,004, which in LongList belongs to the trophy with
    // id 1004.
    std::vector<uint8_t> flags(packkit::OverlaySaveWriter::TROPHY_FLAG_COUNT, 0);
    flags.back() = 1;
    return flags;
}

// 1,100 trophies, ids 0 to 1,099, each flagged past the file's 1,005 flags.
std::string LongList()
{
    // Ids count from 0 so that an id equals its place in the list; the 95 trophies from 1,005 on
    // have no flag to be looked up.
    std::string list = "f|86|r|s|";
    for (int id = 0; id < 1100; ++id)
        list += (id ? "|" : "") + std::to_string(id) + "^n^d^1^x";
    return list;
}

// The head is taken by value, so it can be extended and returned while the shared tail stays as it
// is. Join({ 15, 98 }, kChainAfterLogin) gives 15, 98, 99, 73, 74, 86, 81, 101, 88.
Ids Join(Ids head, const Ids& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(LoginTest, ARememberedLoginRunsTheChainToTheMenu)
{
    RememberAlice();
    AcceptedConditions("S1");
    ScriptChain();
    overlay.Open();
    EXPECT_EQ(SubState(), OrvixStateLogin::SUB_WAIT) << "no touch needed";
    ASSERT_TRUE(RunUntil({ LOGIN, MENU })) << ::testing::PrintToString(Requests());
    EXPECT_EQ(Requests(), Join({ 15 }, kChainAfterLogin)) << "the same conditions stamp shows no conditions";
    EXPECT_NE(RequestText(15).find("|t|777|"), std::string::npos) << RequestText(15);
    EXPECT_TRUE(orvix::OrvixState::m_gl_chat->IsLoggedIn());
    EXPECT_EQ(overlay.Screens(), (std::vector<std::string>{ "state 4", "menu" }));
    // Once the menu is up, the login screen holds no name or password and is back on its first
    // page.
    EXPECT_STREQ(Login().GetUser(), "");
    EXPECT_STREQ(Login().GetPassword(), "");
    EXPECT_EQ(Login().GetSubState(), OrvixStateLogin::SUB_LOGIN);
    ASSERT_NE(orvix::g_pAvatarImage, nullptr);
    EXPECT_FALSE(orvix::g_pAvatarImage->IsNull());
    EXPECT_FALSE(ReadDocument("c3.png").empty()) << "the avatar is cached";
    EXPECT_STREQ(overlay.overlay().Advert().title, "Skate more");
    EXPECT_EQ(overlay.overlay().Advert().height, 146);
    EXPECT_EQ(ReadDocument("profile.sav").size(), 67u) << "the new stamp is saved";
}

// A cut picture the chain reads, the bundle's advert or the cached avatar,
// is named in one error line with the reason, and the chain goes on.
TEST_F(LoginTest, ACutPictureIsNamedWithItsReasonAndTheChainGoesOn)
{
    // Noise, so that the pixels fill most of the file and the cut falls in them.
    std::vector<uint8_t> rgba(32 * 32 * 4);
    // The fixed seed gives the same picture, and so the same cut, on every run.
    std::mt19937 noise(5);
    for (uint8_t& byte : rgba)
        byte = uint8_t(noise());
    const std::vector<uint8_t> png = packkit::PngImageFile::encode(32, 32, rgba);
    // The first half keeps the header readable while the pixel data breaks off, so the picture
    // fails for missing data and not for an unknown format.
    const std::string cut(png.begin(), png.begin() + long(png.size() / 2));
    const struct
    {
        const char* file;
        // The advert is read from the bundle and the avatar from the documents, so the cut file
        // must go to the matching folder.
        bool inBundle;
    } cases[] = { { "ad.png", true }, { "c3.png", false } };
    ScriptChain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        RememberAlice();
        AcceptedConditions("S1");
        if (c.inBundle)
            overlay.bundle.write(c.file, cut);
        else
            WriteDocument(c.file, cut);
        // Capturing starts after the setup, and the log is compared whole, so a second error line
        // from the chain would fail the case too.
        testsupport::CaptureLog();
        overlay.Open();
        const bool menu = RunUntil({ LOGIN, MENU });
        EXPECT_EQ(testsupport::CapturedLog(),
                  "ERROR: overlay: \"" + std::string(c.file) + "\" is refused: read beyond end of data\n");
        EXPECT_TRUE(menu);
        EXPECT_STREQ(overlay.overlay().Advert().title, "Skate more");
        // The file is removed from both folders whichever one held it; std::remove merely reports
        // failure where there is none. The next case then meets only its own cut picture.
        std::remove(overlay.bundle.file(c.file).c_str());
        std::remove(overlay.documents.file(c.file).c_str());
        Restart();
    }
}

TEST_F(LoginTest, NewConditionsAreAcceptedBeforeTheChainGoesOn)
{
    RememberAlice();
    // The scripted stamp is S1, so a stored S0 counts as conditions not yet accepted.
    AcceptedConditions("S0");
    ScriptChain();
    overlay.Open();
    ASSERT_TRUE(RunUntilSubState(OrvixStateLogin::SUB_CONDITIONS));
    // The chain rests after 98: nothing more is sent until the player accepts.
    EXPECT_EQ(Requests(), (Ids{ 15, 98 }));
    EXPECT_STREQ(Login().GetConditionsText(), "The conditions");
    Tap(kAccept);
    EXPECT_EQ(SubState(), OrvixStateLogin::SUB_CONDITIONS) << "accept waits for the tick";
    Tap(kTick);
    Tap(kAccept);
    ASSERT_TRUE(RunUntil({ LOGIN, MENU })) << ::testing::PrintToString(Requests());
    EXPECT_EQ(Requests(), Join({ 15, 98 }, kChainAfterLogin));
    // Accepting replaces the stored S0, so the same conditions would not be shown at the next
    // login.
    EXPECT_EQ(ReadDocument("gctime_alice"), "S1");
}

// A stored stamp no answer could have given is named, and the conditions
// come again to be accepted anew, as for a stamp that differs.
TEST_F(LoginTest, ADamagedConditionsStampIsNamedAndTheConditionsComeAgain)
{
    const struct
    {
        // The length is passed where a stamp holds control bytes, because a string built from a
        // bare literal ends at its first zero byte. The reasons count bytes from 1, and 124 is the
        // \"|\" that separates the service's fields.
        std::string stamp;
        std::string reason;
    } cases[] = {
        { std::string("S\x01", 2), "byte 2 is 1, which no stamp holds" },
        { std::string("\0\0", 2), "byte 1 is 0, which no stamp holds" },
        { "S|1", "byte 2 is 124, which no stamp holds" },
        { std::string(128, 'S'), "it holds 128 bytes, more than a stamp's 127" },
    };
    RememberAlice();
    ScriptChain();
    for (const auto& c : cases) {
        AcceptedConditions(c.stamp);
        // Starts the request list anew, so each case can expect exactly 15 and 98 whatever the
        // earlier ones sent.
        CountFromHere();
        testsupport::CaptureLog();
        overlay.Open();
        const bool shown = RunUntilSubState(OrvixStateLogin::SUB_CONDITIONS);
        EXPECT_EQ(testsupport::CapturedLog(),
                  "ERROR: \"gctime_alice\" is damaged: " + c.reason + "; the conditions are shown again\n");
        EXPECT_TRUE(shown) << c.reason;
        EXPECT_EQ(Requests(), (Ids{ 15, 98 })) << c.reason;
        Restart();
    }
}

TEST_F(LoginTest, ARegistrationLogsTheNewPlayerInAndOpensTheProfile)
{
    ScriptChain();
    // The chat has its own accounts: carol must exist there with the password typed below, or the
    // chain would stop at the chat login.
    overlay.ChatServer().Register("carol", "Secret_1");
    // The chat login takes its user name from this answer, so it has to name carol.
    overlay.service.answer(81, "f|81|r|s|k|5|k|carol|k|c@x|k|1|k|FR|k|c3|k|4|k|Al|k|Ice|k|1|k|2000|k|6|k|25");
    // A failed ASSERT in a helper returns from the helper alone; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(OpenRegisterPage());
    Enter(kNewUser, "carol");
    Enter(kEmail, "c@x");
    Enter(kNewPassword, "Secret_1");
    Enter(kVerify, "Secret_1");
    Tap(kSubmit);
    ASSERT_TRUE(overlay.FramesUntil([&] { return Login().GetMessageBox()->GetType() == 1; }));
    // The accepted stamp is stored under the new name before the question in the box is answered.
    EXPECT_EQ(ReadDocument("gctime_carol"), "S1");
    Tap(kYes);
    ASSERT_TRUE(RunUntil({ LOGIN, MENU, PROFILE })) << ::testing::PrintToString(Requests());
    // The conditions come before the registration, and 11 is followed by an ordinary login with
    // 15.
    EXPECT_EQ(Requests(), Join({ 98, 11, 15 }, kChainAfterLogin));
    EXPECT_NE(RequestText(11).find("|carol|"), std::string::npos) << RequestText(11);
    EXPECT_NE(RequestText(11).find("|c@x|"), std::string::npos) << RequestText(11);
}

TEST_F(LoginTest, ACachedAvatarIsNotDownloaded)
{
    RememberAlice();
    AcceptedConditions("S1");
    ScriptChain();
    // Two by two pixels of four bytes each make the 16 bytes.
    WriteDocument("c3.png", packkit::PngImageFile::encode(2, 2, std::vector<uint8_t>(16, 0x80)));
    overlay.Open();
    ASSERT_TRUE(RunUntil({ LOGIN, MENU }));
    EXPECT_EQ(Requests(), (Ids{ 15, 99, 73, 74, 86, 81, 88 }));
}

TEST_F(LoginTest, TrophiesFlaggedForTheAccountAreAwarded)
{
    const struct
    {
        const char* name;
        int32_t account;
        // Flags go by place in the list and not by trophy id, and a value other than 0 counts as
        // set: { 0, 7 } awards the second trophy, id 6.
        std::vector<uint8_t> flags;
        std::string awarded; // "" when 85 is skipped
        std::string list = "f|86|r|s|5^A^B^10^x|6^C^D^20^y";
    } cases[] = {
        { "both flagged", 5, { 1, 1 }, "5,6" },
        { "the second", 5, { 0, 7 }, "6" },
        { "none", 5, {}, "" },
        { "a flag beyond the list", 5, { 0, 0, 1 }, "" },
        { "another account", 9, { 1, 1 }, "" },
        { "more trophies than flags", 5, LastFlag(), "1004", LongList() },
    };
    RememberAlice();
    AcceptedConditions("S1");
    ScriptChain();
    WriteDocument("c3.png", packkit::PngImageFile::encode(2, 2, std::vector<uint8_t>(16, 0x80)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarting first keeps a case from carrying on the login of the one before; its file and
        // its 86 answer are then written before Open.
        Restart();
        WriteDocument("trophy.sav", packkit::OverlaySaveWriter::trophy(c.account, c.flags));
        overlay.service.answer(86, c.list);
        overlay.Open();
        ASSERT_TRUE(RunUntil({ LOGIN, MENU })) << ::testing::PrintToString(Requests());
        if (c.awarded.empty()) {
            EXPECT_EQ(Requests(), (Ids{ 15, 99, 73, 74, 86, 81, 88 }));
        } else {
            EXPECT_EQ(Requests(), (Ids{ 15, 99, 73, 74, 86, 85, 81, 88 }));
            // The closing bar makes the match cover the whole list, so 5 alone could not pass
            // where 5,6 is expected or the reverse.
            EXPECT_NE(RequestText(85).find("|t|" + c.awarded + "|"), std::string::npos) << RequestText(85);
        }
    }
}

} // namespace
} // namespace logintest
