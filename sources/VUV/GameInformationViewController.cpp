/*
 * Builds one page of views and refills it for whichever game is opened. prepare loads the game's
 * screenshots and hands the game to setGame, which picks full game or demo by the list side, sets
 * texts and pictures, and lays out the scroll area from what it has just set; pushOn then shows
 * the page. The side is not stored but asked for again at each use, so the description, set again
 * during scrolling, can follow a change. The back button uses the stack remembered by setGame, and
 * the link buttons use the origin code from setFrom.
 */
#include "VUV/GameInformationViewController.h"

#include "VUV/CatalogViewController.h"
#include "VUV/VUV.h"
#include "VUV/VUVData.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVGame.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVcStr.h"
#include "platform/views/NavigationController.h"
#include "platform/text/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace vuv {

namespace {

constexpr int kHeaderText = 16;
constexpr int kInfoNoPriceText = 14;
// Serves as both the height share and the opacity of the reflection: a 63-point icon gets a strip
// 25.2 points high at alpha 0.4.
constexpr float kReflectionShare = 0.4f;
// Where a text view sets its text in from its frame: 5 points at the sides
// (so the description's 320 points hold 310-point lines), 8 at the top.
constexpr float kTextViewSide = 5.0f;
constexpr float kTextViewTop = 8.0f;
const platform::ViewFrame kOneLineTitle{ 90.0f, 55.0f, 200.0f, 48.0f };
const platform::ViewFrame kTwoLineTitle{ 90.0f, 46.0f, 200.0f, 48.0f };
const platform::ViewFrame kBuyFrame{ 198.0f, 107.0f, 103.0f, 51.0f };

// Scroll events of every page; each third one sets the description again.
uint32_t s_scrollIterations = 0;

std::unique_ptr<platform::Button> button(const platform::ViewFrame& frame, const VUVImageRef& image)
{
    auto view = std::make_unique<platform::Button>(platform::ButtonType::Custom, frame);
    view->setImage(image);
    return view;
}

} // namespace

