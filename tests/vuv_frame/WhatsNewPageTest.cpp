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

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using Server = testsupport::LoopbackHttpServer;

namespace {

// Drives the three cover pages of a running catalogue and checks what they leave on the shared GL
// view. Each WhatsNewPages test starts after browse(); showTab() taps a tab and runs frames until
// shown() holds, and only then are the pages, the selected game and the overlay compared. Fades
// are tested without frames, by moving s_now and calling changeScreen() by hand. The icon button's
// test needs no catalogue and sends touches straight to a window of its own.
platform::ImageRef picture(int width, int height)
{
    return std::make_shared<platform::Image>(width, height, std::vector<uint8_t>(size_t(width * height * 4), 255));
}

class WhatsNewPages : public CatalogueFixture
{
protected:
    // The base fixture has to be set up before browse() can run on it. Tests then begin on the
    // first tab, the one with the rank star.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        browse();
    }
    // Taps tab i and runs frames until its game shows.
    void showTab(int index)
    {
        vuv->tabBarController()->tapTab(index);
        // ASSERT_TRUE returns from the function it stands in, so this helper must return void. A
        // failure here ends showTab() and is recorded, but the calling test goes on.
        ASSERT_TRUE(framesUntil([&] { return shown(); }));
    }
    // The tab on screen shows its selected game, screenshots read.
    bool shown() const
    {
        // All four conditions are needed after a tap: the page has switched, no reading is under
        // way, the screenshots read belong to the selected game, and the page has taken that game
        // over.
        return vuv->currentPage() == vuv->tabBarController()->selectedViewController() && !vuv->shotsLoading() &&
            vuv->shotsIndex() == vuv->GetGameIndex() && page(1).currentGame() == selectedGame();
    }
    bool selectedOnACoverPage(const vuv::VUVGame* game) const
    {
        // Each list has its own entry in m_selected. The list numbers are not the tab numbers: the
        // "For you" tab, tab 1, shows m_coverList2.
        const vuv::VUVData& d = vuv->data();
        return d.m_coverList0[size_t(d.m_selected[0])] == game || d.m_coverList1[size_t(d.m_selected[1])] == game ||
            d.m_coverList2[size_t(d.m_selected[2])] == game;
    }
    int onGlView(const platform::View& view) const
    {
        // Counts by address, so 0 means not on the GL view, 1 means there once, and 2 would show a
        // view added twice.
        return int(std::count(glView.subviews().begin(), glView.subviews().end(), &view));
    }
};

// The cases run forward in time on one page, because changeScreen() carries its state from one
// call to the next. The view is picked by the first screenshot's shape and still read after the
// switch, so the fixture's first two screenshots must share a shape.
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
    // One second of fading in, full until the third second, one second of fading out: at 3.5 half
    // of the last second is left, hence 0.5. At 4.0 the first screenshot is still current at alpha
    // 0; just past it the second one starts from 0 and is half in at 4.501.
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
    // The sizes match the two screenshot views, 130 by 170 upright and 256 by 170 lying, so a game
    // that began in one shape goes on in the other.
    game.SetScreenshots(first ? picture(130, 170) : picture(256, 170));
    // 4.5 seconds is past the four-second turn, so the next changeScreen() moves on to screenshot
    // 1.
    s_now += 4.5;
    shown.changeScreen();
    EXPECT_EQ(shown.screenshotView(!first).image(), game.GetScreenshot(1));
    // The call above gave the picture to the other view; the frames and the hidden flags are
    // checked only after this further call.
    shown.changeScreen();
    EXPECT_TRUE(shown.screenshotFrame(first).isHidden());
    EXPECT_FALSE(shown.screenshotFrame(!first).isHidden());
    EXPECT_FALSE(shown.screenshotView(!first).isHidden());
}

