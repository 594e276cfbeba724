// Sending a review: the checks and their order, the request the service
// gets, the locked form while it runs, and the boxes at its end.
#include "vuv_review/ReviewFixture.h"

#include "platform/views/ActivityIndicatorView.h"
#include "platform/views/AlertView.h"
#include "platform/window/DeviceInfo.h"

#include <functional>
#include <tuple>

namespace {

using vuv::ReviewWriteViewController;
using PostedFields = std::vector<std::pair<std::string, std::string>>;

class Posting : public ReviewFixture
{
protected:
    static constexpr const char* kPath = ReviewWriteViewController::kReviewPath;

    void SetUp() override
    {
        ReviewFixture::SetUp();
        // The service answers with success unless a case sets another route, so a failure has to
        // be arranged on purpose.
        server.setRoute(kPath, testsupport::LoopbackHttpServer::contentLength("OK"));
    }
    // The tab items that take taps.
    int enabledTabs() const
    {
        int enabled = 0;
        // The flag adds 1 for an enabled item and 0 for a disabled one.
        for (platform::ViewController* page : vuv->tabBarController()->viewControllers())
            enabled += page->tabBarItem().isEnabled();
        return enabled;
    }
    // The box shown last: title, message and tag.
    std::tuple<std::string, std::string, int> box() const
    {
        const platform::AlertView* alert = form().alertView();
        // Without a box on screen the result is blank with tag 0, so a comparison with an expected
        // box fails plainly and no null pointer is followed.
        if (!alert || !alert->isShown())
            return { "", "", 0 };
        return { alert->alert().title, alert->alert().message, alert->tag() };
    }
};

TEST_F(Posting, TheFirstFailingCheckShowsItsMessageAndSendsNothing)
{
    const std::string nicknamePrompt = text(ReviewWriteViewController::kFromPromptText);
    const std::string mailPrompt = text(ReviewWriteViewController::kEMailPromptText);
    const std::string reviewPrompt = text(ReviewWriteViewController::kReviewPromptText);
    // The first case breaks two rules at once, a bad address and a review without text, and
    // expects the address message: that fixes the order of these two checks. The other cases break
    // one rule each, so their message shows which check caught it. The two long domain endings are
    // refused in capitals and in small letters alike.
    const struct
    {
        const char* what;
        std::string nickname, mail, review;
        bool gameChosen;
        int message;
    } cases[] = {
        { "accented address before the text", "abc", "r\xC3\xA9mi@example.com", "", true, 31 },
        { "invalid address", "abc", "me.example.com", "abc", true, 31 },
        { "museum domain", "abc", "a@b.MUSEUM", "abc", true, 31 },
        { "travel domain", "abc", "a@b.travel", "abc", true, 31 },
        { "address prompt", "abc", mailPrompt, "abc", true, 31 },
        { "review prompt", "abc", "me@example.com", reviewPrompt, true, 33 },
        { "spaces and line feeds", "abc", "me@example.com", " \n \n", true, 33 },
        { "kept space", "abc", "me@example.com", " ", true, 33 },
        { "nickname prompt", nicknamePrompt, "me@example.com", "abc", true, 32 },
        { "blank nickname", "  ", "me@example.com", "abc", true, 32 },
        { "no game", "abc", "me@example.com", "abc", false, 45 },
    };
    for (const auto& c : cases) {
        // Filling in also chooses all games, so the choice has to be taken back afterwards in the
        // case that needs a form without a game.
        fillIn(c.nickname, c.mail, c.review);
        if (!c.gameChosen)
            form().setCurrentGameDefault();
        form().postReview();
        EXPECT_EQ(box(), std::make_tuple(text(35), text(c.message), ReviewWriteViewController::kErrorTag)) << c.what;
        EXPECT_FALSE(form().isPostingReview()) << c.what;
        // A refused form keeps what was typed, so the user can correct it.
        EXPECT_EQ(form().fromTextField().text(), c.nickname) << c.what;
        // The box is closed so that the next case cannot mistake it for its own.
        form().alertView()->dismiss(0);
    }
    // One count after the loop covers all the cases: a request from any of them would raise it
    // above zero.
    EXPECT_EQ(server.hits(kPath), 0u);
}

TEST_F(Posting, TheServiceGetsEveryFieldInOrderAsTyped)
{
    vuv::VUVGame& game = *data().m_sortedList[1];
    // The nickname holds & and =, which would split the body into extra fields if they were not
    // escaped. The review adds a line feed and a percent sign, and the capital words must arrive
    // as plain text. The capitals in the address have to survive too.
    fillIn("a&b=DEVICE", "Me.You@Example.com", "Line one\nFIRMWARE 100% & more");
    form().setCurrentGame(&game);
    // The box starts checked, so one toggle clears it and the request carries useMail as 0.
    form().checkButton();
    form().postReview();
    // The request runs while frames go by; only after its end is the stored request complete
    // enough to compare.
    ASSERT_TRUE(postEnds());
    ASSERT_EQ(server.hits(kPath), 1u);
    const std::string request = server.requests().back();
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // request line itself and not some later text.
    EXPECT_EQ(request.rfind("POST /redir/review.php HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    const PostedFields expected{
        { "game", "SKTB" },
        { "action", "post" },
        { "useMail", "0" },
        { "ver", "1.4.0" },
        { "country", "US" },
        { "lg", "EN" },
        { "d", platform::DeviceInfo::model() },
        { "f", platform::DeviceInfo::systemVersion() },
        { "udid", platform::DeviceInfo::uniqueIdentifier() },
        { "nickname", "a&b=DEVICE" },
        { "email", "Me.You@Example.com" },
        { "title", game.GetCode() },
        { "text", "Line one\nFIRMWARE 100% & more" },
        { "rating", "0" },
    };
    // Comparing whole lists checks the order and the absence of extra fields as well as the
    // values.
    EXPECT_EQ(fields(bodyOf(request)), expected);
}

// Suites of a few cases each: every case opens a catalogue.
using PostingEnds = Posting;

TEST_F(PostingEnds, ASentReviewShowsThanksAndThePromptComesBackAfter)
{
    fillIn();
    form().postReview();
    // Locked while it runs: spinner, no touches, no tabs, the back button only closes the keyboard.
    EXPECT_TRUE(form().isPostingReview());
    EXPECT_EQ(form().activity().superview(), &form().view());
    EXPECT_FALSE(form().view().isUserInteractionEnabled());
    EXPECT_EQ(enabledTabs(), 0);
    // The view takes no touches now, so the edit is started from code to give the back button a
    // keyboard to close.
    ASSERT_TRUE(form().reviewTextView().becomeFirstResponder());
    form().quitVUV();
    EXPECT_FALSE(form().reviewTextView().isFirstResponder());
    // While the request runs the back button must not close the catalogue, so the state is still
    // browsing.
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_BROWSE);
    // A second send while the first runs sends nothing.
    form().postReview();

    ASSERT_TRUE(postEnds());
    EXPECT_EQ(server.hits(kPath), 1u);
    EXPECT_EQ(box(), std::make_tuple(text(38), text(37), ReviewWriteViewController::kSuccessTag));
    EXPECT_EQ(form().activity().superview(), nullptr);
    EXPECT_TRUE(form().view().isUserInteractionEnabled());
    EXPECT_EQ(enabledTabs(), 5);
    // The sent text stays on the form as long as the box is open; closing the box brings the
    // prompt back.
    EXPECT_EQ(form().reviewTextView().text(), "abc");

    form().alertView()->dismiss(0);
    EXPECT_EQ(form().reviewTextView().text(), text(ReviewWriteViewController::kReviewPromptText));
    // Only the review text is reset. The nickname, address, game and check box stay as they were,
    // ready for another review.
    EXPECT_EQ(form().fromTextField().text(), "abc");
    EXPECT_EQ(form().eMailTextField().text(), "me@example.com");
    EXPECT_EQ(form().currentGameCode(), "ALLG");
    EXPECT_TRUE(form().mailButtonSelected());
}

TEST_F(PostingEnds, AFailedRequestShowsTheFailureBoxWithTheFormUnlockedAndKept)
{
    // Each fault is a function that runs just before its own post. Set up while the table was
    // being built, the later faults would overwrite the earlier ones.
    const struct
    {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        { "an error page", [this] { server.setRoute(kPath, testsupport::LoopbackHttpServer::status(500, "Oops")); } },
        { "a closed port", [] { vuv::VUVData::s_linkHost = "http://127.0.0.1:1"; } },
        { "a stall past the time-out",
          [this] {
              server.setRoute(kPath, { { testsupport::LoopbackHttpServer::Step::Hold, "", 0 } });
              // A short time-out lets the stalled request end soon, within the frames the test is
              // willing to wait.
              form().setPostTimeout(0.3);
          } },
        { "no connection made", [] { vuv::VUVData::s_linkHost = "not a host"; } },
    };
    const std::string linkHost = vuv::VUVData::s_linkHost;
    for (const auto& c : cases) {
        // Two cases replace the address, which is static and outlives a case, so it is put back
        // before each new fault is arranged.
        vuv::VUVData::s_linkHost = linkHost;
        c.arrange();
        fillIn("abc", "me@example.com", "Great game");
        form().postReview();
        ASSERT_TRUE(postEnds()) << c.what;
        EXPECT_EQ(box(), std::make_tuple(text(35), text(36), ReviewWriteViewController::kErrorTag)) << c.what;
        EXPECT_TRUE(form().view().isUserInteractionEnabled()) << c.what;
        EXPECT_EQ(enabledTabs(), 5) << c.what;
        EXPECT_EQ(form().activity().superview(), nullptr) << c.what;
        form().alertView()->dismiss(0);
        // Unlike after a success, closing the box keeps the review, so it can be sent again
        // without typing it anew.
        EXPECT_EQ(form().reviewTextView().text(), "Great game") << c.what;
        EXPECT_EQ(form().fromTextField().text(), "abc") << c.what;
    }
    // Put back once more because the last case also changed it, and later tests share the same
    // static address.
    vuv::VUVData::s_linkHost = linkHost;
}

} // namespace
