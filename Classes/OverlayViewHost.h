#pragma once
// The social overlay's host over the game view: the view's status bar and
// touch flag, and the native controls the overlay shows in the window above
// the view. It is the overlay's host while it lives.

#include "NEW_STYLE_Game/OverlayHost.h"

#include <vector>

class EAGLView;

class OverlayViewHost : public orvix::OverlayHost
{
public:
    explicit OverlayViewHost(EAGLView& view);
    ~OverlayViewHost() override;
    OverlayViewHost(const OverlayViewHost&) = delete;
    OverlayViewHost& operator=(const OverlayViewHost&) = delete;

    int statusBarOrientation() const override;
    void setStatusBarOrientation(int orientation) override;
    void setUserInteractionEnabled(bool enabled) override;
    void addToWindow(platform::ViewControl& control) override;
    void removeFromWindow(platform::ViewControl& control) override;

    // The overlay's controls in the window, in the order added.
    const std::vector<platform::ViewControl*>& windowControls() const { return m_windowControls; }

private:
    EAGLView& m_view;
    std::vector<platform::ViewControl*> m_windowControls;
};
