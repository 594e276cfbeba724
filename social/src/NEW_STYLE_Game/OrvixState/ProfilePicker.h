#pragma once
// The paged grid of the profile's two pickers (avatars behind a photo cell,
// and the 83 country flags): two rows of cells dragged sideways with the
// finger, snapping to whole pages or paged by arrows, and the flight of a
// tapped item to the place of the current pick, where it lands by growing
// back in its cell.
//
// Cell i lies in column i / 2, row i % 2; each page adds its extra space, so
// at rest on page p (scroll = -p x pageWidth) the page's first column
// starts at left. The grid moves only between pageWidth - totalWidth and 0.

#include "NEW_STYLE_Game/OrvixTouchRect.h"

namespace orvix {

struct ProfilePicker
{
    // The grid's set-ups: avatarCount avatars behind the photo cell, or the
    // countries with the given one picked. Both start on the first page,
    // at rest, with nothing picked.
    void SetUpAvatars(int avatarCount);
    void SetUpCountries(int country);

    int CellX(int cell) const;
    int CellY(int cell) const;
    // Whether the cell is drawn: it reaches into the grid window.
    bool IsCellVisible(int cell) const;
    // The cells of the two pages the window may show, first and past the last.
    int FirstDrawnCell() const;
    int EndDrawnCell() const;
    // The column under an x inside the window, counted from its left.
    int Column(int x) const { return (x - left) / (cellSize + cellGap); }
    bool AtRest() const { return scroll % pageWidth == 0; }

    void PageUp();
    void PageDown();

    // A press on the grid at x starts a drag.
    void StartDrag(int x);
    // A drag step to x: the grid follows the finger; a step of more than a
    // pixel makes the drag a move and cancels a flight or a landing.
    void DragTo(int x);
    // The finger is lifted: the grid snaps (Snap). True for a tap, a drag
    // that never moved; a move forgets its press.
    bool EndDrag();
    // Once a dragged frame: the grid's speed and the frames it was slow.
    void TrackDrag();
    // On release: a finger still moving snaps the way it went; a slow one
    // snaps when the grid went more than half a window.
    void Snap();
    // Once a frame while not dragged: towards the page, at the drag's last
    // speed, then 20 pixels a frame.
    void Glide();

    // The cell flies from the tapped column towards the target.
    void StartFlight(int cell, int column, const _TouchRect& target);
    // A third of the way each frame; true on the frame it arrives (the
    // flight then turns into the landing).
    bool StepFlight(const _TouchRect& target);
    // The landed cell grows back; the pick ends at full size.
    void StepLanding();

    int scroll = 0;
    int lastScroll = 0;
    // The item shown as the current pick: an avatar slot (0 the photo cell,
    // s avatar s - 1) or a country 1 to 83.
    int pickedSlot = 0;
    int left = 0;
    int top = 0;
    int visibleWidth = 0;
    // Cells are drawn that begin before left + drawWidth.
    int drawWidth = 0;
    int pageWidth = 1;
    int totalWidth = 0;
    int itemCount = 0;
    int cellSize = 0;
    int cellGap = 0;
    // Space added after each page, and the distance of the rows.
    int pageExtra = 0;
    int rowPitch = 0;
    int lastTouchX = 0;
    bool dragging = false;
    bool dragMoved = false;
    int pageCount = 1;
    int page = 0;
    int dotX = 0;
    int dotY = 0;
    int slowFrames = 0;
    int velocity = 0;
    int perPage = 1;
    float flyX = 0;
    float flyY = 0;
    float flyDX = 0;
    float flyDY = 0;
    bool flying = false;
    // The cell being picked; -1 for none.
    int picked = -1;
    float flyScale = 0;
    bool landing = false;
    float baseScale = 1;
    float endScale = 1;
    bool leftArrowHeld = false;
    bool rightArrowHeld = false;
    // Avatars: own uploads can be deleted; a press landed outside the grid.
    bool deleteMode = false;
    bool exitPending = false;
    // Avatars: a press on a cell is being timed.
    bool longPress = false;
    int longPressFrames = 0;

private:
    // A grid's fixed measures: its window, cells, the gap columns added after
    // each page, the space between rows, an item's scale when picked and the
    // size it shrinks from in a flight.
    struct Layout
    {
        int left, top, cellSize, cellGap, perPage, visibleWidth, drawWidth, pageWidth, pageGaps, rowSpace;
        float baseScale;
        int pickedFrom;
    };
    void SetUp(const Layout& layout, int items);
    void Reset();
};

} // namespace orvix
