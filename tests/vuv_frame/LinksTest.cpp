// Advertising links through the loopback redirector, the debug mode's link
// alert, and the life-cycle notices.
#include "support/CatalogueFixture.h"

#include "VUV/VUVData.h"
#include "VUV/WhatsNewViewController.h"
#include "platform/views/AlertView.h"
#include "platform/views/TabBarController.h"
#include "platform/net/UrlOpener.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using Server = testsupport::LoopbackHttpServer;

namespace {

class CatalogueLinks : public CatalogueFixture
{
protected:
    // The network is switched on only after browse(), so the switch plays no part in loading and
    // each link starts from the browsing state.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        browse();
        setNetwork(true);
    }
    bool openingLink() const { return vuv->state() == VUV::VUV_STATE_OPEN_LINK; }
};

TEST_F(CatalogueLinks, AFailedLinkReturnsToTheStateBeforeAndAllowsTheNext)
{
    server.setRoute("/redir/", Server::status(404, ""));
    struct Case
    {
        void (vuv::WhatsNewViewController::*open)();
        const char* message;
    };
    // Both links run in one catalogue, so the second case also proves that the first failure
    // released the lock on links. While a link resolves, the window takes no touches and
    // linkAllowed() is false; the failure undoes both before the next case begins.
    for (const Case& c : { Case{ &vuv::WhatsNewViewController::openBuyLink, "The store could not be opened." },
                           Case{ &vuv::WhatsNewViewController::openVideoLink, "The video could not be opened." } }) {
        (page(1).*c.open)();
        ASSERT_TRUE(openingLink());
        EXPECT_FALSE(window.isUserInteractionEnabled());
        EXPECT_FALSE(vuv->linkAllowed());
        ASSERT_TRUE(framesUntil([&] { return !openingLink(); }));
        EXPECT_EQ(vuv->state(), VUV::VUV_STATE_BROWSE);
        EXPECT_EQ(platform::AlertView::last().title, "");
        EXPECT_EQ(platform::AlertView::last().message, c.message);
        EXPECT_EQ(platform::AlertView::last().button, "OK");
        EXPECT_TRUE(window.isUserInteractionEnabled());
        EXPECT_TRUE(vuv->linkAllowed());
    }
    // The address goes to UrlOpener only after the redirector has resolved it, so two failures
    // leave the list empty.
    EXPECT_TRUE(platform::UrlOpener::opened().empty());
}

TEST_F(CatalogueLinks, AResolvedLinkIsOpenedOnceAndTheWindowStaysOff)
{
    page(1).openBuyLink();
    // A second link while one resolves is ignored.
    page(1).openVideoLink();
    ASSERT_TRUE(framesUntil([] { return !platform::UrlOpener::opened().empty(); }));
    // Further frames give the catalogue the chance to open the link again or to leave the state;
    // the checks below show that it does neither.
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(platform::UrlOpener::opened(), std::vector<std::string>{ "http://store.invalid/GRND" });
    EXPECT_EQ(server.hits("/redir/"), 1u);
    EXPECT_TRUE(vuv->linkOpened());
    EXPECT_TRUE(openingLink());
    // ShowNotify() normally turns the window's touches back on. After a link has been opened it
    // must leave them off.
    vuv->HideNotify();
    vuv->ShowNotify();
    EXPECT_FALSE(window.isUserInteractionEnabled());
}

TEST_F(CatalogueLinks, TheDebugModeShowsTheLinkTitledWithTheVersionAndOpensNothing)
{
    debugSequence();
    ASSERT_TRUE(vuv->getCheatState());
    page(1).openBuyLink();
    EXPECT_FALSE(openingLink());
    EXPECT_EQ(platform::AlertView::last().title, "1.4.0");
    // rfind() with position 0 matches only at the start, so this checks the prefix and leaves the
    // query open.
    EXPECT_EQ(platform::AlertView::last().message.rfind(server.baseUrl() + "/redir/?", 0), 0u);
    EXPECT_TRUE(vuv->linkAllowed());
    // A request sent late would need a frame to show up, so one runs before the hits are counted.
    frame();
    EXPECT_EQ(server.hits("/redir/"), 0u);
}

