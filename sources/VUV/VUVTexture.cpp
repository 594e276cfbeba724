/*
 * Makes a catalogue picture into a square GL texture, draws it as a turned quad and answers
 * whether a touch hits it. The constructor decodes the bytes, then upload stretches, packs and
 * sends the pixels and adds their size to the shared total, which the destructor takes back. paint
 * works on a pushed copy of the model-view matrix; placeQuad sets that up and has calcCollisionBox
 * project the hit box through it. pointInRect then uses those stored corners, so its answer is as
 * old as the last placement.
 */
#include "VUV/VUVTexture.h"

#include "VUV/VUVData.h"
#include "VUV/VUVMath.h"
#include "VUV/VUVTrace.h"
#include "glesext/GlCheck.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace vuv {

// A plain counter without a lock, so textures have to be made and destroyed on one thread.
int32_t VUVTexture::totalUsedMemory = 0;

namespace {

constexpr int kMinSide = 64;
// Covers sit this far in front of the camera.
constexpr float kCoverDepth = 560.0f;
// Height of the portrait screen in points: window y is counted upwards from
// its bottom, touches downwards from its top.
constexpr float kViewHeight = 480.0f;

// Same corner order as the vertex arrays in paint. The first pair takes the picture's top row, as
// stretch puts out rows top first, so a quad's smaller y is the picture's top.
const GLshort kTexCoords[] = { 0, 0, 1, 0, 0, 1, 1, 1 };
// The reflection: clear where it is farthest from the cover, half bright at it.
const GLfloat kReflectionColours[] = { 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 0.5f, 0.5f, 0.5f, 1 };

// One channel of the image at a fractional pixel position, interpolated
// between the four nearest pixels (edges clamp).
float sample(const VUVImage& image, float x, float y, int channel)
{
    // floor and the clamp keep both neighbours inside the picture. At x = -0.1 the floor is -1, x0
    // becomes 0 and fx clamps to 0, so the edge pixel is taken unmixed.
    const int x0 = std::clamp(int(std::floor(x)), 0, image.width() - 1);
    const int y0 = std::clamp(int(std::floor(y)), 0, image.height() - 1);
    const int x1 = std::min(x0 + 1, image.width() - 1);
    const int y1 = std::min(y0 + 1, image.height() - 1);
    const float fx = std::clamp(x - float(x0), 0.0f, 1.0f);
    const float fy = std::clamp(y - float(y0), 0.0f, 1.0f);
    const auto at = [&](int px, int py) {
        return float(image.pixels()[(size_t(py) * size_t(image.width()) + size_t(px)) * 4 + size_t(channel)]);
    };
    const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

// The arrays are read from client memory during the draw call, so the caller's may live on its
// stack. No buffer object may be bound, or GL would take the pointers as offsets.
void drawStrip(const GLfloat* vertices, const GLfloat* colours)
{
    GL_CHECK(glVertexPointer(4, GL_FLOAT, 0, vertices));
    GL_CHECK(glColorPointer(4, GL_FLOAT, 0, colours));
    GL_CHECK(glTexCoordPointer(2, GL_SHORT, 0, kTexCoords));
    GL_CHECK(glDrawArrays(GL_TRIANGLE_STRIP, 0, 4));
}

} // namespace

VUVTexture::VUVTexture(const uint8_t* bytes, int length, bool shapeFlag, int format, const char* file)
    : m_shapeFlag(shapeFlag)
{
    const VUVImageRef image = imageFromBuffer(bytes, length, file);
    if (!image) {
        trace(1, "cover texture: the bytes are no picture\n");
        return;
    }
    // 0 bytes a pixel marks an unknown format. Testing it before upload keeps the name, the size
    // and the memory count at 0.
    if (bytesPerPixel(format) == 0) {
        trace(1, "cover texture: no pixel format %d\n", format);
        return;
    }
    m_imageWidth = float(image->width());
    m_imageHeight = float(image->height());
    upload(*image, format);
    // Level 2 is not in the trace's enabled mask, so these two lines do not print, unlike the
    // level 1 failures above.
    trace(2, "Loaded tex:%u\n", m_texture);
    trace(2, "Total tex memory:%d\n", totalUsedMemory / 1024);
}

VUVTexture::~VUVTexture()
{
    if (m_texture != 0)
        GL_CHECK(glDeleteTextures(1, &m_texture));
    // m_memory is 0 when no texture was made, so a failed cover leaves the total as it was.
    totalUsedMemory -= m_memory;
    assert(totalUsedMemory >= 0);
    trace(2, "Released tex:%u\n", m_texture);
    trace(2, "Total tex memory:%d\n", totalUsedMemory / 1024);
}

void VUVTexture::upload(const VUVImage& image, int format)
{
    m_side = sideFor(image.width(), image.height());
    std::vector<uint8_t> pixels = stretch(image, m_side);
    convertPixels(pixels, format);
    GL_CHECK(glGenTextures(1, &m_texture));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, m_texture));
    // GL's default minifying filter needs mipmaps. Only level 0 is uploaded, so without this the
    // texture would be incomplete and not be drawn.
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    // Rows of at least 64 pixels keep GL's default 4-byte row alignment.
    const GLenum layout = format == FORMAT_RGB888 ? GL_RGB : GL_RGBA;
    const GLenum type = format == FORMAT_RGBA5551 ? GL_UNSIGNED_SHORT_5_5_5_1 : GL_UNSIGNED_BYTE;
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GLint(layout), m_side, m_side, 0, layout, type, pixels.data()));
    m_memory = m_side * m_side * bytesPerPixel(format);
    totalUsedMemory += m_memory;
}

