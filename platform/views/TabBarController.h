#pragma once
// Pages under a tab bar: the selected page shows above the 49-point bar at
// the bottom of the screen, whose tabs show each page's tab item. A tap on an
// enabled tab selects its page and tells the delegate; a disabled tab
// refuses taps. An index out of range is refused with a logged line.

#include "platform/views/TabBarControllerDelegate.h"
#include "platform/views/ViewController.h"

#include <vector>

namespace platform {

class TabBar;

class TabBarController : public ViewController
{
public:
    static constexpr float BAR_HEIGHT = 49.0f;

    TabBarController() = default;
    ~TabBarController() override;

    // The pages in tab order (none: an empty list). The selection stays
    // when it is still in range, else goes to the first page.
    void setViewControllers(std::vector<ViewController*> pages);
    const std::vector<ViewController*>& viewControllers() const { return m_pages; }
    // -1 while there is no page.
    int selectedIndex() const { return m_selected; }
    ViewController* selectedViewController() const;
    void setSelectedIndex(int index);
    void setDelegate(TabBarControllerDelegate* delegate) { m_delegate = delegate; }
    TabBarControllerDelegate* delegate() const { return m_delegate; }
    // A tap on a tab (as the bar reports it).
    void tapTab(int index);
    TabBar& tabBar();

protected:
    void loadView() override;
    ViewController* shownPage() const override { return selectedViewController(); }
    void forgetPage(ViewController& page) override;

private:
    void select(int index);

    std::vector<ViewController*> m_pages;
    int m_selected = -1;
    TabBarControllerDelegate* m_delegate = nullptr;
    TabBar* m_bar = nullptr;
};

} // namespace platform
