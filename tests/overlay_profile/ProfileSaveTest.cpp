// The profile's account page: the checks before a save, the save chain with
// its requests, files and chat, and the password page.
#include "ProfileFixture.h"

#include "NEW_STYLE_Game/OrvixMenu.h"
#include "Online/TavrixChat.h"
#include "packkit/OverlaySaveWriter.h"

#include <functional>

namespace profiletest {
namespace {

class ProfileSaveTest : public ProfileTest
{
protected:
    // Takes a country number from 1. The country must be on the page the grid opens on, since
    // nothing scrolls before the tap.
    void PickCountry(int country)
    {
        Tap(kCountryButton);
        ASSERT_EQ(profile->GetSubState(), Profile::CountryPage);
        const orvix::ProfilePicker& grid = profile->Picker();
        const int cell = country - 1;
        overlay.Tap(grid.CellX(cell) + 10, grid.CellY(cell) + 10);
        // OK is tapped only after the pick has flown and landed.
        ASSERT_TRUE(overlay.FramesUntil([&] { return !grid.flying && !grid.landing; }));
        Tap(kOk);
        ASSERT_EQ(profile->GetSubState(), Profile::Main);
    }
    // A finished save closes the profile and leaves the menu on top of the login.
    bool Popped() { return RunUntil({ LOGIN, MENU }); }
};

TEST_F(ProfileSaveTest, SavingSendsWhatChangedThenTheUserInformation)
{
    const struct
    {
        const char* what;
        std::function<void()> edit;
        // 81 goes out even when nothing changed; 82 comes before it only when some field did.
        Ids requests;
    } cases[] = {
        { "nothing", [] {}, { 81 } },
        { "the e-mail flag", [this] { Tap(kCheckBox); }, { 82, 81 } },
        { "the country", [this] { PickCountry(5); }, { 82, 81 } },
        { "the e-mail", [this] { Type(kEmailButton, "b@y"); }, { 82, 81 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(OpenProfile());
        // An ASSERT inside a helper only leaves that helper, so this wrapper is needed to stop the
        // test as well.
        ASSERT_NO_FATAL_FAILURE(c.edit());
        Tap(kSave);
        ASSERT_TRUE(Popped()) << ::testing::PrintToString(Requests());
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_NE(std::find(overlay.log.begin(), overlay.log.end(), "menu switch"), overlay.log.end())
            << "the menu refreshes";
        // Each case starts from a fresh profile, so an earlier edit or request cannot count for
        // the next.
        Restart();
    }
}

TEST_F(ProfileSaveTest, TheInformationUpdateCarriesTheFieldsAsEdited)
{
    ASSERT_NO_FATAL_FAILURE(OpenProfile());
    ASSERT_NO_FATAL_FAILURE(PickCountry(5));
    Tap(kCheckBox);
    Tap(kSave);
    ASSERT_TRUE(Popped());
    // The e-mail was not edited, yet it is sent along with the two changed fields.
    EXPECT_EQ(Field(82, "email"), "a@x");
    EXPECT_EQ(Field(82, "email_flag"), "0");
    EXPECT_EQ(Field(82, "country"), "BE");
}

TEST_F(ProfileSaveTest, ANewNameMovesTheFilesAndLogsTheChatInUnderIt)
{
    // The chat account must exist under the new name beforehand, or the login at the end of the
    // chain would have nothing to match.
    ASSERT_TRUE(overlay.ChatServer().Register("alice2", "PassWord"));
    ASSERT_NO_FATAL_FAILURE(OpenProfile());
    // The user information is read last, so its answer has to carry the new name too.
    overlay.service.answer(81, "f|81|r|s|k|5|k|alice2|k|a@x|k|1|k|FR|k|c3|k|4|k|Al|k|Ice|k|1|k|2000|k|6|k|25");
    ASSERT_NO_FATAL_FAILURE(Type(kNameButton, "alice2"));
    // Changing the flag as well brings 82 into the chain, so the order of rename, update and
    // information can be checked.
    Tap(kCheckBox);
    Tap(kSave);
    ASSERT_TRUE(Popped()) << ::testing::PrintToString(Requests());

    EXPECT_EQ(Requests(), (Ids{ 14, 82, 81 }));
    EXPECT_EQ(Field(14, "u"), "alice");
    EXPECT_EQ(Field(14, "nu"), "alice2");
    // The saved login takes the new name but keeps the old password.
    EXPECT_EQ(ReadDocument("profile.sav"),
              ToText(packkit::OverlaySaveWriter::profile(OrvixState::m_bAutoLogin, "alice2", "PassWord", 0)));
    // The S1 that a failed rename leaves under alice is now under alice2, and the old file reads
    // S.
    EXPECT_EQ(ReadDocument("gctime_alice2"), "S1");
    EXPECT_EQ(ReadDocument("gctime_alice"), "S");
    EXPECT_TRUE(OrvixState::m_gl_chat->IsLoggedIn());
    EXPECT_NE(overlay.ChatServer().log().find("alice2@"), std::string::npos) << overlay.ChatServer().log();
}

TEST_F(ProfileSaveTest, AFailedStepStopsTheChainAndShowsTheServiceText)
{
    overlay.service.answer(14, "f|14|r|e|47");
    ASSERT_NO_FATAL_FAILURE(OpenProfile());
    ASSERT_NO_FATAL_FAILURE(Type(kNameButton, "alice2"));
    Tap(kCheckBox);
    Tap(kSave);
    ASSERT_TRUE(SubStateBecomes(Profile::MessageBox));
    // Ten more frames give the later steps time to go out if the chain had not stopped.
    overlay.Frames(10);
    // The flag was changed too, so 82 would have followed had the rename worked.
    EXPECT_EQ(Requests(), (Ids{ 14 }));
    EXPECT_EQ(Box(), Text(139));
    EXPECT_EQ(ReadDocument("gctime_alice"), "S1");
    overlay.Tap(240, 160);
    EXPECT_EQ(profile->GetSubState(), Profile::Main);
    // The profile stays open on top of the menu, so the user can correct the name and save again.
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, PROFILE }));
}

TEST_F(ProfileSaveTest, TheProfileIsCheckedInOrderBeforeAnyRequest)
{
    // Each row but the last also breaks a later rule, so its text shows which check comes first.
    // In the third row the blank in the e-mail wins over the hyphen in the name. The last row
    // shows that a hyphen is allowed in the e-mail.
    const struct
    {
        const char* name;
        const char* email;
        int text;
    } cases[] = {
        { "", "", 138 }, // 46: no name
        { "al-ice", "", 184 }, // 54: no e-mail
        { "al-ice", "a b@x", 18 }, // 55: a blank in the e-mail
        { "al-ice", "a-b@x", 190 }, // 1003: a hyphen in the name
    };
    // Opened once for all rows; closing the box returns to the main page, where the next row types
    // over both fields.
    ASSERT_NO_FATAL_FAILURE(OpenProfile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NO_FATAL_FAILURE(Type(kNameButton, c.name));
        ASSERT_NO_FATAL_FAILURE(Type(kEmailButton, c.email));
        Tap(kSave);
        EXPECT_EQ(profile->GetSubState(), Profile::MessageBox);
        EXPECT_EQ(Box(), Text(c.text));
        overlay.Tap(240, 160);
        EXPECT_EQ(profile->GetSubState(), Profile::Main);
    }
    overlay.Frames(5);
    EXPECT_EQ(Requests(), Ids{});
}

TEST_F(ProfileSaveTest, TheCheckBoxStaysOffWhileTheEmailIsEmpty)
{
    ASSERT_NO_FATAL_FAILURE(OpenProfile());
    EXPECT_TRUE(profile->GetEmailFlag());
    ASSERT_NO_FATAL_FAILURE(Type(kEmailButton, ""));
    // The flag is checked a frame after the e-mail was emptied, with no tap on the box.
    overlay.Frame();
    EXPECT_FALSE(profile->GetEmailFlag());
    Tap(kCheckBox);
    EXPECT_FALSE(profile->GetEmailFlag());
    // A new e-mail does not set the flag again by itself; it takes the tap that follows.
    ASSERT_NO_FATAL_FAILURE(Type(kEmailButton, "b@y"));
    Tap(kCheckBox);
    EXPECT_TRUE(profile->GetEmailFlag());
}

class ProfilePasswordTest : public ProfileSaveTest
{
protected:
    // Must start on the main page. It ends with the tap on the change button and leaves the
    // outcome to the caller.
    void ChangePassword(const char* oldPassword, const char* newPassword, const char* verify)
    {
        Tap(kPasswordButton);
        ASSERT_EQ(profile->GetSubState(), Profile::PasswordPage);
        ASSERT_NO_FATAL_FAILURE(Type(kOldPassword, oldPassword));
        ASSERT_NO_FATAL_FAILURE(Type(kNewPassword, newPassword));
        ASSERT_NO_FATAL_FAILURE(Type(kVerifyPassword, verify));
        Tap(kChangePassword);
    }
};

TEST_F(ProfilePasswordTest, RefusedChangesShowTheirReasonWithoutARequest)
{
    // The old password is checked before the new one, and the new one for being empty and for its
    // characters before it is compared with the repeat. A new password equal to the old one gets
    // the success notice, 191, without a request.
    const struct
    {
        const char* oldPassword;
        const char* newPassword;
        const char* verify;
        int text;
        int afterBox;
    } cases[] = {
        { "", "abc", "abc", 154, Profile::PasswordPage }, // 1001
        { "wrong", "abc", "abc", 142, Profile::PasswordPage }, // not the password
        { "PassWord", "", "", 155, Profile::PasswordPage }, // 1002
        { "PassWord", "a-b", "a-b", 190, Profile::PasswordPage }, // 1003
        { "PassWord", "abc", "abd", 149, Profile::PasswordPage }, // 1000
        { "PassWord", "PassWord", "PassWord", 191, Profile::Main }, // the same: the notice
    };
    ASSERT_NO_FATAL_FAILURE(OpenProfile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NO_FATAL_FAILURE(ChangePassword(c.oldPassword, c.newPassword, c.verify));
        EXPECT_EQ(profile->GetSubState(), Profile::MessageBox);
        EXPECT_EQ(Box(), Text(c.text));
        overlay.Tap(240, 160);
        EXPECT_EQ(profile->GetSubState(), c.afterBox);
        // After a refusal the password page is still open and must be left by hand; the notice has
        // already led back to the main page.
        if (c.afterBox == Profile::PasswordPage)
            Tap(kBack);
        ASSERT_EQ(profile->GetSubState(), Profile::Main);
    }
    overlay.Frames(5);
    EXPECT_EQ(Requests(), Ids{});
}

TEST_F(ProfilePasswordTest, AChangeIsSentStoredAndRemembered)
{
    ASSERT_NO_FATAL_FAILURE(OpenProfile());
    ASSERT_NO_FATAL_FAILURE(ChangePassword("PassWord", "NewPw_1", "NewPw_1"));
    // The box appears only once the service has answered, so this waits instead of checking at
    // once.
    ASSERT_TRUE(SubStateBecomes(Profile::MessageBox));
    EXPECT_EQ(Requests(), (Ids{ 50 }));
    EXPECT_EQ(Field(50, "np"), "NewPw_1");
    EXPECT_EQ(Box(), Text(191));
    // The new password must reach both the user in memory and profile.sav, which keeps the name
    // alice.
    EXPECT_STREQ(OrvixState::m_gl_user->getPassword(), "NewPw_1");
    EXPECT_EQ(ReadDocument("profile.sav"),
              ToText(packkit::OverlaySaveWriter::profile(OrvixState::m_bAutoLogin, "alice", "NewPw_1", 0)));
    overlay.Tap(240, 160);
    EXPECT_EQ(profile->GetSubState(), Profile::Main);
    EXPECT_TRUE(profile->GetMenu()->GetItemById(OrvixState::ITEM_GO)->IsVisible());
}

TEST_F(ProfilePasswordTest, AFailedChangeReturnsToThePasswordPage)
{
    // The service's refusal shows text 142, the same as a wrong old password caught before any
    // request.
    overlay.service.answer(50, "f|50|r|e|49");
    ASSERT_NO_FATAL_FAILURE(OpenProfile());
    ASSERT_NO_FATAL_FAILURE(ChangePassword("PassWord", "NewPw_1", "NewPw_1"));
    ASSERT_TRUE(SubStateBecomes(Profile::MessageBox));
    EXPECT_EQ(Box(), Text(142));
    // The password in memory changes only after the service accepts it, so a refusal leaves the
    // old one in use.
    EXPECT_STREQ(OrvixState::m_gl_user->getPassword(), "PassWord");
    overlay.Tap(240, 160);
    EXPECT_EQ(profile->GetSubState(), Profile::PasswordPage);
}

} // namespace
} // namespace profiletest
