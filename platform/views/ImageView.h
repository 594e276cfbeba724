#pragma once
// An image view: a shared picture, at its own size when the view is made
// from the picture alone, else stretched over the view's frame. Image views
// take no touches unless told to.

#include "platform/graphics/Image.h"
#include "platform/views/View.h"

namespace platform {

class ImageView : public View
{
public:
    // At (0, 0) in the picture's own size.
    explicit ImageView(ImageRef image = nullptr);
    ImageView(const ViewFrame& frame, ImageRef image);

    const ImageRef& image() const { return m_image; }
    // The frame stays; the picture is stretched over it.
    void setImage(ImageRef image) { m_image = std::move(image); }

    void paint(ViewPainter& painter) const override;

private:
    ImageRef m_image;
};

} // namespace platform
