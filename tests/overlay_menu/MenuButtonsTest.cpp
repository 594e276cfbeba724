// The home screen's buttons as the service and the stack see them: the
// requests each sends and the screen it opens, binding the trophy record
// to the account, and the two ways out.
#include "MenuFixture.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixMenuItem.h"
#include "Online/TavrixChat.h"
#include "support/StreamCapture.h"

namespace menutest {
namespace {

using packkit::OverlaySaveWriter;

// Drives the home screen against a scripted service: a test sets the answer to a request number,
// opens the menu, taps a button's centre and runs frames until the state stack reads as expected.
// OpenMenu restarts the request count after the login, so Requests() lists what the menu itself
// sent. The opened screens are the fixture's spies, so the tests check which screen came up and
// not what it shows. For the trophy tests the state also lives in trophy.sav, written before the
// tap and read back afterwards.
constexpr char kGameList[] = "f|63|r|s|1^Skate^2|";

TEST_F(MenuTest, EachButtonAsksTheServiceThenOpensItsScreen)
{
    const struct
    {
        const char* name;
        Point button;
        Ids requests;
        int screen;
    } cases[] = {
        { "trophies", kTrophies, { 63 }, TROPHIES }, { "friends", kFriends, { 63, 61 }, FRIENDS },
        { "messages", kMessages, { 75 }, MESSAGES }, { "profile", kProfile, { 81 }, PROFILE },
        { "avatar", kAvatar, { 81 }, PROFILE },
    };
    overlay.service.answer(63, kGameList);
    overlay.service.answer(61, "f|61|r|s|x|0|y");
    overlay.service.answer(75, "f|75|r|s|x|0|y");
    // Already bound to alice, so the trophies button opens its screen without asking the binding
    // question.
    WriteDocument("trophy.sav", OverlaySaveWriter::trophy(kAlice));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fatal assertion inside OpenMenu returns from OpenMenu alone. This wrapper stops the
        // test as well, which would otherwise go on without a menu.
        ASSERT_NO_FATAL_FAILURE(OpenMenu());
        Tap(c.button);
        ASSERT_TRUE(RunUntil({ LOGIN, MENU, c.screen })) << ::testing::PrintToString(Requests());
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(MenuSubState(), OrvixStateMenu::MainPage);
    }
}

TEST_F(MenuTest, TheTrophiesOpenAfterTheFriendsWereOpened)
{
    overlay.service.answer(63, kGameList);
    overlay.service.answer(61, "f|61|r|s|x|0|y");
    // Coming back from the friends screen makes the menu refresh itself, and that chain of
    // requests needs its answers.
    ScriptRefreshAnswers();
    WriteDocument("trophy.sav", OverlaySaveWriter::trophy(kAlice));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    Tap(kFriends);
    ASSERT_TRUE(RunUntil({ LOGIN, MENU, FRIENDS }));
    overlay.overlay().PopOrvixState(true);
    // Wait for the refresh to finish before counting again, or its requests would be listed along
    // with those of the trophies tap.
    ASSERT_TRUE(overlay.FramesUntil([&] { return !Menu().IsProcess(); }));
    CountFromHere();
    Tap(kTrophies);
    ASSERT_TRUE(RunUntil({ LOGIN, MENU, TROPHIES })) << ::testing::PrintToString(Requests());
    EXPECT_EQ(Requests(), Ids{ 63 });
}

TEST_F(MenuTest, AMissingScreenLeavesTheMenuOnItsMainPage)
{
    // Removes the profile screen from the factory; the fixture resets the factory when it is
    // destroyed.
    orvix::ScreenFactory::Set(ScreenKind::Profile, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    bool answered = false;
    const std::string logged =
        testsupport::PrintedBy([&] {
            Tap(kProfile);
            // Waits for the request to be sent and for its processing to end, since the missing
            // screen is noticed after the answer. The result is kept outside and asserted later,
            // because a fatal assertion in the lambda would leave only the lambda.
            answered = overlay.FramesUntil([&] { return Requests() == Ids{ 81 } && !Menu().IsProcess(); });
        }).err;
    ASSERT_TRUE(answered);
    EXPECT_NE(logged.find("ERROR: overlay: this build has no profile screen\n"), std::string::npos) << logged;
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU }));
    EXPECT_EQ(MenuSubState(), OrvixStateMenu::MainPage);
}