int VUVTexture::sideFor(int width, int height)
{
    // The longer side decides: 300 x 200 goes 64, 128, 256, 512 and stops at 512.
    int side = kMinSide;
    while (side < width || side < height)
        side *= 2;
    return side;
}

std::vector<uint8_t> VUVTexture::stretch(const VUVImage& image, int side)
{
    std::vector<uint8_t> out(size_t(side) * size_t(side) * 4);
    const float sx = float(image.width()) / float(side);
    const float sy = float(image.height()) / float(side);
    uint8_t* pixel = out.data();
    for (int y = 0; y < side; ++y) {
        // Pixel centres map to pixel centres.
        const float fy = (float(y) + 0.5f) * sy - 0.5f;
        for (int x = 0; x < side; ++x, pixel += 4) {
            const float fx = (float(x) + 0.5f) * sx - 0.5f;
            // Interpolation stays between its four pixels, so the rounded value fits 0 to 255; a
            // bare cast would cut the fraction off.
            for (int channel = 0; channel < 4; ++channel)
                pixel[channel] = uint8_t(std::lround(sample(image, fx, fy, channel)));
        }
    }
    return out;
}

void VUVTexture::convertPixels(std::vector<uint8_t>& pixels, int format)
{
    const size_t count = pixels.size() / 4;
    if (format == FORMAT_RGB888) {
        // Source and target overlap from the second pixel on (bytes 4 to 6 move to 3 to 5), hence
        // memmove. Going upwards, no pixel is overwritten before it is read.
        for (size_t i = 0; i < count; ++i)
            std::memmove(&pixels[i * 3], &pixels[i * 4], 3);
    } else if (format == FORMAT_RGBA5551) {
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = &pixels[i * 4];
            // (255, 128, 8, 255) gives 31 << 11 | 16 << 6 | 1 << 1 | 1 = 0xFC03. The word is
            // complete before it is stored, as for the first pixel it lands on its own source
            // bytes.
            const uint16_t word = uint16_t((p[0] >> 3) << 11 | (p[1] >> 3) << 6 | (p[2] >> 3) << 1 | (p[3] ? 1 : 0));
            std::memcpy(&pixels[i * 2], &word, 2);
        }
    }
}

int VUVTexture::bytesPerPixel(int format)
{
    switch (format) {
    case FORMAT_RGBA8888:
        return 4;
    case FORMAT_RGB888:
        return 3;
    case FORMAT_RGBA5551:
        return 2;
    default:
        return 0;
    }
}