// The overlay's frames, bottom first in the order it lies on the GL view:
// the buy and video buttons lie over the right corners of both screenshots
// and the rank star over the covers' band, which their pictures are drawn
// for. The price label goes back on top with every game shown.
TEST_F(WhatsNewPages, TheOverlayLiesAtItsFramesInItsOrder)
{
    const vuv::WhatsNewViewController& shown = page(1);
    struct Case
    {
        const platform::View& view;
        platform::ViewFrame frame;
    };
    // The buy button spans x 211 to 314 and y 46 to 97. The landscape view ends at x 32 + 256 =
    // 288 and the portrait one at 93 + 130 = 223, both starting at y 58, so the button covers the
    // top right corner of either.
    const Case overlay[] = {
        { shown.screenshotView(true), { 32.0f, 58.0f, 256.0f, 170.0f } },
        { shown.screenshotView(false), { 93.0f, 58.0f, 130.0f, 170.0f } },
        { shown.screenshotFrame(true), { 0.0f, 56.0f, 320.0f, 174.0f } },
        { shown.screenshotFrame(false), { 90.0f, 56.0f, 135.0f, 174.0f } },
        { shown.star(), { 11.0f, 303.0f, 116.0f, 111.0f } },
        { shown.starLabel(), { 55.0f, 339.0f, 35.0f, 40.0f } },
        { shown.buyButton(), { 211.0f, 46.0f, 103.0f, 51.0f } },
        { shown.videoButton(), { 211.0f, 186.0f, 103.0f, 51.0f } },
        { shown.gameTitle(), { 10.0f, 242.0f, 300.0f, 26.0f } },
        { shown.titleLabel(), { 85.0f, 9.0f, 230.0f, 25.0f } },
        { shown.priceLabel(), { 255.0f, 45.5f, 51.0f, 60.0f } },
    };
    const std::vector<platform::View*>& views = glView.subviews();
    // Holds the place of the control checked last. Each control is searched from the start and
    // must not lie before it; other views may lie in between, so adding one does not break the
    // test.
    auto below = views.begin();
    for (const Case& c : overlay) {
        EXPECT_EQ(c.view.frame(), c.frame) << "the control at " << c.frame.x << ", " << c.frame.y;
        const auto at = std::find(views.begin(), views.end(), &c.view);
        ASSERT_NE(at, views.end());
        EXPECT_GE(at, below) << "out of order: the control at " << c.frame.x << ", " << c.frame.y;
        below = at;
    }
}

// Where a button lies over a screenshot's corner, a touch there is the
// button's: its link opens, not the game page.
TEST_F(WhatsNewPages, AButtonOverAScreenshotTakesItsTouch)
{
    struct Case
    {
        float y;
        // A pointer to the game's link builder, so that the expected trace is made by the same
        // method with the tab's origin code.
        std::string (vuv::VUVGame::*link)(const char*) const;
        const char* traced;
    };
    // Inside both screenshots and both buttons, at their tops and bottoms.
    for (const Case& c : { Case{ 80.0f, &vuv::VUVGame::buyLink, "BuyLink: " },
                           Case{ 200.0f, &vuv::VUVGame::videoLink, "VideoLink: " } }) {
        // A fresh catalogue: an opening link keeps the page from touches.
        vuv.reset();
        browse();
        setNetwork(true);
        // The held answer keeps the link opening, so the state can still be seen after the touch.
        server.setRoute("/redir/", { { Server::Step::Hold, "", 0 } });
        // Half faded in: the screenshot takes touches too.
        s_now += 0.5;
        page(1).changeScreen();
        platform::Touch touch;
        // x 217 lies between the buttons' left edge at 211 and the portrait view's right edge at
        // 223, so the point is over a screenshot whichever shape is showing.
        touch.x = touch.previousX = 217.0f;
        touch.y = touch.previousY = c.y;
        window.sendTouch(touch);
        touch.phase = platform::TouchPhase::Ended;
        window.sendTouch(touch);
        // shouldRender() turns false once the game page covers this one, so true here means that
        // the screenshot below did not get the touch.
        EXPECT_TRUE(page(1).shouldRender()) << c.y;
        EXPECT_EQ(vuv->state(), VUV::VUV_STATE_OPEN_LINK) << c.y;
        EXPECT_TRUE(tracedLine(c.traced + (selectedGame()->*c.link)("BS"))) << c.y;
    }
}

