/*
 * Checks and holds a picture's pixels, notes whether all are opaque, and works out where the
 * picture lies in a box.
 */
#include "platform/graphics/Image.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace platform {

Image::Image(int width, int height, std::vector<uint8_t> rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        // A 0 x 0 picture without bytes is a plain empty one, so it is not logged.
        if (width != 0 || height != 0 || !rgba.empty())
            Log::write(LogLevel::Warning, "views: a %dx%d picture of %zu bytes is refused", width, height, rgba.size());
        return;
    }
    m_width = width;
    m_height = height;
    m_rgba = std::move(rgba);
    m_opaque = true;
    for (size_t i = 3; i < m_rgba.size() && m_opaque; i += 4)
        m_opaque = m_rgba[i] == 255;
}

ViewFrame Image::fitIn(const ViewFrame& box) const
{
    if (isEmpty())
        return { box.centreX(), box.centreY(), 0.0f, 0.0f };
    // A 200 x 100 picture in a 100 x 100 box gets scale 0.5 and becomes 100 x 50, 25 below the
    // box's top.
    const float scale = std::min({ 1.0f, box.width / float(m_width), box.height / float(m_height) });
    const float w = m_width * scale, h = m_height * scale;
    return { box.x + (box.width - w) / 2.0f, box.y + (box.height - h) / 2.0f, w, h };
}

} // namespace platform
