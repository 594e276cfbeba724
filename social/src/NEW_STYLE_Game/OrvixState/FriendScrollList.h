#pragma once
// One of the friends screen's three scrolling lists (friends, common games,
// one game's trophies): rows of a fixed height under a window of a few
// rows. A finger drags the list (a step of more than 2 pixels makes the
// release a drag's end rather than a tap); a release leaves it coasting at
// the last frame's speed, slowing by the window's row count a frame, then
// by 1, until a row boundary lies at the window's top. The comparison
// lists also have a scroll-bar thumb to drag. Integer pixels throughout;
// nothing is allocated.

#include <climits>

namespace orvix {

struct _event;

class FriendScrollList
{
public:
    // What a touch did, for the screen to finish.
    enum Outcome
    {
        NotTaken, // the screen's other handling may have it
        Taken, // result 1
        DragEnded, // the finger moved: result 0, nothing selected
        Tapped, // a release without movement: the screen selects
    };
    // TapRow outside the rows' rectangle.
    static constexpr int kNoRow = INT_MIN;

    FriendScrollList(int visibleRows, int rowHeight, int top, int barX, bool hasBar);

    // The row count; the offset stays until the next ChangeOffset clamps it.
    void SetCount(int count) { m_count = count; }
    // The offset clamped to 0 .. (count - visibleRows) x rowHeight (0 for a
    // list shorter than its window); the thumb follows when it scrolls.
    void ChangeOffset(int offset);
    // Press, held and release; thumbGrabbed is the screen's flag of a
    // dragged thumb.
    Outcome HandleTouch(const _event& event, bool& thumbGrabbed);
    // The row under a tap in the rows' rectangle (possibly past the last
    // row), or kNoRow.
    int TapRow(int x, int y) const;
    // Once a frame: the drag's speed, or the coasting.
    void Update();
    void Stop() { m_velocity = 0; }

    int Count() const { return m_count; }
    int Offset() const { return m_offset; }
    int ThumbPos() const { return m_thumbPos; }
    int Velocity() const { return m_velocity; }
    int Top() const { return m_top; }
    int BarX() const { return m_barX; }
    int VisibleRows() const { return m_visibleRows; }
    int RowHeight() const { return m_rowHeight; }
    bool Scrolls() const { return m_count > m_visibleRows; }

private:
    int WindowHeight() const { return m_visibleRows * m_rowHeight; }
    Outcome Press(int x, int y, bool& thumbGrabbed);
    Outcome Held(int y, bool thumbGrabbed);
    Outcome Release(bool& thumbGrabbed);

    const int m_visibleRows; // also the coasting's deceleration
    const int m_rowHeight;
    const int m_top;
    const int m_barX;
    const bool m_hasBar;
    int m_count = 0;
    int m_thumbPos = 0;
    int m_offset = 0;
    int m_lastOffset = 0;
    int m_lastY = 0;
    bool m_dragging = false;
    bool m_moved = false;
    int m_velocity = 0;
};

} // namespace orvix
