/*
 * Drives LinkRequests, RedirectLink and LoginControls without leaving the machine. A loopback HTTP
 * server plays the link service: a test sets its answer, starts a request, turns the run loop
 * until the request ends, then compares the request lines the server received with the URLs opened
 * and alerts shown. Those two records and the Application singleton are shared by the whole
 * process, so the fixture clears the records before each test and restores the pause flag and
 * language after it. The last three tests need no server and check link building and the login
 * fields directly.
 */
#include "Core/Application.h"
#include "LinkRequests.h"
#include "LoginControls.h"
#include "RedirectLink.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/views/AlertView.h"
#include "platform/runloop/RunLoop.h"
#include "platform/net/UrlOpener.h"
#include "support/LoopbackHttpServer.h"
#include "support/StreamCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testsupport::LoopbackHttpServer;

// Keeps the interaction flag and the spinner as public members, so a test can read directly what
// LinkRequests did to the view. Interaction starts enabled, the state expectViewRestored() looks
// for.
class FakeView : public LinkRequests::View
{
public:
    bool isUserInteractionEnabled() const override { return interaction; }
    void setUserInteractionEnabled(bool enabled) override { interaction = enabled; }
    platform::ActivityIndicator& activity() override { return spinner; }

    bool interaction = true;
    platform::ActivityIndicator spinner;
};

class LinkRequestsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here leaves links null. GoogleTest then skips the test body but still
        // runs TearDown, which therefore must not use links.
        ASSERT_TRUE(server.isListening());
        platform::UrlOpener::reset();
        platform::AlertView::reset();
        LinkRequests::Settings settings;
        settings.host = server.baseUrl();
        settings.bundleVersion = "1.2";
        links = std::make_unique<LinkRequests>(view, loop, settings);
    }
    void TearDown() override
    {
        Application::GetInstance().m_paused = false;
        Application::GetInstance().m_language = 0;
    }

    // Turns the loop in steps of 0.01 until the request ends, for at most 5 seconds. On a timeout
    // it returns without failing, so the caller's next checks have to notice the unfinished
    // request.
    void runUntilDone()
    {
        const double end = platform::RunLoop::now() + 5.0;
        while (links->isRunning() && platform::RunLoop::now() < end)
            loop.runOnce(0.01);
    }
    void expectViewRestored()
    {
        EXPECT_TRUE(view.interaction);
        EXPECT_FALSE(view.spinner.isAnimating());
        // Stopping the spinner is not enough: it must also be out of the view.
        EXPECT_FALSE(view.spinner.isInView());
    }

    LoopbackHttpServer server;
    platform::RunLoop loop;
    FakeView view;
    // Declared last so that it is destroyed first, while the view and loop it was given still
    // exist.
    std::unique_ptr<LinkRequests> links;
};

TEST_F(LinkRequestsTest, BuyingOpensTheAnsweredUrlAndRestoresTheView)
{
    Application::GetInstance().m_language = 2;
    // The newline is part of the answer but must be gone from the URL that is opened.
    server.setBody("https://store.example.com/app/full?id=42\n");
    ASSERT_TRUE(links->startBuyFull());
    EXPECT_FALSE(view.interaction);
    EXPECT_TRUE(view.spinner.isSpinning());
    EXPECT_FALSE(links->startBuyFull()); // refused while the first runs
    runUntilDone();

    ASSERT_EQ(platform::UrlOpener::opened().size(), 1u);
    EXPECT_EQ(platform::UrlOpener::opened()[0], "https://store.example.com/app/full?id=42");
    expectViewRestored();
    // A later request is taken again.
    EXPECT_TRUE(links->startBuyFull());
    runUntilDone();

    const std::vector<std::string> requests = server.requests();
    // Three starts but two requests: the refused one never reached the server.
    ASSERT_EQ(requests.size(), 2u);
    // rfind with position 0 tests for a prefix. Language 2 gives lg=DE, and ver is 0.0.1 although
    // the settings say 1.2, because a buy link does not carry the bundle version. The prefix stops
    // before the country's value, which this test does not set.
    EXPECT_EQ(requests[0].rfind("GET /redir/?from=TRKL&op=IPHO&pp=1&game=TRKQ&ver=0.0.1&lg=DE&country=", 0), 0u)
        << requests[0];
    EXPECT_NE(requests[0].find("&udid="), std::string::npos);
}

