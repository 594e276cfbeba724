#pragma once
// The page of one advertised game: its icon with a reflection, title, star
// rating and number of ratings, a scrolling area with the description and
// the screenshot, and buy and video buttons (the price over the buy button)
// whose links the game builds while a spinner turns. The catalogue tab and
// the cover pages push the one page the catalogue tab owns.
//
// What it shows follows the side of the catalogue tab's list: the full game
// on the paid side, its demo (title, price, description, icon, rating) on
// the free side. The demo's texts and icon are read on the main thread only,
// where the catalogue applies what its downloads brought.

#include "VUV/VUVImage.h"
#include "VUV/VUVPageLook.h"
#include "platform/views/ActivityIndicatorView.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/ScrollView.h"
#include "platform/views/ViewController.h"

#include <memory>
#include <string>

class VUV;

namespace platform {
class NavigationController;
}

namespace vuv {

class VUVGame;

class GameInformationViewController : public platform::ViewController, public platform::ScrollViewDelegate
{
public:
    // The origin code sent with the page's links has at most this many characters.
    static constexpr size_t kMaxFrom = 11;
    // A title measured this high or higher takes two lines.
    static constexpr float kTwoLineHeight = 24.0f;

    GameInformationViewController(VUV& catalogue, const VUVImageRef& background);
    ~GameInformationViewController() override;

    // The origin code of the links (empty from the catalogue tab, "WN&ctg=INFO"
    // and the like from the cover pages), cut to kMaxFrom characters.
    void setFrom(const char* from);
    // Fills the page for a game; from is the stack the page goes on, which
    // the back button pops.
    void setGame(VUVGame* game, platform::NavigationController* from, bool isNewPrice);
    // What opening a game from a tab does before the page is pushed: only
    // this game's screenshots kept, the origin code, the game with its price
    // news (passed once, then cleared), its new-entry marker file deleted.
    void prepare(VUVGame& game, const char* from, platform::NavigationController& nav);
    // Pushes the page on nav, taking it off another tab's stack first.
    void pushOn(platform::NavigationController& nav);

    // The buttons' actions.
    void openBuyLink();
    void openVideoLink();
    void popToPreviousView();
    // A link failed: the spinner stops.
    void stopLoadingAnimation();
    // The catalogue closes: the page's views leave the screen.
    void removeViews();

    // The view's picture as drawn in its frame, its bottom `height` rows
    // mirrored (the row next to the view's bottom edge first) under a linear
    // alpha ramp from opaque to clear. Null when the view shows no picture.
    static VUVImageRef reflectedImage(const platform::ImageView& view, int height);
    // The header title's size: 22 points, 20 for a text of more than 18 characters.
    static float headerTitleSize(const std::string& text);

    const std::string& currentFrom() const { return m_currentFrom; }
    VUVGame* game() const { return m_game; }
    platform::NavigationController* gotHereFrom() const { return m_gotHereFrom; }
    bool paramNewPrice() const { return m_paramNewPrice; }
    platform::Label& titleTextView() const { return *m_titleTextView; }
    platform::Label& headerTitle() const { return *m_titleLabel; }
    platform::Label& descriptionTextView() const { return *m_descriptionTextView; }
    platform::Label& buyLabel() const { return *m_buyLabel; }
    platform::Label& reviewLabel() const { return *m_reviewLabel; }
    platform::ImageView& iconView() const { return *m_imgIcon; }
    platform::ImageView& reflectionView() const { return *m_imgIconReflection; }
    platform::ImageView& screenshotView() const { return *m_screenshotView; }
    platform::ImageView& star(int k) const { return *m_stars[k]; }
    platform::ScrollView& scrollView() const { return *m_scrollView; }
    platform::Button& buyButton() const { return *m_buyButton; }
    platform::Button& videoButton() const { return *m_videoButton; }
    platform::Button& backButton() const { return *m_backButton; }
    // The spinner of the last link, or null.
    platform::ActivityIndicatorView* activity() const { return m_activity.get(); }

    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;

protected:
    void viewWillDisappear(bool animated) override;

private:
    bool paidSide() const;
    void placeTitle(const std::string& title);
    void showDescription();
    void layOutScrollArea();
    void startSpinner();

    VUV& m_catalogue;
    platform::NavigationController* m_gotHereFrom = nullptr;
    std::unique_ptr<platform::ImageView> m_backgroundImageView;
    std::unique_ptr<platform::ImageView> m_headerView;
    std::unique_ptr<platform::Label> m_titleTextView;
    std::unique_ptr<platform::Label> m_descriptionTextView;
    std::unique_ptr<platform::ScrollView> m_scrollView;
    std::unique_ptr<platform::Button> m_buyButton;
    std::unique_ptr<platform::Button> m_videoButton;
    std::unique_ptr<platform::Button> m_backButton;
    VUVGame* m_game = nullptr;
    std::unique_ptr<platform::ImageView> m_imgIcon;
    std::unique_ptr<platform::ImageView> m_screenshotView;
    std::unique_ptr<platform::ImageView> m_imgIconReflection;
    std::unique_ptr<platform::Label> m_buyLabel;
    std::unique_ptr<platform::Label> m_titleLabel;
    std::string m_currentFrom;
    std::unique_ptr<platform::ActivityIndicatorView> m_activity;
    bool m_paramNewPrice = false;
    std::unique_ptr<platform::ImageView> m_stars[kRatingStars];
    std::unique_ptr<platform::Label> m_reviewLabel;
};

} // namespace vuv
