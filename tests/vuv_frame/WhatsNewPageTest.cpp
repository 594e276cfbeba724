// The what's-new pages over a browsing catalogue, the screenshot view and
// the icon button.
#include "support/CatalogueFixture.h"

#include "VUV/CatalogViewController.h"
#include "VUV/ScreenshotView.h"
#include "VUV/UIIconButton.h"
#include "VUV/VUVData.h"
#include "VUV/VUVGame.h"
#include "VUV/WhatsNewViewController.h"
#include "platform/views/AlertView.h"
#include "platform/views/TabBarController.h"

#include <gtest/gtest.h>

#include <filesystem>

using Server = testsupport::LoopbackHttpServer;

namespace {

platform::ImageRef picture(int width, int height)
{
    return std::make_shared<platform::Image>(width, height, std::vector<uint8_t>(size_t(width * height * 4), 255));
}

class WhatsNewPages : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        browse();
    }
    // Taps tab i and runs frames until its game shows.
    void showTab(int index)
    {
        vuv->tabBarController()->tapTab(index);
        ASSERT_TRUE(framesUntil([&] { return shown(); }));
    }
    // The tab on screen shows its selected game, screenshots read.
    bool shown() const
    {
        return vuv->currentPage() == vuv->tabBarController()->selectedViewController() && !vuv->shotsLoading() &&
            vuv->shotsIndex() == vuv->GetGameIndex() && page(1).currentGame() == selectedGame();
    }
    bool selectedOnACoverPage(const vuv::VUVGame* game) const
    {
        const vuv::VUVData& d = vuv->data();
        return d.m_coverList0[size_t(d.m_selected[0])] == game || d.m_coverList1[size_t(d.m_selected[1])] == game ||
            d.m_coverList2[size_t(d.m_selected[2])] == game;
    }
    int onGlView(const platform::View& view) const
    {
        return int(std::count(glView.subviews().begin(), glView.subviews().end(), &view));
    }
};

TEST_F(WhatsNewPages, ScreenshotsFadeInStayAndFadeOutEveryFourSeconds)
{
    vuv::WhatsNewViewController& shown = page(1);
    ASSERT_NE(shown.currentGame(), nullptr);
    const bool landscape = shown.currentGame()->IsLandscape(0);
    const double start = s_now;
    struct Case
    {
        double after;
        int screenshot;
        float alpha;
        bool atFull; // a scripted shot may be taken
    };
    for (const Case& c : { Case{ 0.5, 0, 0.5f, false }, Case{ 1.0, 0, 1.0f, true }, Case{ 2.0, 0, 1.0f, true },
                           Case{ 3.5, 0, 0.5f, false }, Case{ 4.0, 0, 0.0f, false }, Case{ 4.001, 1, 0.0f, false },
                           Case{ 4.501, 1, 0.5f, false } }) {
        s_now = start + c.after;
        shown.changeScreen();
        EXPECT_EQ(shown.currentScreenshot(), c.screenshot) << c.after;
        EXPECT_NEAR(shown.screenshotView(landscape).alpha(), c.alpha, 1e-3) << c.after;
        EXPECT_EQ(shown.screenshotAtFull(), c.atFull) << c.after;
    }
    EXPECT_FALSE(shown.screenshotView(landscape).isHidden());
    EXPECT_TRUE(shown.screenshotView(!landscape).isHidden());
}

TEST_F(WhatsNewPages, LandscapeAndPortraitShotsSwitchTheirFrames)
{
    vuv::WhatsNewViewController& shown = page(1);
    vuv::VUVGame& game = *shown.currentGame();
    const bool first = game.IsLandscape(0);
    shown.changeScreen();
    EXPECT_FALSE(shown.screenshotFrame(first).isHidden());
    EXPECT_TRUE(shown.screenshotFrame(!first).isHidden());
    // The next screenshot has the other shape.
    game.ReleaseScreenshots();
    game.SetScreenshots(first ? picture(130, 170) : picture(256, 170));
    s_now += 4.5;
    shown.changeScreen();
    EXPECT_EQ(shown.screenshotView(!first).image(), game.GetScreenshot(1));
    shown.changeScreen();
    EXPECT_TRUE(shown.screenshotFrame(first).isHidden());
    EXPECT_FALSE(shown.screenshotFrame(!first).isHidden());
    EXPECT_FALSE(shown.screenshotView(!first).isHidden());
}

