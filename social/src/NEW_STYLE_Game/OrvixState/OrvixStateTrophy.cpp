// The trophy screen's construction and its loading chain.
#include "NEW_STYLE_Game/OrvixState/OrvixStateTrophy.h"

#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixMenuItem.h"
#include "NEW_STYLE_Game/OrvixState/OrvixIconCache.h"
#include "NEW_STYLE_Game/OrvixState/OrvixRequestIds.h"
#include "NEW_STYLE_Game/OrvixState/TrophyCarousel.h"
#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"
// The overlay's own trace (silent unless a sink is set), not the game
// copy's, which the client headers also declare.
#include "Online/PN_API.h"
#include "Online/TavrixUser.h"
#include "System/CGLImage.h"

namespace orvix {

namespace {

// Sets up the per-game arrays and runs the loading chain, in which each answer stores its result
// and asks for the next item. m_phase says what kind of answer is awaited, and m_iconGame,
// m_listIndex and m_iconTrophy say for which game or trophy. Icons found in the cache are passed
// over in a loop without a request. With no user the game count is 0, the arrays are empty and the
// chain does not start.
int GameCountNow()
{
    return OrvixState::m_gl_user ? OrvixState::m_gl_user->getNumberUserGameList() : 0;
}

} // namespace

// The arrays take their size from m_gameCount, so it must stay declared before them in the class.
// The int arrays are zeroed by their trailing parentheses.
OrvixStateTrophy::OrvixStateTrophy(OrvixStateHandler* handler)
    : OrvixState(handler, true), m_gameCount(GameCountNow()), m_pageScroll(new int[size_t(m_gameCount)]()),
      m_selectedTrophy(new int[size_t(m_gameCount)]()), m_myGames(new OrvixGameInfo[size_t(m_gameCount)]),
      m_allGames(new OrvixGameInfo[size_t(m_gameCount)])
{
    EnableGo(false);
    if (OrvixMenuItem* back = m_menu ? m_menu->GetItemById(ITEM_BACK) : nullptr)
        back->SetTitle("");
    // A null user gives a count of 0, so the loop does not run and the pointer is not followed.
    for (int i = 0; i < m_gameCount; ++i)
        m_myGames[size_t(i)].ReadUserGame(*m_gl_user, i);
}

OrvixStateTrophy::~OrvixStateTrophy() = default;

int OrvixStateTrophy::GetPageLines(int game) const
{
    // The rows come from the full list, not from the trophies won.
    return TrophyCarousel::Rows(m_allGames[size_t(game)].trophyCount);
}

void OrvixStateTrophy::UpdateAnimation()
{
    if (m_gameCount >= 1 && m_phase == NotStarted) {
        // The phase is set before the first request because OnGameIcon drops an answer that
        // arrives in any other phase.
        m_phase = GameIcons;
        LoadGameIcon();
    }
    OrvixState::UpdateAnimation();
}

void OrvixStateTrophy::OnRequestSuccess(int id, const char* data, int length)
{
    switch (id) {
    case REQ_GAME_ICON:
        PN_DEBUG_OUT("[OrvixStateTrophy] Get game icon OK!\n");
        OnGameIcon(data, length);
        break;
    case REQ_USER_TROPHY_LIST:
        PN_DEBUG_OUT("[OrvixStateTrophy] Get user game trophy list OK!\n");
        OnTrophyList(UserLists, data, length);
        break;
    case REQ_TROPHY_LIST:
        PN_DEBUG_OUT("[OrvixStateTrophy] Get game trophy list OK!\n");
        OnTrophyList(FullLists, data, length);
        break;
    case REQ_TROPHY_ICON:
        PN_DEBUG_OUT("[OrvixStateTrophy] Get trophy icon OK!\n");
        OnTrophyIcon(data, length);
        break;
    default:
        OrvixState::OnRequestSuccess(id, data, length);
        break;
    }
}

void OrvixStateTrophy::OnRequestFailure(int id, int code)
{
    switch (id) {
    case REQ_GAME_ICON:
        PN_DEBUG_OUT("[OrvixStateTrophy] Get game icon failed! (%d)\n", code);
        // A failure takes the same path as an answer, with no data, so the chain moves on to the
        // next game.
        OnGameIcon(nullptr, 0);
        break;
    case REQ_USER_TROPHY_LIST:
        // No full list is asked: the grids stay empty.
        PN_DEBUG_OUT("[OrvixStateTrophy] Get user game trophy list failed! (%d)\n", code);
        m_phase = Ended;
        break;
    case REQ_TROPHY_LIST:
        // Unlike a failed list of won trophies, this failure is also passed to the base class.
        m_phase = Ended;
        OrvixState::OnRequestFailure(id, code);
        break;
    case REQ_TROPHY_ICON:
        PN_DEBUG_OUT("[OrvixStateTrophy] Get trophy icon failed! (%d)\n", code);
        OnTrophyIcon(nullptr, 0);
        break;
    default:
        OrvixState::OnRequestFailure(id, code);
        break;
    }
}

void OrvixStateTrophy::LoadGameIcon()
{
    for (; m_iconGame < m_gameCount; ++m_iconGame) {
        OrvixGameInfo& game = m_myGames[size_t(m_iconGame)];
        game.icon = OrvixIconCache::LoadOrAsk(OrvixIconCache::Game, game.gameId, *m_gl_user);
        // A null icon means waiting for an answer, and m_iconGame stays on that game. With three
        // games and only the second uncached, the first call stops at 1; the answer fills it, and
        // the resumed loop passes 2 and starts the lists.
        if (!game.icon)
            return;
    }
    m_iconGame = 0;
    m_listIndex = 0;
    m_phase = UserLists;
    AskTrophyList();
}

void OrvixStateTrophy::OnGameIcon(const char* data, int length)
{
    if (m_phase != GameIcons) {
        PN_DEBUG_OUT("[OrvixStateTrophy] A game icon no game waits for: dropped\n");
        return;
    }
    OrvixGameInfo& game = m_myGames[size_t(m_iconGame)];
    game.icon = OrvixIconCache::FromAnswer(OrvixIconCache::Game, game.gameId, data, length);
    // The step is taken even when the answer gave no icon; otherwise LoadGameIcon would ask for
    // the same one again and again.
    ++m_iconGame;
    LoadGameIcon();
}

void OrvixStateTrophy::AskTrophyList()
{
    // Both kinds of list take the game id from m_myGames, which the constructor filled; m_allGames
    // receives just trophies.
    const int game = m_myGames[size_t(m_listIndex)].gameId;
    if (m_phase == UserLists)
        m_gl_user->sendGetUserGameTrophyList(game, m_gl_user->getUserName());
    else
        m_gl_user->sendGetGameTrophyList(game);
}

void OrvixStateTrophy::OnTrophyList(Phase phase, const char* data, int length)
{
    if (m_phase != phase)
        return;
    (phase == UserLists ? m_myGames : m_allGames)[size_t(m_listIndex)].ReadTrophies(data, length);
    // With two games the won lists of 0 and 1 are read, the index returns to 0, and the full lists
    // of 0 and 1 follow.
    if (++m_listIndex < m_gameCount) {
        AskTrophyList();
        return;
    }
    m_listIndex = 0;
    if (phase == UserLists) {
        // AskTrophyList picks its request by phase, so the phase must change first.
        m_phase = FullLists;
        AskTrophyList();
        return;
    }
    m_iconGame = 0;
    m_iconTrophy = 0;
    m_phase = TrophyIcons;
    LoadCurTrophyIcon();
}

TrophyInfo* OrvixStateTrophy::IconTrophy() const
{
    // Null past the last game or past a game's last won trophy; the second case is what ends the
    // inner loop of LoadCurTrophyIcon.
    if (m_iconGame >= m_gameCount)
        return nullptr;
    const OrvixGameInfo& game = m_myGames[size_t(m_iconGame)];
    return m_iconTrophy < game.trophyCount ? &game.trophies[m_iconTrophy] : nullptr;
}

void OrvixStateTrophy::LoadCurTrophyIcon()
{
    // Neither loop sets its counters at the start, so a call after an answer resumes where the
    // last one stopped. m_iconTrophy returns to 0 only on moving to the next game.
    for (; m_iconGame < m_gameCount; ++m_iconGame, m_iconTrophy = 0) {
        for (; TrophyInfo* trophy = IconTrophy(); ++m_iconTrophy) {
            trophy->icon = OrvixIconCache::LoadOrAsk(OrvixIconCache::Trophy, trophy->id, *m_gl_user);
            if (!trophy->icon)
                return;
        }
    }
    m_phase = Ended;
}

void OrvixStateTrophy::OnTrophyIcon(const char* data, int length)
{
    // The phase is checked first because the counters could name a trophy while another kind of
    // answer is awaited.
    TrophyInfo* trophy = m_phase == TrophyIcons ? IconTrophy() : nullptr;
    if (!trophy) {
        PN_DEBUG_OUT("[OrvixStateTrophy] A trophy icon no trophy waits for: dropped\n");
        return;
    }
    trophy->icon = OrvixIconCache::FromAnswer(OrvixIconCache::Trophy, trophy->id, data, length);
    // Moving on without looking at the icon keeps a failed one from being asked for again.
    ++m_iconTrophy;
    LoadCurTrophyIcon();
}

} // namespace orvix