// A buy request writes its steps to the system log, on standard error:
// the press and the link, then the answer's size or the failure.
TEST_F(LinkRequestsTest, TheStepsOfARequestAreInTheSystemLog)
{
    const struct
    {
        bool fails;
        const char* end;
    } cases[] = { { false, "\nSucceeded! Received 19 bytes of data\n" }, { true, "\nConnection failed! Error - " } };
    for (const auto& c : cases) {
        if (c.fails)
            server.setResponse("", LoopbackHttpServer::Mode::CloseAtOnce);
        else
            server.setBody("http://example.com/");
        testsupport::OutputCapture captured;
        ASSERT_TRUE(links->startBuyFull());
        runUntilDone();
        const std::string log = captured.err.take();
        EXPECT_EQ(log.rfind("Button Pressed!\nrequest link: " + server.baseUrl() + "/redir/?from=TRKL&", 0), 0u) << log;
        EXPECT_NE(log.find(c.end), std::string::npos) << log;
        EXPECT_EQ(captured.out.take(), "");
    }
}

TEST_F(LinkRequestsTest, StoreAndShareLinksNameThisGame)
{
    server.setBody("http://example.com/");
    // Argument 1 asks for the store link (from=TRKL) and 0 for the share link (from=TRKQ with
    // t=twitter). Both carry the bundle version 1.2. Each runs to its end before the next starts,
    // which fixes their order in requests().
    links->buttonEventGet(1);
    runUntilDone();
    links->buttonEventGet(0);
    runUntilDone();
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("GET /redir/?from=TRKL&op=IPHO&pp=1&game=TRKQ&ver=1.2&lg=EN&", 0), 0u);
    EXPECT_EQ(requests[1].rfind("GET /redir/?from=TRKQ&op=IPHO&pp=1&t=twitter&game=TRKQ&ver=1.2&", 0), 0u);
    EXPECT_EQ(platform::UrlOpener::opened().size(), 2u);
}

TEST_F(LinkRequestsTest, AnAnswerWhilePausedOpensNothing)
{
    server.setBody("http://example.com/");
    ASSERT_TRUE(links->startBuyFull());
    // Set only after the start, so the request still goes out and it is the handling of the answer
    // that meets the pause.
    Application::GetInstance().m_paused = true;
    runUntilDone();
    EXPECT_TRUE(platform::UrlOpener::opened().empty());
    expectViewRestored();
    EXPECT_EQ(platform::AlertView::count(), 0);
}

TEST_F(LinkRequestsTest, OnlyHttpUrlsThatParseAreOpened)
{
    // Covers other schemes, an empty body, and an http URL spoiled by a space. Each request must
    // finish before the next pass, or its start would be refused.
    for (const char* answer : { "javascript:alert(1)", "file:///etc/passwd", "", "http://bad host/", "tel:123" }) {
        server.setBody(answer);
        ASSERT_TRUE(links->startBuyFull());
        runUntilDone();
        expectViewRestored();
    }
    EXPECT_TRUE(platform::UrlOpener::opened().empty());

    // An answer too long to be a link opens nothing either.
    server.setBody("http://example.com/" + std::string(LinkRequests::MAX_ANSWER, 'a'));
    // The 19-character prefix puts this otherwise well-formed URL 19 characters over MAX_ANSWER.
    ASSERT_TRUE(links->startBuyFull());
    runUntilDone();
    EXPECT_TRUE(platform::UrlOpener::opened().empty());
}

TEST_F(LinkRequestsTest, AFailedRequestShowsTheAlertInThePlayersLanguage)
{
    Application::GetInstance().m_language = 2;
    server.setResponse("", LoopbackHttpServer::Mode::CloseAtOnce);
    ASSERT_TRUE(links->startBuyFull());
    runUntilDone();
    expectViewRestored();
    // Fatal, so last() is read only when there is an alert.
    ASSERT_EQ(platform::AlertView::count(), 1);
    EXPECT_EQ(platform::AlertView::last().button, "OK");
    EXPECT_EQ(platform::AlertView::last().message.rfind("Verbindung zum Server", 0), 0u);
    EXPECT_EQ(platform::AlertView::last().title, "");
}

TEST_F(LinkRequestsTest, ARequestThatCannotStartUnlocksTheView)
{
    LinkRequests::Settings settings;
    settings.host = "ftp://127.0.0.1"; // neither http nor https: the request cannot be made
    LinkRequests secure(view, loop, settings);
    Application::GetInstance().m_language = 3;
    // The failure is reported within the call itself: the loop is never turned here, yet the view
    // is already unlocked and the alert shown.
    EXPECT_FALSE(secure.startBuyFull());
    EXPECT_TRUE(view.interaction);
    EXPECT_FALSE(view.spinner.isAnimating());
    EXPECT_EQ(platform::AlertView::last().button, "Acep.");

    secure.buttonEventGet(0);
    expectViewRestored();
    // One alert for each of the two failed starts.
    EXPECT_EQ(platform::AlertView::count(), 2);
}