// Creates the views once, without a game: icon, reflection and screenshot have no picture and the
// price shows the no-price text until setGame runs.
GameInformationViewController::GameInformationViewController(VUV& catalogue, const VUVImageRef& background)
    : m_catalogue(catalogue)
{
    const VUVSharedImages& images = catalogue.images();
    setView(std::make_unique<platform::View>(platform::ViewFrame{ 0.0f, 0.0f, 320.0f, 440.0f }));
    platform::View& root = view();

    m_backgroundImageView = std::make_unique<platform::ImageView>(background);
    m_headerView =
        std::make_unique<platform::ImageView>(platform::ViewFrame{ 0.0f, 6.0f, 320.0f, 43.0f }, images.m_header);
    m_backButton = button({ 10.0f, 5.0f, 62.0f, 61.0f }, images.m_backButtonImage);
    m_backButton->addTouchUpInside([this](platform::Button&) { popToPreviousView(); });
    const std::string header = VUVcStr::GetNSString(kHeaderText);
    m_titleLabel = pageTitleLabel(header, headerTitleSize(header));
    m_imgIcon = std::make_unique<platform::ImageView>(platform::ViewFrame{ 10.0f, 70.0f, 63.0f, 63.0f }, nullptr);
    // Takes what is left below the title and buttons: 440 - 160 gives a height of 280 points.
    m_scrollView = std::make_unique<platform::ScrollView>(
        platform::ViewFrame{ 0.0f, 160.0f, root.width(), root.height() - 160.0f });
    m_titleTextView = pageLabel(kTwoLineTitle, platform::Font::bold(14.0f), platform::Colour::black());
    m_screenshotView = std::make_unique<platform::ImageView>();
    m_descriptionTextView =
        pageLabel({ 0.0f, 5.0f, 320.0f, 400.0f }, platform::Font::system(12.0f), platform::Colour::black());
    m_descriptionTextView->setUserInteractionEnabled(false);
    m_descriptionTextView->setNumberOfLines(0);
    m_descriptionTextView->setLineBreak(platform::LineBreak::WordWrap);
    m_descriptionTextView->setTextInset(kTextViewSide, kTextViewTop);
    // Starts from the icon's frame so the strip touches its lower edge: y becomes 70 + 63 = 133.
    platform::ViewFrame reflection = m_imgIcon->frame();
    reflection.y += reflection.height;
    reflection.height *= kReflectionShare;
    m_imgIconReflection = std::make_unique<platform::ImageView>(reflection, nullptr);
    m_imgIconReflection->setAlpha(kReflectionShare);
    // Stars are 15 points wide and 18 apart, so they stand at x 92, 110, 128 and so on with
    // 3-point gaps.
    for (int k = 0; k < kRatingStars; ++k) {
        m_stars[k] = std::make_unique<platform::ImageView>(
            platform::ViewFrame{ 92.0f + 18.0f * float(k), 90.0f, 15.0f, 14.0f }, images.m_ratingStar[0]);
    }
    m_reviewLabel = pageLabel({ 190.0f, 88.0f, 100.0f, 20.0f },
                              platform::Font::system(platform::Font::LABEL_SIZE - 6.0f), kPageDarkRed);
    m_reviewLabel->setHighlightedTextColour(kPageHighlight);
    m_scrollView->setDelegate(this);
    m_buyButton = button(kBuyFrame, images.m_buyButtonImage);
    m_buyButton->addTouchUpInside([this](platform::Button&) { openBuyLink(); });
    m_videoButton = button({ 85.0f, 107.0f, 103.0f, 51.0f }, images.m_videoButtonImage);
    m_videoButton->addTouchUpInside([this](platform::Button&) { openVideoLink(); });
    // Placed from the buy button's frame, so moving the button moves the price too: x 198 + 43 =
    // 241, y 107 + 25.5 - 26 = 106.5, width 103 - 51 = 52.
    m_buyLabel = pageLabel(
        { kBuyFrame.x + 43.0f, kBuyFrame.y + kBuyFrame.height / 2.0f - 26.0f, kBuyFrame.width - 51.0f, 60.0f },
        platform::Font::bold(15.0f), kPageDarkRed);
    m_buyLabel->setAdjustsFontSizeToFitWidth(true);
    m_buyLabel->setAlignment(platform::TextAlignment::Centre);
    m_buyLabel->setText(VUVcStr::GetNSString(kInfoNoPriceText));

    // Views added later lie over earlier ones, so the background must go in first and, further
    // down, the price label after the buy button it is written on.
    for (platform::View* part : std::initializer_list<platform::View*>{ m_backgroundImageView.get(), m_headerView.get(),
                                                                        m_backButton.get(), m_titleLabel.get() })
        root.addSubview(*part);
    for (const std::unique_ptr<platform::ImageView>& star : m_stars)
        root.addSubview(*star);
    for (platform::View* part :
         std::initializer_list<platform::View*>{ m_reviewLabel.get(), m_scrollView.get(), m_imgIcon.get(),
                                                 m_imgIconReflection.get(), m_titleTextView.get() })
        root.addSubview(*part);
    m_scrollView->addSubview(*m_descriptionTextView);
    m_scrollView->addSubview(*m_screenshotView);
    for (platform::View* part :
         std::initializer_list<platform::View*>{ m_buyButton.get(), m_buyLabel.get(), m_videoButton.get() })
        root.addSubview(*part);
}

GameInformationViewController::~GameInformationViewController()
{
    // The scroll view holds a pointer back to this page, so it is cut before the members are
    // destroyed.
    m_scrollView->setDelegate(nullptr);
    trace(128, "Releasing GameInformationViewController\n");
}

float GameInformationViewController::headerTitleSize(const std::string& text)
{
    return pageTitleSize(text);
}

