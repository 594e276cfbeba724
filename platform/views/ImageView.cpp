/*
 * Paints a shared picture over the view's bounds, or nothing when there is none.
 */
#include "platform/views/ImageView.h"

#include "platform/graphics/ViewPainter.h"

namespace platform {

namespace {

ViewFrame ownSize(const ImageRef& image)
{
    return image ? ViewFrame{ 0.0f, 0.0f, float(image->width()), float(image->height()) } : ViewFrame();
}

} // namespace

// The picture is copied, not moved, because the frame is computed from it in the same call and
// arguments have no fixed order.
ImageView::ImageView(ImageRef image) : ImageView(ownSize(image), image) { }

ImageView::ImageView(const ViewFrame& frame, ImageRef image) : View(frame), m_image(std::move(image))
{
    setUserInteractionEnabled(false);
}

void ImageView::paint(ViewPainter& painter) const
{
    if (m_image)
        painter.drawImage(m_image, bounds());
}

} // namespace platform
