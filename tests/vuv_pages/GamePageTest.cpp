// The game information page: its title, rating, price and texts on either
// side of the list, the scrolling area, the link buttons' spinner and the
// icon's reflection.
#include "vuv_pages/PagesFixture.h"

#include "VUV/GameInformationViewController.h"
#include "platform/text/FixedTextMetrics.h"
#include "platform/text/TextMetrics.h"

#include <cmath>
#include <string>

namespace {

using Page = vuv::GameInformationViewController;

// The fixed metric with lines of a chosen height.
class LineHeightMetric : public platform::FixedTextMetrics
{
public:
    explicit LineHeightMetric(float height) : m_height(height) { }
    LineMetrics lineMetrics(const platform::Font& font) const override
    {
        // The chosen height is returned for every font. The other value still follows the font:
        // size 12 gives 11.4, rounded up to 12.
        return { std::ceil(font.size * 0.95f), m_height };
    }

private:
    float m_height;
};

// Most tests here skip navigation and hand a game straight to the page with show(). The page takes
// its side from the list's toggle, so a test for the demo calls list().changeTable() before
// show().
class GamePage : public PagesFixture
{
protected:
    // An installed metric is a local of its test, so a test that ends early must not leave it in
    // use for the next one.
    void TearDown() override
    {
        platform::TextMetrics::install(nullptr);
        PagesFixture::TearDown();
    }
    vuv::VUVGame& kart() const
    {
        for (int i = 0; i < data().m_catalogCount; ++i) {
            if (std::string(listed(i).GetCode()) == "KART")
                return listed(i);
        }
        // Throws because the function must return a reference, and the ASSERT macros work only in
        // functions returning void. The test framework reports the exception as a failure.
        throw std::logic_error("no KART");
    }
    void show(vuv::VUVGame& game) { info().setGame(&game, &tab(), false); }
    std::string shownStars() const
    {
        platform::ImageView* views[5];
        for (int k = 0; k < 5; ++k)
            views[k] = &info().star(k);
        return stars(views);
    }
};

// The limit is the measured height: 23.9 keeps one line at y 55, while 24.0 already gives two
// lines and moves the frame up 9 points to 46. The frame's size is the same in both cases.
TEST_F(GamePage, ATitleMeasuredFrom24PointsHighTakesTwoLines)
{
    struct Case
    {
        float lineHeight;
        float y;
        int lines;
    };
    for (const Case& c : { Case{ 23.9f, 55.0f, 1 }, Case{ 24.0f, 46.0f, 2 } }) {
        const LineHeightMetric metric(c.lineHeight);
        // Has to come before show(), which measures the title while setting the game.
        platform::TextMetrics::install(&metric);
        show(listed(0));
        EXPECT_EQ(info().titleTextView().text(), listed(0).GetName());
        EXPECT_EQ(info().titleTextView().frame(), (platform::ViewFrame{ 90.0f, c.y, 200.0f, 48.0f })) << c.lineHeight;
        EXPECT_EQ(info().titleTextView().numberOfLines(), c.lines) << c.lineHeight;
        // The metric dies at the end of this pass, so it is taken out of use first.
        platform::TextMetrics::install(nullptr);
    }
}

TEST_F(GamePage, TheHeaderTitleTakes20PointsPast18Characters)
{
    EXPECT_EQ(info().headerTitle().text(), "Game info");
    EXPECT_EQ(info().headerTitle().font().size, 22.0f);
    EXPECT_EQ(Page::headerTitleSize(std::string(18, 'a')), 22.0f);
    EXPECT_EQ(Page::headerTitleSize(std::string(19, 'a')), 20.0f);
    // Characters, not bytes: 18 two-byte letters.
    std::string accented;
    // These 18 letters fill 36 bytes, so a count of bytes would wrongly pick the smaller size.
    for (int i = 0; i < 18; ++i)
        accented += "\xC3\xA9";
    EXPECT_EQ(Page::headerTitleSize(accented), 22.0f);
}

TEST_F(GamePage, ThePaidSideShowsTheGameAndTheFreeSideItsDemo)
{
    vuv::VUVGame& game = kart();
    game.m_noRating = false;
    // The two sides get different ratings and counts, 7 with 1 and 2 with 12, so a value taken
    // from the wrong side shows up.
    game.m_rating = 7;
    game.m_ratingCount = 1;
    game.m_demoRating = 2;
    game.m_demoRatingCount = 12;
    game.SetDemoDescription("Three tracks free.");
    show(game);
    EXPECT_EQ(info().titleTextView().text(), game.GetName());
    EXPECT_EQ(info().descriptionTextView().text(), game.GetDescription());
    EXPECT_EQ(info().iconView().image(), game.GetIcon());
    EXPECT_EQ(info().buyLabel().text(), *game.GetPrice());
    EXPECT_EQ(info().reviewLabel().text(), "1 rating");
    EXPECT_EQ(shownStars(), "FFFHE");

    list().changeTable();
    // The game is set again after the switch, since the page's contents are checked only after a
    // fresh setGame().
    show(game);
    EXPECT_EQ(info().titleTextView().text(), game.GetDemoTitle());
    EXPECT_EQ(info().descriptionTextView().text(), "Three tracks free.");
    EXPECT_EQ(info().iconView().image(), game.GetDemoIcon());
    // Without a demo icon the comparison above could pass with two nulls.
    ASSERT_NE(game.GetDemoIcon(), nullptr);
    EXPECT_EQ(info().buyLabel().text(), *game.m_demoPrice);
    EXPECT_EQ(info().reviewLabel().text(), "12 ratings");
    EXPECT_EQ(shownStars(), "FEEEE");

    // No price, and no rating.
    game.m_demoPrice.reset();
    // The same mark covers both sides: set on the game, it hides the demo's rating too.
    game.m_noRating = true;
    show(game);
    EXPECT_EQ(info().buyLabel().text(), "Free");
    EXPECT_TRUE(info().reviewLabel().isHidden());
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(info().star(k).isHidden());
}

// The parts stack from the top. With a text 60 high and a picture 200 high, the description starts
// at 2 and is 100 high, the screenshot starts 25 below it at 127, and the content ends at 127 +
// 200 + 10 = 337.
TEST_F(GamePage, TheScrollAreaEnds10PointsBelowTheCentredScreenshot)
{
    vuv::VUVGame& game = listed(0);
    // The screenshot's size decides the layout, so it is loaded before the game is shown.
    game.LoadScreenshots(data().dataBuffer());
    ASSERT_NE(game.GetScreenshot(0), nullptr);
    info().scrollView().setContentOffset({ 0.0f, 30.0f });
    show(game);
    EXPECT_EQ(info().scrollView().contentOffset().y, 0.0f);
    // The text is measured 310 wide although its view is 320 wide. Measuring at the full width
    // could wrap the lines differently and give another height.
    const platform::TextSize text = platform::TextMetrics::shared().measure(
        game.GetDescription(), platform::Font::system(12.0f), 310.0f, 3000.0f, platform::LineBreak::WordWrap);
    EXPECT_EQ(info().descriptionTextView().frame(), (platform::ViewFrame{ 0.0f, 2.0f, 320.0f, text.height + 40.0f }));
    const platform::ViewFrame shot = info().screenshotView().frame();
    const float width = float(game.GetScreenshot(0)->width());
    EXPECT_EQ(shot,
              (platform::ViewFrame{ 160.0f - width / 2.0f, 2.0f + text.height + 40.0f + 25.0f, width,
                                    float(game.GetScreenshot(0)->height()) }));
    EXPECT_EQ(info().scrollView().contentSize().height, shot.y + shot.height + 10.0f);
    EXPECT_EQ(info().scrollView().contentSize().width, 320.0f);
}

TEST_F(GamePage, EveryThirdScrollEventSetsTheDescriptionAgain)
{
    vuv::VUVGame& game = kart();
    // The free side is used because its description can be replaced while the page is open.
    list().changeTable();
    show(game);
    // The counter is shared by every page: find where it stands.
    game.SetDemoDescription("first");
    int events = 0;
    // The counter may stand at any of its three places, so at most three events bring the first
    // update. From there the next two events leave the text alone and the third sets it again.
    while (info().descriptionTextView().text() != "first" && events < 3) {
        info().scrollViewDidScroll(info().scrollView());
        ++events;
    }
    ASSERT_EQ(info().descriptionTextView().text(), "first");
    game.SetDemoDescription("second");
    for (int i = 0; i < 2; ++i) {
        info().scrollViewDidScroll(info().scrollView());
        EXPECT_EQ(info().descriptionTextView().text(), "first");
    }
    info().scrollViewDidScroll(info().scrollView());
    EXPECT_EQ(info().descriptionTextView().text(), "second");
}

TEST_F(GamePage, TheLinkButtonsTurnASpinnerButNotInTheDebugMode)
{
    setNetwork(true);
    // A held answer keeps the link opening, so the spinner and the state can be checked before
    // anything ends them.
    server.setRoute("/redir/", { { testsupport::LoopbackHttpServer::Step::Hold, "", 0 } });
    showCatalogTab();
    tab().pushGameInfo(0);
    tapOn(info().videoButton());
    platform::ActivityIndicatorView* spinner = info().activity();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());
    // The middle is 144 + 16 = 160 across and 224 + 16 = 240 down, the centre of a 320 by 480
    // screen.
    EXPECT_EQ(spinner->frame(), (platform::ViewFrame{ 144.0f, 224.0f, 32.0f, 32.0f }));
    EXPECT_EQ(spinner->superview(), &info().view());
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_OPEN_LINK);
    info().stopLoadingAnimation();
    EXPECT_FALSE(spinner->isAnimating());
    // The debug mode shows its link alert with no new spinner.
    debugSequence();
    ASSERT_TRUE(vuv->getCheatState());
    tapOn(info().buyButton());
    // The same object, still stopped, shows that the debug mode neither made a new spinner nor
    // restarted the old one.
    EXPECT_EQ(info().activity(), spinner);
    EXPECT_FALSE(spinner->isAnimating());
}

