// The catalogue tab on the sample bundle with the loopback redirector: the
// lists, a row's game page and its buy link, and the list page drawn.
#include "vuv_pages/PagesFixture.h"

#include "VUV/CatalogTableViewController.h"
#include "VUV/GameInformationViewController.h"
#include "platform/AlertView.h"
#include "platform/FrameCapture.h"
#include "platform/TextMetrics.h"
#include "platform/UrlOpener.h"
#include "platform/ViewLayerRenderer.h"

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

TEST_F(CatalogTabEndToEnd, TheListPageDrawsItsHeaderAndRows)
{
    platform::ViewLayerRenderer renderer(platform::TextMetrics::shared());
    glViewport(0, 0, 320, 480);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.draw(list().view(), 320, 480);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_GT(renderer.lastFrame().quads, 0);
    std::vector<uint8_t> frame;
    ASSERT_TRUE(platform::FrameCapture::read(320, 480, platform::Presentation::Portrait, frame));
    const auto pixel = [&](int x, int y) { return &frame[(size_t(y) * 320 + size_t(x)) * 4]; };
    // The header picture lies 6 points below the page's top (40).
    const platform::Image& header = *vuv->images().m_header;
    const uint8_t* expected =
        &header.pixels()[(size_t(header.height() / 2) * size_t(header.width()) + size_t(header.width() / 2)) * 4];
    const uint8_t* drawn = pixel(160, 40 + 6 + 21);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(drawn[c], expected[c], 8) << c;
    // The first row's icon, in its holder, on the table 80 points below.
    const platform::Image& icon = *listed(0).GetIcon();
    const uint8_t* iconPixel =
        &icon.pixels()[(size_t(icon.height() / 2) * size_t(icon.width()) + size_t(icon.width() / 2)) * 4];
    const uint8_t* drawnIcon = pixel(6 + 28, 40 + 80 + 6 + 28);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(drawnIcon[c], iconPixel[c], 8) << c;
}

} // namespace