TEST_F(CatalogueLinks, TheDebugModeSendsLinksItDoesNotShowWithoutTracking)
{
    debugSequence();
    // The false flag marks a link that the debug mode does not show in an alert, so it really is
    // sent.
    vuv->openUrl((server.baseUrl() + "/redir/?game=KART").c_str(), false, 11);
    ASSERT_TRUE(framesUntil([] { return !platform::UrlOpener::opened().empty(); }));
    const std::vector<std::string> requests = server.requests();
    ASSERT_FALSE(requests.empty());
    // The space after the parameter is the one that ends the request target, so the match also
    // proves that the parameter was appended last.
    EXPECT_NE(requests.back().find("GET /redir/?game=KART&notrack=1 "), std::string::npos) << requests.back();
}

TEST_F(CatalogueLinks, LinksLongerThan244CharactersAreRefusedAsFailed)
{
    const std::string start = server.baseUrl() + "/redir/?x=";
    // The padding brings the whole address to exactly 245 characters: a start of 30 gets 215
    // letters. The start must itself be shorter than the limit, as the subtraction is unsigned.
    const std::string tooLong = start + std::string(245 - start.size(), 'a');
    vuv->openUrl(tooLong.c_str(), false, 12);
    // The refusal comes within the call: no state change, no frame needed, and the same alert as
    // for a failed video link, which is what kind 12 selects.
    EXPECT_FALSE(openingLink());
    EXPECT_EQ(platform::AlertView::last().message, "The video could not be opened.");
    EXPECT_TRUE(vuv->linkAllowed());
    const std::string longest = start + std::string(244 - start.size(), 'a');
    vuv->openUrl(longest.c_str(), false, 12);
    EXPECT_TRUE(openingLink());
}

// The catalogue tab hides the covers, so the catalogue neither steps nor
// draws, but a link its game page opens is followed to the end.
TEST_F(CatalogueLinks, ALinkOpenedOverTheCatalogueTabIsFollowed)
{
    server.setRoute("/redir/", Server::status(404, ""));
    vuv->tabBarController()->tapTab(3);
    ASSERT_EQ(vuv->visiblePageType(), 2);
    EXPECT_FALSE(vuv->MustRender());
    vuv->openUrl((server.baseUrl() + "/redir/?game=KART").c_str(), false, 11);
    ASSERT_TRUE(openingLink());
    // The open link alone makes the catalogue want frames here, and without them its answer would
    // not be picked up. Once it has failed, MustRender() is false again.
    EXPECT_TRUE(vuv->MustRender());
    ASSERT_TRUE(framesUntil([&] { return !openingLink(); }));
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_BROWSE);
    EXPECT_FALSE(vuv->MustRender());
    // A drag over the tab moves no cover page's selection.
    const vuv::VUVData& d = vuv->data();
    // A copy is taken because the data is held by reference and would change along with the
    // selection.
    const std::vector<int> selected(std::begin(d.m_selected), std::end(d.m_selected));
    touch(0, 160.0f, 400.0f, 160.0f, 400.0f);
    touch(1, 100.0f, 400.0f, 160.0f, 400.0f);
    touch(3, 100.0f, 400.0f, 100.0f, 400.0f);
    EXPECT_EQ(std::vector<int>(std::begin(d.m_selected), std::end(d.m_selected)), selected);
}

TEST_F(CatalogueLinks, NoticesSwitchTheWindowsTouches)
{
    vuv->HideNotify();
    EXPECT_FALSE(window.isUserInteractionEnabled());
    EXPECT_TRUE(tracedLine("HideNotify!"));
    vuv->ShowNotify();
    EXPECT_TRUE(window.isUserInteractionEnabled());
}

} // namespace
