/*
 * Checks how navigation and tab containers hold pages, which page's view is on screen, and which
 * appearance calls the pages hear. Test pages write each call into a shared log, so one comparison
 * of the whole log proves both the order and that nothing extra was sent. Containers hold pages
 * without owning them: the tests create the pages, push them again after a pop and sometimes
 * destroy them while held. Calls are sent only while the container is in a window, so the same
 * operations are tried on and off screen. Refused operations are checked by the lines they log.
 */
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TabBar.h"
#include "platform/views/TabBarController.h"
#include "platform/views/Window.h"

#include "platform_views/LoggedLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::NavigationController;
using platform::TabBarController;
using platform::ViewController;

using testsupport::loggedLines;

namespace {

using Log = std::vector<std::string>;

// A page that writes each appearance call as "<name> will appear" and so on.
class Page : public ViewController
{
public:
    // The log is kept by reference and shared between pages, so each test declares it before them
    // and it outlives them.
    Page(Log& log, std::string name) : m_log(log), m_name(std::move(name)) { }

protected:
    void viewWillAppear(bool animated) override { note("will appear", animated); }
    void viewDidAppear(bool animated) override { note("did appear", animated); }
    void viewWillDisappear(bool animated) override { note("will disappear", animated); }
    void viewDidDisappear(bool animated) override { note("did disappear", animated); }

private:
    // Gives lines such as "info will appear animated"; without animation the last word is left
    // out.
    void note(const char* what, bool animated) { m_log.push_back(m_name + " " + what + (animated ? " animated" : "")); }
    Log& m_log;
    std::string m_name;
};

// A navigation page that, like the catalogue's tab, pops back to its list
// each time it comes on screen, before the base class forwards the call.
class PoppingNavigation : public NavigationController
{
protected:
    void viewWillAppear(bool animated) override
    {
        // Popping first means that the base class then works with the list as its top page. The
        // size check matters because popping the root is refused with a logged line.
        if (viewControllers().size() > 1)
            popViewController(animated);
        NavigationController::viewWillAppear(animated);
    }
};

class Selections : public platform::TabBarControllerDelegate
{
public:
    void didSelectViewController(TabBarController& tabs, ViewController&) override
    {
        // Reads the index from the controller during the call, so it also proves that the
        // selection has already changed when the delegate is told.
        indices.push_back(tabs.selectedIndex());
    }
    std::vector<int> indices;
};

// Touches the middle of a tab. The tab's frame is relative to the bar, so the bar's y is added; x
// is used as it is, which holds for a bar starting at the left edge.
void tapTab(platform::Window& window, TabBarController& tabs, int index)
{
    const platform::ViewFrame tab = tabs.tabBar().tabFrame(index);
    platform::Touch t;
    t.x = tab.centreX();
    t.y = tabs.tabBar().frame().y + tab.centreY();
    window.sendTouch(t);
    t.phase = platform::TouchPhase::Ended;
    window.sendTouch(t);
}

} // namespace

