/*
 * Runs the three cover tabs, which share one GL view that moves into whichever tab is about to
 * appear. Only the page with cover index 1 lays its controls over that view, and they serve all
 * three tabs, so titles and link categories follow the visible page and not the page that owns the
 * button. A new selection first calls grayScreen, then setGame; from there a repeating timer
 * drives changeScreen, which fades the game's screenshots in and out in turn. Closing goes from
 * quitVUV to killTimer, which ends the cycle and strips the overlay.
 */
#include "VUV/WhatsNewViewController.h"

#include "VUV/CatalogViewController.h"
#include "VUV/GameInformationViewController.h"
#include "VUV/ReviewWriteViewController.h"
#include "VUV/ScreenshotView.h"
#include "VUV/VUV.h"
#include "VUV/VUVClock.h"
#include "VUV/VUVData.h"
#include "VUV/VUVGame.h"
#include "VUV/VUVMath.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVcStr.h"
#include "platform/log/Log.h"
#include "platform/views/GlView.h"
#include "platform/views/TabBarController.h"

#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <string>

namespace vuv {

namespace {

// Each page's texts and tab picture, by cover index.
struct PageLook
{
    int title;
    int rootTitle;
    VUVImageRef VUVSharedImages::*tabIcon;
    const char* from;
};
// Indexed by cover index, which is not the view id: InitTabs pairs cover 0 with id 1, cover 1 with
// id 0 and cover 2 with id 4.
const PageLook kLooks[] = {
    { 3, 3, &VUVSharedImages::m_wnTabIcon, "WN&ctg=INFO" },
    { 0, 9, &VUVSharedImages::m_bsTabIcon, "BS&ctg=INFO" },
    { 1, 1, &VUVSharedImages::m_fyTabIcon, "FY&ctg=INFO" },
};

// The view ids of the three cover tabs.
constexpr int kBestSellers = 0;
constexpr int kWhatsNew = 1;
constexpr int kForYou = 4;
// The page whose overlay lies on the GL view.
constexpr int kOverlayPage = 1;
// Ids for VUVcStr::GetNSString, like the titles in kLooks.
constexpr int kNoPriceText = 14;
constexpr int kForYouTitleText = 1;
constexpr int kWhatsNewTitleText = 3;
constexpr int kOverlayTitleText = 10;
// A screenshot fades in over the first second and out during the fourth.
constexpr double kFadeOutAt = 3.0;

const platform::Colour kDarkRed = platform::Colour::bytes(135, 0, 0);
const platform::Colour kGrey = platform::Colour::bytes(240, 240, 240);
const platform::ViewFrame kBuyFrame{ 211.0f, 46.0f, 103.0f, 51.0f };

// The GL view's frame from before any cover page resized it, shared by all the pages. A width of
// -1 means that it is not recorded yet.
platform::ViewFrame s_originalGlRect{ -1.0f, -1.0f, -1.0f, -1.0f };

std::unique_ptr<platform::ImageView> imageView(const platform::ViewFrame& frame, const VUVImageRef& image, bool hidden)
{
    auto view = std::make_unique<platform::ImageView>(frame, image);
    view->setHidden(hidden);
    return view;
}

std::unique_ptr<platform::Label> label(const platform::ViewFrame& frame, const platform::Font& font,
                                       const platform::Colour& colour)
{
    auto view = std::make_unique<platform::Label>(frame);
    view->setFont(font);
    view->setTextColour(colour);
    view->setBackgroundColour(platform::Colour::clear());
    view->setAlignment(platform::TextAlignment::Centre);
    // Names and prices vary in length while the frames are fixed, so long texts shrink to fit.
    view->setAdjustsFontSizeToFitWidth(true);
    return view;
}

std::unique_ptr<platform::Button> button(const platform::ViewFrame& frame, const VUVImageRef& image)
{
    auto view = std::make_unique<platform::Button>(platform::ButtonType::Custom, frame);
    view->setImage(image);
    return view;
}

void setAlpha(std::initializer_list<platform::View*> views, float alpha)
{
    for (platform::View* view : views)
        view->setAlpha(alpha);
}

void setHidden(std::initializer_list<platform::View*> views, bool hidden)
{
    for (platform::View* view : views)
        view->setHidden(hidden);
}

// Free physical pages times the page size, in bytes: 25,600 pages of 4,096 bytes give 104,857,600.
// The cast comes before the product, so that it does not overflow where long has 32 bits.
long long freeMemory()
{
    return static_cast<long long>(::sysconf(_SC_AVPHYS_PAGES)) * ::sysconf(_SC_PAGESIZE);
}

} // namespace

platform::ViewFrame WhatsNewViewController::originalGlRect()
{
    return s_originalGlRect;
}

// The texts and shared pictures must be loaded already, since they are read here. The GL view is
// kept by reference and must outlive the page, whose destructor still uses it.
WhatsNewViewController::WhatsNewViewController(VUV& catalogue, platform::GlView& view, int coverIndex, int viewId)
    : m_catalogue(catalogue), m_coverIndex(coverIndex), m_subVC(std::make_unique<platform::ViewController>()),
      m_originalGlView(view), m_type(viewId)
{
    setNavigationBarHidden(true);
    const PageLook& look = kLooks[coverIndex];
    setTitle(VUVcStr::GetNSString(look.title));
    m_subVC->setTitle(VUVcStr::GetNSString(look.rootTitle));
    tabBarItem().setImage(catalogue.images().*look.tabIcon);
    // Cover 0 gets no back button, so code that runs for every page checks the pointer first. The
    // button starts disabled and transparent until enableBackButton is called.
    if (coverIndex != 0) {
        m_backButton = button({ 10.0f, 5.0f, 62.0f, 61.0f }, catalogue.images().m_backButtonImage);
        m_backButton->setEnabled(false);
        m_backButton->setAlpha(0.0f);
    }
    m_subVC->setView(std::make_unique<platform::View>(platform::ViewFrame{ 0.0f, 0.0f, 320.0f, 480.0f }));
    m_subVC->view().addSubview(view);
    // Only the first page built records the frame; the later ones would find the reduced one set
    // just below.
    if (s_originalGlRect.width == -1.0f)
        s_originalGlRect = view.frame();
    view.setFrame({ 0.0f, 0.0f, 320.0f, 431.0f });
    // Has to come before the touch handlers and addOverlay, which use the controls made here.
    makeControls();
    m_buyButton->addTouchUpInside([this](platform::Button&) { openBuyLink(); });
    m_videoButton->addTouchUpInside([this](platform::Button&) { openVideoLink(); });
    if (m_backButton)
        m_backButton->addTouchUpInside([this](platform::Button&) { quitVUV(); });
    if (coverIndex == kOverlayPage)
        addOverlay();
    // The callback holds a bare this, so the timer must not outlive the page; killTimer or the
    // page's own destruction ends it.
    m_screenshotChangeTimer =
        std::make_unique<platform::RepeatingTimer>(catalogue.runLoop(), kTimerInterval, [this] { changeScreen(); });
    // The controls stay out of sight until show is called, once the catalogue's data has been
    // read.
    hide();
    pushViewController(*m_subVC, true);
}

WhatsNewViewController::~WhatsNewViewController()
{
    m_screenshotBgImageView->setImage(nullptr);
    m_screenshotBgImageViewP->setImage(nullptr);
    // Each page puts the recorded frame back, so the result does not depend on which page is
    // destroyed last.
    if (s_originalGlRect.width != -1.0f)
        m_originalGlView.setFrame(s_originalGlRect);
}

void WhatsNewViewController::makeControls()
{
    const VUVSharedImages& images = m_catalogue.images();
    m_headerView = imageView({ 0.0f, 6.0f, 320.0f, 43.0f }, images.m_header, true);
    m_buyButton = button(kBuyFrame, images.m_buyButtonImage);
    m_lineView1 = imageView({ 0.0f, 240.0f, 320.0f, 2.0f }, images.m_line, true);
    m_lineView2 = imageView({ 0.0f, 268.0f, 320.0f, 2.0f }, images.m_line, true);
    m_starView = imageView({ 11.0f, 303.0f, 116.0f, 111.0f }, images.m_star, true);
    m_starLabel = label({ 55.0f, 339.0f, 35.0f, 40.0f }, platform::Font::italic(40.0f), platform::Colour::white());
    m_starLabel->setHidden(true);
    // The frame is derived from the button's, so the price moves with it: x is 211 + 44 = 255, y
    // is 46 + 25.5 - 26 = 45.5 and the width is 103 - 52 = 51.
    m_buyButtonLabel =
        label({ kBuyFrame.x + 44.0f, kBuyFrame.y + kBuyFrame.height * 0.5f - 26.0f, kBuyFrame.width - 52.0f, 60.0f },
              platform::Font::bold(15.0f), kDarkRed);
    m_buyButtonLabel->setText(VUVcStr::GetNSString(kNoPriceText));
    m_videoButton = button({ 211.0f, 186.0f, 103.0f, 51.0f }, images.m_videoButtonImage);
    m_screenshotBgImageView = imageView({ 0.0f, 56.0f, 320.0f, 174.0f }, images.m_screenshotBackgroundImage, false);
    m_screenshotBgImageViewP = imageView({ 90.0f, 56.0f, 135.0f, 174.0f }, images.m_screenshotBackgroundImageP, false);
    // There is one view for landscape screenshots and one for portrait, with the same top and
    // height. The background pictures start 2 points higher and end 2 points lower, at 56 to 230
    // against 58 to 228.
    m_screenshotImageView =
        std::make_unique<ScreenshotView>(m_catalogue, platform::ViewFrame{ 32.0f, 58.0f, 256.0f, 170.0f });
    m_screenshotImageViewP =
        std::make_unique<ScreenshotView>(m_catalogue, platform::ViewFrame{ 93.0f, 58.0f, 130.0f, 170.0f });
    m_currentGameTitle =
        label({ 10.0f, 242.0f, 300.0f, 26.0f }, platform::Font::bold(18.0f), platform::Colour::white());
    m_titleLabel = label({ 85.0f, 9.0f, 230.0f, 25.0f }, platform::Font::bold(22.0f), kGrey);
}

// The overlay in its stacking order, bottom first.
void WhatsNewViewController::addOverlay()
{
    // The screenshots lie under their background pictures, and the buttons and texts are above
    // both. Cover 1 is the only page that comes here, so its back button exists and can be
    // dereferenced.
    platform::View* overlay[] = { m_screenshotImageView.get(),
                                  m_screenshotImageViewP.get(),
                                  m_screenshotBgImageView.get(),
                                  m_screenshotBgImageViewP.get(),
                                  m_lineView1.get(),
                                  m_lineView2.get(),
                                  m_headerView.get(),
                                  m_starView.get(),
                                  m_starLabel.get(),
                                  m_buyButton.get(),
                                  m_buyButtonLabel.get(),
                                  m_videoButton.get(),
                                  m_backButton.get(),
                                  m_currentGameTitle.get(),
                                  m_titleLabel.get() };
    for (platform::View* control : overlay)
        m_originalGlView.addSubview(*control);
}

// The two screenshot views are not in this list, because killTimer has removed them just before,
// on every page.
void WhatsNewViewController::removeOverlay()
{
    platform::View* overlay[] = { m_backButton.get(),
                                  m_videoButton.get(),
                                  m_buyButton.get(),
                                  m_buyButtonLabel.get(),
                                  m_lineView1.get(),
                                  m_lineView2.get(),
                                  m_headerView.get(),
                                  m_currentGameTitle.get(),
                                  m_starView.get(),
                                  m_starLabel.get(),
                                  m_screenshotBgImageView.get(),
                                  m_screenshotBgImageViewP.get(),
                                  m_titleLabel.get() };
    for (platform::View* control : overlay)
        control->removeFromSuperview();
}

ScreenshotView& WhatsNewViewController::screenshotView(bool landscape) const
{
    return landscape ? *m_screenshotImageView : *m_screenshotImageViewP;
}

platform::ImageView& WhatsNewViewController::screenshotFrame(bool landscape) const
{
    return landscape ? *m_screenshotBgImageView : *m_screenshotBgImageViewP;
}

// Showing a game ------------------------------------------------------------

void WhatsNewViewController::setGame(VUVGame* game)
{
    // Null means that no game is selected. The texts are cleared only when the visible page is
    // kForYou and its list is empty. m_isLoading keeps the value grayScreen gave it, so the cycle
    // and the links stay off.
    if (!game) {
        if (m_catalogue.data().m_coverCount2 == 0 && m_catalogue.visiblePageType() == kForYou) {
            m_currentGameTitle->setText("");
            m_buyButtonLabel->setText("");
            m_titleLabel->setText(VUVcStr::GetNSString(kForYouTitleText));
        }
        return;
    }
    m_currentGame = game;
    m_currentScreenshot = 0;
    // The first screenshot starts transparent, and changeScreen fades it in from the time stored
    // below.
    ScreenshotView& shot = screenshotView(game->IsLandscape(0));
    shot.setAlpha(0.0f);
    shot.setImage(game->GetScreenshot(0));
    // Ends the pause begun by grayScreen and lets the timer and the links work with the new game.
    m_isLoading = false;
    m_lastChange = VUVClock::now();

    const std::optional<std::string>& price = game->GetPrice();
    m_buyButtonLabel->setText(price ? *price : VUVcStr::GetNSString(kNoPriceText));
    m_buyButtonLabel->setTextColour(kDarkRed);
    m_originalGlView.addSubview(*m_buyButtonLabel);

    const int selected = m_catalogue.GetGameIndex();
    // The name comes from the current selection and not from the game passed in, which belongs to
    // the last request and can differ if the selection has moved since.
    VUVGame* shown = selected < m_catalogue.GetGameCount() ? m_catalogue.GetGameList()[selected] : nullptr;
    m_currentGameTitle->setText(shown ? shown->GetName() : std::string());
    const int visible = m_catalogue.visiblePageType();
    // The overlay serves every cover tab, so the title depends on the visible page and not on
    // m_type. Any id other than the two tested gets kOverlayTitleText.
    m_titleLabel->setText(VUVcStr::GetNSString(visible == kWhatsNew     ? kWhatsNewTitleText
                                                   : visible == kForYou ? kForYouTitleText
                                                                        : kOverlayTitleText));
    if (!m_starLabel->isHidden())
        m_starLabel->setText(std::to_string(selected + 1));
}

// Pauses the page between two games. Until setGame brings a game, changeScreen does not cycle, the
// buy and video buttons do nothing, and the old pictures are gone from both views.
void WhatsNewViewController::grayScreen()
{
    m_isLoading = true;
    for (bool landscape : { true, false }) {
        screenshotView(landscape).setImage(nullptr);
        screenshotView(landscape).setBackgroundColour(platform::Colour::clear());
    }
}

// Leaves the screenshot views and their backgrounds hidden, because changeScreen reveals the pair
// that fits the screenshot's orientation. starShowed lets viewDidAppear bring the star back later.
void WhatsNewViewController::show()
{
    if (m_coverIndex != kOverlayPage)
        return;
    setAlpha({ m_buyButton.get(), m_videoButton.get(), m_buyButtonLabel.get() }, 1.0f);
    setHidden({ m_lineView1.get(), m_lineView2.get(), m_headerView.get(), m_starView.get(), m_starLabel.get() }, false);
    starShowed = true;
}

// The buttons go by alpha and the pictures by their hidden flag, and show undoes each in the same
// way, so a control added here needs its counterpart there.
void WhatsNewViewController::hide()
{
    setAlpha({ m_buyButton.get(), m_videoButton.get(), m_buyButtonLabel.get() }, 0.0f);
    setHidden({ m_screenshotBgImageView.get(), m_screenshotBgImageViewP.get(), m_screenshotImageView.get(),
                m_screenshotImageViewP.get(), m_lineView1.get(), m_lineView2.get(), m_headerView.get(),
                m_starView.get(), m_starLabel.get() },
              true);
}

void WhatsNewViewController::enableBackButton()
{
    if (m_coverIndex != kOverlayPage || !m_backButton || m_backButton->superview() == &view())
        return;
    m_backButton->setEnabled(true);
    m_backButton->setAlpha(1.0f);
}

// False while another page, such as the game information, is pushed on top of the root page that
// holds the GL view.
bool WhatsNewViewController::shouldRender() const
{
    return topViewController() == m_subVC.get();
}

// The screenshot cycle ---------------------------------------------------------

void WhatsNewViewController::changeScreen()
{
    if (!m_currentGame)
        return;
    // The pictures are empty now; full alpha leaves no half-finished fade on either view.
    if (m_isLoading) {
        m_screenshotImageView->setAlpha(1.0f);
        m_screenshotImageViewP->setAlpha(1.0f);
        return;
    }
    const bool landscape = m_currentGame->IsLandscape(m_currentScreenshot);
    // Only the view and background of the current orientation are visible. If the step below moves
    // on to a screenshot of the other orientation, the pairs change places at the next tick.
    screenshotFrame(!landscape).setHidden(true);
    screenshotView(!landscape).setHidden(true);
    screenshotFrame(landscape).setHidden(false);
    screenshotView(landscape).setHidden(false);
    const double now = VUVClock::now();
    if (now - m_lastChange > kScreenshotTime) {
        m_lastChange = now;
        // Wraps to 0 after the last screenshot. The time is reset together with the index, so
        // every screenshot gets a complete fade.
        m_currentScreenshot = (m_currentScreenshot + 1) % kScreenshots;
        showScreenshot(m_currentScreenshot);
    }
    const float elapsed = float(now - m_lastChange);
    // After 0.5 seconds the alpha is about 0.5 on the way in; after 3.25 seconds the second call
    // gets 0.25 and gives about 0.75 on the way out. Between the fades it relies on lineal holding
    // its end value.
    const float alpha = elapsed <= kFadeOutAt ? lineal(elapsed, 1.0f, 0.0f, 1.0f)
                                              : lineal(elapsed - float(kFadeOutAt), 1.0f, 1.0f, 0.0f);
    screenshotView(m_currentGame->IsLandscape(m_currentScreenshot)).setAlpha(alpha);
}

// With no game, or while loading, no fade is running, so the answer is true and nobody waits for
// one to end.
bool WhatsNewViewController::screenshotAtFull() const
{
    if (!m_currentGame || m_isLoading)
        return true;
    return screenshotView(m_currentGame->IsLandscape(m_currentScreenshot)).alpha() >= 1.0f;
}

// Needs a current game, which changeScreen has checked. The picture goes to the view of its own
// orientation.
void WhatsNewViewController::showScreenshot(int index)
{
    screenshotView(m_currentGame->IsLandscape(index)).setImage(m_currentGame->GetScreenshot(index));
}

// Game page, links and closing -----------------------------------------------

void WhatsNewViewController::openGameInformation()
{
    if (!m_currentGame)
        return;
    GameInformationViewController& info = *m_catalogue.catalogPage()->m_infoViewController;
    // Everything is prepared before the page is pushed below. The origin text is that of this
    // page, by cover index.
    info.prepare(*m_currentGame, kLooks[m_coverIndex].from, *this);
    m_catalogue.savePricesStates();
    m_catalogue.catalogPage()->loadIconList();
    info.pushOn(*this);
}

// The overlay's buttons belong to one page but act for the tab in view. Null for any other tab,
// which makes the buy and video buttons do nothing.
const char* WhatsNewViewController::visibleCategory() const
{
    switch (m_catalogue.visiblePageType()) {
    case kWhatsNew:
        return "WN";
    case kBestSellers:
        return "BS";
    case kForYou:
        return "FY";
    default:
        return nullptr;
    }
}

// During loading m_currentGame can still be the previous game, so a tap then is ignored and does
// not open the wrong link. openVideoLink keeps the same rule.
void WhatsNewViewController::openBuyLink()
{
    const char* category = visibleCategory();
    if (!m_isLoading && m_currentGame && category)
        m_currentGame->OpenBuyLink(category);
}

void WhatsNewViewController::openVideoLink()
{
    const char* category = visibleCategory();
    if (!m_isLoading && m_currentGame && category)
        m_currentGame->OpenVideoLink(category);
}

void WhatsNewViewController::quitVUV()
{
    platform::Log::system("FREE MEM !!!! %lld", freeMemory());
    // No closing while a link is being opened or a tab change is still under way.
    if (m_catalogue.state() == VUV::VUV_STATE_OPEN_LINK || m_isChangingView)
        return;
    if (m_backButton)
        m_backButton->setEnabled(false);
    platform::TabBarController& tabs = *m_catalogue.tabBarController();
    tabs.setSelectedIndex(0);
    m_catalogue.setTabItemsEnabled(false);
    // Only empties the tab bar. The pages still belong to the catalogue, and closeStep goes on
    // using them.
    tabs.setViewControllers({});
    m_catalogue.setState(VUV::VUV_STATE_QUIT);
}

// Called by closeStep for each cover page. It also drops the tab picture and the screenshot views,
// while the overlay's controls are taken down only by the page that added them.
void WhatsNewViewController::killTimer()
{
    popToRootViewController(false);
    trace(128, "Killing timer\n");
    tabBarItem().setImage(nullptr);
    m_screenshotChangeTimer.reset();
    m_screenshotImageView->removeFromSuperview();
    m_screenshotImageViewP->removeFromSuperview();
    if (m_coverIndex != kOverlayPage)
        return;
    for (platform::Button* control : { m_backButton.get(), m_buyButton.get(), m_videoButton.get() })
        control->setImage(nullptr);
    removeOverlay();
}

// The tab bar ----------------------------------------------------------------

void WhatsNewViewController::didSelectViewController(platform::TabBarController&, platform::ViewController&)
{
    if (m_catalogue.state() == VUV::VUV_STATE_BROWSE)
        m_isChangingView = true;
    if (m_backButton)
        m_backButton->setEnabled(false);
}

void WhatsNewViewController::viewWillAppear(bool animated)
{
    // Takes the input focus from the review page's fields before a cover tab is shown.
    if (ReviewWriteViewController* review = m_catalogue.reviewPage())
        review->resignInputs();
    // The one GL view has to be attached to this page again, since another cover tab may have held
    // it.
    m_subVC->view().addSubview(m_originalGlView);
    // A page left open on this tab is popped, so the tab comes back at its covers.
    if (viewControllers().size() > 1)
        popViewController(animated);
    NavigationController::viewWillAppear(animated);
}

void WhatsNewViewController::viewDidAppear(bool animated)
{
    // setGame and visibleCategory read this id to choose titles and link categories.
    m_catalogue.setVisiblePageType(m_type);
    if (CatalogViewController* catalog = m_catalogue.catalogPage())
        catalog->setLeftSelected(true);
    // The rank star belongs to this tab alone, and only after show has revealed the overlay once.
    if (m_type == kBestSellers && starShowed) {
        setHidden({ m_starView.get(), m_starLabel.get() }, false);
    }
    m_isChangingView = false;
    NavigationController::viewDidAppear(animated);
}

void WhatsNewViewController::viewDidDisappear(bool animated)
{
    // The star lies on the shared GL view, so it would otherwise show on the other cover tabs too.
    setHidden({ m_starView.get(), m_starLabel.get() }, true);
    NavigationController::viewDidDisappear(animated);
}

} // namespace vuv
