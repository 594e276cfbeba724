/*
 * Connects the overlay to the game view: the constructor registers this object as the overlay's
 * host, the destructor clears the host, and status bar and touch calls go on to the view.
 */
#include "OverlayViewHost.h"

#include "EAGLView.h"
#include "NEW_STYLE_Game/OVQView.h"

#include <algorithm>

OverlayViewHost::OverlayViewHost(EAGLView& view) : m_view(view)
{
    orvix::OVQSetHost(this);
}

OverlayViewHost::~OverlayViewHost()
{
    orvix::OVQSetHost(nullptr);
}

int OverlayViewHost::statusBarOrientation() const
{
    return m_view.statusBarOrientation();
}

void OverlayViewHost::setStatusBarOrientation(int orientation)
{
    m_view.placeStatusBar(orientation);
}

void OverlayViewHost::setUserInteractionEnabled(bool enabled)
{
    m_view.setUserInteractionEnabled(enabled);
}

void OverlayViewHost::addToWindow(platform::ViewControl& control)
{
    // A control added twice keeps its first place. The list does not own its controls, so each
    // must be removed before it is destroyed.
    if (std::find(m_windowControls.begin(), m_windowControls.end(), &control) == m_windowControls.end())
        m_windowControls.push_back(&control);
}

void OverlayViewHost::removeFromWindow(platform::ViewControl& control)
{
    m_windowControls.erase(std::remove(m_windowControls.begin(), m_windowControls.end(), &control),
                           m_windowControls.end());
}
