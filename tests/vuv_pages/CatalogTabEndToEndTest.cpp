// The catalogue tab on the sample bundle with the loopback redirector: the
// lists, a row's game page and its buy link, and the list page drawn.
#include "vuv_pages/PagesFixture.h"

#include "VUV/CatalogTableViewController.h"
#include "VUV/GameInformationViewController.h"
#include "platform/views/AlertView.h"
#include "platform/window/FrameCapture.h"
#include "platform/text/TextMetrics.h"
#include "platform/net/UrlOpener.h"
#include "platform/views/ViewLayerRenderer.h"

#include <GLES/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class CatalogTabEndToEnd : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        setNetwork(true);
        showCatalogTab();
    }
    std::string rowName(int row) const
    {
        platform::TableViewCell* cell = list().tableView().cellForRow({ 0, row });
        return cell ? text(*cell, vuv::CatalogTableViewController::kNameTag) : "(not in view)";
    }
    void openRow(int row)
    {
        platform::TableViewCell* cell = list().tableView().cellForRow({ 0, row });
        ASSERT_NE(cell, nullptr);
        tapOn(*cell);
        ASSERT_EQ(tab().topViewController(), &info());
    }
};

TEST_F(CatalogTabEndToEnd, ARowsBuyButtonSendsTheRedirectLinkAndOpensItsAnswer)
{
    EXPECT_EQ(list().tableView().numberOfRows(0), 6);
    EXPECT_EQ(rowName(0), "1. Grind City");
    tapOn(list().toggleButton());
    EXPECT_EQ(list().tableView().numberOfRows(0), 2);
    EXPECT_EQ(rowName(0), "1. " + listed(1).GetDemoTitle());
    EXPECT_EQ(rowName(1), "2. " + listed(2).GetDemoTitle());
    tapOn(list().toggleButton());

    openRow(0);
    EXPECT_EQ(info().titleTextView().text(), "Grind City");
    tapOn(info().buyButton());
    ASSERT_TRUE(info().activity() && info().activity()->isAnimating());
    ASSERT_TRUE(framesUntil([] { return !platform::UrlOpener::opened().empty(); }));
    EXPECT_EQ(platform::UrlOpener::opened(), std::vector<std::string>{ "http://store.invalid/GRND" });
    const std::vector<std::string> requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(requests.back().find("GET /redir/?from="), std::string::npos) << requests.back();
    EXPECT_NE(requests.back().find("&game=GRND&"), std::string::npos) << requests.back();
}

TEST_F(CatalogTabEndToEnd, AFailedLinkStopsTheSpinnerAndShowsTheAlert)
{
    server.setRoute("/redir/", testsupport::LoopbackHttpServer::status(404, ""));
    tapOn(list().toggleButton());
    openRow(1);
    tapOn(info().videoButton());
    ASSERT_EQ(vuv->state(), VUV::VUV_STATE_OPEN_LINK);
    ASSERT_TRUE(framesUntil([&] { return vuv->state() != VUV::VUV_STATE_OPEN_LINK; }));
    EXPECT_FALSE(info().activity()->isAnimating());
    EXPECT_EQ(platform::AlertView::last().message, "The video could not be opened.");
    // The free side's link names the demo.
    EXPECT_NE(server.requests().back().find("&game=TILL&"), std::string::npos) << server.requests().back();
    EXPECT_TRUE(platform::UrlOpener::opened().empty());
}

// Drawn as the shell draws the window's views: the page fills the space above
// the tab bar, from the screen's top, and its fifth row ends above the bar.
TEST_F(CatalogTabEndToEnd, TheListPageDrawsItsHeaderAndRows)
{
    platform::ViewLayerRenderer renderer(platform::TextMetrics::shared());
    glViewport(0, 0, 320, 480);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window.layoutIfNeeded();
    renderer.draw(window, 320, 480);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_GT(renderer.lastFrame().quads, 0);
    std::vector<uint8_t> frame;
    ASSERT_TRUE(platform::FrameCapture::read(320, 480, platform::Presentation::Portrait, frame));
    // A point of the screen against the middle of a picture, or the point x, y
    // of it.
    const auto expectDrawn = [&](int x, int y, const platform::Image& picture, int px, int py, const char* what) {
        const uint8_t* drawn = &frame[(size_t(y) * 320 + size_t(x)) * 4];
        const uint8_t* expected = &picture.pixels()[(size_t(py) * size_t(picture.width()) + size_t(px)) * 4];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(drawn[c], expected[c], 8) << what << " " << c;
    };
    const auto middle = [&](int x, int y, const platform::Image& picture, const char* what) {
        expectDrawn(x, y, picture, picture.width() / 2, picture.height() / 2, what);
    };
    // The page's background from the screen's top, above the header.
    expectDrawn(160, 3, *vuv->images().m_bgImage, 160, 3, "background");
    // The header picture lies 6 points below the page's top.
    middle(160, 6 + 21, *vuv->images().m_header, "header");
    // The rows' icons, in their holders, on the table 80 points below: the
    // first row's and the fifth's, above the tab bar.
    const int rowHeight = int(vuv::CatalogTableViewController::kRowHeight);
    middle(6 + 28, 80 + 6 + 28, *listed(0).GetIcon(), "first row");
    const int fifthIcon = 80 + 4 * rowHeight + 6 + 28;
    ASSERT_LT(fifthIcon + 28, int(480.0f - platform::TabBarController::BAR_HEIGHT));
    middle(6 + 28, fifthIcon, *listed(4).GetIcon(), "fifth row");
}

} // namespace