// No control lies over a screenshot's corner, and the rank star lies on the
// title line above the covers, not over the covers left of the selected one.
TEST_F(WhatsNewPages, TheButtonsAndTheStarLeaveTheScreenshotsAndCoversClear)
{
    const vuv::WhatsNewViewController& shown = page(1);
    const auto overlap = [](const platform::ViewFrame& a, const platform::ViewFrame& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (const bool landscape : { true, false })
        for (const platform::View* button : { static_cast<const platform::View*>(&shown.buyButton()),
                                              static_cast<const platform::View*>(&shown.videoButton()) }) {
            EXPECT_FALSE(overlap(button->frame(), shown.screenshotFrame(landscape).frame())) << landscape;
            EXPECT_FALSE(overlap(button->frame(), shown.screenshotView(landscape).frame())) << landscape;
        }
    const platform::ViewFrame& star = shown.star().frame();
    const platform::ViewFrame& line = shown.gameTitle().frame();
    EXPECT_GE(star.y, line.y);
    EXPECT_LE(star.y + star.height, line.y + line.height);
    EXPECT_EQ(shown.starLabel().frame(), star);
}

TEST_F(WhatsNewPages, OnlyTheCoverPagesSelectedGamesKeepTheirScreenshots)
{
    vuv::VUVGame* bestSeller = selectedGame();
    ASSERT_TRUE(bestSeller->shotsLoaded());
    showTab(2);
    vuv::VUVGame* left = selectedGame();
    ASSERT_NE(left, bestSeller);
    EXPECT_TRUE(left->shotsLoaded());
    EXPECT_TRUE(bestSeller->shotsLoaded()) << "the first tab's first cover is still selected there";
    // The next cover: the one left behind is selected nowhere and lets its screenshots go.
    touch(0, 160.0f, 400.0f, 160.0f, 400.0f);
    touch(1, 130.0f, 400.0f, 160.0f, 400.0f);
    touch(3, 130.0f, 400.0f, 130.0f, 400.0f);
    ASSERT_TRUE(framesUntil([&] { return selectedGame() != left && shown(); }));
    ASSERT_FALSE(selectedOnACoverPage(left));
    EXPECT_FALSE(left->shotsLoaded());
    EXPECT_TRUE(selectedGame()->shotsLoaded());
    EXPECT_TRUE(bestSeller->shotsLoaded());
}

TEST_F(WhatsNewPages, TheRankStarShowsOnTheBestSellersTabAlone)
{
    EXPECT_FALSE(page(1).star().isHidden());
    EXPECT_EQ(page(1).starLabel().text(), "1");
    for (int tab : { 1, 2 }) {
        showTab(tab);
        EXPECT_TRUE(page(1).star().isHidden()) << tab;
        EXPECT_TRUE(page(1).starLabel().isHidden()) << tab;
    }
    showTab(0);
    EXPECT_FALSE(page(1).star().isHidden());
}

TEST_F(WhatsNewPages, PagesShowTheGameOfTheTabOnScreen)
{
    struct Case
    {
        int tab;
        const char* title;
    };
    for (const Case& c : { Case{ 1, "For you" }, Case{ 2, "What's new" }, Case{ 0, "Top charts" } }) {
        showTab(c.tab);
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(page(slot).currentGame(), selectedGame());
            EXPECT_EQ(page(slot).titleLabel().text(), c.title) << c.tab;
            EXPECT_EQ(page(slot).gameTitle().text(), selectedGame()->GetName());
            EXPECT_EQ(page(slot).priceLabel().text(), *selectedGame()->GetPrice());
        }
    }
}

TEST_F(WhatsNewPages, AnEmptyForYouListBlanksTitleAndPrice)
{
    vuv::VUVData& data = vuv->data();
    data.m_coverList2.fill(nullptr);
    data.m_coverCount2 = 0;
    vuv->tabBarController()->tapTab(1);
    ASSERT_TRUE(framesUntil([&] { return page(1).gameTitle().text().empty(); }));
    EXPECT_EQ(page(1).priceLabel().text(), "");
    EXPECT_EQ(page(1).titleLabel().text(), "For you");
}

TEST_F(WhatsNewPages, OpeningAGameFromForYouSendsItsOriginAndClearsItsMarker)
{
    vuv.reset();
    folder.write("docs/KART_EN_save", "");
    browse();
    EXPECT_EQ(vuv->catalogPage()->tabBarItem().badge(), "1");
    showTab(1);
    ASSERT_STREQ(page(2).currentGame()->GetCode(), "KART");
    page(2).openGameInformation();
    const vuv::GameInformationViewController& info = *vuv->catalogPage()->m_infoViewController;
    EXPECT_EQ(info.currentFrom(), "FY&ctg=INFO");
    EXPECT_EQ(info.game(), page(2).currentGame());
    EXPECT_EQ(page(2).topViewController(), &info);
    EXPECT_FALSE(std::filesystem::exists(folder.file("docs/KART_EN_save")));
    EXPECT_EQ(vuv->catalogPage()->tabBarItem().badge(), "");
    // Leaving the tab and coming back closes the game page.
    showTab(0);
    showTab(1);
    EXPECT_TRUE(page(2).shouldRender());
}