TEST_F(WhatsNewPages, OnlyTheCoverPagesSelectedGamesKeepTheirScreenshots)
{
    vuv::VUVGame* bestSeller = selectedGame();
    ASSERT_TRUE(bestSeller->shotsLoaded());
    showTab(2);
    vuv::VUVGame* left = selectedGame();
    // If both tabs had the same game selected, the checks below could not tell which tab keeps its
    // screenshots.
    ASSERT_NE(left, bestSeller);
    EXPECT_TRUE(left->shotsLoaded());
    EXPECT_TRUE(bestSeller->shotsLoaded()) << "the first tab's first cover is still selected there";
    // The next cover: the one left behind is selected nowhere and lets its screenshots go.
    touch(0, 160.0f, 400.0f, 160.0f, 400.0f);
    // The finger goes down at x 160, moves 30 points to the left and is lifted there, which brings
    // in the next cover.
    touch(1, 130.0f, 400.0f, 160.0f, 400.0f);
    touch(3, 130.0f, 400.0f, 130.0f, 400.0f);
    ASSERT_TRUE(framesUntil([&] { return selectedGame() != left && shown(); }));
    // A game still selected on another cover page would rightly keep its screenshots, so this has
    // to hold before their release is checked.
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
    // Going back to the first tab shows that the star is only hidden on the others and returns.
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
    // The first tab comes last because the test starts on it; in this order each step is a real
    // change of tab.
    for (const Case& c : { Case{ 1, "For you" }, Case{ 2, "What's new" }, Case{ 0, "Top charts" } }) {
        showTab(c.tab);
        // All three slots must follow the tab, also those that are not in the middle.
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
    // The list has a fixed size and a separate count, so both the entries and the count are
    // cleared.
    data.m_coverList2.fill(nullptr);
    data.m_coverCount2 = 0;
    vuv->tabBarController()->tapTab(1);
    // Waits for the blank title itself, the sign that the page has taken over the empty list. The
    // tab's own title must stay.
    ASSERT_TRUE(framesUntil([&] { return page(1).gameTitle().text().empty(); }));
    EXPECT_EQ(page(1).priceLabel().text(), "");
    EXPECT_EQ(page(1).titleLabel().text(), "For you");
}

TEST_F(WhatsNewPages, OpeningAGameFromForYouSendsItsOriginAndClearsItsMarker)
{
    vuv.reset();
    // Written while no catalogue exists, so that the one made by browse() finds it and shows the
    // badge "1".
    folder.write("docs/KART_EN_save", "KART_EN_save"); // the marker holds its own name
    browse();
    EXPECT_EQ(vuv->catalogPage()->tabBarItem().badge(), "1");
    showTab(1);
    // The marker names KART, so the test means something only if that game is the one on the page.
    ASSERT_STREQ(page(2).currentGame()->GetCode(), "KART");
    page(2).openGameInformation();
    const vuv::GameInformationViewController& info = *vuv->catalogPage()->m_infoViewController;
    EXPECT_EQ(info.currentFrom(), "FY&ctg=INFO");
    EXPECT_EQ(info.game(), page(2).currentGame());
    EXPECT_EQ(page(2).topViewController(), &info);
    // Opening the game page removes the file as well as the badge.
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
    // One game page controller serves all the tabs, so the reference stays good through the loop
    // while its origin changes.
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
            // Clears the last alert, so that a message left by the link before cannot pass for
            // this one.
            platform::AlertView::reset();
            (info.*open)();
            const std::string link = platform::AlertView::last().message;
            const std::string end = "&spec_cat=" + c.from;
            // Guards the subtraction below: with a link shorter than its expected ending the
            // unsigned difference would wrap and substr would throw. For "BS&ctg=INFO" the ending
            // is 10 + 11 = 21 characters.
            ASSERT_GT(link.size(), end.size()) << c.from;
            EXPECT_EQ(link.substr(link.size() - end.size()), end) << link;
        }
        // Closes the game page before the next case taps another tab.
        info.popToPreviousView();
    }
}

TEST_F(WhatsNewPages, TheBackButtonIsRefusedWhileALinkOpens)
{
    setNetwork(true);
    // With the answer held, the link is still opening when the back button is tried.
    server.setRoute("/redir/", { { Server::Step::Hold, "", 0 } });
    page(1).openBuyLink();
    ASSERT_EQ(vuv->state(), VUV::VUV_STATE_OPEN_LINK);
    page(1).quitVUV();
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_OPEN_LINK);
}

TEST_F(WhatsNewPages, OneOverlayTravelsWithTheGlViewAndItsFrameComesBack)
{
    // Every tab is visited and the last one twice, so controls added again on a return would show
    // up in the counts.
    for (int tab : { 1, 2, 0, 2 })
        showTab(tab);
    int screenshots = 0;
    for (platform::View* view : glView.subviews())
        screenshots += dynamic_cast<vuv::ScreenshotView*>(view) != nullptr;
    // One view for each shape. A pair for every page would make six.
    EXPECT_EQ(screenshots, 2);
    EXPECT_EQ(onGlView(page(1).titleLabel()), 1);
    EXPECT_EQ(onGlView(page(0).titleLabel()), 0);
    // Every page puts its price label there, at the same place.
    EXPECT_EQ(onGlView(page(0).priceLabel()) + onGlView(page(2).priceLabel()), 2);
    // While browsing, the GL view is 49 points shorter than its original 480.
    EXPECT_EQ(glView.frame(), (platform::ViewFrame{ 0, 0, 320, 431 }));
    EXPECT_EQ(glView.superview(), &page(0).rootPage().view());
    // The GL view outlives the catalogue, so it has to be back in the window at full size with
    // none of the catalogue's controls left on it.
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
    // The point (160, 140) is inside both screenshot views and left of the buttons, which begin at
    // x 211.
    touch.x = touch.previousX = 160.0f;
    touch.y = touch.previousY = 140.0f;
    window.sendTouch(touch);
    // The touch has only begun and no end is sent: the screenshot opens the page on the press,
    // whereas the icon button waits for the lift.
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
        // The lift is inside in every case, so the move alone decides: a finger that has left the
        // button does not fire it by coming back.
        send(platform::TouchPhase::Ended, 120, 120);
        EXPECT_EQ(fired, c.fires) << c.moveX << "," << c.moveY;
        EXPECT_FALSE(button.isHighlighted());
    }
}

} // namespace
