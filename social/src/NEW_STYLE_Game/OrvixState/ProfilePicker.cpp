#include "NEW_STYLE_Game/OrvixState/ProfilePicker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvix {

namespace {

constexpr int kAvatarsPerPage = 10;
constexpr int kCountries = 83;
constexpr int kCountriesPerPage = 8;
constexpr int kCountryPages = (kCountries + kCountriesPerPage - 1) / kCountriesPerPage;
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

void ProfilePicker::SetUpAvatars(int avatarCount)
{
    Reset();
    left = 60;
    top = 101;
    cellSize = 56;
    cellGap = 20;
    perPage = kAvatarsPerPage;
    visibleWidth = drawWidth = 360;
    pageWidth = 400;
    itemCount = std::max(avatarCount, 0) + 1;
    pageCount = (itemCount - 1 + kAvatarsPerPage) / kAvatarsPerPage;
    totalWidth = pageCount * pageWidth;
    dotX = (486 - kDotPitch * pageCount) / 2;
    dotY = 255;
    baseScale = 0.875f;
    endScale = kPickSize / 64;
    pageExtra = cellGap;
    rowPitch = cellSize + 10;
    deleteMode = exitPending = false;
}

void ProfilePicker::SetUpCountries(int country)
{
    Reset();
    left = 57;
    top = 101;
    cellSize = 78;
    cellGap = 18;
    perPage = kCountriesPerPage;
    visibleWidth = 366;
    drawWidth = visibleWidth + 1;
    pageWidth = 438;
    itemCount = kCountries;
    pageCount = kCountryPages;
    totalWidth = pageCount * pageWidth;
    dotX = 160;
    dotY = 255;
    baseScale = 1.0f;
    endScale = kPickSize / cellSize;
    pageExtra = 3 * cellGap;
    rowPitch = cellSize;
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
    flyScale += kLandingStep;
    if (flyScale >= baseScale) {
        landing = false;
        picked = -1;
    }
}

} // namespace orvix