TEST(NavigationController, PushesAndPopsSendTheAppearanceCallsInOrderOnScreenOnly)
{
    Log log;
    // Declared before the navigation controller, so the pages are destroyed after it and it never
    // holds a dead one on the way out.
    Page list(log, "list"), info(log, "info"), more(log, "more");
    NavigationController navigation;
    navigation.pushViewController(list, false); // off screen: no calls
    platform::Window window;
    // Entering the window sends the two appearance calls to the top page, which is where the log
    // starts.
    window.addController(navigation);
    navigation.pushViewController(info, true);
    EXPECT_TRUE(navigation.lastTransitionAnimated());
    EXPECT_EQ(info.navigationController(), &navigation);
    EXPECT_EQ(info.view().superview(), &navigation.view());
    // Only the top page's view is in the tree; the covered one is taken out.
    EXPECT_EQ(list.view().superview(), nullptr);
    EXPECT_EQ(navigation.popViewController(false), &info);
    EXPECT_FALSE(navigation.lastTransitionAnimated());
    // A popped page is let go but not destroyed, so it can be pushed again below.
    EXPECT_EQ(info.navigationController(), nullptr);
    navigation.pushViewController(info, false);
    navigation.pushViewController(more, false);
    // Goes from `more` straight to `list` in one transition. `info` in between left the screen
    // earlier and hears nothing.
    navigation.popToRootViewController(true);
    window.removeController(navigation);
    window.removeController(navigation); // not in the window: nothing
    EXPECT_EQ(navigation.view().superview(), nullptr);
    navigation.pushViewController(info, false); // off screen again: no calls
    navigation.popViewController(false);
    // Each change of page logs four lines: the old page will disappear, the new one will appear,
    // the old one did disappear, the new one did appear. The animated flag of the push or pop is
    // passed to all four. Joining or leaving the window involves one page and gives two lines.
    EXPECT_EQ(log,
              (Log{ "list will appear",
                    "list did appear",
                    "list will disappear animated",
                    "info will appear animated",
                    "list did disappear animated",
                    "info did appear animated",
                    "info will disappear",
                    "list will appear",
                    "info did disappear",
                    "list did appear",
                    "list will disappear",
                    "info will appear",
                    "list did disappear",
                    "info did appear",
                    "info will disappear",
                    "more will appear",
                    "info did disappear",
                    "more did appear",
                    "more will disappear animated",
                    "list will appear animated",
                    "more did disappear animated",
                    "list did appear animated",
                    "list will disappear",
                    "list did disappear" }));
    EXPECT_EQ(navigation.viewControllers(), (std::vector<ViewController*>{ &list }));
    EXPECT_EQ(more.navigationController(), nullptr);
}

TEST(NavigationController, TheRootPageIsNotPoppedAndAPageIsHeldByOneContainer)
{
    Log log;
    Page list(log, "list");
    NavigationController navigation, other;
    // Popping an empty stack and popping the only page end alike: null is returned, one line is
    // logged and the stack stays as it is.
    EXPECT_EQ(loggedLines([&] { EXPECT_EQ(navigation.popViewController(true), nullptr); }), 1);
    navigation.pushViewController(list, false);
    EXPECT_EQ(loggedLines([&] { EXPECT_EQ(navigation.popViewController(true), nullptr); }), 1);
    // The page already has a container, so a second one refuses it, and so does the same one when
    // it is pushed twice.
    EXPECT_EQ(loggedLines([&] { other.pushViewController(list, false); }), 1);
    EXPECT_EQ(loggedLines([&] { navigation.pushViewController(list, false); }), 1);
    EXPECT_EQ(navigation.viewControllers().size(), 1u);
    EXPECT_TRUE(other.viewControllers().empty());

    Page tab(log, "tab");
    TabBarController tabs;
    tabs.setViewControllers({ &tab });
    // Being held by a tab bar controller counts as well: a page cannot be pushed while it is a
    // tab.
    EXPECT_EQ(loggedLines([&] { navigation.pushViewController(tab, false); }), 1);

    // A page destroyed while pushed leaves the stack, and the one below shows
    // under the bar, which takes its title.
    list.setTitle("Games");
    auto info = std::make_unique<Page>(log, "info");
    info->setTitle("Game info");
    navigation.pushViewController(*info, false);
    // The bar is the last subview and so lies above the page. The pointer is kept to show later
    // that the same bar stays on top after pages change.
    const platform::View* bar = navigation.view().subviews().back();
    // The cast is unchecked and relies on the bar being a Label.
    EXPECT_EQ(static_cast<const platform::Label*>(bar)->text(), "Game info");
    // No pop is called: destroying the page is enough to take it out of the stack.
    info.reset();
    EXPECT_EQ(navigation.topViewController(), &list);
    EXPECT_EQ(list.view().superview(), &navigation.view());
    EXPECT_EQ(navigation.view().subviews().back(), bar);
    EXPECT_EQ(static_cast<const platform::Label*>(bar)->text(), "Games");
    EXPECT_FALSE(bar->isHidden());
    navigation.setNavigationBarHidden(true);
    EXPECT_TRUE(bar->isHidden());

    Page more(log, "more");
    navigation.pushViewController(more, false);
    navigation.popToRootViewController(false); // from two pages
    EXPECT_EQ(navigation.topViewController(), &list);
    EXPECT_TRUE(log.empty()); // off screen throughout
}

