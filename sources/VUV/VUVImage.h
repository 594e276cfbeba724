#pragma once
// A decoded catalogue picture: premultiplied RGBA8, rows top to bottom.
// Pictures are shared, so one held in several slots is released once.

#include <cstdint>
#include <memory>
#include <vector>

namespace vuv {

class VUVImage
{
public:
    VUVImage(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_rgba; }

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_rgba;
};

using VUVImageRef = std::shared_ptr<const VUVImage>;

// Decodes PNG or JPEG bytes through the engine's loaders; null when they are
// not an image.
VUVImageRef imageFromBuffer(const uint8_t* bytes, int length);
// A demo's icon, Documents "%s_icon.png"; null when missing or refused.
VUVImageRef loadDemoIcon(const char* demoCode);

} // namespace vuv
