#pragma once
// How far the messages screen's list or text is scrolled, and the finger
// and glide that move it. The screen applies each new offset itself (a list
// and a text clamp differently: ListOffset, TextOffset). A drag follows the
// finger one to one; after release the content glides at the last frame's
// speed, slowing by 5 pixels a frame down to 5, then by 1 until it comes to
// rest on a multiple of the row height (a speed of 1 keeps going until it
// does), or where it can move no further. Integer pixels; nothing is
// allocated.

namespace orvix {

class MessageScroll
{
public:
    explicit MessageScroll(int rowHeight) : m_rowHeight(rowHeight) { }

    // A list of count rows under a window of visibleRows: 0 .. rowHeight x
    // (count - visibleRows), 0 while the list fits.
    static int ListOffset(int offset, int count, int rowHeight, int visibleRows);
    // A text of lines under a window of visible lines of that height and
    // spacing: 0 .. (lines - visible) x lineHeight - lineSpacing, 0 while
    // the text fits.
    static int TextOffset(int offset, int lines, int visible, int lineHeight, int lineSpacing);
    // The furthest offset of such a text; 0 while it fits.
    static int TextMax(int lines, int visible, int lineHeight, int lineSpacing);

    // The offset applied (already clamped).
    void Set(int offset) { m_offset = offset; }
    int Offset() const { return m_offset; }

    void Press(int y);
    // The offset the finger asks for at y (the screen applies it).
    int Drag(int y);
    // The drag ends; whether the finger moved more than 2 pixels in a step
    // since it began.
    bool Release();
    bool Dragging() const { return m_dragging; }
    // A drag's speed, before the glide sets in (zero after a tap).
    int Velocity() const { return m_velocity; }
    void Stop() { m_velocity = 0; }

    // Once a frame while dragging: the speed of this frame's movement.
    void Track();
    // Once a frame after release, while Velocity() is not 0: the screen
    // applies Offset() + Velocity(), then the speed slows or stops.
    void Glided(int previousOffset);

private:
    const int m_rowHeight;
    int m_offset = 0;
    int m_lastOffset = 0;
    int m_lastTouchY = 0;
    bool m_dragging = false;
    bool m_dragMoved = false;
    int m_velocity = 0;
};

} // namespace orvix
