// The profile screen's two pickers: touches on the grids, their arrows and
// the replace page, and the pickers' frame.
#include "NEW_STYLE_Game/OrvixState/OrvixStateProfile.h"

#include "Online/TavrixUser.h"
#include "System/OrvixEvent.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace orvix {

namespace {

// Turns touches into changes of the shared m_picker, which UpdatePicker then moves on frame by
// frame: gliding, dragging, the long press, the flight and the landing. A tap on a country starts
// a flight, and the new pick is recorded when the flight ends. Arrows turn the page on release,
// provided the finger stayed on them. On the avatar page a long press starts delete mode. The
// replace page borrows longPress as its sign that a press is still a tap.
constexpr _TouchRect kLeftArrow{ 25, 145, 20, 40 };
constexpr _TouchRect kRightArrow{ 433, 145, 20, 40 };
// Delete mode ends with a tap outside this area.
constexpr _TouchRect kDeleteArea{ 22, 86, 437, 158 };
// The replace page's grid: its area, first cell, pitches and cell size.
constexpr _TouchRect kReplaceArea{ 37, 48, 408, 200 };
constexpr int kReplaceLeft = 60;
constexpr int kReplaceTop = 100;
constexpr int kReplaceColumnPitch = 78;
constexpr int kReplaceRowPitch = 66;
constexpr int kReplaceCell = 57;
// Rows of the avatar grid are this far apart for touches.
constexpr int kAvatarTouchRowGap = 5;

// The coordinates are narrowed to 16 bits, so they must fit that range.
_TouchRect Rect(int x, int y, int w, int h)
{
    return _TouchRect{ int16_t(x), int16_t(y), int16_t(w), int16_t(h) };
}

} // namespace

void OrvixStateProfile::SetUpAvatarPage()
{
    // The pick is carried over SetUpAvatars so that rebuilding the grid does not lose a choice not
    // yet saved.
    const int pickedSlot = m_picker.pickedSlot;
    m_picker.SetUpAvatars(GetAvatarImageCount());
    m_picker.pickedSlot = pickedSlot;
    // When neither state is the avatar page, the screen is being entered afresh and the pick
    // starts from the chosen avatar: -1 gives slot 0, and 4 gives slot 5. This must run before
    // m_subState becomes AvatarPage, or an entry looks like a rebuild and keeps the old pick.
    if (m_subState != AvatarPage && m_returnState != AvatarPage) {
        m_picker.pickedSlot = m_chosenAvatar + 1;
        std::memcpy(m_selectedAvatarId, m_avatarId, sizeof m_selectedAvatarId);
    }
}

bool OrvixStateProfile::PressArrows(const _event& event)
{
    // While the grid is still moving, a press on an arrow is not taken.
    if (!m_picker.AtRest())
        return false;
    if (kLeftArrow.Contain(event.x, event.y) && m_picker.page > 0)
        m_picker.leftArrowHeld = true;
    else if (kRightArrow.Contain(event.x, event.y) && m_picker.page < m_picker.pageCount - 1)
        m_picker.rightArrowHeld = true;
    return m_picker.leftArrowHeld || m_picker.rightArrowHeld;
}

// Sliding off an arrow drops the hold, and sliding back does not restore it, since PressArrows
// alone sets it. That is how a press is called off.
void OrvixStateProfile::HoldArrows(const _event& event)
{
    if (m_picker.leftArrowHeld && !kLeftArrow.Contain(event.x, event.y))
        m_picker.leftArrowHeld = false;
    if (m_picker.rightArrowHeld && !kRightArrow.Contain(event.x, event.y))
        m_picker.rightArrowHeld = false;
}

bool OrvixStateProfile::ReleaseArrows()
{
    if (m_picker.leftArrowHeld) {
        m_picker.PageUp();
        m_picker.leftArrowHeld = false;
        return true;
    }
    if (m_picker.rightArrowHeld) {
        m_picker.PageDown();
        m_picker.rightArrowHeld = false;
        return true;
    }
    return false;
}

bool OrvixStateProfile::HandleEventSelAvatar(const _event& event)
{
    ProfilePicker& p = m_picker;
    switch (event.type) {
    case _event::TOUCH_BEGAN:
        if (Rect(p.left, p.top - 10, p.visibleWidth, 2 * p.cellSize + 20).Contain(event.x, event.y)) {
            // The drag starts anywhere in the area, gaps included; the remainders then tell cell
            // from gap. With cells of 56 and a gap of 10, an offset of 60 leaves 60, beyond the
            // cell, while 70 leaves 4, inside the second column.
            p.StartDrag(event.x);
            // Only a press on a cell is timed, and taps it.
            p.longPress = (event.x - p.left) % (p.cellSize + p.cellGap) <= p.cellSize &&
                (event.y - p.top) % (p.cellSize + kAvatarTouchRowGap) <= p.cellSize;
            p.longPressFrames = 0;
            return true;
        }
        if (PressArrows(event))
            return true;
        if (p.deleteMode && !kDeleteArea.Contain(event.x, event.y)) {
            // Leaving delete mode takes a press and a release: the mode ends at the release, and
            // moving into the area before then cancels it.
            p.exitPending = true;
            return true;
        }
        break;
    case _event::TOUCH_HELD:
        if (p.dragging) {
            p.DragTo(event.x);
            return true;
        }
        HoldArrows(event);
        if (p.deleteMode && p.exitPending && kDeleteArea.Contain(event.x, event.y))
            p.exitPending = false;
        break;
    case _event::TOUCH_ENDED:
        if (p.dragging) {
            if (!p.EndDrag())
                break;
            // The flag is read and cleared in one step, so one press gives at most one tap.
            if (std::exchange(p.longPress, false)) {
                // The touch area starts 10 pixels above the grid, and division towards zero puts
                // those touches in row 0. A touch below the second row gives 2 or more and is
                // dropped.
                const int row = (event.y - p.top) / (p.cellSize + kAvatarTouchRowGap);
                if (row < 2)
                    TapAvatar(p.page * p.perPage + row + 2 * p.Column(event.x), event.x);
            }
            return true;
        }
        if (ReleaseArrows())
            return true;
        if (p.deleteMode && p.exitPending) {
            p.deleteMode = p.exitPending = false;
            return true;
        }
        break;
    default:
        break;
    }
    return OrvixState::HandleEvent(event);
}

