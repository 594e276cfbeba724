/*
 * Routes touches by identity: a beginning touch is hit-tested and its view remembered in
 * m_touches, later phases look the view up there, and an end or a cancel removes the entry. Views
 * are held by handle, so a lookup can also give null once the view is gone.
 */
#include "platform/views/Window.h"

#include "platform/views/ViewController.h"

#include <algorithm>

namespace platform {

Window* Window::s_keyWindow = nullptr;

Window::Window() : View(ViewFrame{ 0.0f, 0.0f, WIDTH, HEIGHT }) { }

Window::~Window()
{
    // A window made key since then stays key.
    if (s_keyWindow == this)
        s_keyWindow = nullptr;
}

View* Window::touchView(std::intptr_t identity) const
{
    for (const Followed& f : m_touches)
        if (f.identity == identity)
            return f.view.get();
    return nullptr;
}

void Window::forget(std::intptr_t identity)
{
    // Entries whose view is gone are swept out along the way.
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                   [identity](const Followed& f) { return f.identity == identity || !f.view.get(); }),
                    m_touches.end());
}

bool Window::blockedByExclusiveTouch(const View& hit) const
{
    for (const Followed& f : m_touches) {
        const View* other = f.view.get();
        // Touches on the same view do not block each other; otherwise one exclusive view on either
        // side is enough.
        if (other && other != &hit && (other->isExclusiveTouch() || hit.isExclusiveTouch()))
            return true;
    }
    return false;
}

void Window::sendTouch(const Touch& touch)
{
    switch (touch.phase) {
    case TouchPhase::Began: {
        forget(touch.identity);
        View* hit = hitTest(locationOf(touch));
        if (!hit || blockedByExclusiveTouch(*hit))
            return;
        // Recorded first, so touchView already answers inside touchBegan.
        m_touches.push_back({ touch.identity, hit->handle() });
        hit->touchBegan(touch);
        return;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (View* view = touchView(touch.identity))
            view->touchMoved(touch);
        return;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
        // Looked up before the entry goes; the entry goes before the view is told.
        View* view = touchView(touch.identity);
        forget(touch.identity);
        if (view && touch.phase == TouchPhase::Ended)
            view->touchEnded(touch);
        else if (view)
            view->touchCancelled(touch);
        return;
    }
    }
}

void Window::addController(ViewController& page)
{
    addSubview(page.view());
    page.beginAppearance(false);
    page.endAppearance(false);
}

void Window::removeController(ViewController& page)
{
    if (!page.isViewLoaded() || page.view().superview() != this)
        return;
    page.beginDisappearance(false);
    page.view().removeFromSuperview();
    page.endDisappearance(false);
}

} // namespace platform
