#pragma once
// The trophy screen's carousel and trophy grid as arithmetic, in the
// overlay's 480 x 320 pixels. The carousel position is a multiple of 120 at
// rest, one card a 120 pixels; slot 0 holds game 0 in the middle and the
// games alternate around it (slot 1 game 2, slot -1 game 1, slot 2 game 4,
// slot -2 game 3, ...). A card's grid has 4 columns of 74-pixel cells seen
// through the window y 130 to 278 (148 pixels), scrolled by an offset
// between 148 - 74 x rows and 0.

namespace orvix {

class TrophyCarousel
{
public:
    static constexpr int kCardWidth = 120;
    static constexpr int kColumns = 4;
    static constexpr int kCell = 74;
    static constexpr int kGridTop = 130;
    static constexpr int kGridHeight = 148;
    // A tap beside the cells, in the tap box but right of the fourth column.
    static constexpr int kNoCell = -2;

    struct Slot
    {
        int slot; // the card in the middle
        int rest; // -60 .. 60: how far the carousel is past it
    };

    // p = 120 x slot + rest.
    static Slot SplitPosition(int p);
    static int GameOfSlot(int slot);
    // The position snapped to the nearest card (halves away from 0) within
    // the cards of that many games.
    static int Snap(int p, int games);
    // Rows of a grid of that many trophies.
    static int Rows(int trophies);
    // The offset within 148 - 74 x rows .. 0.
    static int ClampScroll(int scroll, int rows);
    // How far the scroll-bar thumb is down its track; for grids that scroll
    // (rows above 2).
    static int ThumbOffset(int scroll, int rows);
    // The grid offset of the thumb dragged to y (rows above 2).
    static int ScrollOfThumb(int y, int rows);
    // The trophy under a tap: its index (possibly past the last trophy), -1
    // outside the tap box, kNoCell in the box right of the fourth column.
    static int TrophyAt(int x, int y, int scroll);
};

} // namespace orvix
