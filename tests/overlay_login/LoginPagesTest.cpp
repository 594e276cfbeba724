// The login screen's pages: the input checks, the message page and its way
// back, the forgotten password, the watchdog on the overlay's clock, and
// what each sub-state draws first.
#include "support/LoginFixture.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixState/LoginServiceText.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatClient.h"
#include "Online/TavrixLogin.h"
#include "System/StringManager.h"
#include "support/OverlayPlaceholderPacks.h"
#include "support/StreamCapture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace logintest {
namespace {

using testsupport::OverlayPlaceholderPacks;

// Taps, typed text, scripted answers and a clock moved by hand drive the login screen, and the
// checks read its sub-state, message, requests and drawn frames. A message lies over the page it
// came from, and the next touch leads back there. The watchdog measures from the login request
// through the chat connection, and once it has fired, late answers and a late chat must change
// nothing. The paint tests clear the recorded drawing, run one frame and look at the order of the
// frames in it.
std::string ErrorText(int code)
{
    return orvix::OrvixState::GetErrorString(code);
}

using LoginPageTest = LoginTest;

TEST_F(LoginPageTest, LoginInputChecksShowTheMessageAndKeepTheFields)
{
    overlay.Open();
    Tap(kLogIn);
    EXPECT_EQ(SubState(), OrvixStateLogin::SUB_MESSAGE);
    EXPECT_EQ(MessageText(), ErrorText(46));
    // This touch lands on the button's place but only closes the message; pressing the button
    // again takes another tap.
    Tap(kLogIn);
    EXPECT_EQ(SubState(), OrvixStateLogin::SUB_LOGIN) << "a tap returns to the page";
    Enter(kUserField, "alice");
    Tap(kLogIn);
    EXPECT_EQ(MessageText(), ErrorText(47));
    Tap(kLogIn);
    EXPECT_STREQ(Login().GetUser(), "alice");
    EXPECT_TRUE(Requests().empty());
    // A name the request cannot carry is refused at once, over the login page.
    Enter(kUserField, "|");
    // With a password filled in, the checks for empty fields pass and the refusal is due to the
    // name: \"|\" separates the fields of the service's texts.
    Enter(kPasswordField, "pw");
    Tap(kLogIn);
    EXPECT_EQ(SubState(), OrvixStateLogin::SUB_MESSAGE);
    EXPECT_EQ(MessageText(), ErrorText(-100));
    // The refused login must not leave the waiting page as the one to return to.
    EXPECT_EQ(Login().GetPreviousSubState(), OrvixStateLogin::SUB_LOGIN);
    EXPECT_TRUE(Requests().empty());
}

// The press that closes the message is spent there: held over the password
// field beneath the box and released on it, it opens no text entry.
TEST_F(LoginPageTest, TheTouchThatClosesTheMessagePressesNothingUnderIt)
{
    overlay.Open();
    Tap(kLogIn);
    ASSERT_EQ(SubState(), OrvixStateLogin::SUB_MESSAGE);
    // The finger goes down and stays down, so closing on the press and acting on the release can
    // be told apart.
    overlay.Touch(kPasswordField.x, kPasswordField.y, true);
    overlay.Frames(10);
    EXPECT_EQ(SubState(), OrvixStateLogin::SUB_LOGIN);
    overlay.Touch(kPasswordField.x, kPasswordField.y, false);
    // Waits longer than a click takes to act, so a press wrongly passed on to the field would have
    // opened the entry by now.
    overlay.Frames(testsupport::OverlayHarness::kClickFrames + 2);
    // The states form a stack; an open text entry would lie on top as EDIT.
    EXPECT_EQ(overlay.State(), (std::vector<int>{ LOGIN }));
    Tap(kPasswordField);
    ASSERT_FALSE(overlay.State().empty());
    EXPECT_EQ(overlay.State().back(), EDIT) << "the next touch is the page's";
}

TEST_F(LoginPageTest, RegisterInputChecksSendNothing)
{
    const struct
    {
        const char* user;
        const char* email;
        const char* password;
        const char* verify;
        // Each row gives the code of the first check that fails. In the third row the password is
        // empty and also differs from the repeat, and 1004 shows that emptiness is tested before
        // the mismatch, 1000.
        int code;
    } cases[] = {
        { "", "c@x", "pw", "pw", 46 },      { "ca-rol", "c@x", "pw", "pw", 1003 },
        { "carol", "c@x", "", "pw", 1004 }, { "carol", "c@x", "pw", "px", 1000 },
        { "carol", "", "pw", "pw", 54 },    { "carol", "c @x", "pw", "pw", 55 },
    };
    ScriptChain();
    ASSERT_NO_FATAL_FAILURE(OpenRegisterPage());
    // Opening the register page sends requests of its own, so the cases are compared with this
    // list and not with an empty one.
    const Ids before = Requests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // All four fields are filled again for every case, because a message leaves the page's
        // texts as they were.
        for (auto [field, text] : { std::pair{ kNewUser, c.user }, std::pair{ kEmail, c.email },
                                    std::pair{ kNewPassword, c.password }, std::pair{ kVerify, c.verify } }) {
            Tap(field);
            // The tap has opened a text entry, which is now the first responder; its OK button
            // carries the text back to the field.
            platform::TextInput::firstResponder()->setText(text);
            Tap(kEntryOk);
        }
        Tap(kSubmit);
        EXPECT_EQ(SubState(), OrvixStateLogin::SUB_MESSAGE);
        EXPECT_EQ(MessageText(), ErrorText(c.code));
        // The tap closes the message, which must lead back to the register page before the next
        // case can fill it.
        Tap(kSubmit);
        EXPECT_EQ(SubState(), OrvixStateLogin::SUB_REGISTER);
    }
    EXPECT_EQ(Requests(), before);
}

