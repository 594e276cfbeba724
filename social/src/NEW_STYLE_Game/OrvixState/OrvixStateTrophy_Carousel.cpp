// The trophy screen's carousel: the cards in perspective, nearest last, and
// the touches that slide it, scroll a grid and select a trophy.
#include "NEW_STYLE_Game/OrvixState/OrvixStateTrophy.h"

#include "NEW_STYLE_Game/OrvixState/TrophyCarousel.h"
#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "NEW_STYLE_Game/OrvixTouchRect.h"
#include "System/CGLImage.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "System/COrvixGraphics.h"
#include "System/OrvixEvent.h"

#include <cstdlib>

namespace orvix {

namespace {

using Carousel = TrophyCarousel;

constexpr int kBackgroundFrame = 0;
constexpr int kCardFrame = 147;
constexpr int kSelectionFrame = 148;
constexpr int kTrackFrame = 149;
constexpr int kThumbFrame = 98;
constexpr int kLockedFrame = 258;
constexpr int kCupFrame = 268;

constexpr int kAnchorLeftMiddle = 6;
constexpr int kAnchorTopLeft = 20;
constexpr int kAnchorTopRight = 24;

constexpr int kGameIconSize = 57;
constexpr int kTrophyIconSize = 48;
constexpr int kScoreLimit = 2000;
// Nearer cards last, so that they cover farther ones.
constexpr int kPaintOrder[] = { -3, 3, -2, 2, -1, 1, 0 };
// Grids of more rows than fit scroll and have a bar.
constexpr int kShownRows = 2;
// A press that moves less than this in both directions is still a tap.
constexpr int kDragStart = 3;

// The carousel area and the boxes a vertical gesture starts in.
constexpr _TouchRect kCarouselArea{ 0, 0, 480, 250 };
constexpr _TouchRect kBottomArea{ 70, 250, 410, 70 };
constexpr _TouchRect kGridBox{ 80, 130, 300, 150 };

// A point on a card, from its left edge.
int At(float left, float dx)
{
    return static_cast<int>(left + dx);
}

} // namespace

void OrvixStateTrophy::Paint()
{
    // Painting goes back to front with no depth sorting: the background first, then the cards in
    // kPaintOrder, then whatever the base class adds on top.
    m_handler->ClearScreen();
    PaintFrame(kBackgroundFrame, 0, 0);
    for (int k : kPaintOrder)
        PaintCover(k);
    // Each card sets its own clip, and a card painted without its grid never reaches the ResetClip
    // in PaintGrid, so the whole screen is restored before the base class paints.
    m_handler->GetGraphics()->SetClip(0, 0, 480, 320);
    OrvixState::Paint();
}

void OrvixStateTrophy::PaintCover(int k)
{
    // The finger's slide is added to the resting position, so cards follow it before Release. For
    // example, position 120 with a slide of 70 is 190, which splits into slot 2 and rest -50: card
    // 2 is already the middle one.
    const Carousel::Slot at = Carousel::SplitPosition(m_carouselPos + m_slideOffset);
    const int game = Carousel::GameOfSlot(at.slot + k);
    if (game >= m_gameCount)
        return;
    // The card's distance from the middle moves it sideways, down and back.
    const int x = at.rest - Carousel::kCardWidth * k;
    const int a = std::abs(x);
    // The left edge depends on the card's distance. The middle card at rest has x = 0 and left =
    // -163; its k = 1 neighbour has x = -120, left = -114.1, and is moved to y -166 and depth
    // 495.68.
    const float left = 163.0f * float(x) / -400.0f - 163.0f;
    COrvixGraphics* g = m_handler->GetGraphics();
    g->BeginDraw3D();
    g->Translate3D(float(x), float(-160 - a / 20), float(a) / 1.5f + 415.68f);
    g->SetClip(int(left), 0, 480, 320);
    PaintFrame(kCardFrame, int(left), 20);
    PaintCardHead(game, left);
    // The middle card gets its grid whatever m_iconGame is; a side card gets one only when its
    // game index is below it.
    if (k == 0 || game < m_iconGame)
        PaintGrid(game, left);
    g->EndDraw3D();
}

// The scales the callers pass, 0.890625 and 0.75, are 57/64 and 48/64, so a 64-pixel picture comes
// out at the size of a game icon or a trophy icon.
void OrvixStateTrophy::PaintLoadingIcon(int x, int y, float scale)
{
    COrvixGraphics* g = m_handler->GetGraphics();
    g->BeginScaleIn3D(scale, scale, x, y);
    PaintAvatar(nullptr, x, y, 0, 0);
    g->EndScaleIn3D();
}

void OrvixStateTrophy::PaintCardHead(int game, float left)
{
    COrvixGraphics* g = m_handler->GetGraphics();
    // The records copied at construction, whatever the component holds now.
    const OrvixGameInfo& record = m_myGames[size_t(game)];
    if (record.icon)
        g->DrawRegion(record.icon, 0, 0, kGameIconSize, kGameIconSize, 1, At(left, 8), 30, 0);
    else
        PaintLoadingIcon(At(left, 8), 30, 0.890625f);
    PaintText(1, record.name, At(left, 95), 35, kAnchorTopLeft, 125);
    // "score/2000", right-aligned piece by piece.
    const int scoreRight = At(left, 298);
    // Drawn from right to left: after each piece its width is measured and taken off fx, which is
    // the right edge of the next piece. UpdateStringSize has to run before m_stringWidth is read,
    // as the width belongs to the last text measured.
    if (COrvixFont* font = m_handler->GetFont(13)) {
        int fx = scoreRight;
        font->DrawNumber(g, kScoreLimit, fx, 37, kAnchorTopRight);
        font->UpdateStringSize(kScoreLimit);
        fx -= font->m_stringWidth;
        font->DrawString(g, "/", fx, 37, kAnchorTopRight);
        font->UpdateStringSize("/");
        fx -= font->m_stringWidth;
        font->DrawNumber(g, record.trophyScore, fx, 37, kAnchorTopRight);
    }
    PaintFrame(kCupFrame, At(left, 301), 29);
    PaintDetails(game, left, scoreRight);
}

void OrvixStateTrophy::PaintDetails(int game, float left, int scoreRight)
{
    const OrvixGameInfo& all = m_allGames[size_t(game)];
    const int selected = m_selectedTrophy[size_t(game)];
    // Tap stores whatever index TrophyAt gives, including -1 or one past the last trophy. This
    // range check turns those into a card without details and keeps the array access below in
    // bounds.
    if (!all.trophies || selected < 0 || selected >= all.trophyCount)
        return;
    const TrophyInfo& trophy = all.trophies[selected];
    COrvixGraphics* g = m_handler->GetGraphics();
    if (COrvixFont* font = m_handler->GetFont(5)) {
        font->UpdateStringSize(trophy.name);
        if (font->m_stringWidth < 191)
            font->DrawString(g, trophy.name, At(left, 72), 70, kAnchorTopLeft);
        else
            font->DrawScrollString(g, trophy.name, At(left, 72), 70, 190);
    }
    if (COrvixFont* font = m_handler->GetFont(13))
        font->DrawNumber(g, trophy.points, scoreRight, 72, kAnchorTopRight);
    PaintFrame(kCupFrame, At(left, 301), 64);
    if (COrvixFont* font = m_handler->GetFont(3)) {
        font->InitPage(trophy.description, 315);
        font->DrawPage(g, trophy.description, At(left, 10), 106, kAnchorLeftMiddle, 2);
    }
    // The selection frame scrolls with the grid, so it is clipped to the grid's window. It is
    // painted before PaintGrid and therefore lies under the icons. Trophy 6 is column 2, row 1,
    // which puts the frame at left + 162 and scroll + 212.
    g->SetClip(int(left), Carousel::kGridTop, 480, Carousel::kGridHeight);
    const int column = selected % Carousel::kColumns, row = selected / Carousel::kColumns;
    PaintFrame(kSelectionFrame, At(left, float(8 + Carousel::kCell * column + 6)),
               m_pageScroll[size_t(game)] + 138 + Carousel::kCell * row);
}

void OrvixStateTrophy::PaintGrid(int game, float left)
{
    COrvixGraphics* g = m_handler->GetGraphics();
    const OrvixGameInfo& all = m_allGames[size_t(game)];
    OrvixGameInfo& mine = m_myGames[size_t(game)];
    const int scroll = m_pageScroll[size_t(game)];
    g->SetClip(int(left), Carousel::kGridTop, 480, Carousel::kGridHeight);
    for (int i = 0; i < all.trophyCount; ++i) {
        const int cellX = At(left, float(8 + Carousel::kCell * (i % Carousel::kColumns)));
        const int cellY = scroll + Carousel::kCell * (i / Carousel::kColumns);
        // The full list decides the cells and their order; the player's own list is only searched
        // by id. Not found means locked, found without an icon shows the loading picture. Trophy 5
        // is column 1, row 1: cellX is left + 82 and cellY is scroll + 74.
        const TrophyInfo* won = FindTrophy(mine.trophies, mine.trophyCount, all.trophies[i].id);
        if (!won)
            PaintFrame(kLockedFrame, cellX + 10, cellY + 143);
        else if (won->icon)
            g->DrawRegion(won->icon, 0, 0, kTrophyIconSize, kTrophyIconSize, 1, cellX + 13, cellY + 143, 0);
        else
            PaintLoadingIcon(cellX + 13, cellY + 143, 0.75f);
    }
    const int rows = GetPageLines(game);
    // Besides hiding a useless bar, this test protects ThumbOffset, which divides by the grid's
    // overflow: that is 0 at exactly two rows.
    if (rows > kShownRows) {
        PaintFrame(kTrackFrame, At(left, 308), 132);
        PaintFrame(kThumbFrame, At(left, 302), 126 + Carousel::ThumbOffset(scroll, rows));
    }
    g->ResetClip();
}

bool OrvixStateTrophy::HandleEvent(const _event& event)
{
    return HandleEventView(event);
}

// A press is undecided (m_pressed) until Held turns it into a slide, a thumb drag or a list drag,
// or until its end makes it a tap. A press inside the two areas and the end of a slide are
// consumed here; other events also go on to the base class.
bool OrvixStateTrophy::HandleEventView(const _event& event)
{
    switch (event.type) {
    case _event::TOUCH_BEGAN:
        if (!kCarouselArea.Contain(event.x, event.y) && !kBottomArea.Contain(event.x, event.y))
            break;
        m_startX = event.x;
        m_touchY = event.y;
        m_pressed = true;
        return true;
    case _event::TOUCH_HELD:
        Held(event.x, event.y);
        break;
    case _event::TOUCH_ENDED:
        if (m_pressed) {
            m_pressed = false;
            Tap(event.x, event.y);
        } else if (m_listDragging || m_thumbDragging) {
            m_listDragging = m_thumbDragging = false;
        } else if (m_sliding) {
            Release(event.x);
            return true;
        }
        break;
    default:
        break;
    }
    return OrvixState::HandleEvent(event);
}

void OrvixStateTrophy::Tap(int x, int y)
{
    if (m_gameCount == 0)
        return;
    const int trophy = Carousel::TrophyAt(x, y, m_pageScroll[size_t(m_curGame)]);
    // A tap right of the fourth column keeps the selection, while one outside the tap box stores
    // -1 and so clears it.
    if (trophy != Carousel::kNoCell)
        m_selectedTrophy[size_t(m_curGame)] = trophy;
}

void OrvixStateTrophy::Held(int x, int y)
{
    if (m_pressed) {
        const int dx = x - m_startX, dy = y - m_touchY;
        // Both directions must stay under the threshold: a move of (2, 2) is still a tap, (3, 0)
        // starts a gesture. Once m_pressed is cleared the touch can no longer end as a tap.
        if (std::abs(dx) < kDragStart && std::abs(dy) < kDragStart)
            return;
        m_pressed = false;
        StartGesture(dx, dy);
    }
    if (m_gameCount == 0)
        return;
    int& scroll = m_pageScroll[size_t(m_curGame)];
    const int rows = GetPageLines(m_curGame);
    if (m_sliding) {
        // The slide is measured from the press point each time, because m_carouselPos stays
        // unchanged until Release.
        m_slideOffset = x - m_startX;
    } else if (m_thumbDragging) {
        scroll = Carousel::ScrollOfThumb(y, rows);
    } else if (m_listDragging) {
        // The list moves by the step since the last event. Since m_touchY advances even when the
        // scroll is clamped, a finger that went past the end gets a response as soon as it turns
        // back.
        scroll = Carousel::ClampScroll(scroll + y - m_touchY, rows);
        m_touchY = y;
    }
}

void OrvixStateTrophy::StartGesture(int dx, int dy)
{
    // Equal movement in both directions counts as vertical. A vertical gesture that sets no flag,
    // such as one on a grid of two rows or fewer, has no effect in Held.
    if (std::abs(dx) > std::abs(dy)) {
        m_sliding = true;
        return;
    }
    if (m_gameCount == 0)
        return;
    const int rows = GetPageLines(m_curGame);
    if (rows <= kShownRows)
        return;
    // The thumb's box is compared with the press point, not the finger's current place, and tested
    // before the grid box. With 3 rows scrolled by -37 the thumb offset is 67, so the box starts
    // at y 188.
    const _TouchRect thumb{ 375, int16_t(121 + Carousel::ThumbOffset(m_pageScroll[size_t(m_curGame)], rows)), 30, 30 };
    if (thumb.Contain(m_startX, m_touchY))
        m_thumbDragging = true;
    else if (kGridBox.Contain(m_startX, m_touchY))
        m_listDragging = true;
}

void OrvixStateTrophy::Release(int x)
{
    m_sliding = false;
    // The slide must be snapped in before it is cleared, and the current game read after that.
    // With 3 games, position 0 and a slide of 70 snap to 120, which is slot 1 and game 2.
    m_carouselPos = Carousel::Snap(m_carouselPos + m_slideOffset, m_gameCount);
    m_slideOffset = 0;
    m_startX = x;
    m_curGame = Carousel::GameOfSlot(m_carouselPos / Carousel::kCardWidth);
}

} // namespace orvix