void VUVTexture::paint(VUVTransform& transform, float x, float y, float z, float scale, float angle, float alpha,
                       float shade, bool reflection)
{
    const float w = m_imageWidth, h = m_imageHeight;
    const GLfloat quad[] = { -w / 2, -h / 2, 0, 1, w / 2, -h / 2, 0, 1, -w / 2, h / 2, 0, 1, w / 2, h / 2, 0, 1 };
    // The picture again with its bottom row towards the cover: it runs from y = h to h / 2 - 2, so
    // it is squeezed to about half height and overlaps the cover's edge by 2 units.
    const GLfloat mirror[] = { -w / 2, h, 0, 1, w / 2, h, 0, 1, -w / 2, h / 2 - 2, 0, 1, w / 2, h / 2 - 2, 0, 1 };
    GLfloat colours[16];
    for (int i = 0; i < 4; ++i) {
        colours[i * 4 + 0] = colours[i * 4 + 1] = colours[i * 4 + 2] = shade;
        colours[i * 4 + 3] = alpha;
    }

    transform.push();
    placeQuad(transform, x, y, z, scale, angle);
    transform.loadModelView();

    GL_CHECK(glEnableClientState(GL_VERTEX_ARRAY));
    GL_CHECK(glEnableClientState(GL_COLOR_ARRAY));
    GL_CHECK(glEnableClientState(GL_TEXTURE_COORD_ARRAY));
    GL_CHECK(glEnable(GL_TEXTURE_2D));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, m_texture));
    drawStrip(quad, colours);
    // The reflection has fixed colours; shade and alpha do not reach it.
    if (reflection)
        drawStrip(mirror, kReflectionColours);
    GL_CHECK(glDisable(GL_TEXTURE_2D));
    GL_CHECK(glDisableClientState(GL_VERTEX_ARRAY));
    GL_CHECK(glDisableClientState(GL_COLOR_ARRAY));
    GL_CHECK(glDisableClientState(GL_TEXTURE_COORD_ARRAY));
    transform.pop();
    // pop changes only the transform's own stack, so GL has to be given the restored matrix as
    // well.
    transform.loadModelView();
}

void VUVTexture::placeQuad(VUVTransform& transform, float x, float y, float z, float scale, float angle)
{
    transform.translate(x, y, z - kCoverDepth);
    transform.scale(scale, scale, scale);
    transform.rotate(angle, 0, 1, 0);
    // Has to come after the three steps above, as the box is projected through the matrix they
    // build.
    calcCollisionBox(transform);
}

void VUVTexture::calcCollisionBox(const VUVTransform& transform)
{
    const float halfX = m_shapeFlag ? 127.0f : 80.0f;
    const float halfY = m_shapeFlag ? 80.0f : 127.0f;
    const float span = m_shapeFlag ? 161.0f : 255.0f;
    // Shifts the box along y. With the flag set and a width of 256, (256 - 161) / 2 = 47.5 is cut
    // to 47, so the box spans y -33 to 127, towards the reflection's side.
    const float d = std::trunc((m_imageWidth - span) / 2);
    const float local[4][2] = {
        { -halfX, d - halfY }, { halfX, d - halfY }, { -halfX, d + halfY }, { halfX, d + halfY }
    };
    // Cleared first, so that a corner that cannot be projected leaves no box rather than a mix of
    // old and new corners.
    m_hasBox = false;
    for (int i = 0; i < 4; ++i) {
        float window[3];
        if (!transform.gluProject(local[i][0], local[i][1], 0, window))
            return;
        m_corner[i][0] = window[0];
        m_corner[i][1] = kViewHeight - window[1];
    }
    m_hasBox = true;
}

bool VUVTexture::pointInRect(float x, float y) const
{
    if (!m_hasBox || VUVData::isClosing())
        return false;
    const float(*c)[2] = m_corner;
    // The two triangles share the diagonal c1 to c2 and together cover the four-sided box, also
    // when the turn has skewed it.
    return pointInTriangle(x, y, c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1]) ||
        pointInTriangle(x, y, c[1][0], c[1][1], c[2][0], c[2][1], c[3][0], c[3][1]);
}

} // namespace vuv
