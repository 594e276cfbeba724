#pragma once
// The overlay's 2D layer without GL (header only): every call a screen,
// font or sprite makes is kept in order with its arguments as given (no
// clipping), for tests, fuzz targets and benchmarks. Like the GL layer, a
// textured region drawn with m_bUseColor clear sets m_color to opaque white;
// a region records the colour it is drawn in and whether it was tinted.
// BeginScale and EndScale are kept too (SCALE, UNSCALE).
// clear() keeps the storage, so a frame recorded again allocates nothing.

#include "System/COrvixGraphics.h"

#include <cstdint>
#include <vector>

namespace testsupport {

class RecordingOverlayGraphics : public orvix::COrvixGraphics
{
public:
    enum Kind
    {
        REGION,
        RECT,
        CLIP,
        LINE,
        TRIANGLE,
        SCALE,
        UNSCALE
    };
    struct Call
    {
        Kind kind = REGION;
        const orvix::COrvixImage* image = nullptr;
        int srcX = 0, srcY = 0;
        int w = 0, h = 0; // the region's size; a rectangle's or clip's size
        int transform = 0;
        int x = 0, y = 0;
        uint32_t colour = 0;
        bool tint = false;
        float scaleX = 1, scaleY = 1; // a scale's factors, around (x, y)
    };

    RecordingOverlayGraphics()
    {
        m_clip = { 0, 0, 480, 320 };
        m_savedClip = m_clip;
    }

    void SetClip(int x, int y, int w, int h) override
    {
        m_clip = { x, y, x + w, y + h };
        Call call;
        call.kind = CLIP;
        Place(call, x, y, w, h);
        calls.push_back(call);
    }
    void ResetClip() override { SetClip(0, 0, 480, 320); }
    void DrawRegion(orvix::COrvixImage* image, int srcX, int srcY, int w, int h, int transform, int x, int y,
                    uint32_t) override
    {
        if (!m_bUseColor)
            m_color = kWhite;
        Call call;
        call.image = image;
        call.srcX = srcX;
        call.srcY = srcY;
        call.transform = transform;
        call.tint = m_bUseColor;
        Place(call, x, y, w, h);
        calls.push_back(call);
    }
    void DrawRegion_NoClip_NoTranslat(orvix::COrvixImage* image, int srcX, int srcY, int w, int h, int transform, int x,
                                      int y, uint32_t anchor) override
    {
        DrawRegion(image, srcX, srcY, w, h, transform, x, y, anchor);
    }
    void FillRect(int x, int y, int w, int h) override { Record(RECT, x, y, w, h); }
    void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override { Record(LINE, x1, y1, x2, y2); }
    void FillTriangle(int x1, int y1, int x2, int y2, int, int) override { Record(TRIANGLE, x1, y1, x2, y2); }
    void BeginScale(float sx, float sy, int cx, int cy) override
    {
        Call call;
        call.kind = SCALE;
        Place(call, cx, cy, 0, 0);
        call.scaleX = sx;
        call.scaleY = sy;
        calls.push_back(call);
    }
    void EndScale() override { Record(UNSCALE, 0, 0, 0, 0); }

    // The calls of one kind, in order.
    std::vector<Call> Of(Kind kind) const
    {
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.kind == kind)
                found.push_back(call);
        return found;
    }
    std::vector<Call> Regions() const { return Of(REGION); }
    void clear() { calls.clear(); }

    std::vector<Call> calls;

private:
    void Place(Call& call, int x, int y, int w, int h) const
    {
        call.x = x;
        call.y = y;
        call.w = w;
        call.h = h;
        call.colour = m_color;
    }
    // Lines and triangles keep their first two points in x, y, w, h.
    void Record(Kind kind, int a, int b, int c, int d)
    {
        Call call;
        call.kind = kind;
        Place(call, a, b, c, d);
        calls.push_back(call);
    }
};

} // namespace testsupport