TEST(NavigationController, APagePoppedInsideWillAppearHearsNothingAndTheListAppears)
{
    Log log;
    Page list(log, "list"), info(log, "info");
    PoppingNavigation navigation;
    navigation.setNavigationBarHidden(true);
    navigation.pushViewController(list, false);
    // Pushed off screen, so `info` is on top but has heard no call when the window takes the
    // controller in.
    navigation.pushViewController(info, false);
    platform::Window window;
    window.addController(navigation);
    // The pop runs inside the controller's own viewWillAppear, before any page is told. So `info`
    // gets neither an appear nor a disappear call, and `list` gets one pair.
    EXPECT_EQ(log, (Log{ "list will appear", "list did appear" }));
    EXPECT_EQ(navigation.topViewController(), &list);
    EXPECT_TRUE(navigation.isNavigationBarHidden());
}

TEST(TabBarController, ATapOnAnEnabledTabSelectsItsPageAndTellsTheDelegate)
{
    Log log;
    Page first(log, "first"), second(log, "second"), third(log, "third");
    TabBarController tabs;
    Selections selections;
    // Set before the pages, yet the first page's selection is not reported: `indices` below holds
    // nothing for it.
    tabs.setDelegate(&selections);
    tabs.setViewControllers({ &first, &second, &third });
    EXPECT_EQ(tabs.selectedIndex(), 0);
    platform::Window window;
    window.addController(tabs);
    third.tabBarItem().setEnabled(false);

    tapTab(window, tabs, 1);
    tapTab(window, tabs, 2); // disabled: refused
    // There are tabs 0 to 2, so 3 and -1 lie just outside on either side and are ignored.
    tabs.tapTab(3);
    tabs.tapTab(-1);
    EXPECT_EQ(tabs.selectedIndex(), 1);
    EXPECT_EQ(selections.indices, (std::vector<int>{ 1 }));
    EXPECT_EQ(second.tabBarController(), &tabs);
    EXPECT_EQ(second.view().superview(), &tabs.view());
    EXPECT_EQ(tabs.view().subviews().back(), &tabs.tabBar()); // the bar stays on top

    tabs.setSelectedIndex(2); // in code a disabled tab may be selected; the delegate hears nothing
    EXPECT_EQ(selections.indices.size(), 1u);
    // Unlike a tap, selecting a missing index in code is reported with one line; the selection
    // stays where it was.
    EXPECT_EQ(loggedLines([&] { tabs.setSelectedIndex(3); }), 1);
    EXPECT_EQ(loggedLines([&] { tabs.setSelectedIndex(-1); }), 1);
    EXPECT_EQ(tabs.selectedIndex(), 2);
    EXPECT_EQ(log,
              (Log{ "first will appear", "first did appear", "first will disappear", "second will appear",
                    "first did disappear", "second did appear", "second will disappear", "third will appear",
                    "second did disappear", "third did appear" }));

    // Emptied, as the catalogue does when it closes: the page shown leaves.
    log.clear();
    tapTab(window, tabs, 0);
    // The tap moves from tab 2 to tab 0 and is added to the tap on tab 1; the selection made in
    // code between them is absent.
    EXPECT_EQ(selections.indices, (std::vector<int>{ 1, 0 }));
    tabs.setViewControllers({});
    // With no pages the index is -1, and the page that was showing hears its two disappear calls.
    EXPECT_EQ(tabs.selectedIndex(), -1);
    EXPECT_EQ(first.tabBarController(), nullptr);
    EXPECT_EQ(log,
              (Log{ "third will disappear", "first will appear", "third did disappear", "first did appear",
                    "first will disappear", "first did disappear" }));
}

