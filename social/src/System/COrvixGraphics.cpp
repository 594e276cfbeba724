/*
 * Keeps one saved clip, turns an anchored whole image into a DrawRegion call, and cuts lines to
 * the clip before a subclass draws them unchecked. The subclass supplies the pixels and the clip
 * changes through virtual calls.
 */
#include "System/COrvixGraphics.h"

#include "System/COrvixImage.h"

#include <cstdint>

namespace orvix {

namespace {

enum OutCode
{
    ABOVE = 1,
    BELOW = 2,
    RIGHT_OF = 4,
    LEFT_OF = 8
};

// Code 0 means inside. The far edges are outside: with a width of 10, x = 10 gives RIGHT_OF and x
// = 9 does not.
int CodeOf(int64_t x, int64_t y, int64_t width, int64_t height)
{
    int code = y < 0 ? ABOVE : (y >= height ? BELOW : 0);
    return code | (x >= width ? RIGHT_OF : (x < 0 ? LEFT_OF : 0));
}

} // namespace

void COrvixGraphics::SaveClip()
{
    m_savedClip = m_clip;
}

void COrvixGraphics::LoadClip()
{
    // SetClip takes a size, so the saved corners become width and height again; going through it
    // lets a subclass see the change.
    SetClip(m_savedClip.x1, m_savedClip.y1, m_savedClip.x2 - m_savedClip.x1, m_savedClip.y2 - m_savedClip.y1);
}

void COrvixGraphics::DrawImage(COrvixImage* image, int x, int y, int anchor)
{
    if (!image)
        return;
    const int width = image->GetWidth(), height = image->GetHeight();
    if (anchor & HCENTER)
        x -= width / 2;
    else if (anchor & RIGHT)
        x -= width;
    if (anchor & VCENTER)
        y -= height / 2;
    else if (anchor & BOTTOM)
        y -= height;
    DrawRegion(image, 0, 0, width, height, 0, x, y, 0);
}

bool COrvixGraphics::DrawLine(int x1, int y1, int x2, int y2)
{
    if (!ClipLine(m_clip, x1, y1, x2, y2))
        return false;
    DrawLine_NoClip_NoTranslat(x1, y1, x2, y2);
    return true;
}

bool COrvixGraphics::ClipLine(const COrvixRect& clip, int& x1, int& y1, int& x2, int& y2)
{
    // Relative to the clip's origin; 64-bit so that no product overflows.
    const int64_t width = int64_t(clip.x2) - clip.x1, height = int64_t(clip.y2) - clip.y1;
    int64_t x0 = int64_t(x1) - clip.x1, y0 = int64_t(y1) - clip.y1;
    int64_t xe = int64_t(x2) - clip.x1, ye = int64_t(y2) - clip.y1;
    int code0 = CodeOf(x0, y0, width, height), codeE = CodeOf(xe, ye, width, height);
    // Each move settles one side of one end for good, so eight suffice.
    for (int moves = 0; code0 | codeE; ++moves) {
        // A shared side means the segment misses the clip. Past this test the ends differ along
        // the axis being cut, so no division below is by zero.
        if ((code0 & codeE) || moves == 8)
            return false;
        const bool firstEnd = code0 != 0;
        const int code = firstEnd ? code0 : codeE;
        int64_t x, y;
        if (code & ABOVE) {
            x = x0 - y0 * (xe - x0) / (ye - y0);
            y = 0;
        } else if (code & BELOW) {
            // The crossing is taken at height, but the end lands on the last inside row: in a 10 x
            // 10 clip, (0,0)-(20,20) first ends at (10,9), then the right side cuts it to (9,9).
            x = x0 + (xe - x0) * (height - y0) / (ye - y0);
            y = height - 1;
        } else if (code & RIGHT_OF) {
            y = y0 + (ye - y0) * (width - x0) / (xe - x0);
            x = width - 1;
        } else {
            y = y0 - x0 * (ye - y0) / (xe - x0);
            x = 0;
        }
        if (firstEnd) {
            x0 = x, y0 = y;
            code0 = CodeOf(x0, y0, width, height);
        } else {
            xe = x, ye = y;
            codeE = CodeOf(xe, ye, width, height);
        }
    }
    x1 = int(x0 + clip.x1), y1 = int(y0 + clip.y1);
    x2 = int(xe + clip.x1), y2 = int(ye + clip.y1);
    return true;
}

} // namespace orvix
