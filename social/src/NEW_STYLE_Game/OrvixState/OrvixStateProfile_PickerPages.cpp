// The profile screen's picker drawing: the avatar and country grids with
// their pick, page dots, arrows and flying item, and the confirmation and
// replace pages over the avatar grid.
#include "NEW_STYLE_Game/OrvixState/OrvixStateProfile.h"

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/TavrixUser.h"
#include "System/COrvixGraphics.h"
#include "System/StringManager.h"

#include <strings.h>

namespace orvix {

namespace {

// Draws the avatar and country grids from the state in m_picker, which the touch and frame code
// changes. Both pages paint the frame and the current pick, clip to the grid, draw the visible
// cells, and then lift the clip for the dots, the flying item and the arrows. The picked cell is
// left empty while its item flies and is drawn scaled while it lands. The confirmation and replace
// pages repaint the whole avatar page and put a veil and their own content over it.
constexpr int kPickerFrames[] = { 0, 2, 1 };
constexpr int kPhotoCellFrame = 3;
constexpr int kLeftArrowFrame = 4;
constexpr int kRightArrowFrame = 6;
constexpr int kDotFrame = 12;
constexpr int kCurrentDotFrame = 13;
constexpr int kDotPitch = 15;
constexpr int kDeleteMarkFrame = 240;
constexpr int kStateFrames[] = { 278, 277 }; // avatar states 1 and 2
constexpr int kReplacePanelFrame = 279;
constexpr int kCountryNames = 51;
constexpr int kAvatarSize = 64;
constexpr int kAnchorCentre = 3;
constexpr int kAnchorLeftMiddle = 6;
constexpr int kAnchorTopLeft = 20;

} // namespace

// Slot 0 is the photo cell and slot n shows avatar n - 1; a negative slot draws nothing. A
// positive width and height scale from the 64-pixel base, so 32 gives 0.5. Passing -1 for both
// adds no scale here and leaves sizing to a scale the caller has already begun.
void OrvixStateProfile::PaintListAvatar(int slot, int x, int y, int w, int h)
{
    if (slot < 0)
        return;
    COrvixGraphics* g = m_handler->GetGraphics();
    const bool scaled = w > 0 && h > 0;
    if (scaled)
        g->BeginScale(float(w) / kAvatarSize, float(h) / kAvatarSize, x, y);
    if (slot == 0) {
        PaintFrame(kPhotoCellFrame, x, y);
    } else {
        PaintAvatar(GetAvatarImage(slot - 1), x, y, -1, -1);
        const int state = m_gl_user->getUserAvatarState(slot - 1);
        // State 1 takes frame 278 and state 2 takes 277; other states get no overlay.
        if (state == 1 || state == 2)
            PaintFrame(kStateFrames[state - 1], x, y);
    }
    if (scaled)
        g->EndScale();
}

void OrvixStateProfile::PaintPickerFrame(int title)
{
    for (int frame : kPickerFrames)
        PaintFrame(frame, 0, 0);
    PaintText(2, GetString(title, -1), 180, 35, kAnchorLeftMiddle);
}

void OrvixStateProfile::PaintPageDots()
{
    const ProfilePicker& p = m_picker;
    // The cells were drawn under a clip set to the grid. Opening it to the full 480 by 320 here is
    // what lets the dots, and the flying item and arrows painted afterwards, show outside the
    // grid.
    m_handler->GetGraphics()->SetClip(0, 0, 480, 320);
    // With dotX 200, three pages and page 1 current, the dots stand at 200, 215 and 230, and the
    // middle one is the current dot.
    for (int j = 0; j < p.pageCount; ++j)
        PaintFrame(j == p.page ? kCurrentDotFrame : kDotFrame, p.dotX + kDotPitch * j, p.dotY);
}

void OrvixStateProfile::PaintArrows()
{
    const ProfilePicker& p = m_picker;
    // An arrow appears when there is a page on its side, and the frame after it in the sprite is
    // its held look. With one page or none, neither test passes.
    if (p.page > 0)
        PaintFrame(kLeftArrowFrame + (p.leftArrowHeld ? 1 : 0), 0, 0);
    if (p.page < p.pageCount - 1)
        PaintFrame(kRightArrowFrame + (p.rightArrowHeld ? 1 : 0), 0, 0);
}

void OrvixStateProfile::PaintAvatarCell(int cell)
{
    const ProfilePicker& p = m_picker;
    COrvixGraphics* g = m_handler->GetGraphics();
    const int x = p.CellX(cell);
    const int y = p.CellY(cell);
    if (p.deleteMode) {
        const int jitter = cell + m_frameCount;
        // As the sum rises by one, j1 runs 0, 0, 1, 1 and j2 runs 0, 1, 0, 1, so the cell trembles
        // by a pixel. Adding the cell number puts neighbours out of step.
        const int j1 = jitter % 4 / 2;
        const int j2 = jitter % 2;
        g->BeginScale(p.baseScale, p.baseScale, x, y);
        PaintListAvatar(cell, x + j1, y + j2, -1, -1);
        const char* id = m_gl_user->getUserAvatarId(cell - 1);
        const char* current = m_gl_user->getAvatarId();
        // The mark goes on the player's own uploads except the avatar in use, with ids compared
        // regardless of case. It takes the same j1 and j2 as the picture, so the two shake
        // together.
        if (cell >= 1 && IsOwnUpload(cell - 1) && strcasecmp(id, current ? current : "") != 0)
            PaintFrame(kDeleteMarkFrame, x - 8 + j1, y - 8 + j2);
        g->EndScale();
    } else if (cell == p.picked && p.flying) {
        // PaintSelAvatar draws this item at its flying position, and drawing it here as well would
        // show it twice.
        return;
    } else if (cell == p.picked && p.landing) {
        // The cell's centre is the scaling point here, where the delete mode branch passes the
        // corner.
        g->BeginScale(p.flyScale, p.flyScale, x + p.cellSize / 2, y + p.cellSize / 2);
        PaintListAvatar(cell, x - 4, y - 4, -1, -1);
        g->EndScale();
    } else {
        PaintListAvatar(cell, x, y, p.cellSize, p.cellSize);
    }
}

void OrvixStateProfile::PaintSelAvatar()
{
    const ProfilePicker& p = m_picker;
    COrvixGraphics* g = m_handler->GetGraphics();
    PaintPickerFrame(236);
    // Slots below 1 have no list avatar and show the shared image; slot 3 shows avatar 2.
    PaintAvatar(p.pickedSlot < 1 ? g_pAvatarImage : GetAvatarImage(p.pickedSlot - 1), 28, 18, 53, 53);
    PaintText(6, m_gl_user->getUserName(), 88, 60, kAnchorTopLeft);
    // The clip reaches 8 pixels left of the grid and 10 above it because delete marks are drawn 8
    // pixels up and left of their cells. A tighter clip would cut them in the first column and top
    // row.
    g->SetClip(p.left - 8, p.top - 10, p.visibleWidth + 10, 170);
    for (int cell = p.FirstDrawnCell(); cell < p.EndDrawnCell(); ++cell)
        if (p.IsCellVisible(cell))
            PaintAvatarCell(cell);
    PaintPageDots();
    if (p.flying) {
        // The flying item comes after the cells and the clip reset, so it passes over the grid and
        // can leave it. Scale and picture get the same truncated position.
        g->BeginScale(p.flyScale, p.flyScale, int(p.flyX), int(p.flyY));
        PaintListAvatar(p.picked, int(p.flyX), int(p.flyY), -1, -1);
        g->EndScale();
    }
    PaintArrows();
    OrvixState::Paint();
}

void OrvixStateProfile::PaintCountryCell(int cell)
{
    const ProfilePicker& p = m_picker;
    const int x = p.CellX(cell);
    const int y = p.CellY(cell);
    if (cell == p.picked && p.flying)
        return;
    if (cell != p.picked || !p.landing) {
        // Cells count from 0 and grid flags from 1: cell 0 shows flag 1.
        PaintFlag(cell + 1, x, y);
        return;
    }
    COrvixGraphics* g = m_handler->GetGraphics();
    g->BeginScale(p.flyScale, p.flyScale, x + p.cellSize / 2, y + p.cellSize / 2);
    PaintFlag(cell + 1, x, y);
    g->EndScale();
}

void OrvixStateProfile::PaintSelCountry()
{
    const ProfilePicker& p = m_picker;
    COrvixGraphics* g = m_handler->GetGraphics();
    PaintPickerFrame(237);
    // Brings 78 by 53 down to 54 by 36. pickedSlot is already a flag frame, so nothing is added to
    // it.
    g->BeginScale(54.0f / 78, 36.0f / 53, 28, 18);
    PaintFlag(p.pickedSlot, 28, 18);
    g->EndScale();
    // Slot 0 has no name to show. Slot 1 uses string 52, so the strings must keep the order of the
    // flags.
    if (p.pickedSlot > 0)
        PaintText(6, GetString(p.pickedSlot + kCountryNames, -1), 28, 60, kAnchorTopLeft);
    g->SetClip(p.left, p.top, p.visibleWidth, 2 * p.cellSize);
    for (int cell = p.FirstDrawnCell(); cell < p.EndDrawnCell(); ++cell)
        if (p.IsCellVisible(cell))
            PaintCountryCell(cell);
    PaintPageDots();
    if (p.flying) {
        g->BeginScale(p.flyScale, p.flyScale, int(p.flyX), int(p.flyY));
        PaintFlag(p.picked + 1, int(p.flyX), int(p.flyY));
        g->EndScale();
    }
    PaintArrows();
    OrvixState::Paint();
}

void OrvixStateProfile::PaintDelConfirm()
{
    // The order matters: the veil has to cover the grid but not the box and its menu.
    PaintSelAvatar();
    PaintVeil();
    m_messageBox->Repaint(m_handler);
    m_confirmMenu->Repaint(m_handler);
}

void OrvixStateProfile::PaintReplace()
{
    PaintSelAvatar();
    PaintVeil();
    PaintFrame(kReplacePanelFrame, 0, 0);
    PaintText(6, GetString(216, -1), 240, 70, kAnchorCentre);
    // avatar walks the whole list while k counts the candidates drawn, so skipped avatars leave no
    // holes. Cells fill downwards in twos: k = 3 lands at x 138, y 166. HandleEventReplace uses
    // the same order and pitches to find the tapped avatar, so a layout change must be made in
    // both.
    for (int avatar = 0, k = 0; avatar < m_gl_user->getNumberAvatarList(); ++avatar)
        if (IsReplaceCandidate(avatar)) {
            PaintListAvatar(avatar + 1, 60 + 78 * (k / 2), 100 + 66 * (k % 2), 56, 56);
            ++k;
        }
}

} // namespace orvix
