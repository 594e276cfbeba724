#pragma once
// The advert the service answers at login, kept by the entry object for the
// overlay's main menu: texts of at most 127 characters, the attachment's
// facts and its picture (owned).

#include "System/CGLImage.h"

#include <memory>

namespace orvix {

struct OrvixAdvert
{
    char title[128] = {};
    char description[128] = {};
    char link[128] = {};
    char fileType[10] = {};
    int attachmentId = 0;
    int fileSize = 0;
    int width = 0;
    int height = 0;
    int times = 0;
    std::unique_ptr<CGLImage> picture;
};

} // namespace orvix