// The origin code carries its own "ctg" field for the redirector. The debug
// mode shows each link instead of opening it.
TEST_F(WhatsNewPages, TheGamePageOpenedFromACoverPageEndsItsLinksWithThatPagesOrigin)
{
    debugSequence();
    ASSERT_TRUE(vuv->getCheatState());
    vuv::GameInformationViewController& info = *vuv->catalogPage()->m_infoViewController;
    struct Case
    {
        int tab, slot;
        std::string from;
    };
    for (const Case& c : { Case{ 0, 1, "BS&ctg=INFO" }, Case{ 1, 2, "FY&ctg=INFO" }, Case{ 2, 0, "WN&ctg=INFO" } }) {
        showTab(c.tab);
        page(c.slot).openGameInformation();
        ASSERT_EQ(info.currentFrom(), c.from);
        for (void (vuv::GameInformationViewController::*open)() :
             { &vuv::GameInformationViewController::openBuyLink, &vuv::GameInformationViewController::openVideoLink }) {
            platform::AlertView::reset();
            (info.*open)();
            const std::string link = platform::AlertView::last().message;
            const std::string end = "&spec_cat=" + c.from;
            ASSERT_GT(link.size(), end.size()) << c.from;
            EXPECT_EQ(link.substr(link.size() - end.size()), end) << link;
        }
        info.popToPreviousView();
    }
}

TEST_F(WhatsNewPages, TheBackButtonIsRefusedWhileALinkOpens)
{
    setNetwork(true);
    server.setRoute("/redir/", { { Server::Step::Hold, "", 0 } });
    page(1).openBuyLink();
    ASSERT_EQ(vuv->state(), VUV::VUV_STATE_OPEN_LINK);
    page(1).quitVUV();
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_OPEN_LINK);
}

TEST_F(WhatsNewPages, OneOverlayTravelsWithTheGlViewAndItsFrameComesBack)
{
    for (int tab : { 1, 2, 0, 2 })
        showTab(tab);
    int screenshots = 0;
    for (platform::View* view : glView.subviews())
        screenshots += dynamic_cast<vuv::ScreenshotView*>(view) != nullptr;
    EXPECT_EQ(screenshots, 2);
    EXPECT_EQ(onGlView(page(1).titleLabel()), 1);
    EXPECT_EQ(onGlView(page(0).titleLabel()), 0);
    // Every page puts its price label there, at the same place.
    EXPECT_EQ(onGlView(page(0).priceLabel()) + onGlView(page(2).priceLabel()), 2);
    EXPECT_EQ(glView.frame(), (platform::ViewFrame{ 0, 0, 320, 431 }));
    EXPECT_EQ(glView.superview(), &page(0).rootPage().view());
    vuv.reset();
    EXPECT_EQ(glView.frame(), vuv::WhatsNewViewController::originalGlRect());
    EXPECT_EQ(glView.frame(), (platform::ViewFrame{ 0, 0, 320, 480 }));
    EXPECT_EQ(glView.superview(), &window);
    EXPECT_TRUE(glView.subviews().empty());
}

TEST_F(WhatsNewPages, TouchingTheScreenshotOpensTheGamePage)
{
    // Half faded in: shown, and so touchable.
    s_now += 0.5;
    page(1).changeScreen();
    platform::Touch touch;
    touch.x = touch.previousX = 160.0f;
    touch.y = touch.previousY = 140.0f;
    window.sendTouch(touch);
    EXPECT_FALSE(page(1).shouldRender());
    EXPECT_EQ(vuv->catalogPage()->m_infoViewController->currentFrom(), "BS&ctg=INFO");
}

TEST(IconButton, FiresOnlyForATouchThatStaysOnIt)
{
    platform::Window window;
    auto& button = window.addSubview(std::make_unique<vuv::UIIconButton>(platform::ViewFrame{ 100, 100, 50, 40 }));
    int fired = 0;
    button.addTouchUpInside([&](platform::Button&) { ++fired; });
    const auto send = [&](platform::TouchPhase phase, float x, float y) {
        platform::Touch t;
        t.phase = phase;
        t.x = x;
        t.y = y;
        window.sendTouch(t);
    };
    struct Case
    {
        float moveX, moveY;
        int fires;
    };
    // The edges count as on it; a point past them does not.
    for (const Case& c : { Case{ 150, 140, 1 }, Case{ 151, 120, 0 }, Case{ 120, 99, 0 }, Case{ 120, 120, 1 } }) {
        fired = 0;
        send(platform::TouchPhase::Began, 120, 120);
        send(platform::TouchPhase::Moved, c.moveX, c.moveY);
        send(platform::TouchPhase::Ended, 120, 120);
        EXPECT_EQ(fired, c.fires) << c.moveX << "," << c.moveY;
        EXPECT_FALSE(button.isHighlighted());
    }
}

} // namespace
