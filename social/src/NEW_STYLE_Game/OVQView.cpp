#include "NEW_STYLE_Game/OVQView.h"

#include "NEW_STYLE_Game/OverlayHost.h"
#include "platform/views/ActivityIndicator.h"

namespace orvix {

bool ovq_isLandscapeRight = false;
int ovq_originalOrientation = OverlayHost::STATUS_BAR_LANDSCAPE_RIGHT;

namespace {

// The host while no shell installed one: a view nobody sees.
class DefaultHost : public OverlayHost
{
public:
    int statusBarOrientation() const override { return m_orientation; }
    void setStatusBarOrientation(int orientation) override { m_orientation = orientation; }
    void setUserInteractionEnabled(bool) override { }
    void addToWindow(platform::ViewControl&) override { }
    void removeFromWindow(platform::ViewControl&) override { }

private:
    int m_orientation = STATUS_BAR_LANDSCAPE_RIGHT;
};

DefaultHost s_defaultHost;
OverlayHost* s_host = &s_defaultHost;

// Where the spinner stands on the portrait view, in points.
const platform::ViewFrame kIndicatorFrame{ 140.0f, 220.0f, 40.0f, 40.0f };

} // namespace

void OVQSetHost(OverlayHost* host)
{
    s_host = host ? host : &s_defaultHost;
}

OverlayHost& OVQGetHost()
{
    return *s_host;
}

void ovqSetOrientation(int landscapeRight)
{
    ovq_isLandscapeRight = landscapeRight != 0;
    s_host->setStatusBarOrientation(ovq_isLandscapeRight ? OverlayHost::STATUS_BAR_LANDSCAPE_LEFT
                                                         : OverlayHost::STATUS_BAR_LANDSCAPE_RIGHT);
}

// The shell hears of every turn of the device anyway, so there are no
// orientation notifications to start here.
void setStatusBarOrientation()
{
    ovq_originalOrientation = s_host->statusBarOrientation();
    s_host->setStatusBarOrientation(OverlayHost::STATUS_BAR_LANDSCAPE_RIGHT);
}

void resetStatusBarOrientation()
{
    s_host->setStatusBarOrientation(ovq_originalOrientation);
}

platform::ActivityIndicator& OVQActivityIndicator()
{
    static platform::ActivityIndicator s_indicator;
    return s_indicator;
}

void DisplayIndicator(bool show)
{
    platform::ActivityIndicator& indicator = OVQActivityIndicator();
    s_host->setUserInteractionEnabled(!show);
    if (show) {
        indicator.setFrame(kIndicatorFrame);
        indicator.setAlpha(1.0f);
        indicator.addToView();
        s_host->addToWindow(indicator);
        indicator.startAnimating();
    } else {
        indicator.removeFromView();
        s_host->removeFromWindow(indicator);
    }
}

} // namespace orvix
