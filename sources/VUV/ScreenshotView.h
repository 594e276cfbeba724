#pragma once
// The picture of a game's screenshot on the cover pages: an image view that
// takes touches; a touch opens the information page of the game the laid-out
// cover page shows, and goes no further.

#include "platform/views/ImageView.h"

class VUV;

namespace vuv {

class ScreenshotView : public platform::ImageView
{
public:
    ScreenshotView(VUV& catalogue, const platform::ViewFrame& frame);
    ~ScreenshotView() override;

    void touchBegan(const platform::Touch& touch) override;
    void touchEnded(const platform::Touch&) override { }
    void touchMoved(const platform::Touch&) override { }
    void touchCancelled(const platform::Touch&) override { }

private:
    VUV& m_catalogue;
};

} // namespace vuv