// Values may contain placeholder names: the LANG inside the device and the udid UDIDPHONE must
// come through unreplaced, which a second pass over the result would break. A space becomes an
// underscore in the device but %20 in the version, while & and = become %26 and %3D.
TEST(RedirectLink, ValuesAreEncodedInOnePassAndLanguagesClamped)
{
    RedirectLink::Values v;
    v.version = "1.0 beta";
    v.language = 5;
    v.country = "US";
    v.device = "LANG machine&x=1";
    v.firmware = "6.1.0-18";
    v.udid = "UDIDPHONE";
    EXPECT_EQ(RedirectLink::build("http://h", "/r?d=DEVICE&u=UDIDPHONE&lg=LANG&v=VERSION&c=COUNTRY&f=FIRMWARE", v),
              "http://h/r?d=LANG_machine%26x%3D1&u=UDIDPHONE&lg=JP&v=1.0%20beta&c=US&f=6.1.0-18");

    struct Case
    {
        int language;
        const char* code;
        const char* button;
    };
    // 5 is the highest language tried that has its own code; 6, -1 and 1000000 fall back to
    // English.
    const Case cases[] = { { 0, "EN", "OK" }, { 3, "SP", "Acep." }, { 5, "JP", "Ok" },
                           { 6, "EN", "OK" }, { -1, "EN", "OK" },   { 1000000, "EN", "OK" } };
    for (const Case& c : cases) {
        EXPECT_STREQ(RedirectLink::languageCode(c.language), c.code) << c.language;
        EXPECT_STREQ(RedirectLink::alertButton(c.language), c.button) << c.language;
        EXPECT_NE(RedirectLink::alertMessage(c.language), nullptr);
    }
}

TEST(LoginControls, EditingMovesAFieldAndTheTextIsCopiedBounded)
{
    LoginControls login;
    login.initYouTubeLogin(3);
    EXPECT_FALSE(login.userField().isVisible());
    EXPECT_FALSE(login.passwordField().becomeFirstResponder()); // hidden
    login.showYouTubeLoginFields();

    ASSERT_TRUE(login.passwordField().becomeFirstResponder());
    EXPECT_EQ(login.passwordField().frame(), LoginControls::EDITING_FRAME);
    EXPECT_TRUE(login.isKeyboardShown());
    // The control byte and the two bytes of the UTF-8 letter do not reach the copied text, which
    // leaves "s3cret!".
    login.passwordField().insertText("s3cret\x01\xc3\xa9!");
    EXPECT_TRUE(login.textFieldShouldReturn(login.passwordField()));
    EXPECT_EQ(login.passwordField().frame(), LoginControls::PASSWORD_FRAME);
    EXPECT_EQ(login.userField().frame(), LoginControls::USER_FRAME);
    EXPECT_FALSE(login.isKeyboardShown());

    char buf[5];
    // Filled with x so that a missing terminator shows: five bytes hold four characters and the
    // zero.
    std::memset(buf, 'x', sizeof buf);
    LoginControls::copyText(login.passwordField(), buf, sizeof buf);
    EXPECT_STREQ(buf, "s3cr");
    char big[32];
    LoginControls::copyText(login.passwordField(), big, sizeof big);
    EXPECT_STREQ(big, "s3cret!");
    LoginControls::copyText(login.passwordField(), big, 0); // no room: untouched, no write

    login.hideYouTubeLoginFields();
    EXPECT_EQ(login.firstResponder(), nullptr);
}

TEST(LoginControls, TheControlsTurnAQuarterEitherWayWithTheScreen)
{
    LoginControls login;
    // The second pass starts from the left turn. If turns added up, the two quarters would cancel
    // and a would be 1 instead of 0.
    for (bool right : { false, true }) {
        login.setViewsOrientation(right);
        const float sine = right ? -1.0f : 1.0f;
        // Spelling out the list's type lets pointers to different kinds of control convert to
        // ViewControl.
        for (const platform::ViewControl* c : std::initializer_list<const platform::ViewControl*>{
                 &login.userField(), &login.passwordField(), &login.activity() }) {
            EXPECT_NEAR(c->transform().a, 0.0f, 1e-6);
            EXPECT_NEAR(c->transform().b, sine, 1e-6);
            EXPECT_NEAR(c->transform().c, -sine, 1e-6);
        }
    }
    // Editing moves the field above the keyboard.
    login.initYouTubeLogin(1);
    login.showYouTubeLoginFields();
    ASSERT_TRUE(login.userField().becomeFirstResponder());
    // The controls are still turned to the right here, and the editing frame is the same as
    // without a turn.
    EXPECT_EQ(login.userField().frame(), LoginControls::EDITING_FRAME);
}

} // namespace