// Null counts as an empty code. The cut keeps the first 11 characters: "WN&ctg=INFO" is exactly 11
// long and stays whole.
void GameInformationViewController::setFrom(const char* from)
{
    m_currentFrom = std::string(from ? from : "").substr(0, kMaxFrom);
}

// Without a catalogue page there is no list to ask, and the paid side is assumed.
bool GameInformationViewController::paidSide() const
{
    const CatalogViewController* catalog = m_catalogue.catalogPage();
    return !catalog || catalog->leftSelected();
}

// Filling the page -----------------------------------------------------------

void GameInformationViewController::setGame(VUVGame* game, platform::NavigationController* from, bool isNewPrice)
{
    // The page is reused, so the scroll position of the previous game has to be undone.
    m_scrollView->setContentOffset({ 0.0f, 0.0f }, false);
    m_gotHereFrom = from;
    // Must be set before showDescription below, which reads m_game rather than the parameter.
    m_game = game;
    m_paramNewPrice = isNewPrice;
    const bool paid = paidSide();
    // Stars and count are hidden together, both without a game and for a game marked as having no
    // rating.
    const bool rated = game && !game->m_noRating;
    for (const std::unique_ptr<platform::ImageView>& star : m_stars)
        star->setHidden(!rated);
    m_reviewLabel->setHidden(!rated);

    platform::ImageView* stars[kRatingStars];
    for (int k = 0; k < kRatingStars; ++k)
        stars[k] = m_stars[k].get();
    showRating(stars, !game ? 0 : paid ? game->m_rating : game->m_demoRating, m_catalogue.images());
    placeTitle(!game ? std::string() : paid ? game->GetName() : game->GetDemoTitle());
    m_reviewLabel->setText(game ? ratingCountText(paid ? game->m_ratingCount : game->m_demoRatingCount)
                                : std::string());
    // Stands in for the price when there is no game, so that case and a game without a price both
    // end in the no-price text.
    const std::optional<std::string> noPrice;
    const std::optional<std::string>& price = !game ? noPrice : paid ? game->GetPrice() : game->m_demoPrice;
    m_buyLabel->setText(price ? *price : VUVcStr::GetNSString(kInfoNoPriceText));
    showDescription();
    m_imgIcon->setImage(!game ? nullptr : paid ? game->GetIcon() : game->GetDemoIcon());
    m_screenshotView->setImage(game ? game->GetScreenshot(0) : nullptr);
    // Needs the icon set just above, since the mirrored picture is made from it: int(0.4 * 63)
    // gives 25 rows.
    m_imgIconReflection->setImage(reflectedImage(*m_imgIcon, int(kReflectionShare * m_imgIcon->height())));
    // Comes after the description and the screenshot are set, because it measures both.
    layOutScrollArea();
    m_buyLabel->setTextColour(kPageDarkRed);
}

// One line low beside the icon, or two lines from higher up.
void GameInformationViewController::placeTitle(const std::string& title)
{
    platform::Label& label = *m_titleTextView;
    label.setText(title);
    // Measured 5 points narrower than the 200-point label. A height of 17 is under kTwoLineHeight
    // and gives one line at y 55; a height of 34 gives two lines from y 46.
    const platform::TextSize size =
        platform::TextMetrics::shared().measure(title, label.font(), 195.0f, 50.0f, label.lineBreak());
    const bool twoLines = size.height >= kTwoLineHeight;
    label.setFrame(twoLines ? kTwoLineTitle : kOneLineTitle);
    label.setNumberOfLines(twoLines ? 2 : 1);
}

void GameInformationViewController::showDescription()
{
    // Changes the text alone; the label keeps the height last given by layOutScrollArea.
    const bool paid = paidSide();
    m_descriptionTextView->setText(!m_game    ? std::string()
                                       : paid ? m_game->GetDescription()
                                              : m_game->GetDemoDescription());
}