bool OrvixStateProfile::HandleEventSelCountry(const _event& event)
{
    ProfilePicker& p = m_picker;
    const _TouchRect grid = Rect(p.left, p.top, p.visibleWidth, 2 * p.cellSize);
    switch (event.type) {
    case _event::TOUCH_BEGAN:
        if (grid.Contain(event.x, event.y)) {
            p.StartDrag(event.x);
            return true;
        }
        PressArrows(event);
        break;
    case _event::TOUCH_HELD:
        if (p.dragging) {
            p.DragTo(event.x);
            return true;
        }
        HoldArrows(event);
        break;
    case _event::TOUCH_ENDED:
        if (p.dragging) {
            if (!p.EndDrag())
                break;
            // A drag may end outside the grid, where the row and column would not name a cell.
            if (grid.Contain(event.x, event.y)) {
                const int cell = p.page * p.perPage + (event.y - p.top) / p.cellSize + 2 * p.Column(event.x);
                // The last page may have empty places past itemCount, and the country already
                // picked needs no new flight.
                if (cell < p.itemCount && cell != p.picked)
                    p.StartFlight(cell, p.Column(event.x), m_countryFlyTarget);
            }
            return true;
        }
        ReleaseArrows();
        break;
    default:
        break;
    }
    return OrvixState::HandleEvent(event);
}

// Every event is taken: the page is left only by deleting an upload.
bool OrvixStateProfile::HandleEventReplace(const _event& event)
{
    ProfilePicker& p = m_picker;
    if (event.type == _event::TOUCH_BEGAN && kReplaceArea.Contain(event.x, event.y)) {
        p.longPress = true;
        m_replacePressX = event.x;
        m_replacePressY = event.y;
    } else if (event.type == _event::TOUCH_HELD && p.longPress) {
        // Both tests allow 2 pixels of movement; the third ends the tap for good, even if the
        // finger comes back.
        if (std::abs(event.x - m_replacePressX) > 2 || std::abs(event.y - m_replacePressY) >= 3)
            p.longPress = false;
    } else if (event.type == _event::TOUCH_ENDED && p.longPress) {
        p.longPress = false;
        // Offsets are measured from the first cell. A dx of 100 is column 1 with 22 left over,
        // inside the 57-pixel cell; a dx of 140 leaves 62 and falls in the gap, so the tap does
        // nothing.
        const int dx = event.x - kReplaceLeft;
        const int dy = event.y - kReplaceTop;
        const int row = dy / kReplaceRowPitch;
        if (dx % kReplaceColumnPitch >= kReplaceCell || dy % kReplaceRowPitch >= kReplaceCell || row < 0 || row > 1)
            return true;
        // The avatar drawn in that cell.
        const int avatar = ReplaceCandidate(row + 2 * (dx / kReplaceColumnPitch));
        // A negative index means that no candidate is drawn there. An upload whose picture has not
        // loaded cannot be chosen for deletion either.
        if (avatar < 0 || !IsPictureLoaded(avatar))
            return true;
        m_gl_user->sendDelCustomAvatar(m_gl_user->getUserAvatarId(avatar));
        m_avatarOpPending = true;
        Wait(AvatarPage);
    }
    return true;
}

void OrvixStateProfile::UpdatePicker(bool avatars)
{
    ProfilePicker& p = m_picker;
    if (!p.dragging) {
        p.Glide();
    } else {
        p.TrackDrag();
        // The order of the tests matters: the counter rises only while a timed press has not
        // moved. Because the comparison is strict, a limit of 20 would fire on the 21st such
        // frame.
        if (avatars && p.longPress && !p.dragMoved && ++p.longPressFrames > kLongPressFrames && !p.deleteMode) {
            p.deleteMode = true;
            // The finger is still down at this point. Clearing these flags keeps its release from
            // counting as a tap or from ending the mode just entered.
            p.dragging = p.exitPending = p.longPress = false;
            p.longPressFrames = 0;
        }
    }
    if (p.flying && p.StepFlight(avatars ? m_avatarFlyTarget : m_countryFlyTarget))
        OnFlightEnded(avatars);
    // Tested after the flight step, so a landing flagged during that step advances in the same
    // frame.
    if (p.landing)
        p.StepLanding();
}

void OrvixStateProfile::OnFlightEnded(bool avatars)
{
    if (!avatars) {
        // Country cells count from 0 and slots from 1, so cell 4 becomes slot 5. On the avatar
        // grid the cell number is already the slot, and its list index is one less.
        m_picker.pickedSlot = m_picker.picked + 1;
        return;
    }
    m_picker.pickedSlot = m_picker.picked;
    const char* id = m_gl_user->getUserAvatarId(m_picker.picked - 1);
    // An id that is too long is cut to fit and still terminated, and a null id is stored as an
    // empty string.
    std::snprintf(m_selectedAvatarId, sizeof m_selectedAvatarId, "%s", id ? id : "");
}

} // namespace orvix