TEST_F(LoginPageTest, AForgottenPasswordIsSentAndTheNoticeLeadsBack)
{
    ScriptChain();
    overlay.Open();
    Tap(kForgot);
    ASSERT_EQ(SubState(), OrvixStateLogin::SUB_FORGOT);
    EXPECT_TRUE(Login().GetMenu()->GetItemById(OrvixState::ITEM_GO)->IsVisible());
    // Without a name the request is not sent, and the message for an empty name appears instead.
    Tap(kGo);
    EXPECT_EQ(MessageText(), ErrorText(46));
    Tap(kGo);
    Enter(kForgotUser, "alice");
    Tap(kGo);
    ASSERT_TRUE(RunUntilSubState(OrvixStateLogin::SUB_MESSAGE));
    EXPECT_EQ(Requests(), Ids{ 52 });
    // Success is also told on the message page, but with a text of the string pack and not with an
    // error text.
    EXPECT_EQ(MessageText(), OverlayPlaceholderPacks::Text(186));
    overlay.Frame(); // the notice's first frame takes an empty event
    Tap(kGo);
    EXPECT_EQ(SubState(), OrvixStateLogin::SUB_FORGOT);
}

// A chat server that takes the connection and never speaks.
class SilentListener
{
public:
    // The address has port 0, so the system picks a free one and getsockname reads it back. No
    // accept is needed: the system completes connections that wait in the listen queue, so a
    // client connects and then hears nothing.
    SilentListener()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The calls run in this order and stop at the first failure, which leaves the port at 0
        // for the test to notice.
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(m_socket, 4) == 0 &&
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentListener() { close(m_socket); }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

TEST_F(LoginPageTest, TheWatchdogCoversTheWholeChainForNinetySeconds)
{
    RememberAlice();
    AcceptedConditions("S1");
    ScriptChain();
    SilentListener silent;
    ASSERT_NE(silent.port(), 0);
    // Must be set before the chain reaches the chat, or the connection would go to the usual port.
    orvix::TavrixChatClient::SetPortOverride(silent.port());
    overlay.Open();
    // Every answer in, the chat's connection pending: no request of its own
    // times out from here.
    ASSERT_TRUE(overlay.FramesUntil([&] { return overlay.overlay().Advert().title[0] != '\0'; }));
    // The limit is itself still allowed: 90000 ms elapsed keeps waiting and 90001 ms fails. The
    // answers that came in meanwhile have not restarted the count.
    overlay.clock.advance(OrvixStateLogin::kRequestTimeoutMs);
    overlay.Frames(3);
    EXPECT_EQ(SubState(), OrvixStateLogin::SUB_WAIT) << "90000 ms after the login request is still in time";
    overlay.clock.advance(1);
    // One frame is enough for the watchdog to act, and the captured output holds its error line
    // and nothing else.
    EXPECT_EQ(testsupport::PrintedBy([&] { overlay.Frame(); }).err,
              "ERROR: overlay: the login's requests took more than 90000 ms\n");
    EXPECT_EQ(SubState(), OrvixStateLogin::SUB_MESSAGE);
    EXPECT_EQ(MessageText(), ErrorText(41));
    EXPECT_EQ(Login().GetPreviousSubState(), OrvixStateLogin::SUB_LOGIN);
}

TEST_F(LoginPageTest, AnswersAfterTheWatchdogAreDropped)
{
    RememberAlice();
    AcceptedConditions("S1");
    ScriptChain();
    overlay.Open();
    overlay.clock.advance(OrvixStateLogin::kRequestTimeoutMs + 1);
    EXPECT_EQ(testsupport::PrintedBy([&] { overlay.Frame(); }).err,
              "ERROR: overlay: the login's requests took more than 90000 ms\n");
    ASSERT_EQ(SubState(), OrvixStateLogin::SUB_MESSAGE);
    // The answers are handed straight to the login screen, two successes and one failure, as if
    // they had been under way when the time ran out. Neither kind may replace the message or move
    // the chain on.
    Login().OnRequestSuccess(99, "news", 4);
    Login().OnRequestSuccess(15, "", 0);
    Login().OnRequestFailure(73, 63);
    EXPECT_EQ(MessageText(), ErrorText(41));
    // The login request is already in the list, so a second entry would mean the chain had
    // continued; the wait is expected to run out.
    EXPECT_FALSE(overlay.FramesUntil([&] { return Requests().size() > 1; })) << "nothing follows a late answer";
    EXPECT_FALSE(orvix::OrvixState::m_gl_login->m_loggedIn) << "no keep-alives for a dropped login";
}

TEST_F(LoginPageTest, AChatConnectionAfterTheWatchdogIsLoggedOut)
{
    RememberAlice();
    AcceptedConditions("S1");
    ScriptChain();
    overlay.Open();
    // The advert's answer logs the chat in; the connection takes frames.
    ASSERT_TRUE(overlay.FramesUntil([&] { return overlay.overlay().Advert().title[0] != '\0'; }));
    // The chat counts as logged in while its connection is still being made, which is why the
    // timeout has something to undo.
    ASSERT_TRUE(orvix::OrvixState::m_gl_chat->IsLoggedIn());
    overlay.clock.advance(OrvixStateLogin::kRequestTimeoutMs + 1);
    EXPECT_EQ(testsupport::PrintedBy([&] { overlay.Frame(); }).err,
              "ERROR: overlay: the login's requests took more than 90000 ms\n");
    ASSERT_EQ(MessageText(), ErrorText(41));
    // The logout takes some frames, since the chat is dropped when its connection comes through
    // and not at the timeout.
    EXPECT_TRUE(overlay.FramesUntil([] { return !orvix::OrvixState::m_gl_chat->IsLoggedIn(); }));
    overlay.Frames(3);
    EXPECT_EQ(overlay.State(), Ids{ LOGIN }) << "no menu for a late chat";
    EXPECT_TRUE(orvix::OrvixState::m_gl_chat->Login("alice", "PassWord")) << "the next login finds the chat out";
}

TEST_F(LoginPageTest, ARefusedChatLoginShowsTheMessageAtOnce)
{
    RememberAlice();
    AcceptedConditions("S1");
    ScriptChain();
    // The chat refuses a login without a user name.
    overlay.service.answer(81, "f|81|r|s|k|5|k||k|a@x|k|1|k|FR|k|c3|k|4|k|Al|k|Ice|k|1|k|2000|k|6|k|25");
    overlay.Open();
    // PrintedBy returns what was printed, so the result of the wait comes out through this
    // captured variable.
    bool shown = false;
    const std::string logged =
        testsupport::PrintedBy([&] { shown = RunUntilSubState(OrvixStateLogin::SUB_MESSAGE); }).err;
    ASSERT_TRUE(shown);
    EXPECT_NE(logged.find("ERROR: overlay: the chat refused the login\n"), std::string::npos) << logged;
    // The chat login follows the last answer of the chain, so all requests up to 88 have gone out
    // before the refusal.
    EXPECT_EQ(Requests().back(), 88);
    EXPECT_EQ(MessageText(), ErrorText(-2));
    EXPECT_EQ(overlay.State(), Ids{ LOGIN });
}

TEST_F(LoginPageTest, AFailedRequestShowsItsErrorOverThePageItCameFrom)
{
    RememberAlice();
    AcceptedConditions("S1");
    ScriptChain();
    // An answer with r|e reports a failure and its code, here 63, where r|s reports success.
    overlay.service.answer(73, "f|73|r|e|63");
    overlay.Open();
    ASSERT_TRUE(RunUntilSubState(OrvixStateLogin::SUB_MESSAGE));
    EXPECT_EQ(MessageText(), ErrorText(63));
    // The login request itself had succeeded, so the later failure has to take the logged-in mark
    // back.
    EXPECT_FALSE(orvix::OrvixState::m_gl_login->m_loggedIn);
    Tap(kLogIn);
    EXPECT_EQ(SubState(), OrvixStateLogin::SUB_LOGIN);
}

class LoginPaintTest : public LoginTest
{
protected:
    LoginPaintTest() : LoginTest(true) { }
    // The frames of the menu sprite the next frame draws, the first n.
    std::vector<int> FirstFrames(size_t n)
    {
        // Drops the earlier drawing, so the record holds just the one frame run next.
        overlay.Recording().clear();
        overlay.Frame();
        std::vector<int> frames = overlay.FramesDrawn();
        // Only ever shortens the list: with n above the number drawn, all of them come back.
        frames.resize(std::min(n, frames.size()));
        return frames;
    }
    // Searches the whole record, so FirstFrames must run first for the answer to concern a single
    // frame.
    bool Drew(int frame)
    {
        const std::vector<int> frames = overlay.FramesDrawn();
        return std::find(frames.begin(), frames.end(), frame) != frames.end();
    }
};

TEST_F(LoginPaintTest, EachPageDrawsItsFramesFirst)
{
    ScriptChain();
    overlay.Open();
    // The fourth frame tells the pages apart: 108 for the login, 83 for the forgotten password and
    // 15 for the registration. The conditions differ already in the second, 96.
    EXPECT_EQ(FirstFrames(4), (std::vector<int>{ 0, 14, 31, 108 }));
    Tap(kForgot);
    EXPECT_EQ(FirstFrames(4), (std::vector<int>{ 0, 14, 31, 83 }));
    Tap(kGo);
    EXPECT_EQ(FirstFrames(4), (std::vector<int>{ 0, 14, 31, 83 })) << "the message over the page";
    EXPECT_TRUE(Drew(20)) << "the notice's frame";
    Tap(kGo);
    overlay.Tap(20, 260); // back
    EXPECT_EQ(FirstFrames(4), (std::vector<int>{ 0, 14, 31, 108 }));
    Tap(kRegister);
    ASSERT_TRUE(RunUntilSubState(OrvixStateLogin::SUB_CONDITIONS));
    EXPECT_EQ(FirstFrames(3), (std::vector<int>{ 0, 96, 31 }));
    EXPECT_TRUE(Drew(95) && Drew(98)) << "the track and its thumb";
    EXPECT_TRUE(Drew(211)) << "the accept button disabled, English row";
    Tap(kTick);
    // The result is ignored; the call serves to clear the record and draw one frame for Drew to
    // search.
    FirstFrames(0);
    EXPECT_TRUE(Drew(209) && Drew(16)) << "enabled and ticked";
    Tap(kAccept);
    EXPECT_EQ(FirstFrames(4), (std::vector<int>{ 0, 14, 31, 15 }));
    overlay.Tap(20, 260); // back to the login page, then the conditions again
    Tap(kRegister);
    ASSERT_TRUE(RunUntilSubState(OrvixStateLogin::SUB_CONDITIONS));
    FirstFrames(0);
    EXPECT_FALSE(Drew(16)) << "the box starts unticked on every visit";
    EXPECT_TRUE(Drew(211));
}

TEST_F(LoginPaintTest, WaitingDrawsThePageOfTheRequestUnderTheSpinner)
{
    RememberAlice();
    // Holding back the answer to 15 keeps the screen waiting while its frame is examined.
    overlay.service.stall(15, "f|15|r|s|u|42|t|778");
    overlay.Open();
    const std::vector<int> frames = FirstFrames(100);
    // The iterator ranges below reach four entries in from either end and would leave a shorter
    // list.
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 4), (std::vector<int>{ 0, 14, 31, 108 }));
    // Compares the fourth frame from the end alone; the three drawn after it are not checked.
    EXPECT_EQ(std::vector<int>(frames.end() - 4, frames.end() - 3), std::vector<int>{ 195 }) << "the spinner last";
}

TEST(LoginLanguageTest, ServiceCodesAndPictureRows)
{
    EXPECT_EQ(orvix::getLangIndexFromServer("FR"), 3);
    EXPECT_EQ(orvix::getLangIndexFromServer("EN"), 0);
    EXPECT_EQ(orvix::getLangIndexFromServer("ES"), 5);
    // A code that is not known, like SP, falls back to 0, the same index as EN, and so does a null
    // pointer.
    EXPECT_EQ(orvix::getLangIndexFromServer("SP"), 0);
    EXPECT_EQ(orvix::getLangIndexFromServer(nullptr), 0);
    EXPECT_EQ(orvix::UNO_LANG_MAP[4], 4);
    // Picture rows do not follow the language index throughout: ES has index 5 but uses row 3.
    EXPECT_EQ(orvix::UNO_LANG_MAP[5], 3);
}

} // namespace
} // namespace logintest
