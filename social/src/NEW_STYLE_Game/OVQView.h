#pragma once
// The overlay's side of the view: which landscape orientation it is shown
// in, the status bar while it is open, and the activity indicator shown
// while it loads. Everything reaches the platform through the installed
// OverlayHost.

namespace platform {
class ActivityIndicator;
}

namespace orvix {

class OverlayHost;

// The overlay is shown turned to landscape right (read by the 2D layer, the
// touchpad and the text entry).
extern bool ovq_isLandscapeRight;
// The status-bar orientation found when the overlay opened.
extern int ovq_originalOrientation;

// The shell's view. Null restores the default host, which only keeps the
// status bar's orientation and the view's interaction flag.
void OVQSetHost(OverlayHost* host);
OverlayHost& OVQGetHost();

// 1: landscape right (status bar 4); 0: landscape left (status bar 3).
void ovqSetOrientation(int landscapeRight);
// Saves the status-bar orientation and sets 3; called as the overlay opens.
void setStatusBarOrientation();
// Restores the saved orientation; called as the overlay closes.
void resetStatusBarOrientation();

// Shows the spinner over the view (which then takes no touches) or hides it.
void DisplayIndicator(bool show);
// The spinner DisplayIndicator shows, made on first use.
platform::ActivityIndicator& OVQActivityIndicator();

} // namespace orvix
