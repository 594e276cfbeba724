#pragma once
// What shows a finished software image in a window.

#include "core/rect.h"

namespace engine {
namespace video {

class IImage;

class IImagePresenter
{
public:
    virtual ~IImagePresenter() = default;
    virtual bool present(IImage* image, void* windowId = nullptr, core::rect<s32>* sourceRect = nullptr) = 0;
};

} // namespace video
} // namespace engine