TEST(GamePageReflection, TheBottomRowsMirroredFadeFromOpaqueToClear)
{
    // One column of four rows, each its own grey.
    std::vector<uint8_t> rows;
    for (uint8_t grey : { 40, 80, 120, 240 })
        rows.insert(rows.end(), { grey, grey, grey, 255 });
    platform::ImageView view({ 0.0f, 0.0f, 1.0f, 4.0f }, std::make_shared<platform::Image>(1, 4, rows));
    const vuv::VUVImageRef mirrored = Page::reflectedImage(view, 4);
    ASSERT_NE(mirrored, nullptr);
    ASSERT_EQ(mirrored->width(), 1);
    ASSERT_EQ(mirrored->height(), 4);
    // Each pair is grey and alpha, read from the source's bottom row up. Alpha falls in equal
    // steps of 85, and the grey is multiplied by it: 120 * 170 / 255 = 80, and 80 * 85 / 255 =
    // 26.7, rounded to 27.
    const uint8_t expected[4][2] = { { 240, 255 }, { 80, 170 }, { 27, 85 }, { 0, 0 } };
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(mirrored->pixels()[size_t(y) * 4], expected[y][0]) << y;
        EXPECT_EQ(mirrored->pixels()[size_t(y) * 4 + 3], expected[y][1]) << y;
    }
    // Only the bottom rows, and the picture stretched over the view's size.
    platform::ImageView stretched({ 0.0f, 0.0f, 2.0f, 8.0f }, std::make_shared<platform::Image>(1, 4, rows));
    const vuv::VUVImageRef bottom = Page::reflectedImage(stretched, 2);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->width(), 2);
    EXPECT_EQ(bottom->height(), 2);
    // Pixels take four bytes and the result is two wide, so byte 4 is the second pixel of the
    // opaque first row and byte 8 starts the clear second row.
    EXPECT_EQ(bottom->pixels()[4], 240);
    EXPECT_EQ(bottom->pixels()[8], 0);
    // A view without a picture has nothing to mirror and gives null.
    EXPECT_EQ(Page::reflectedImage(platform::ImageView({ 0.0f, 0.0f, 4.0f, 4.0f }, nullptr), 2), nullptr);
}

TEST_F(GamePage, TheIconsReflectionIsItsBottom25Rows)
{
    show(listed(0));
    const vuv::VUVImageRef& reflection = info().reflectionView().image();
    ASSERT_NE(reflection, nullptr);
    EXPECT_EQ(reflection->width(), 63);
    EXPECT_EQ(reflection->height(), 25);
    // The frame keeps the fractional height of 63 * 0.4 = 25.2 points, while the picture has 25
    // whole rows.
    EXPECT_EQ(info().reflectionView().frame(), (platform::ViewFrame{ 10.0f, 133.0f, 63.0f, 63.0f * 0.4f }));
    EXPECT_FLOAT_EQ(info().reflectionView().alpha(), 0.4f);
}

} // namespace
