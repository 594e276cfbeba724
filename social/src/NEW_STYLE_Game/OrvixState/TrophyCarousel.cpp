/*
 * Converts between positions, games, scroll offsets and touches, without any state: callers keep
 * the values and pass them in. SplitPosition and GameOfSlot lead from a position to a game, Snap
 * puts a released position on an existing card, and the scroll functions map the grid's offset to
 * the thumb and back.
 */
#include "NEW_STYLE_Game/OrvixState/TrophyCarousel.h"

#include <algorithm>
#include <cassert>

namespace orvix {

namespace {

constexpr int kHalfCard = TrophyCarousel::kCardWidth / 2;
// The thumb's track.
constexpr int kTrack = 134;
constexpr int kThumbTop = 136;
// The tap box: 90 < x <= 399, 130 < y <= 279.
constexpr int kTapLeft = 90;
constexpr int kTapRight = 399;
constexpr int kTapBottom = 279;

// The grid's height beyond its window: what it scrolls.
int Overflow(int rows)
{
    return TrophyCarousel::kCell * rows - TrophyCarousel::kGridHeight;
}

} // namespace

TrophyCarousel::Slot TrophyCarousel::SplitPosition(int p)
{
    // Division truncates towards 0, so rest can reach 119 either way and is folded to the nearer
    // card: -70 becomes slot -1 with rest 50.
    Slot s{ p / kCardWidth, p % kCardWidth };
    if (s.rest < -kHalfCard) {
        --s.slot;
        s.rest += kCardWidth;
    } else if (s.rest > kHalfCard) {
        ++s.slot;
        s.rest -= kCardWidth;
    }
    return s;
}

int TrophyCarousel::GameOfSlot(int slot)
{
    return slot >= 0 ? 2 * slot : -2 * slot - 1;
}

int TrophyCarousel::Snap(int p, int games)
{
    const int slot = p >= 0 ? (p + kHalfCard) / kCardWidth : (p - kHalfCard) / kCardWidth;
    // Four games fill slots -2 to 1, so position 300 snaps to 120. No games leave only slot 0.
    return std::clamp(slot, -(games / 2), (games - 1) / 2) * kCardWidth;
}

int TrophyCarousel::Rows(int trophies)
{
    assert(trophies >= 0);
    return (trophies + kColumns - 1) / kColumns;
}

int TrophyCarousel::ClampScroll(int scroll, int rows)
{
    return std::clamp(scroll, std::min(0, -Overflow(rows)), 0);
}

int TrophyCarousel::ThumbOffset(int scroll, int rows)
{
    assert(Overflow(rows) > 0);
    return static_cast<int>(scroll * -kTrack / static_cast<float>(Overflow(rows)));
}

int TrophyCarousel::ScrollOfThumb(int y, int rows)
{
    assert(Overflow(rows) > 0);
    // The inverse of ThumbOffset: with 3 rows, y 203 gives -67 x 74 / 134 = -37.
    return ClampScroll(static_cast<int>((kThumbTop - y) * Overflow(rows) / static_cast<float>(kTrack)), rows);
}

int TrophyCarousel::TrophyAt(int x, int y, int scroll)
{
    if (x <= kTapLeft || x > kTapRight || y <= kGridTop || y > kTapBottom)
        return -1;
    const int column = (x - kTapLeft) / kCell;
    if (column >= kColumns)
        return kNoCell;
    // Taking the scroll off finds the row in the whole grid: x 250, y 220 at scroll -74 is column
    // 2, row 2, trophy 10.
    return kColumns * ((y - scroll - kGridTop) / kCell) + column;
}

} // namespace orvix
