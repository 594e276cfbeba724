#pragma once
// A picture the views show: RGBA8 with premultiplied alpha, rows top to
// bottom. Pictures are shared between the views that show them, and the
// view renderer keeps one texture per picture while the picture lives.

#include "platform/graphics/ViewFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Image
{
public:
    // Pixels of another size than width x height x 4 bytes give an empty
    // picture, logged.
    Image(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    // Every pixel fully opaque: drawn without blending.
    bool isOpaque() const { return m_opaque; }
    const std::vector<uint8_t>& pixels() const { return m_rgba; }
    // Where the picture lies in a box at its own size, shrunk to fit, centred.
    ViewFrame fitIn(const ViewFrame& box) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_rgba;
    bool m_opaque = false;
};

using ImageRef = std::shared_ptr<const Image>;

} // namespace platform
