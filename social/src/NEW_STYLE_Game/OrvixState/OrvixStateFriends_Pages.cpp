// The friends screen's drawing: the friend list, a friend's detail page
// and the panels over it (delete confirmation, rating, play mode).
#include "NEW_STYLE_Game/OrvixState/OrvixStateFriends.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/FormatPackString.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/TavrixUserFriend.h"
#include "System/CGLImage.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "System/COrvixGraphics.h"
#include "System/StringManager.h"

namespace orvix {

namespace {

constexpr int kBackgroundFrame = 0;
constexpr int kListTitleFrame = 93;
constexpr int kRowLineFrame = 94;
constexpr int kMoreAboveFrame = 152;
constexpr int kMoreBelowFrame = 154;
constexpr int kDetailFrame = 80;
constexpr int kTrophyFrame = 268;
constexpr int kDetailTrophyFrame = 79;
constexpr int kListStarOn = 269;
constexpr int kListStarOff = 270;
constexpr int kDetailStarOn = 81;
constexpr int kDetailStarOff = 82;
constexpr int kOfflineFrame = 90;
constexpr int kOnlineFrame = 91;
constexpr int kGameSetFrame = 272;
constexpr int kStars = 5;

constexpr int kListTitle = 29;
constexpr int kRatingTitle = 167;
constexpr int kGameSetTitle = 201;
constexpr int kGameSetText = 193;

// These follow the same sums, with 2 for the vertical middle: 3 is 1 + 2 and 6 is 4 + 2.
constexpr int kAnchorCentre = 3;
constexpr int kAnchorLeftMiddle = 6;
constexpr int kAnchorTopCentre = 17;
constexpr int kAnchorTopLeft = 20;
constexpr int kAnchorBottomLeft = 36;
constexpr int kAnchorBottomRight = 40;

// The pictures and texts of friend states 1 to 4 (0: none).
struct StateLook
{
    // Frame 0 marks an entry without a look, and LookOf then returns null.
    int frame;
    int text;
};
// Indexed directly by the state number, so the order matters. States 2 and 3 share the online
// picture and states 1 and 4 the offline one, with different texts.
constexpr StateLook kStateLooks[] = {
    { 0, 0 }, { kOfflineFrame, 32 }, { kOnlineFrame, 31 }, { kOnlineFrame, 30 }, { kOfflineFrame, 187 }
};
// In this state the text is a pattern that takes the name of the friend's current game.
constexpr int kPlayingState = 3;
constexpr int kStateTextSize = 64;

// The range is tested before the table is read, so an unknown state gives null and callers draw
// neither picture nor text. A new state needs both a table entry and a wider range here.
const StateLook* LookOf(int state)
{
    return state >= 1 && state <= 4 && kStateLooks[state].frame ? &kStateLooks[state] : nullptr;
}

} // namespace

void OrvixStateFriends::Paint()
{
    m_handler->ClearScreen();
    // Busy and MessageBox are drawn over a page, and m_returnState tells which one: the list, or
    // otherwise the detail page.
    const bool onList = m_returnState == List;
    switch (m_subState) {
    case List:
        PaintList();
        break;
    case Detail:
        PaintDetail();
        break;
    case Busy:
        onList ? PaintList() : PaintDetail();
        PaintLoading();
        break;
    // Drawn back to front: the page, the box, then the buttons on the box.
    case Delete:
        PaintDetail();
        m_messageBox->Repaint(m_handler);
        m_confirmMenu->Repaint(m_handler);
        break;
    case Evaluate:
        PaintEvaluate();
        break;
    case GameSet:
        PaintGameSet();
        break;
    case Compare:
        PaintCompare();
        break;
    case CompareDetail:
        PaintCompareDetail();
        break;
    case MessageBox:
        onList ? PaintList() : PaintDetail();
        m_messageBox->Repaint(m_handler);
        break;
    default:
        break;
    }
}

void OrvixStateFriends::PaintList()
{
    PaintFrame(kBackgroundFrame, 0, 0);
    PaintFrame(kListTitleFrame, 1, -1);
    PaintText(1, GetString(kListTitle, -1), 65, 39, kAnchorLeftMiddle);
    // While a pick buffer is set, the add menu is left out of the list page.
    if (!m_pickBuffer)
        m_addMenu->Repaint(m_handler);
    const FriendScrollList& list = m_lists[FriendList];
    const int rowHeight = list.RowHeight();
    const int bottom = list.Top() + list.VisibleRows() * rowHeight;
    COrvixGraphics* g = m_handler->GetGraphics();
    g->SetClip(0, list.Top(), 480, list.VisibleRows() * rowHeight);
    // The first row moves up by the scroll offset. With the top at 60, rows of 50 and an offset of
    // 70, row 0 starts at -10 and row 2 at 90.
    int y = list.Top() - list.Offset();
    for (int i = 0; i < list.Count(); ++i, y += rowHeight) {
        // The line under a row, also under the first row below the window.
        PaintFrame(kRowLineFrame, 0, y + rowHeight);
        if (y >= bottom)
            break;
        // A coarse test against the screen's top edge. Rows between that edge and the list's top
        // are still painted, and the clip hides them.
        if (y + rowHeight >= 0)
            PaintFriendRow(i, y);
    }
    // The marks for more rows lie outside the list's clip, so it is reset first.
    g->ResetClip();
    if (list.Offset() > 0)
        PaintFrame(kMoreAboveFrame, 0, 0);
    // The right side is the largest offset: with 10 rows of 50 and 4 visible it is 300, and the
    // mark goes away there. When all rows fit it is zero or negative and no mark shows.
    if (list.Offset() < rowHeight * (list.Count() - list.VisibleRows()))
        PaintFrame(kMoreBelowFrame, 0, 40);
    OrvixState::Paint();
}

void OrvixStateFriends::PaintFriendRow(int i, int y)
{
    PaintAvatar(GetAvatar(i), 100, y + 5, 46, 46);
    PaintFlag(i, 24, y + 6);
    const double reputation = m_gl_userFriend->GetReputation(i);
    // A fraction lights one more star: 3.5 is above 0, 1, 2 and 3, so four are lit.
    for (int k = 0; k < kStars; ++k)
        PaintFrame(k < reputation ? kListStarOn : kListStarOff, 5 + 15 * k, y + 35);
    PaintText(12, FriendName(i), 160, y + 40, kAnchorBottomLeft, 110);
    if (COrvixFont* font = m_handler->GetFont(13))
        font->DrawNumber(m_handler->GetGraphics(), m_gl_userFriend->GetTotalTrophyScore(i), 321, y + 40,
                         kAnchorBottomRight);
    PaintFrame(kTrophyFrame, 323, y + 18);
    if (const StateLook* look = LookOf(m_gl_userFriend->GetState(i))) {
        PaintFrame(look->frame, 437, y + 17);
        PaintState(i, 390, y + 30, kAnchorCentre, 88);
    }
}

// Draws the country's frame at half size. Without the flag sprite it returns before the scale
// begins, so begin and end stay balanced.
void OrvixStateFriends::PaintFlag(int i, int x, int y)
{
    const COrvixASprite* flags = m_handler->GetASprite(1);
    if (!flags)
        return;
    COrvixGraphics* g = m_handler->GetGraphics();
    g->BeginScale(0.5f, 0.5f, x, y);
    flags->PaintFrame(g, CountryToIndex(m_gl_userFriend->GetCountry(i)), x, y, 0);
    g->EndScale();
}

// The result points either to a shared string or to the caller's buffer, which is filled for the
// playing state alone. The caller must therefore keep the buffer alive as long as it uses the
// text.
const char* OrvixStateFriends::StateText(int i, char* out, int outSize)
{
    const int state = m_gl_userFriend->GetState(i);
    const StateLook* look = LookOf(state);
    if (!look)
        return "";
    const char* text = GetString(look->text, -1);
    if (state != kPlayingState)
        return text ? text : "";
    FormatPackString(out, outSize, text, m_gl_userFriend->GetCurrentGame(i));
    return out;
}

// A page width of zero or less draws the text on one line. Otherwise InitPage breaks it to that
// width and returns the line count DrawPage needs, so it has to run first.
void OrvixStateFriends::PaintState(int i, int x, int y, int anchor, int pageWidth)
{
    char buffer[kStateTextSize];
    const char* text = StateText(i, buffer, sizeof buffer);
    COrvixFont* font = m_handler->GetFont(3);
    if (!font)
        return;
    if (pageWidth <= 0) {
        font->DrawString(m_handler->GetGraphics(), text, x, y, anchor);
        return;
    }
    const int lines = font->InitPage(text, pageWidth);
    font->DrawPage(m_handler->GetGraphics(), text, x, y, anchor, lines);
}

void OrvixStateFriends::PaintDetail()
{
    const int shown = m_shownFriend;
    PaintFrame(kBackgroundFrame, 0, 0);
    PaintFrame(kDetailFrame, 0, 0);
    PaintAvatar(GetAvatar(shown), 22, 15, 97, 97);
    PaintFlag(shown, 5, 98);
    PaintText(0, FriendName(shown), 134, 15, kAnchorTopLeft, 180);
    // The list compares with the unrounded reputation, this page with its
    // whole part.
    const int stars = int(m_gl_userFriend->GetReputation(shown));
    // A reputation of 3.5 has become 3, so three stars are lit here.
    for (int k = 0; k < kStars; ++k)
        PaintFrame(k < stars ? kDetailStarOn : kDetailStarOff, 134 + 21 * k, 45);
    if (COrvixFont* font = m_handler->GetFont(0)) {
        const int score = m_gl_userFriend->GetTotalTrophyScore(shown);
        font->DrawNumber(m_handler->GetGraphics(), score, 134, 110, kAnchorBottomLeft);
        // The measured width puts the trophy 5 pixels after the number: 134 plus the width plus 5.
        font->UpdateStringSize(score);
        PaintFrame(kDetailTrophyFrame, 139 + font->m_stringWidth, 85);
    }
    const int state = m_gl_userFriend->GetState(shown);
    if (const StateLook* look = LookOf(state)) {
        // States 3 and 4 wrap at 80 pixels, while the texts of states 1 and 2 stay on one line.
        PaintState(shown, 368, 90, kAnchorTopCentre, state >= kPlayingState ? 80 : 0);
        PaintFrame(look->frame, 355, 55);
    }
    m_detailMenu->Repaint(m_handler);
    OrvixState::Paint();
}

// The veil goes over the finished detail page and under the panel, so the panel alone stays
// undimmed.
void OrvixStateFriends::PaintEvaluate()
{
    PaintDetail();
    PaintVeil();
    PaintReputationPanel(1, kRatingTitle);
}

void OrvixStateFriends::PaintGameSet()
{
    PaintDetail();
    PaintVeil();
    PaintFrame(kGameSetFrame, 0, 0);
    PaintText(2, GetString(kGameSetTitle, -1), 195, 100, kAnchorCentre);
    PaintText(6, GetString(kGameSetText, -1), 240, 145, kAnchorCentre);
    // Painted last so that the buttons lie on top of the panel and the veil.
    m_playModeMenu->Repaint(m_handler);
}

// Draws nothing while the list does not scroll. The track frame depends on the list, and the thumb
// follows ThumbPos down from the list's top.
void OrvixStateFriends::PaintScrollBar(FriendScroll s)
{
    const FriendScrollList& list = m_lists[s];
    if (!list.Scrolls())
        return;
    PaintFrame(s == CommonGameList ? 282 : 283, 0, 0);
    PaintFrame(98, list.BarX() - 5, list.Top() + list.ThumbPos() - 6);
}

} // namespace orvix
