// The friends screen's comparison: its answers, the common-game page and
// one game's trophy page.
#include "NEW_STYLE_Game/OrvixState/OrvixStateFriends.h"

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/OrvixState/OrvixRequestIds.h"
#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/PN_API.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "System/CGLImage.h"
#include "System/COrvixFont.h"
#include "System/COrvixGraphics.h"
#include "System/StringManager.h"

#include <cstdio>

namespace orvix {

namespace {

constexpr int kBackgroundFrame = 0;
constexpr int kHeadFrame = 2;
constexpr int kGamesFrame = 281;
constexpr int kTrophiesFrame = 280;
constexpr int kGameRowFrame = 191;
constexpr int kTrophyRowFrame = 192;
constexpr int kWonFrame = 193;
constexpr int kNotWonFrame = 194;
constexpr int kCupFrame = 268;

// These are string ids that are looked up through GetString when a page is painted, not frame
// numbers like the group above.
constexpr int kTitle = 235;
constexpr int kScoreTitle = 156;
constexpr int kTrophiesTitle = 157;

// Each anchor is the sum of one horizontal and one vertical part: 1 centre, 4 left, 8 right, 16
// top, 32 bottom. So 24 is 16 + 8, top right, and 33 is 32 + 1, bottom centre.
constexpr int kAnchorTopCentre = 17;
constexpr int kAnchorTopLeft = 20;
constexpr int kAnchorTopRight = 24;
constexpr int kAnchorBottomCentre = 33;
constexpr int kAnchorBottomLeft = 36;
constexpr int kAnchorBottomRight = 40;

// The source size of an icon in pixels, used both as the region to draw and as the base of the
// scale. 28.0f / 57 shows a game icon 28 pixels wide, and 2/3 of 48 shows a trophy icon 32 pixels
// wide.
constexpr int kGameIconSize = 57;
constexpr int kTrophyIconSize = 48;

// "won/total".
struct Fraction
{
    // The text lives inside the object, so a temporary's text is valid until the end of the call
    // it is passed to and must not be kept longer. Two ints of at most 11 characters, the slash
    // and the terminator need 24 bytes.
    char text[32];
    Fraction(int won, int total) { std::snprintf(text, sizeof text, "%d/%d", won, total); }
};

struct Number
{
    // An int takes at most 11 characters with its sign, plus the terminator.
    char text[16];
    explicit Number(int value) { std::snprintf(text, sizeof text, "%d", value); }
};

} // namespace

// Returns true when the id belongs to the comparison, even if the answer does not open the page,
// and false so that the caller can try the id elsewhere.
bool OrvixStateFriends::OnComparisonAnswer(int id, const char* data, int length)
{
    switch (id) {
    case REQ_GAME_LIST:
        PN_DEBUG_OUT("[OrvixStateFriends] Get user game list OK!\n");
        if (m_comparison.OnGameList())
            ShowCompare();
        return true;
    // This answer is just stored and leaves the sub-state alone. It is the game list or a game's
    // own trophy list that can bring up the page.
    case REQ_USER_TROPHY_LIST:
        PN_DEBUG_OUT("[OrvixStateFriends] Get user game trophy list OK!\n");
        m_comparison.OnUserTrophyList(data, length);
        return true;
    case REQ_TROPHY_LIST:
        PN_DEBUG_OUT("[OrvixStateFriends] Get game trophy list OK!\n");
        if (m_comparison.OnGameTrophyList(data, length))
            ShowCompare();
        return true;
    // Icons need no page change: the paint methods read the icon pointer on each pass and draw a
    // placeholder while it is null.
    case REQ_GAME_ICON:
        PN_DEBUG_OUT("[OrvixStateFriends] Get game icon OK!\n");
        m_comparison.OnGameIcon(data, length);
        return true;
    case REQ_TROPHY_ICON:
        PN_DEBUG_OUT("[OrvixStateFriends] Get trophy icon OK!\n");
        m_comparison.OnTrophyIcon(data, length);
        return true;
    default:
        return false;
    }
}

// The row count is set before the page is shown, because clipping and scrolling work from the
// list's count while PaintCompare loops over the comparison itself. The two counts must agree.
void OrvixStateFriends::ShowCompare()
{
    m_lists[CommonGameList].SetCount(m_comparison.CommonCount());
    m_subState = Compare;
}

// The index is not range-checked here, so it must name an existing common game. It is not stored
// either: the page paints m_selectedIndex, which has to be the same game.
void OrvixStateFriends::OpenCompareDetail(int game)
{
    FriendScrollList& list = m_lists[GameTrophyList];
    // The list scrolls over shownCount, not the game's trophy total, since trophies neither player
    // has won get no row.
    list.SetCount(m_comparison.CommonGame(game).shownCount);
    // Starts at the top, so a scroll position from another game's page does not carry over.
    list.ChangeOffset(0);
    m_subState = CompareDetail;
    m_comparison.LoadTrophyIcons(game);
}

// A null icon draws the placeholder with loadingScale, because that is a different picture and
// needs its own factor. BeginScale and EndScale must stay paired, or the scale would reach later
// drawing.
void OrvixStateFriends::PaintIcon(CGLImage* icon, int size, float scale, float loadingScale, int x, int y)
{
    COrvixGraphics* g = m_handler->GetGraphics();
    g->BeginScale(icon ? scale : loadingScale, icon ? scale : loadingScale, x, y);
    if (icon)
        g->DrawRegion(icon, 0, 0, size, size, 1, x, y, 0);
    else
        PaintAvatar(nullptr, x, y, 0, 0);
    g->EndScale();
}

void OrvixStateFriends::PaintCompareHead()
{
    PaintFrame(kBackgroundFrame, 0, 0);
    PaintFrame(kHeadFrame, 0, 0);
    PaintText(2, GetString(kTitle, -1), 180, 27, kAnchorTopLeft);
}

void OrvixStateFriends::PaintCompare()
{
    PaintCompareHead();
    COrvixGraphics* g = m_handler->GetGraphics();
    // The player on the left, the friend on the right.
    PaintAvatar(g_pAvatarImage, 40, 65, 0, 0);
    PaintText(11, m_gl_user->getUserName(), 120, 65, kAnchorTopLeft, 90);
    if (COrvixFont* font = m_handler->GetFont(11)) {
        font->DrawNumber(g, m_gl_user->getTotalTrophy(), 120, 128, kAnchorBottomLeft);
        // Measures the number so that m_stringWidth is current when the cup is placed 5 pixels
        // after its end. With a width of 40 the number spans 120 to 160 and the cup goes to 165.
        font->UpdateStringSize(m_gl_user->getTotalTrophy());
        PaintFrame(kCupFrame, 125 + font->m_stringWidth, 105);
        font->DrawNumber(g, m_gl_userFriend->GetTotalTrophyScore(m_shownFriend), 337, 128, kAnchorBottomRight);
    }
    PaintText(3, GetString(kScoreTitle, -1), 85, 155, kAnchorBottomCentre);
    PaintText(3, GetString(kTrophiesTitle, -1), 170, 155, kAnchorBottomCentre);
    PaintAvatar(GetAvatar(m_shownFriend), 376, 65, 0, 0);
    PaintText(11, FriendName(m_shownFriend), 360, 65, kAnchorTopRight, 90);
    // The friend's number is anchored by its right edge at 337, so this cup has a fixed place and
    // needs no measuring.
    PaintFrame(kCupFrame, 342, 105);
    PaintText(3, GetString(kTrophiesTitle, -1), 290, 155, kAnchorBottomCentre);
    PaintText(3, GetString(kScoreTitle, -1), 375, 155, kAnchorBottomCentre);

    PaintFrame(kGamesFrame, 0, 0);
    const FriendScrollList& list = m_lists[CommonGameList];
    // The rows begin a little below the list's touch window.
    const int firstRow = 169, rowHeight = list.RowHeight();
    g->SetClip(0, firstRow, 480, list.VisibleRows() * rowHeight);
    for (int k = 0; k < m_comparison.CommonCount(); ++k) {
        // With a row height of 30 and an offset of 60, row 3 lies at 90 + 169 - 60 = 199.
        const int y = rowHeight * k + firstRow - list.Offset();
        // Skips rows wholly outside the window. Rows that are partly visible pass and are cut by
        // the clip.
        if (list.Top() <= y + rowHeight && y <= 284)
            PaintCompareRow(k, y);
    }
    // The clip must go before the scroll bar is drawn, or the bar would be cut to the row area.
    g->ResetClip();
    PaintScrollBar(CommonGameList);
    OrvixState::Paint();
}

void OrvixStateFriends::PaintCompareRow(int k, int y)
{
    const FriendComparison::Common& common = m_comparison.CommonGame(k);
    if (k % 2 == 0)
        PaintFrame(kGameRowFrame, 32, y);
    PaintIcon(common.game.icon, kGameIconSize, 28.0f / kGameIconSize, 0.4375f, 220, y + 2);
    // Either entry may be null, which leaves that player's columns blank. The index p also selects
    // the x positions, so the three arrays must keep the order player, friend.
    const OrvixGameInfo* players[] = { m_comparison.Mine(k), m_comparison.Theirs(k) };
    const int scoreX[] = { 85, 375 }, countX[] = { 170, 290 };
    for (int p = 0; p < 2; ++p) {
        if (!players[p])
            continue;
        PaintText(6, Number(players[p]->trophyScore).text, scoreX[p], y + 8, kAnchorTopCentre);
        PaintText(6, Fraction(players[p]->trophyCount, common.trophyTotal).text, countX[p], y + 8, kAnchorTopCentre);
    }
}

void OrvixStateFriends::PaintCompareDetail()
{
    PaintCompareHead();
    const int k = m_selectedIndex;
    // Without a valid selection just the background, head and title are drawn.
    if (k < 0 || k >= m_comparison.CommonCount())
        return;
    const FriendComparison::Common& common = m_comparison.CommonGame(k);
    COrvixGraphics* g = m_handler->GetGraphics();
    if (CGLImage* icon = common.game.icon) {
        g->BeginScale(64.0f / kGameIconSize, 64.0f / kGameIconSize, 50, 40);
        // The mirror flag stays set on the shared graphics object until it is cleared, so it
        // encloses this one draw.
        g->m_bMirror = true;
        g->DrawRegion(icon, 0, 0, kGameIconSize, kGameIconSize, 1, 50, 40, 0);
        g->m_bMirror = false;
        g->EndScale();
    } else {
        PaintAvatar(nullptr, 57, 40, 0, 0);
    }
    PaintText(12, common.game.name, 130, 55, kAnchorTopLeft, 120);
    PaintText(11, m_gl_user->getUserName(), 290, 55, kAnchorTopCentre, 80);
    PaintText(11, FriendName(m_shownFriend), 390, 55, kAnchorTopCentre, 80);
    PaintText(3, GetString(kScoreTitle, -1), 130, 115, kAnchorBottomLeft);
    PaintText(3, GetString(kTrophiesTitle, -1), 130, 95, kAnchorBottomLeft);
    const OrvixGameInfo* players[] = { m_comparison.Mine(k), m_comparison.Theirs(k) };
    const int columnX[] = { 290, 390 };
    for (int p = 0; p < 2; ++p) {
        if (!players[p])
            continue;
        PaintText(6, Number(players[p]->trophyScore).text, columnX[p], 115, kAnchorBottomCentre);
        PaintText(6, Fraction(players[p]->trophyCount, common.trophyTotal).text, columnX[p], 95, kAnchorBottomCentre);
    }

    PaintFrame(kTrophiesFrame, 0, 0);
    const FriendScrollList& list = m_lists[GameTrophyList];
    const int top = list.Top(), rowHeight = list.RowHeight();
    g->SetClip(0, top, 480, list.VisibleRows() * rowHeight);
    // Only trophies one of the two has won have a row.
    for (int i = 0, row = 0; i < common.trophyTotal && row < common.shownCount; ++i) {
        const TrophyInfo& trophy = common.game.trophies[i];
        if (!m_comparison.EitherHas(k, trophy.id))
            continue;
        // The position counts shown rows, not trophies. If the first and third trophies are won
        // and the second is not, the third is painted as row 1.
        const int y = rowHeight * row + top - list.Offset();
        if (top <= y + rowHeight && y <= 330)
            PaintCompareTrophy(trophy, row, y);
        // Advances for rows scrolled out of view too, otherwise the rows after them would move up.
        ++row;
    }
    g->ResetClip();
    PaintScrollBar(GameTrophyList);
    OrvixState::Paint();
}

// Takes the shown row for the striping, so bands alternate even where trophies were skipped. The
// players come from m_selectedIndex, which the caller has already checked.
void OrvixStateFriends::PaintCompareTrophy(const TrophyInfo& trophy, int row, int y)
{
    if (row % 2 == 0)
        PaintFrame(kTrophyRowFrame, 32, y);
    PaintIcon(trophy.icon, kTrophyIconSize, 2.0f / 3.0f, 0.625f, 70, y + 1);
    PaintText(6, trophy.name, 110, y + 15, kAnchorTopLeft, 160);
    const OrvixGameInfo* players[] = { m_comparison.Mine(m_selectedIndex), m_comparison.Theirs(m_selectedIndex) };
    const int markX[] = { 275, 370 };
    for (int p = 0; p < 2; ++p) {
        // A player without an entry for the game counts as not having won. The null test must come
        // first, as the search reads that entry's trophies.
        const bool won = players[p] && HasTheTrophy(players[p]->trophies, players[p]->trophyCount, trophy.id);
        PaintFrame(won ? kWonFrame : kNotWonFrame, markX[p], y + 5);
    }
}

} // namespace orvix
