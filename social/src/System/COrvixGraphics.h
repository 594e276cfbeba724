#pragma once
// The overlay's 2D drawing interface. The logical screen is 480 x 320 in
// landscape, x to the right and y down from the top left; colours are
// 0xAARRGGBB. Screens set m_color, m_bUseColor (tint textured regions with
// m_color) and m_bMirror (a reflection under textured regions) directly and
// clear the two flags afterwards. Drawing anchors: 1 centre horizontally,
// 8 right-align, 2 centre vertically, 0x20 bottom-align (4 left and 16 top
// are the defaults).
//
// Transforms of DrawRegion (0-7): which source corner lands on which corner
// of the quad (TL, BL, BR, TR):
//   0: TL BL BR TR   1: BL TL TR BR   2: TR BR BL TL   3: BR TR TL BL
//   4: BR BL TL TR   5: TR TL BL BR   6: BL BR TR TL   7: TL TR BR BL
// Transforms 4-7 turn the region, so it covers h x w on screen.

#include <cstdint>

namespace orvix {

class COrvixImage;

// A rectangle x1 <= x < x2, y1 <= y < y2.
struct COrvixRect
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const COrvixRect& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

class COrvixGraphics
{
public:
    enum Anchor
    {
        HCENTER = 1,
        VCENTER = 2,
        LEFT = 4,
        RIGHT = 8,
        TOP = 16,
        BOTTOM = 32
    };
    static constexpr uint32_t kWhite = 0xFFFFFFFF;

    virtual ~COrvixGraphics() = default;

    virtual void SetClip(int x, int y, int w, int h) = 0;
    virtual void ResetClip() = 0;
    // One saved clip, shared by every caller (scaling uses it too).
    virtual void SaveClip();
    virtual void LoadClip();
    // The anchor argument is the sprite's own value; the layer ignores it.
    virtual void DrawRegion(COrvixImage* image, int srcX, int srcY, int w, int h, int transform, int x, int y,
                            uint32_t anchor) = 0;
    // The whole image at (x, y) placed by the anchor.
    virtual void DrawImage(COrvixImage* image, int x, int y, int anchor);
    virtual void DrawRegion_NoClip_NoTranslat(COrvixImage* image, int srcX, int srcY, int w, int h, int transform,
                                              int x, int y, uint32_t anchor) = 0;
    virtual void FillRect(int x, int y, int w, int h) = 0;
    // Clipped to the clip rectangle; false when nothing is left.
    virtual bool DrawLine(int x1, int y1, int x2, int y2);
    virtual void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) = 0;
    virtual void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) = 0;
    virtual void BeginDraw2D(int /*width*/, int /*height*/) { }
    virtual void EndDraw2D() { }
    virtual void BeginScale(float /*sx*/, float /*sy*/, int /*cx*/, int /*cy*/) { }
    virtual void EndScale() { }
    virtual void BeginScaleIn3D(float /*sx*/, float /*sy*/, int /*cx*/, int /*cy*/) { }
    virtual void EndScaleIn3D() { }
    virtual void EnableBatch(bool /*enable*/) { }
    virtual void BeginDraw3D() { }
    virtual void EndDraw3D() { }
    // Moves what follows in the 3D mode (the screen's perspective carousel).
    virtual void Translate3D(float /*x*/, float /*y*/, float /*z*/) { }
    virtual void BeginRotate(float /*degrees*/, int /*cx*/, int /*cy*/) { }
    virtual void EndRotate() { }

    const COrvixRect& GetClip() const { return m_clip; }

    // Cohen-Sutherland clipping of the segment to the clip rectangle, in
    // integer steps that truncate; false when nothing is left.
    static bool ClipLine(const COrvixRect& clip, int& x1, int& y1, int& x2, int& y2);

    uint32_t m_color = 0xFF000000;
    bool m_bUseColor = false;
    bool m_bMirror = false;

protected:
    COrvixGraphics() = default;
    COrvixGraphics(const COrvixGraphics&) = delete;
    COrvixGraphics& operator=(const COrvixGraphics&) = delete;

    COrvixRect m_clip;
    COrvixRect m_savedClip;
};

} // namespace orvix
