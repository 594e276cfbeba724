#pragma once
// A page: a root view (made on first use: a plain 320 x 480 view, unless the
// page sets its own), a title, the tab it shows in a tab bar, and the calls
// it hears when its view comes on screen and leaves it.
//
// The window and the containers (navigation and tab bar controllers) send
// the appearance calls: will appear, then did appear; will disappear, then
// did disappear. The base versions of viewWillAppear and the other three
// pass the call on to the page a container shows, so a container's subclass
// calls the base version where the page's calls belong. Containers show
// pages they do not own; a page that is destroyed leaves its container.

#include "platform/views/TabBarItem.h"
#include "platform/views/View.h"

#include <memory>
#include <string>

namespace platform {

class NavigationController;
class TabBarController;

class ViewController
{
public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    View& view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(std::unique_ptr<View> view);

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    TabBarItem& tabBarItem() { return m_tabBarItem; }
    const TabBarItem& tabBarItem() const { return m_tabBarItem; }

    // The navigation controller whose stack holds the page, or null.
    NavigationController* navigationController() const { return m_navigationController; }
    // The tab bar controller that holds the page or its navigation controller, or null.
    TabBarController* tabBarController() const;
    // Between will appear and will disappear.
    bool isVisible() const { return m_visible; }

    // The appearance calls, as the window and the containers send them.
    void beginAppearance(bool animated);
    void endAppearance(bool animated);
    void beginDisappearance(bool animated);
    void endDisappearance(bool animated);

protected:
    virtual void loadView();
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);

    // The page a container shows, which hears its appearance calls; none for
    // a plain page.
    virtual ViewController* shownPage() const { return nullptr; }
    // Puts the view of `to` in place of the view of `from` in the container
    // view, with the appearance calls when this controller is on screen.
    void replaceShownPage(ViewController* from, ViewController* to, View& container, bool animated);
    // A page this container holds is being destroyed.
    virtual void forgetPage(ViewController&) { }

private:
    friend class NavigationController;
    friend class TabBarController;

    std::unique_ptr<View> m_view;
    std::string m_title;
    TabBarItem m_tabBarItem;
    NavigationController* m_navigationController = nullptr;
    TabBarController* m_tabBarController = nullptr;
    bool m_visible = false;
};

} // namespace platform
