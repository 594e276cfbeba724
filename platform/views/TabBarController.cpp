/*
 * Switches between pages it does not own and keeps each page's back pointer in step with the list.
 * Taps and setSelectedIndex both end in select, which swaps the shown page and then raises the bar
 * above it again. Only a tap asks whether the tab is enabled and tells the delegate.
 */
#include "platform/views/TabBarController.h"

#include "platform/log/Log.h"
#include "platform/views/TabBar.h"

#include <algorithm>

namespace platform {

TabBarController::~TabBarController()
{
    // The pages can outlive this controller, so none may keep a pointer to it.
    for (ViewController* page : m_pages)
        page->m_tabBarController = nullptr;
}

void TabBarController::loadView()
{
    auto root = std::make_unique<View>(ViewFrame{ 0.0f, 0.0f, 320.0f, 480.0f });
    m_bar =
        &root->addSubview(std::make_unique<TabBar>(*this, ViewFrame{ 0.0f, 480.0f - BAR_HEIGHT, 320.0f, BAR_HEIGHT }));
    setView(std::move(root));
}

TabBar& TabBarController::tabBar()
{
    // Called for its effect: m_bar is set only once loadView has run.
    view();
    return *m_bar;
}

ViewController* TabBarController::selectedViewController() const
{
    return m_selected >= 0 && m_selected < int(m_pages.size()) ? m_pages[m_selected] : nullptr;
}

void TabBarController::setViewControllers(std::vector<ViewController*> pages)
{
    // The shown page must be read before the list is cleared. Clearing the old back pointers first
    // lets a page of the old list return in the new one, while a page listed twice is refused the
    // second time, as its pointer is set by then.
    ViewController* from = selectedViewController();
    for (ViewController* page : m_pages)
        page->m_tabBarController = nullptr;
    m_pages.clear();
    for (ViewController* page : pages) {
        if (!page || page->m_tabBarController || page->m_navigationController || page == this) {
            Log::write(LogLevel::Warning,
                       "views: a page missing or held by a container already is left out of the tabs");
            continue;
        }
        page->m_tabBarController = this;
        m_pages.push_back(page);
    }
    if (m_pages.empty())
        m_selected = -1;
    else if (m_selected < 0 || m_selected >= int(m_pages.size()))
        m_selected = 0;
    replaceShownPage(from, selectedViewController(), view(), false);
    view().bringSubviewToFront(*m_bar);
}

void TabBarController::setSelectedIndex(int index)
{
    if (index < 0 || index >= int(m_pages.size())) {
        Log::write(LogLevel::Warning, "views: tab %d of %zu tabs is refused", index, m_pages.size());
        return;
    }
    select(index);
}

void TabBarController::select(int index)
{
    // The index is not checked here; callers must have done so.
    ViewController* from = selectedViewController();
    m_selected = index;
    replaceShownPage(from, selectedViewController(), view(), false);
    view().bringSubviewToFront(*m_bar);
}

void TabBarController::tapTab(int index)
{
    if (index < 0 || index >= int(m_pages.size()) || !m_pages[index]->tabBarItem().isEnabled())
        return;
    select(index);
    if (m_delegate)
        m_delegate->didSelectViewController(*this, *m_pages[index]);
}

// A destroyed page leaves the tabs; when it showed, the page that takes its
// place shows instead.
void TabBarController::forgetPage(ViewController& page)
{
    const auto found = std::find(m_pages.begin(), m_pages.end(), &page);
    if (found == m_pages.end())
        return;
    const int index = static_cast<int>(found - m_pages.begin());
    const bool shown = index == m_selected;
    m_pages.erase(found);
    page.m_tabBarController = nullptr;
    // The selection follows its page: with page 2 of three showing, losing page 0 makes it 1. If
    // page 2 itself goes, the cap below gives 1, and losing the only page gives -1.
    if (index < m_selected)
        --m_selected;
    m_selected = std::min(m_selected, int(m_pages.size()) - 1);
    if (!shown || !isViewLoaded())
        return;
    // Asking isViewLoaded first avoids loading a view only to remove it.
    if (page.isViewLoaded() && page.view().superview() == &view())
        page.view().removeFromSuperview();
    if (ViewController* next = selectedViewController())
        view().addSubview(next->view());
    view().bringSubviewToFront(*m_bar);
}

} // namespace platform
