// The shell's host of the social overlay: the overlay's glue turns the game
// view's status bar, stops its touches and shows its spinner in the window.

#include "EAGLView.h"
#include "NEW_STYLE_Game/OVQView.h"
#include "OverlayViewHost.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/window/HeadlessLayer.h"
#include "platform/runloop/RunLoop.h"

#include <gtest/gtest.h>

namespace {

TEST(OverlayViewHostTest, TheOverlayGlueReachesTheGameView)
{
    platform::HeadlessLayer layer; // never made: the view draws nothing here
    platform::RunLoop loop;
    EAGLView view(layer, loop, LinkRequests::Settings());
    const int gameStatusBar = view.statusBarOrientation();
    {
        OverlayViewHost host(view);
        EXPECT_EQ(&orvix::OVQGetHost(), &host);

        orvix::setStatusBarOrientation();
        EXPECT_EQ(view.statusBarOrientation(), orvix::OverlayHost::STATUS_BAR_LANDSCAPE_RIGHT);
        orvix::ovqSetOrientation(1);
        EXPECT_EQ(view.statusBarOrientation(), orvix::OverlayHost::STATUS_BAR_LANDSCAPE_LEFT);

        orvix::DisplayIndicator(true);
        EXPECT_FALSE(view.isUserInteractionEnabled());
        EXPECT_EQ(host.windowControls(), std::vector<platform::ViewControl*>{ &orvix::OVQActivityIndicator() });
        orvix::DisplayIndicator(false);
        EXPECT_TRUE(view.isUserInteractionEnabled());
        EXPECT_TRUE(host.windowControls().empty());

        orvix::resetStatusBarOrientation();
        EXPECT_EQ(view.statusBarOrientation(), gameStatusBar);
    }
    EXPECT_EQ(dynamic_cast<OverlayViewHost*>(&orvix::OVQGetHost()), nullptr); // uninstalled with the host
}

} // namespace
