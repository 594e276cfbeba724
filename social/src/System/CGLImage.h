#pragma once
// An image made from a ".gtx" texture (sprite and font atlases: nearest
// filtering, rows stored bottom first) or from PNG bytes (pictures: a square
// texture, linear filtering, drawn upright by transform 1). Made and
// destroyed with the GL context current.

#include "System/COrvixImage.h"

namespace orvix {

class COrvixStream;

class CGLImage : public COrvixImage
{
public:
    // An empty image: null, no texture.
    CGLImage() = default;
    // Reads a ".gtx" texture from the stream's position and closes the
    // stream. A refused file (logged, naming it) gives a null image.
    CGLImage(COrvixStream& stream, bool flip, const char* name = nullptr);
    // Decodes a picture. Never null; bytes that do not decode give texture 0
    // and a 64 x 64 size, and a log line naming the picture as `what` says
    // (OVQDecodePng).
    CGLImage(const char* png, int length, const char* what = nullptr);
    ~CGLImage() override;

    bool IsNull() const { return m_bNull; }

    // Decodes and uploads a picture; width and height get the texture's side.
    // 0, logged naming the picture as `what` says, when the bytes do not
    // decode.
    static GLuint GenTextureFromPNGBuf(const char* png, int length, int& width, int& height,
                                       const char* what = nullptr);

private:
    bool m_bNull = true;
};

} // namespace orvix