// The description as high as its text, the screenshot centred under it.
void GameInformationViewController::layOutScrollArea()
{
    platform::Label& description = *m_descriptionTextView;
    const platform::TextSize size = platform::TextMetrics::shared().measure(
        description.text(), description.font(), 310.0f, 3000.0f, platform::LineBreak::WordWrap);
    trace(128, "Text Size = %f:%f:\n", double(size.width), double(size.height));
    // The extra 40 points leave room for the top inset and space below the text. With text 200
    // high the label ends at 242, a screenshot of 240 by 160 goes to x 40, y 267 and ends at 427,
    // and the content height becomes 437.
    description.setFrame({ 0.0f, 2.0f, 320.0f, size.height + 40.0f });
    const VUVImageRef& shot = m_screenshotView->image();
    // Without a screenshot the view shrinks to nothing, but its 25-point gap still counts in the
    // content height.
    const float width = shot ? float(shot->width()) : 0.0f;
    const float height = shot ? float(shot->height()) : 0.0f;
    const platform::ViewFrame& below = description.frame();
    m_screenshotView->setFrame({ 160.0f - width / 2.0f, below.y + below.height + 25.0f, width, height });
    const platform::ViewFrame& frame = m_screenshotView->frame();
    m_scrollView->setContentSize({ view().width(), frame.y + frame.height + 10.0f });
}

// The order matters: old screenshots go before the new ones are loaded, and loading comes before
// setGame, which shows the first one.
void GameInformationViewController::prepare(VUVGame& game, const char* from, platform::NavigationController& nav)
{
    m_catalogue.FreeScreenshots();
    game.LoadScreenshots(m_catalogue.data().dataBuffer());
    setFrom(from);
    setGame(&game, &nav, game.m_priceUpdated);
    // Cleared after setGame has received the value, so the price news reaches the page this once.
    game.m_priceUpdated = false;
    const char* code = game.GetCode();
    // Code ABCD with data language en, for example, gives ABCD_en_save.
    const std::string name = std::string(code) + "_" + VUVData::s_vuvDataLang + "_save";
    char marker[kPathSize];
    // The tests run left to right: the code must pass as a file name before a path is made from
    // it, and marker is read only once GetFileName has succeeded in filling it.
    if (isSafeDataName(code, 4) && GetFileName(name.c_str(), true, marker) && fileExists(marker))
        std::remove(marker);
}

void GameInformationViewController::pushOn(platform::NavigationController& nav)
{
    // Null while the page is on no stack. If it is already on nav, nothing is pushed, so it can't
    // be on the same stack twice.
    platform::NavigationController* holder = navigationController();
    if (holder == &nav)
        return;
    // One page serves every tab: a stack still holding it lets it go.
    if (holder)
        holder->popViewController(false);
    nav.pushViewController(*this, true);
}

// Actions --------------------------------------------------------------------

void GameInformationViewController::startSpinner()
{
    if (m_catalogue.getCheatState())
        return;
    // Centred on the point 160, 240. Assigning a new spinner destroys the one from the previous
    // link.
    m_activity = std::make_unique<platform::ActivityIndicatorView>(platform::ViewFrame{ 144.0f, 224.0f, 32.0f, 32.0f });
    m_activity->startAnimating();
    view().addSubview(*m_activity);
}

void GameInformationViewController::openBuyLink()
{
    if (!m_game)
        return;
    // The spinner starts before the link is opened; it turns until stopLoadingAnimation is called,
    // at the latest when the page disappears.
    startSpinner();
    m_game->OpenBuyLink(m_currentFrom.c_str());
}

void GameInformationViewController::openVideoLink()
{
    if (!m_game)
        return;
    startSpinner();
    m_game->OpenVideoLink(m_currentFrom.c_str());
}

void GameInformationViewController::popToPreviousView()
{
    // Pops the stack recorded by setGame; with none recorded the button does nothing.
    platform::NavigationController* from = m_gotHereFrom;
    if (!from)
        return;
    from->popViewController(true);
    CatalogViewController* catalog = m_catalogue.catalogPage();
    // Only the catalogue tab has a selected row to release. A null catalog can't match here, as
    // from is known not to be null.
    if (from == catalog)
        catalog->refreshMe();
}

