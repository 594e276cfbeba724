/*
 * Keeps a stack of pages it does not own and shows the top one's view under a title bar. A push or
 * pop changes the stack first, then show swaps the outgoing page for the new top and refreshes the
 * bar. Each page on the stack points back to this controller, and that pointer marks it as held,
 * so it has to be set and cleared along with the stack.
 */
#include "platform/views/NavigationController.h"

#include "platform/log/Log.h"
#include "platform/views/Label.h"

#include <algorithm>

namespace platform {

NavigationController::~NavigationController()
{
    // The pages may outlive the controller, so none may keep pointing to it. Each one still on the
    // stack must be alive here; forgetPage takes a single page out.
    for (ViewController* page : m_stack)
        page->m_navigationController = nullptr;
}

void NavigationController::loadView()
{
    auto root = std::make_unique<View>(ViewFrame{ 0.0f, 0.0f, 320.0f, 480.0f });
    // The root view owns the bar; m_bar only borrows it.
    m_bar = &root->addSubview(std::make_unique<Label>(ViewFrame{ 0.0f, 0.0f, 320.0f, BAR_HEIGHT }));
    m_bar->setBackgroundColour({ 0.43f, 0.52f, 0.62f, 1.0f });
    m_bar->setTextColour(Colour::white());
    m_bar->setFont(Font::bold(20.0f));
    m_bar->setAlignment(TextAlignment::Centre);
    m_bar->setHidden(m_barHidden);
    setView(std::move(root));
}

void NavigationController::pushViewController(ViewController& page, bool animated)
{
    // Refusing held pages keeps a page from being on the stack twice, which forgetPage relies on
    // when it erases a single entry.
    if (page.m_navigationController || page.m_tabBarController || &page == this) {
        Log::write(LogLevel::Warning, "views: a page that a container holds already is not pushed");
        return;
    }
    m_lastAnimated = animated;
    // Taken before the push, while it is still the outgoing page; null for the first page.
    ViewController* from = topViewController();
    m_stack.push_back(&page);
    page.m_navigationController = this;
    show(from, animated);
}

ViewController* NavigationController::popViewController(bool animated)
{
    if (m_stack.size() < 2) {
        Log::write(LogLevel::Warning, "views: the root page of a navigation stack is not popped");
        return nullptr;
    }
    m_lastAnimated = animated;
    ViewController* popped = m_stack.back();
    m_stack.pop_back();
    show(popped, animated);
    // Cleared only after show, so the page still knows its container during the swap.
    popped->m_navigationController = nullptr;
    return popped;
}

void NavigationController::popToRootViewController(bool animated)
{
    if (m_stack.size() < 2)
        return;
    m_lastAnimated = animated;
    // Copied before the stack shrinks. With A, B and C stacked, B and C are released, but only C
    // was showing, so only C is handed to show.
    const std::vector<ViewController*> popped(m_stack.begin() + 1, m_stack.end());
    m_stack.resize(1);
    show(popped.back(), animated);
    for (ViewController* page : popped)
        page->m_navigationController = nullptr;
}

void NavigationController::show(ViewController* from, bool animated)
{
    View& container = view();
    replaceShownPage(from, topViewController(), container, animated);
    updateBar();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    m_barHidden = hidden;
    updateBar();
}

// The bar lies over the page, with the page's title.
void NavigationController::updateBar()
{
    // Before loadView there is no bar; the hidden flag waits in m_barHidden, which loadView
    // applies.
    if (!m_bar)
        return;
    m_bar->setHidden(m_barHidden);
    m_bar->setText(topViewController() ? topViewController()->title() : std::string());
    // A page's view added after the bar would otherwise cover it.
    view().bringSubviewToFront(*m_bar);
}

void NavigationController::forgetPage(ViewController& page)
{
    const auto found = std::find(m_stack.begin(), m_stack.end(), &page);
    if (found == m_stack.end())
        return;
    // Must be asked before the erase, which changes what the top page is.
    const bool wasTop = &page == topViewController();
    m_stack.erase(found);
    page.m_navigationController = nullptr;
    // Removing a page from lower in the stack changes nothing on screen.
    if (!wasTop || !isViewLoaded())
        return;
    if (page.isViewLoaded() && page.view().superview() == &view())
        page.view().removeFromSuperview();
    if (ViewController* top = topViewController())
        view().addSubview(top->view());
    updateBar();
}

} // namespace platform