TEST_F(MenuTest, ChatJoinsThePlayersRoomAndOpensAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    Tap(kChat);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, CHAT })) << "no answer awaited";
    EXPECT_EQ(Requests(), Ids{});
    // The fixture's chat factory stores the room it is given, which is how the test can look at
    // it. The screen is up before the join completes, so the join is awaited separately.
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_STREQ(rooms[0]->GetName(), "1-alice");
    EXPECT_TRUE(overlay.FramesUntil([&] { return rooms[0]->IsJoined(); })) << "Prosody took the join";
}

TEST_F(MenuTest, TheLeaderboardItemShowsOnlyWithTheOverlaysFlag)
{
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    EXPECT_FALSE(Menu().GetButtons()->GetItemById(OrvixStateMenu::ITEM_LEADERBOARD)->IsVisible());
    // The hidden item still has a place on the screen; tapping there must neither send a request
    // nor change the page.
    Tap(kLeaderboard);
    EXPECT_EQ(MenuSubState(), OrvixStateMenu::MainPage);
    EXPECT_EQ(Requests(), Ids{});
}

TEST_F(MenuTest, TheLeaderboardLogsOutOfTheServiceOnlyAndEndsTheOverlay)
{
    overlay.service.answer(17, "f|17|r|s|");
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    // Calls the handler directly, because the item is hidden here and a tap would not reach it.
    Menu().OnMenuItemClicked(OrvixStateMenu::ITEM_LEADERBOARD);
    EXPECT_TRUE(Menu().IsProcess());
    // Frame() returns true once the overlay has ended, so the condition itself runs frames until
    // that happens.
    EXPECT_TRUE(overlay.FramesUntil([&] { return overlay.Frame(); }));
    EXPECT_EQ(Requests(), Ids{ 17 });
    EXPECT_TRUE(orvix::OrvixState::m_gl_chat->IsLoggedIn()) << "the chat stays";
}

// trophy.sav before the tap × flags earned offline: the question, the
// requests after yes, and the file at the end.
TEST_F(MenuTest, TheTrophyRecordIsBoundToTheAccountBeforeTheTrophiesOpen)
{
    // Flags are matched to trophies by position: the set flag is the second, and the second record
    // in the answer to 86 has id 6, hence the "|t|6|" looked for in request 85.
    const std::vector<uint8_t> earned{ 0, 1 };
    // An unbound or absent record keeps its flags when bound, and earned ones add requests 85 and
    // 81. A record of another account loses its flags: the file ends up as alice's with none set,
    // and nothing is sent for them.
    const struct
    {
        const char* name;
        int account; // -2: no file
        std::vector<uint8_t> flags;
        const char* question; // null: none asked
        Ids requests;
        std::vector<uint8_t> flagsAfter;
    } cases[] = {
        { "no file", -2, {}, "S196 Skate Skate", { 63, 86, 63 }, {} },
        { "unbound", -1, {}, "S196 Skate Skate", { 63, 86, 63 }, {} },
        { "unbound, earned offline", -1, earned, "S196 Skate Skate", { 63, 86, 85, 81, 63 }, earned },
        { "another account", 9, {}, "S197 Skate Skate", { 63, 63 }, {} },
        { "another account's trophies", 9, earned, "S197 Skate Skate", { 63, 63 }, {} },
        { "this account", kAlice, earned, nullptr, { 63 }, earned },
    };
    overlay.service.answer(63, kGameList);
    overlay.service.answer(86, "f|86|r|s|5^A^B^10^x|6^C^D^20^y");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The login awards what the file holds for alice: the menu starts
        // after that, from the file the case names.
        ASSERT_NO_FATAL_FAILURE(OpenMenu());
        if (c.account == -2)
            std::remove(overlay.documents.file("trophy.sav").c_str());
        else
            WriteDocument("trophy.sav", OverlaySaveWriter::trophy(c.account, c.flags));
        Tap(kTrophies);
        if (c.question) {
            ASSERT_TRUE(RunUntilMenuSubState(OrvixStateMenu::TrophyBindConfirm));
            EXPECT_EQ(BoxText(), c.question);
            EXPECT_STREQ(Menu().GetMessageBox()->GetTitle(), "S38");
            Tap(kYes);
        }
        ASSERT_TRUE(RunUntil({ LOGIN, MENU, TROPHIES })) << ::testing::PrintToString(Requests());
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(ReadDocument("trophy.sav"), ToString(OverlaySaveWriter::trophy(kAlice, c.flagsAfter)));
        // More than three requests picks out the one case that sends 85.
        if (c.requests.size() > 3) {
            EXPECT_NE(RequestText(85).find("|t|6|"), std::string::npos) << RequestText(85);
        }
    }
}

