#pragma once
// What a view draws its content with: filled rectangles, pictures and
// texts, in the view's own coordinates. The renderer places, fades and cuts
// them as the tree says; the alpha given here multiplies the view's.

#include "platform/graphics/Colour.h"
#include "platform/graphics/Image.h"
#include "platform/text/TextStyle.h"
#include "platform/graphics/ViewFrame.h"

#include <string_view>

namespace platform {

class TextMetrics;

class ViewPainter
{
public:
    virtual ~ViewPainter() = default;

    virtual void fillRect(const ViewFrame& rect, const Colour& colour) = 0;
    // The picture stretched over the rectangle; shade darkens it (1 leaves it).
    virtual void drawImage(const ImageRef& image, const ViewFrame& rect, float alpha = 1.0f, float shade = 1.0f) = 0;
    // The UTF-8 text set in the box as the style says, centred vertically.
    virtual void drawText(std::string_view text, const TextStyle& style, const Colour& colour,
                          const ViewFrame& box) = 0;
    // The metric the texts are set with.
    virtual const TextMetrics& metrics() const = 0;
};

} // namespace platform
