/*
 * Makes a page's view on first use and carries appearance calls down through containers. Each
 * begin or end call runs the matching virtual, whose base version repeats the step on shownPage,
 * so one call reaches the innermost shown page. replaceShownPage swaps two pages and sends them
 * their calls itself.
 */
#include "platform/views/ViewController.h"

#include "platform/views/NavigationController.h"
#include "platform/views/TabBarController.h"

namespace platform {

ViewController::~ViewController()
{
    // Named through the base, where forgetting a page is declared.
    if (ViewController* navigation = m_navigationController)
        navigation->forgetPage(*this);
    if (ViewController* tabs = m_tabBarController)
        tabs->forgetPage(*this);
}

View& ViewController::view()
{
    // An override of loadView must set a view through setView, since the pointer is dereferenced
    // right after.
    if (!m_view)
        loadView();
    return *m_view;
}

void ViewController::loadView()
{
    setView(std::make_unique<View>(ViewFrame{ 0.0f, 0.0f, 320.0f, 480.0f }));
}

void ViewController::setView(std::unique_ptr<View> view)
{
    m_view = std::move(view);
}

TabBarController* ViewController::tabBarController() const
{
    if (m_tabBarController)
        return m_tabBarController;
    // A page in a navigation stack has no tab bar controller of its own set, so the navigation
    // controller is asked.
    return m_navigationController ? m_navigationController->tabBarController() : nullptr;
}

void ViewController::beginAppearance(bool animated)
{
    viewWillAppear(animated);
    // Set after the hook: isVisible() is still false inside viewWillAppear, and a replaceShownPage
    // made there sends no calls.
    m_visible = true;
}

void ViewController::endAppearance(bool animated)
{
    viewDidAppear(animated);
}

void ViewController::beginDisappearance(bool animated)
{
    // Cleared before the hook, so isVisible() is already false inside viewWillDisappear.
    m_visible = false;
    viewWillDisappear(animated);
}

void ViewController::endDisappearance(bool animated)
{
    viewDidDisappear(animated);
}

void ViewController::viewWillAppear(bool animated)
{
    if (ViewController* page = shownPage())
        page->beginAppearance(animated);
}

void ViewController::viewDidAppear(bool animated)
{
    if (ViewController* page = shownPage())
        page->endAppearance(animated);
}

void ViewController::viewWillDisappear(bool animated)
{
    if (ViewController* page = shownPage())
        page->beginDisappearance(animated);
}

void ViewController::viewDidDisappear(bool animated)
{
    if (ViewController* page = shownPage())
        page->endDisappearance(animated);
}

void ViewController::replaceShownPage(ViewController* from, ViewController* to, View& container, bool animated)
{
    if (from == to)
        return;
    // Read once, so both pages get matching begin and end calls even if a hook changes m_visible.
    const bool onScreen = m_visible;
    if (onScreen && from)
        from->beginDisappearance(animated);
    if (onScreen && to)
        to->beginAppearance(animated);
    // Tests m_view instead of calling view(), which would load a view just to remove it. A view
    // that has since moved to another container is left there.
    if (from && from->m_view && from->m_view->superview() == &container)
        from->m_view->removeFromSuperview();
    // view() loads the page here at the latest, so its viewWillAppear may run before the view
    // exists.
    if (to)
        container.addSubview(to->view());
    if (onScreen && from)
        from->endDisappearance(animated);
    if (onScreen && to)
        to->endAppearance(animated);
}

} // namespace platform
