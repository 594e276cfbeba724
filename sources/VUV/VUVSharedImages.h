#pragma once
// The pictures the catalogue's pages share, read from the bundle's "window"
// by the catalogue object (loadWindow, in this order of the file). Each is
// null when "window" is missing or its record does not decode.

#include "VUV/VUVImage.h"

namespace vuv {

struct VUVSharedImages
{
    static constexpr int kRatingStars = 3;

    // Before the background texture.
    VUVImageRef m_arrowUpImage;
    VUVImageRef m_buyButtonImage;
    VUVImageRef m_backButtonImage;
    VUVImageRef m_videoButtonImage;
    VUVImageRef m_sendButtonImage;
    VUVImageRef m_bgImage;
    VUVImageRef m_bsTabIcon;
    VUVImageRef m_wnTabIcon;
    VUVImageRef m_catalogTabIcon;
    VUVImageRef m_feedbackTabIcon;
    VUVImageRef m_screenshotBackgroundImage;
    // After it.
    VUVImageRef m_selectedCheck;
    VUVImageRef m_unselectedCheck;
    VUVImageRef m_line;
    VUVImageRef m_star;
    VUVImageRef m_header;
    VUVImageRef m_OkButtonImage;
    VUVImageRef m_bigBoxImage;
    VUVImageRef m_fyTabIcon;
    // Full, half, empty.
    VUVImageRef m_ratingStar[kRatingStars];
    VUVImageRef m_iconHolderImage;
    VUVImageRef m_selectionImage;
    VUVImageRef m_screenshotBackgroundImageP;
    VUVImageRef m_newIcon;
};

} // namespace vuv
