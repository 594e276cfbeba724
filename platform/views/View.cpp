/*
 * Keeps the tree of views and the geometry that ties its levels together. Views join a superview
 * through adopt, which sets the child's back pointer along with the parent's list. That list runs
 * from back to front, so hitTest walks it from the end to find the topmost view first. toSuperview
 * maps one level, toRoot chains those maps upwards, and fromRoot inverts the chain to bring a
 * window touch into a view. Unhandled touches climb the tree, while layout runs down it, each
 * parent before its subviews.
 */
#include "platform/views/View.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace platform {

// Handles share this one cell, so clearing it in the destructor makes them all read null.
View::View(const ViewFrame& frame) : m_frame(frame), m_self(std::make_shared<View*>(this)) { }

View::~View()
{
    *m_self = nullptr;
    // Only a view its owner keeps is destroyed while still in a superview.
    if (m_superview)
        detach();
    for (View* child : m_subviews) {
        // Cleared before the delete, so the child's destructor does not call detach and erase from
        // the list this loop is walking.
        child->m_superview = nullptr;
        if (child->m_owned)
            delete child;
    }
}

void View::setFrame(const ViewFrame& frame)
{
    m_frame = frame;
    setNeedsLayout();
}

ViewFrame View::bounds() const
{
    const ViewPoint origin = boundsOrigin();
    return { origin.x, origin.y, m_frame.width, m_frame.height };
}

void View::setAlpha(float alpha)
{
    m_alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void View::adopt(View* view, bool owned)
{
    // A view with a superview must be detached first, or it would stand in two lists.
    assert(view && !view->m_superview);
    view->m_superview = this;
    view->m_owned = owned;
    m_subviews.push_back(view);
}

void View::detach()
{
    std::vector<View*>& siblings = m_superview->m_subviews;
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(m_superview->indexOf(*this)));
    m_superview = nullptr;
}

size_t View::indexOf(const View& view) const
{
    const auto found = std::find(m_subviews.begin(), m_subviews.end(), &view);
    assert(found != m_subviews.end());
    return static_cast<size_t>(found - m_subviews.begin());
}

void View::addSubview(View& view)
{
    // Such an add would close a loop in the tree, and walks such as toRoot and layoutIfNeeded
    // would not end. isDescendantOf counts the view itself, so adding a view to itself is caught
    // too.
    if (isDescendantOf(view)) {
        Log::write(LogLevel::Warning, "views: a view cannot be added inside itself");
        return;
    }
    // Read before detach clears m_superview; afterwards an owned view would pass for an unowned
    // one and nobody would delete it.
    const bool owned = view.m_superview && view.m_owned;
    if (view.m_superview)
        view.detach();
    adopt(&view, owned);
}

std::unique_ptr<View> View::removeFromSuperview()
{
    if (!m_superview)
        return nullptr;
    detach();
    // A view kept by its owner gives null, so that dropping the result cannot delete it.
    return std::unique_ptr<View>(m_owned ? this : nullptr);
}

void View::bringSubviewToFront(View& view)
{
    if (view.m_superview != this)
        return;
    const auto at = m_subviews.begin() + static_cast<std::ptrdiff_t>(indexOf(view));
    // Moves one view and keeps the order of the rest: for A B C D, bringing B to the front gives A
    // C D B.
    std::rotate(at, at + 1, m_subviews.end());
}

void View::sendSubviewToBack(View& view)
{
    if (view.m_superview != this)
        return;
    const auto at = m_subviews.begin() + static_cast<std::ptrdiff_t>(indexOf(view));
    // For A B C D, sending C to the back gives C A B D.
    std::rotate(m_subviews.begin(), at, at + 1);
}

View* View::viewWithTag(int tag)
{
    if (m_tag == tag)
        return this;
    for (View* child : m_subviews)
        if (View* found = child->viewWithTag(tag))
            return found;
    return nullptr;
}

bool View::isDescendantOf(const View& view) const
{
    for (const View* v = this; v; v = v->m_superview)
        if (v == &view)
            return true;
    return false;
}

// Own point p maps to centre + T (p - boundsOrigin - size / 2).
AffineTransform View::toSuperview() const
{
    // ox and oy are the centre in the view's own coordinates, which must land on the frame's
    // centre. With no transform and a zero bounds origin, a 100 x 50 frame at (20, 10) gives tx =
    // -50 + 70 = 20 and ty = -25 + 35 = 10.
    const ViewPoint origin = boundsOrigin();
    const float ox = origin.x + m_frame.width / 2.0f;
    const float oy = origin.y + m_frame.height / 2.0f;
    AffineTransform t = m_transform;
    t.tx = m_transform.tx - m_transform.a * ox - m_transform.c * oy + m_frame.centreX();
    t.ty = m_transform.ty - m_transform.b * ox - m_transform.d * oy + m_frame.centreY();
    return t;
}

AffineTransform View::toRoot() const
{
    return m_superview ? AffineTransform::concat(toSuperview(), m_superview->toRoot()) : toSuperview();
}

ViewPoint View::fromRoot(ViewPoint rootPoint) const
{
    AffineTransform inverse;
    if (!toRoot().invert(inverse)) {
        // A view flattened to nothing has no point inside.
        const float nowhere = std::numeric_limits<float>::quiet_NaN();
        return { nowhere, nowhere };
    }
    ViewPoint local;
    inverse.apply(rootPoint.x, rootPoint.y, local.x, local.y);
    return local;
}

View* View::hitTest(ViewPoint local)
{
    // Tested before the subviews, so a hidden or non-interactive view shuts out its whole subtree,
    // and a subview gets no touch where it reaches past these bounds.
    if (m_hidden || m_alpha <= 0.0f || !m_interaction || !pointInside(local))
        return nullptr;
    for (auto child = m_subviews.rbegin(); child != m_subviews.rend(); ++child) {
        AffineTransform inverse;
        // A child flattened by its transform has no inverse and cannot be hit; the ones below it
        // still can.
        if (!(*child)->toSuperview().invert(inverse))
            continue;
        ViewPoint inChild;
        inverse.apply(local.x, local.y, inChild.x, inChild.y);
        if (View* hit = (*child)->hitTest(inChild))
            return hit;
    }
    return this;
}

void View::touchBegan(const Touch& touch)
{
    if (m_superview)
        m_superview->touchBegan(touch);
}

void View::touchMoved(const Touch& touch)
{
    if (m_superview)
        m_superview->touchMoved(touch);
}

void View::touchEnded(const Touch& touch)
{
    if (m_superview)
        m_superview->touchEnded(touch);
}

void View::touchCancelled(const Touch& touch)
{
    if (m_superview)
        m_superview->touchCancelled(touch);
}

void View::layoutIfNeeded()
{
    if (m_needsLayout) {
        // Cleared before the call, so a setNeedsLayout made during layoutSubviews is kept for a
        // later pass.
        m_needsLayout = false;
        layoutSubviews();
    }
    // By index: a layout pass may add subviews.
    for (size_t i = 0; i < m_subviews.size(); ++i)
        m_subviews[i]->layoutIfNeeded();
}

void View::paint(ViewPainter&) const { }

} // namespace platform
