#pragma once
// What the overlay asks of the view it runs in: the status bar, touches on
// the game view, and native controls shown over it in the window. The shell
// installs one over its game view (OVQSetHost); without one the overlay's
// glue keeps its own state and nothing is shown.

namespace platform {
class ViewControl;
}

namespace orvix {

class OverlayHost
{
public:
    // Status-bar orientations, numbered as the phone numbers them.
    enum
    {
        STATUS_BAR_PORTRAIT = 1,
        STATUS_BAR_LANDSCAPE_RIGHT = 3,
        STATUS_BAR_LANDSCAPE_LEFT = 4,
    };

    virtual ~OverlayHost() = default;

    virtual int statusBarOrientation() const = 0;
    virtual void setStatusBarOrientation(int orientation) = 0;
    // Whether the game view takes touches.
    virtual void setUserInteractionEnabled(bool enabled) = 0;
    // A control joins or leaves the window, above the game view; the control
    // keeps its own state and stays owned by the overlay.
    virtual void addToWindow(platform::ViewControl& control) = 0;
    virtual void removeFromWindow(platform::ViewControl& control) = 0;
};

} // namespace orvix