TEST_F(MenuTest, NoLeavesTheTrophyRecordAsItWas)
{
    overlay.service.answer(63, "f|63|r|s|");
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    // Bound to account 9 with one flag set, so an unwanted rebinding would change both parts of
    // the file.
    const auto before = OverlaySaveWriter::trophy(9, { 1 });
    WriteDocument("trophy.sav", before);
    Tap(kTrophies);
    ASSERT_TRUE(RunUntilMenuSubState(OrvixStateMenu::TrophyBindConfirm));
    EXPECT_EQ(BoxText(), "S197  ") << "an empty game list names no game";
    Tap(kNo);
    EXPECT_EQ(MenuSubState(), OrvixStateMenu::MainPage);
    // Gives a late request a few frames to appear before the list is checked; the 63 comes from
    // the tap, before the question.
    overlay.Frames(3);
    EXPECT_EQ(Requests(), Ids{ 63 });
    EXPECT_EQ(ReadDocument("trophy.sav"), ToString(before));
}

// Back closes the overlay, log out returns to the login screen, whatever
// the logout's answer.
TEST_F(MenuTest, BackAndLogOutLeaveOnSuccessAndOnFailure)
{
    const struct
    {
        const char* name;
        Point button;
        const char* answer;
        bool overlayEnds;
    } cases[] = {
        { "back", kBack, "f|17|r|s|", true },
        { "back, refused", kBack, "f|17|r|e|3", true },
        { "log out", kLogOut, "f|17|r|s|", false },
        { "log out, refused", kLogOut, "f|17|r|e|3", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        overlay.service.answer(17, c.answer);
        ASSERT_NO_FATAL_FAILURE(OpenMenu());
        // Set after the menu is open, so that the check below proves the log out cleared it. The
        // two back cases do not check it.
        OrvixState::m_bAutoLogin = true;
        Tap(c.button);
        // Checked straight after the tap, before waiting for the service's answer to 17.
        EXPECT_FALSE(OrvixState::m_gl_chat->IsLoggedIn()) << "the chat logs out at once";
        if (c.overlayEnds) {
            EXPECT_TRUE(overlay.FramesUntil([&] { return overlay.Frame(); }));
        } else {
            ASSERT_TRUE(RunUntil({ LOGIN }));
            EXPECT_FALSE(OrvixState::m_bAutoLogin);
            EXPECT_FALSE(overlay.Frame()) << "the overlay goes on";
        }
        EXPECT_EQ(Requests(), Ids{ 17 });
    }
}

TEST_F(MenuTest, ANetworkErrorEndsOnlyALogoutUnderWay)
{
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    // No logout is under way yet, so the error shows a box and the stack stays as it was.
    Menu().OnNetworkError();
    EXPECT_EQ(MenuSubState(), OrvixStateMenu::ErrorBox);
    EXPECT_EQ(BoxText(), OrvixState::GetErrorString(OrvixState::kNetworkErrorCode));
    EXPECT_FALSE(overlay.Frame());
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU }));
    // With the box up, this tap closes it and goes no further: the avatar would otherwise open the
    // profile.
    Tap(kAvatar);
    EXPECT_EQ(MenuSubState(), OrvixStateMenu::MainPage) << "a press dismisses the box";

    // Holds the answer back, so the logout is still waiting when the network error arrives. The
    // error then has to finish the logout by itself.
    overlay.service.stall(17, "f|17|r|s|");
    Tap(kLogOut);
    OrvixState::m_bAutoLogin = true;
    Menu().OnNetworkError();
    EXPECT_FALSE(OrvixState::m_bAutoLogin);
    EXPECT_TRUE(RunUntil({ LOGIN }));
}

TEST_F(MenuTest, ANetworkErrorAfterBackEndsTheOverlay)
{
    overlay.service.stall(17, "f|17|r|s|");
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    Tap(kBack);
    Menu().OnNetworkError();
    // One frame after the error is enough to end the overlay, though request 17 is still stalled.
    EXPECT_TRUE(overlay.Frame());
}

} // namespace
} // namespace menutest
