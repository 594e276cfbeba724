/*
 * Keeps the position of a two-row paged grid and the animation of a picked cell, as plain numbers
 * without drawing. A set-up fixes the measures; DragTo then moves scroll, TrackDrag derives the
 * speed from it, Snap chooses the page from speed and distance, and Glide brings scroll to that
 * page frame by frame. A flight runs beside this through StartFlight, StepFlight and StepLanding,
 * which share picked and flyScale. A set-up has to come first, since the drag limits and page
 * steps rest on its measures.
 */
#include "NEW_STYLE_Game/OrvixState/ProfilePicker.h"

#include "NEW_STYLE_Game/OrvixCountryCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvix {

namespace {

// A drag step or frame of at most this many pixels is slow.
constexpr int kSlowStep = 2;
constexpr int kGlideStep = 20;
constexpr float kLandingStep = 0.1f;
// The picked place's size, as drawn.
constexpr float kPickSize = 53;
constexpr int kDotPitch = 15;

} // namespace

void ProfilePicker::Reset()
{
    scroll = lastScroll = lastTouchX = page = slowFrames = velocity = 0;
    picked = -1;
    dragging = dragMoved = flying = landing = leftArrowHeld = rightArrowHeld = false;
    longPress = false;
    longPressFrames = 0;
}

void ProfilePicker::SetUp(const Layout& layout, int items)
{
    Reset();
    left = layout.left;
    top = layout.top;
    cellSize = layout.cellSize;
    cellGap = layout.cellGap;
    perPage = layout.perPage;
    visibleWidth = layout.visibleWidth;
    drawWidth = layout.drawWidth;
    pageWidth = layout.pageWidth;
    // The columns plus this extra space must add up to pageWidth, or later pages would not start
    // at left: avatars give 5 x 76 + 20 = 400, countries 4 x 96 + 54 = 438.
    pageExtra = layout.pageGaps * cellGap;
    rowPitch = cellSize + layout.rowSpace;
    baseScale = layout.baseScale;
    endScale = kPickSize / layout.pickedFrom;
    itemCount = items;
    pageCount = (items + perPage - 1) / perPage;
    totalWidth = pageCount * pageWidth;
    dotY = 255;
}

void ProfilePicker::SetUpAvatars(int avatarCount)
{
    // Five columns of two avatars a page, behind the photo cell.
    static constexpr Layout kAvatars{ 60, 101, 56, 20, 10, 360, 360, 400, 1, 10, 0.875f, 64 };
    // The photo cell makes at least one item and so one page, which keeps the lower scroll limit,
    // pageWidth - totalWidth, from rising above 0.
    SetUp(kAvatars, std::max(avatarCount, 0) + 1);
    dotX = (486 - kDotPitch * pageCount) / 2;
    deleteMode = exitPending = false;
}

void ProfilePicker::SetUpCountries(int country)
{
    // Four columns of two flags a page; the cell just past the window is drawn.
    static constexpr Layout kCountries{ 57, 101, 78, 18, 8, 366, 367, 438, 3, 0, 1.0f, 78 };
    SetUp(kCountries, kCountryCount);
    dotX = 160;
    pickedSlot = country;
}

int ProfilePicker::CellX(int cell) const
{
    return left + scroll + cell / 2 * (cellSize + cellGap) + pageExtra * (cell / perPage);
}

int ProfilePicker::CellY(int cell) const
{
    return top + rowPitch * (cell % 2);
}

bool ProfilePicker::IsCellVisible(int cell) const
{
    const int x = CellX(cell);
    return x + cellSize >= left && x < left + drawWidth;
}

int ProfilePicker::FirstDrawnCell() const
{
    // scroll is never positive, so the division rounds down to the page at the window's left: with
    // avatars, -500 gives page 1 and first cell 10.
    return std::min(-scroll / pageWidth * perPage, itemCount);
}

int ProfilePicker::EndDrawnCell() const
{
    return std::min(FirstDrawnCell() + 2 * perPage, itemCount);
}

void ProfilePicker::PageUp()
{
    page = std::max(page - 1, 0);
}

void ProfilePicker::PageDown()
{
    page = std::min(page + 1, pageCount - 1);
}

void ProfilePicker::StartDrag(int x)
{
    dragging = true;
    lastTouchX = x;
}

bool ProfilePicker::EndDrag()
{
    dragging = false;
    Snap();
    if (!dragMoved)
        return true;
    dragMoved = longPress = false;
    return false;
}

void ProfilePicker::DragTo(int x)
{
    lastScroll = scroll;
    scroll = std::clamp(scroll + x - lastTouchX, pageWidth - totalWidth, 0);
    if (std::abs(x - lastTouchX) > 1) {
        dragMoved = true;
        flying = landing = false;
        slowFrames = 0;
        picked = -1;
        longPressFrames = 0;
    }
    lastTouchX = x;
}

void ProfilePicker::TrackDrag()
{
    velocity = scroll - lastScroll;
    lastScroll = scroll;
    slowFrames = std::abs(velocity) <= kSlowStep ? slowFrames + 1 : 0;
}

void ProfilePicker::Snap()
{
    // Positive when the grid went towards the next page.
    const int d = -page * pageWidth - scroll;
    // A release without a slow frame just before it turns the page only if speed and displacement
    // agree. After a slow frame distance decides: on avatar page 0, scroll -200 gives d = 200,
    // more than 180, so page 1 follows.
    if (slowFrames < 1) {
        if (d > 0 && velocity < 0)
            PageDown();
        else if (d < 0 && velocity > 0)
            PageUp();
    } else if (d > visibleWidth / 2) {
        PageDown();
    } else if (d < -visibleWidth / 2) {
        PageUp();
    }
}

void ProfilePicker::Glide()
{
    const int target = -page * pageWidth;
    const int d = target - scroll;
    // The drag's speed serves for one step, as it is zeroed below. From -200 towards -400 at speed
    // -30, scroll goes to -230, then by 20 to -390, and the last 10 are covered by setting the
    // target.
    const int step = std::abs(velocity) > kSlowStep ? velocity : d >= 1 ? kGlideStep : -kGlideStep;
    if (std::abs(d) < std::abs(step))
        scroll = target;
    else
        scroll = std::clamp(scroll + step, pageWidth - totalWidth, 0);
    velocity = 0;
}

void ProfilePicker::StartFlight(int cell, int column, const _TouchRect& target)
{
    picked = cell;
    flyX = float(left + column * (cellSize + cellGap));
    flyY = float(top + rowPitch * (cell % 2));
    flying = true;
    landing = false;
    flyScale = baseScale;
    flyDX = std::fabs(target.x - flyX);
    flyDY = std::fabs(target.y - flyY);
}

bool ProfilePicker::StepFlight(const _TouchRect& target)
{
    const float stepX = flyDX / 3;
    // The steps are thirds of the starting distance: from x 60 to 360 the cell stands at 160, 260
    // and 360, and the fourth call reports arrival. No horizontal distance means arrival at once.
    // flyY only decreases, so the target is taken to lie above the cell.
    if (stepX > 0 && std::fabs(flyX - target.x) >= stepX) {
        flyX += flyX > target.x ? -stepX : stepX;
        flyY -= flyDY / 3;
        flyScale += (endScale - baseScale) / 3;
        return false;
    }
    flying = false;
    landing = true;
    flyScale = 0;
    return true;
}

void ProfilePicker::StepLanding()
{
    // The scale starts at 0, so an avatar with full size 0.875 lands in nine steps.
    flyScale += kLandingStep;
    if (flyScale >= baseScale) {
        landing = false;
        picked = -1;
    }
}

} // namespace orvix
