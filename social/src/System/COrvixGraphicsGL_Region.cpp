// COrvixGraphicsGL: textured regions, their clipping and their reflection.
#include "System/COrvixGraphicsGL.h"

#include "System/COrvixGraphicsGLShared.h"
#include "System/COrvixImage.h"

namespace orvix {

using namespace gl2d;

namespace {

enum SourceCorner
{
    TL,
    BL,
    BR,
    TR
};

// The source corner on each corner of the quad (TL, BL, BR, TR) by transform.
constexpr SourceCorner kCorners[8][4] = {
    { TL, BL, BR, TR }, { BL, TL, TR, BR }, { TR, BR, BL, TL }, { BR, TR, TL, BL },
    { BR, BL, TL, TR }, { TR, TL, BL, BR }, { BL, BR, TR, TL }, { TL, TR, BR, BL },
};

enum TransformFlag
{
    FLIP_H = 1,
    FLIP_V = 2,
    ROTATE = 4
};

// The flips and turn of each transform as the corner table draws it, which
// clipping follows: with ROTATE the source's rows become screen columns, its
// bottom row leftmost (FLIP_V: its top row), and its columns screen rows, its
// left column on top (FLIP_H: its right column).
// clang-format off
constexpr int kFlags[8] = {
    0, FLIP_V, FLIP_H, FLIP_H | FLIP_V,
    ROTATE | FLIP_H, ROTATE | FLIP_H | FLIP_V, ROTATE, ROTATE | FLIP_V,
};
// clang-format on

// Clips one screen axis [pos, pos + extent) to [low, high): the source
// start src moves by what is cut at the low end, or by what is cut at the
// high end when the source runs backwards along the axis.
void ClipSpan(int low, int high, int& pos, int& extent, int& src, bool backwards)
{
    int cut = low - pos;
    if (cut > 0) {
        if (!backwards)
            src += cut;
        extent -= cut;
        pos = low;
    }
    cut = pos + extent - high;
    if (cut > 0) {
        if (backwards)
            src += cut;
        extent -= cut;
    }
}

bool IsTransform(int transform)
{
    return transform >= 0 && transform < 8;
}

} // namespace

void COrvixGraphicsGL::DrawRegion(COrvixImage* image, int srcX, int srcY, int w, int h, int transform, int x, int y,
                                  uint32_t anchor)
{
    if (!IsTransform(transform))
        return;
    const int flags = kFlags[transform];
    const bool flipH = flags & FLIP_H, flipV = flags & FLIP_V;
    if (flags & ROTATE) {
        ClipSpan(m_clip.x1, m_clip.x2, x, h, srcY, !flipV);
        ClipSpan(m_clip.y1, m_clip.y2, y, w, srcX, flipH);
    } else {
        ClipSpan(m_clip.x1, m_clip.x2, x, w, srcX, flipH);
        ClipSpan(m_clip.y1, m_clip.y2, y, h, srcY, flipV);
    }
    if (w > 0 && h > 0)
        DrawRegion_NoClip_NoTranslat(image, srcX, srcY, w, h, transform, x, y, anchor);
}

void COrvixGraphicsGL::DrawRegion_NoClip_NoTranslat(COrvixImage* image, int srcX, int srcY, int w, int h, int transform,
                                                    int x, int y, uint32_t /*anchor*/)
{
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0 || !IsTransform(transform))
        return;

    // The source's corners in texture coordinates: its top row at the high
    // end of t.
    const int texW = image->GetWidth(), texH = image->GetHeight();
    const GLfixed u0 = FixedRatio(srcX, texW), u1 = FixedRatio(srcX + w, texW);
    const GLfixed vTop = FixedRatio(texH - srcY, texH), vBottom = FixedRatio(texH - (srcY + h), texH);
    const GLTvertexUV source[4] = { { u0, vTop }, { u0, vBottom }, { u1, vBottom }, { u1, vTop } };
    GLTvertexUV texCoords[4];
    for (int corner = 0; corner < 4; ++corner)
        texCoords[corner] = source[kCorners[transform][corner]];

    const bool turned = kFlags[transform] & ROTATE;
    const GLfixed left = ToFixed(x), top = ToFixed(y);
    const GLfixed right = ToFixed(x + (turned ? h : w)), bottom = ToFixed(y + (turned ? w : h));
    const GLfixed z = NextDepth();
    const GLTvec3D corners[4] = { { left, top, z }, { left, bottom, z }, { right, bottom, z }, { right, top, z } };

    if (!m_bUseColor)
        m_color = kWhite;
    if (m_bBatching) {
        AddRegion(image->GetTexture(), m_color, corners, texCoords);
        return;
    }
    DrawTextured(image->GetTexture(), m_color, corners, texCoords, 1);
    if (m_bMirror) {
        // Upside down below the quad, half as high, a quarter as opaque.
        const int height = turned ? w : h;
        const GLfixed mirrored = ToFixed(y + height + height / 2);
        const GLTvec3D reflection[4] = {
            { left, mirrored, z }, { left, bottom, z }, { right, bottom, z }, { right, mirrored, z }
        };
        DrawTextured(image->GetTexture(), m_color, reflection, texCoords, 1, 4);
    }
}

void COrvixGraphicsGL::DrawTextured(GLuint texture, uint32_t color, const GLTvec3D* corners,
                                    const GLTvertexUV* texCoords, int quadCount, int alphaDivisor)
{
    GL_CHECK(glEnable(GL_TEXTURE_2D));
    GL_CHECK(glEnable(GL_BLEND));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
    GL_CHECK(glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE));
    GL_CHECK(glEnableClientState(GL_VERTEX_ARRAY));
    GL_CHECK(glEnableClientState(GL_TEXTURE_COORD_ARRAY));
    GL_CHECK(glVertexPointer(3, GL_FIXED, 0, corners));
    GL_CHECK(glTexCoordPointer(2, GL_FIXED, 0, texCoords));
    SetColor(color, alphaDivisor);
    GL_CHECK(glDrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_SHORT, m_indices));
    SetWhite();
}

} // namespace orvix
