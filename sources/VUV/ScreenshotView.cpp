/*
 * Hands the start of a touch on the picture to the laid-out cover page, which opens the game's
 * information.
 */
#include "VUV/ScreenshotView.h"

#include "VUV/VUV.h"
#include "VUV/VUVTrace.h"
#include "VUV/WhatsNewViewController.h"

namespace vuv {

ScreenshotView::ScreenshotView(VUV& catalogue, const platform::ViewFrame& frame)
    : ImageView(frame, nullptr), m_catalogue(catalogue)
{
    setUserInteractionEnabled(true);
}

ScreenshotView::~ScreenshotView()
{
    trace(128, "Releasing ScreenshotView\n");
}

void ScreenshotView::touchBegan(const platform::Touch&)
{
    // Without a laid-out cover page the touch is dropped.
    if (WhatsNewViewController* page = m_catalogue.previousCoverPage())
        page->openGameInformation();
}

} // namespace vuv