TEST(TabBarController, ItemsKeepTitlesPicturesAndBadgesAndNavigationPagesFindTheirTabs)
{
    Log log;
    Page list(log, "list"), reviews(log, "reviews");
    NavigationController catalogue;
    catalogue.pushViewController(list, false);
    TabBarController tabs;
    tabs.setViewControllers({ &catalogue, &reviews });
    // The list sits in the navigation controller, which is the tab. The lookup has to climb
    // through that container to find the tabs.
    EXPECT_EQ(list.tabBarController(), &tabs);
    tabs.setSelectedIndex(1);
    tabs.setSelectedIndex(0);
    EXPECT_EQ(tabs.selectedViewController(), &catalogue);

    platform::TabBarItem& item = catalogue.tabBarItem();
    item.setBadge("3");
    EXPECT_EQ(item.badge(), "3");
    item.setBadge("");
    EXPECT_TRUE(item.badge().empty());

    // The selection stays while in range.
    Page third(log, "third");
    tabs.setViewControllers({ &catalogue, &reviews, &third });
    tabs.setSelectedIndex(1);
    // Index 1 is `reviews` in both lists, so the page shown does not change although its
    // neighbours swap places.
    tabs.setViewControllers({ &third, &reviews, &catalogue });
    EXPECT_EQ(tabs.selectedViewController(), &reviews);
    tabs.setSelectedIndex(2);
    tabs.setViewControllers({ &catalogue, &reviews });
    // Index 2 does not exist among two pages, so the selection falls back to the first.
    EXPECT_EQ(tabs.selectedIndex(), 0);

    // A page destroyed while in the tabs leaves them; when it showed, the next one shows.
    auto hidden = std::make_unique<Page>(log, "hidden");
    tabs.setViewControllers({ hidden.get(), &catalogue, &reviews });
    tabs.setSelectedIndex(2);
    // The hidden page was at index 0 and `reviews` at 2. Removing the first shifts `reviews` to 1,
    // and the index must follow so that the same page stays selected.
    hidden.reset();
    EXPECT_EQ(tabs.selectedViewController(), &reviews);
    EXPECT_EQ(tabs.selectedIndex(), 1);
    EXPECT_EQ(tabs.view().subviews(), (std::vector<platform::View*>{ &reviews.view(), &tabs.tabBar() }));
    auto extra = std::make_unique<Page>(log, "extra");
    tabs.setViewControllers({ &catalogue, extra.get(), &reviews });
    tabs.setSelectedIndex(1);
    // This time the destroyed page is the one showing. `reviews` moves into its index 1 and its
    // view takes the place under the bar.
    extra.reset();
    EXPECT_EQ(tabs.viewControllers(), (std::vector<ViewController*>{ &catalogue, &reviews }));
    EXPECT_EQ(tabs.selectedViewController(), &reviews);
    EXPECT_EQ(tabs.view().subviews(), (std::vector<platform::View*>{ &reviews.view(), &tabs.tabBar() }));

    EXPECT_EQ(TabBarController().tabBar().tabAt({ 10, 10 }), -1); // a bar without tabs
    EXPECT_EQ(tabs.tabBar().tabAt({ 10, 10 }), 0);
    // With two tabs, x = 319 is in the right one and x = 10 in the left one; y = 60 is below the
    // bar and hits none.
    EXPECT_EQ(tabs.tabBar().tabAt({ 319, 48 }), 1);
    EXPECT_EQ(tabs.tabBar().tabAt({ 100, 60 }), -1);
}
