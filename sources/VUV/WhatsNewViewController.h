#pragma once
// A cover-flow tab of the catalogue: a navigation controller (bar hidden)
// whose root page hosts the catalogue's GL view, on which the covers are
// drawn. Three exist, one per cover list:
//
//   cover index  view id  category  title     root title  overlay title
//   1            0        "BS"      text 0    text 9      text 10
//   2            4        "FY"      text 1    text 1      text 1
//   0            1        "WN"      text 3    text 3      text 3
//
// Over the covers lies one overlay of controls (header, back button, page
// title, three screenshots shown in turn with a fade, the game's title, buy
// and video buttons with the price, two lines, and on "BS" the rank star).
// It belongs to the page with cover index 1 and travels with the GL view
// from tab to tab; the other pages own the same controls but put only their
// price label on the GL view. Each page opens the game information page on
// its own stack, follows the buy and video links and can close the
// catalogue. The page with cover index 0 is the tab bar's delegate.
//
// Ownership: the page owns its controls and its root page; the GL view, the
// games and the shared pictures are the catalogue's.

#include "VUV/VUVImage.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/runloop/RepeatingTimer.h"
#include "platform/views/TabBarControllerDelegate.h"

#include <memory>

class VUV;

namespace platform {
class GlView;
}

namespace vuv {

class ScreenshotView;
class VUVGame;

class WhatsNewViewController : public platform::NavigationController, public platform::TabBarControllerDelegate
{
public:
    // The screenshot timer's period, and how long each screenshot stays.
    static constexpr double kTimerInterval = 0.05;
    static constexpr double kScreenshotTime = 4.0;
    static constexpr int kScreenshots = 3;

    // initWithView:coverIndex:viewId:.
    WhatsNewViewController(VUV& catalogue, platform::GlView& view, int coverIndex, int viewId);
    ~WhatsNewViewController() override;

    // Shows the game (the one selected on the tab on screen), or, for none,
    // blanks the "FY" tab while its list is empty.
    void setGame(VUVGame* game);
    // New screenshots are on their way: nothing shows until setGame.
    void grayScreen();
    void show();
    void hide();
    void enableBackButton();
    // The covers are on screen (no game page over them).
    bool shouldRender() const;
    void openGameInformation();
    void killTimer();
    // The screenshot cycle, run by the 0.05 s timer.
    void changeScreen();
    // Whether the screenshot shown stands at full brightness, between its fade
    // in and its fade out (true while none cycles).
    bool screenshotAtFull() const;
    // The buttons' actions.
    void openBuyLink();
    void openVideoLink();
    void quitVUV();

    bool isChangingView() const { return m_isChangingView; }
    void setChangingView(bool changing) { m_isChangingView = changing; }

    void didSelectViewController(platform::TabBarController& tabs, platform::ViewController& page) override;

    int coverIndex() const { return m_coverIndex; }
    int viewId() const { return m_type; }
    VUVGame* currentGame() const { return m_currentGame; }
    int currentScreenshot() const { return m_currentScreenshot; }
    bool isLoading() const { return m_isLoading; }
    bool hasTimer() const { return m_screenshotChangeTimer != nullptr; }
    platform::ViewController& rootPage() const { return *m_subVC; }
    // The screenshot and frame of either shape.
    ScreenshotView& screenshotView(bool landscape) const;
    platform::ImageView& screenshotFrame(bool landscape) const;
    platform::Label& titleLabel() const { return *m_titleLabel; }
    platform::Label& gameTitle() const { return *m_currentGameTitle; }
    platform::Label& priceLabel() const { return *m_buyButtonLabel; }
    platform::Label& starLabel() const { return *m_starLabel; }
    platform::ImageView& star() const { return *m_starView; }
    platform::Button& buyButton() const { return *m_buyButton; }
    platform::Button& videoButton() const { return *m_videoButton; }
    // Null on the page with cover index 0.
    platform::Button* backButton() const { return m_backButton.get(); }

    // The GL view's frame from before the first page was made.
    static platform::ViewFrame originalGlRect();

protected:
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void makeControls();
    void addOverlay();
    void removeOverlay();
    void showScreenshot(int index);
    // The category code of the tab on screen, or null.
    const char* visibleCategory() const;

    VUV& m_catalogue;
    VUVGame* m_currentGame = nullptr;
    int m_currentScreenshot = 0;
    int m_coverIndex;
    double m_lastChange = 0.0;
    bool m_isLoading = false;
    std::unique_ptr<platform::ImageView> m_screenshotBgImageView;
    std::unique_ptr<platform::ImageView> m_screenshotBgImageViewP;
    std::unique_ptr<ScreenshotView> m_screenshotImageView;
    std::unique_ptr<ScreenshotView> m_screenshotImageViewP;
    std::unique_ptr<platform::RepeatingTimer> m_screenshotChangeTimer;
    std::unique_ptr<platform::Label> m_titleLabel;
    std::unique_ptr<platform::ViewController> m_subVC;
    std::unique_ptr<platform::Button> m_buyButton;
    std::unique_ptr<platform::Button> m_videoButton;
    std::unique_ptr<platform::Label> m_buyButtonLabel;
    std::unique_ptr<platform::Button> m_backButton;
    bool m_isChangingView = false;
    platform::GlView& m_originalGlView;
    int m_type;
    std::unique_ptr<platform::ImageView> m_lineView1;
    std::unique_ptr<platform::ImageView> m_lineView2;
    std::unique_ptr<platform::ImageView> m_starView;
    std::unique_ptr<platform::Label> m_currentGameTitle;
    std::unique_ptr<platform::Label> m_starLabel;
    std::unique_ptr<platform::ImageView> m_headerView;
    bool starShowed = false;
};

} // namespace vuv
