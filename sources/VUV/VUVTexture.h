#pragma once
// A cover of the catalogue: an encoded picture made into a GL texture, drawn
// as a quad (optionally with a floor reflection), with the hit box of its last
// drawing in window coordinates. The picture is stretched over a square of
// side the smallest power of two, at least 64, not below its width nor its
// height, so texture coordinates 0..1 show all of it. Needs a current GL ES
// 1.1 context from construction to destruction.

#include "VUV/VUVImage.h"
#include "VUV/VUVTransform.h"

#include <GLES/gl.h>

#include <cstdint>
#include <vector>

namespace vuv {

class VUVTexture
{
public:
    enum Format
    {
        FORMAT_RGBA8888 = 0,
        FORMAT_RGB888 = 2,
        FORMAT_RGBA5551 = 3,
    };

    // Bytes of every live texture.
    static int32_t totalUsedMemory;

    // Bytes that do not decode (the decoder names the file they were read
    // from), or a format not listed above, make no texture: name 0, nothing
    // counted, a size of 0 x 0.
    VUVTexture(const uint8_t* bytes, int length, bool shapeFlag, int format, const char* file = kUnnamedImage);
    ~VUVTexture();
    VUVTexture(const VUVTexture&) = delete;
    VUVTexture& operator=(const VUVTexture&) = delete;

    // Draws the quad centred at (x, y, z - 560), scaled, turned by angle
    // degrees about the y axis, in colour (shade, shade, shade, alpha); with
    // the reflection under it. The model-view matrix is left as it was.
    void paint(VUVTransform& transform, float x, float y, float z, float scale, float angle, float alpha, float shade,
               bool reflection);
    // The quad's model-view (translated to (x, y, z - 560), scaled, turned)
    // on top of the transform's stack, and its hit box under it; no GL.
    void placeQuad(VUVTransform& transform, float x, float y, float z, float scale, float angle);
    // Whether a point of the portrait view (y downwards) lies in the hit box
    // of the last paint; never before the first one, nor while the catalogue
    // closes.
    bool pointInRect(float x, float y) const;
    // The hit box of the quad under the transform's current matrices; run by
    // paint.
    void calcCollisionBox(const VUVTransform& transform);

    GLuint name() const { return m_texture; }
    int side() const { return m_side; }
    int32_t memory() const { return m_memory; }
    float imageWidth() const { return m_imageWidth; }
    float imageHeight() const { return m_imageHeight; }

    static int sideFor(int width, int height);
    // The picture bilinearly stretched to side x side RGBA8, rows top first.
    static std::vector<uint8_t> stretch(const VUVImage& image, int side);
    // RGBA8 pixels packed in place into the format's layout (a prefix of the
    // buffer): RGB888 drops alpha; RGBA5551 takes the top five bits of each
    // colour and one bit for alpha not 0, as native 16-bit words.
    static void convertPixels(std::vector<uint8_t>& pixels, int format);
    static int bytesPerPixel(int format);

private:
    void upload(const VUVImage& image, int format);

    float m_imageWidth = 0;
    float m_imageHeight = 0;
    bool m_shapeFlag;
    GLuint m_texture = 0;
    int m_side = 0;
    // Hit-box corners c0..c3 in view coordinates (x, y); valid once painted.
    float m_corner[4][2] = {};
    bool m_hasBox = false;
    int32_t m_memory = 0;
};

} // namespace vuv