void GameInformationViewController::stopLoadingAnimation()
{
    // The stopped spinner stays in m_activity until the next link replaces it, and there is none
    // before the first link.
    if (m_activity)
        m_activity->stopAnimating();
}

void GameInformationViewController::viewWillDisappear(bool animated)
{
    stopLoadingAnimation();
    ViewController::viewWillDisappear(animated);
}

void GameInformationViewController::removeViews()
{
    m_buyButton->setImage(nullptr);
    m_videoButton->setImage(nullptr);
    for (platform::View* part : std::initializer_list<platform::View*>{
             m_backgroundImageView.get(), m_headerView.get(), m_backButton.get(), m_titleTextView.get(),
             m_scrollView.get(), m_descriptionTextView.get(), m_buyButton.get(), m_imgIcon.get(),
             m_screenshotView.get(), m_imgIconReflection.get(), m_buyLabel.get(), m_titleLabel.get() })
        part->removeFromSuperview();
    for (const std::unique_ptr<platform::ImageView>& star : m_stars)
        star->removeFromSuperview();
    m_reviewLabel->removeFromSuperview();
    // Stops scroll events from setting the description on a page that has been taken apart.
    m_scrollView->setDelegate(nullptr);
}

// Scrolling ------------------------------------------------------------------

void GameInformationViewController::scrollViewDidScroll(platform::ScrollView&)
{
    // Calls 1 and 2 do nothing and call 3 sets the text. The counter is unsigned, so it wraps
    // round to 0 without harm.
    if (++s_scrollIterations % 3 == 0)
        showDescription();
}

void GameInformationViewController::scrollViewWillBeginDragging(platform::ScrollView&)
{
    showDescription();
}

// The reflection -------------------------------------------------------------

VUVImageRef GameInformationViewController::reflectedImage(const platform::ImageView& view, int height)
{
    const VUVImageRef& image = view.image();
    // The result has one pixel per point of the view, whatever the size of the source picture.
    const int width = int(std::lround(view.width()));
    const int viewHeight = int(std::lround(view.height()));
    // More rows than the view has would make viewRow negative below.
    height = std::min(height, viewHeight);
    if (!image || image->isEmpty() || width <= 0 || height <= 0)
        return nullptr;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    const std::vector<uint8_t>& source = image->pixels();
    for (int y = 0; y < height; ++y) {
        // The view's rows from its bottom edge up, as the picture is stretched over the view.
        const int viewRow = viewHeight - 1 - y;
        // Takes the source row under the middle of the view row. For a picture 126 high in a
        // 63-point view, y 0 is view row 62 and 62.5 * 126 / 63 gives row 125, the last; min
        // guards against rounding past it.
        const int row =
            std::min(image->height() - 1, int((float(viewRow) + 0.5f) * float(image->height()) / float(viewHeight)));
        // With 25 rows, row 0 has alpha 1, row 12 has 0.5 and row 24 has 0. A single row is left
        // opaque, as the division would be by zero.
        const float alpha = height == 1 ? 1.0f : 1.0f - float(y) / float(height - 1);
        for (int x = 0; x < width; ++x) {
            const int column =
                std::min(image->width() - 1, int((float(x) + 0.5f) * float(image->width()) / float(width)));
            const uint8_t* from = &source[(size_t(row) * size_t(image->width()) + size_t(column)) * 4];
            uint8_t* to = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // Colour and alpha are scaled alike, so premultiplied pixels stay premultiplied: a
            // value of 200 at alpha 0.5 becomes 100.
            for (int c = 0; c < 4; ++c)
                to[c] = uint8_t(std::lround(float(from[c]) * alpha));
        }
    }
    return std::make_shared<platform::Image>(width, height, std::move(rgba));
}

} // namespace vuv
