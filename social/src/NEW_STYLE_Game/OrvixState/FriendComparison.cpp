/*
 * Runs the comparison as a chain of requests in which each list answer stores its data and sends
 * the next request. The phase tells which answer is awaited, and one shared index walks the common
 * games three times: for both players' trophies, for the full lists and for the icons. Start
 * resets the chain, so answers belonging to a later phase are ignored until the new comparison
 * gets there. Choosing a game for its trophy icons works once the icon phase has begun, and waits
 * while a game icon is outstanding.
 */
#include "NEW_STYLE_Game/OrvixState/FriendComparison.h"

#include "NEW_STYLE_Game/OrvixState/OrvixIconCache.h"
#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"
#include "Online/TavrixUser.h"
#include "System/CGLImage.h"

#include <cstdio>

namespace orvix {

OrvixGameInfo* FriendComparison::GetCommonGameInfo(OrvixGameInfo* games, int count, int gameId)
{
    // Null games end the loop at once, so a list not yet fetched finds nothing.
    for (int i = 0; games && i < count; ++i)
        if (games[i].gameId == gameId)
            return &games[i];
    return nullptr;
}

const OrvixGameInfo* FriendComparison::Mine(int k) const
{
    return GetCommonGameInfo(m_myGames.get(), m_myGameCount, CommonId(k));
}

const OrvixGameInfo* FriendComparison::Theirs(int k) const
{
    return GetCommonGameInfo(m_friendGames.get(), m_friendGameCount, CommonId(k));
}

bool FriendComparison::EitherHas(int k, int trophyId) const
{
    const OrvixGameInfo* mine = Mine(k);
    const OrvixGameInfo* theirs = Theirs(k);
    return (mine && HasTheTrophy(mine->trophies, mine->trophyCount, trophyId)) ||
        (theirs && HasTheTrophy(theirs->trophies, theirs->trophyCount, trophyId));
}

void FriendComparison::Start(const std::string& friendName)
{
    m_friend = friendName;
    m_common.clear();
    // These are positions in the common list just cleared, so keeping one would point into the
    // next comparison's games.
    m_gameIconAsked = m_trophyGame = m_trophyIconAsked = -1;
    m_phase = GameLists;
    // Null asks for the player's own list; the friend's name is kept in m_friend and used when
    // that answer arrives.
    m_user.sendGetUserGameList(m_myGamesFetched ? m_friend.c_str() : nullptr, 0, 0);
}

FriendComparison::Games FriendComparison::ReadGameList(int& count) const
{
    count = m_user.getNumberUserGameList();
    Games games(new OrvixGameInfo[size_t(count)]);
    for (int i = 0; i < count; ++i)
        games[size_t(i)].ReadUserGame(m_user, i);
    return games;
}

bool FriendComparison::OnGameList()
{
    if (m_phase != GameLists)
        return false;
    // The first answer on this screen is the player's. The phase stays GameLists, so the next
    // answer is read as the friend's, and later comparisons skip this step.
    if (!m_myGamesFetched) {
        m_myGames = ReadGameList(m_myGameCount);
        m_myGamesFetched = true;
        m_user.sendGetUserGameList(m_friend.c_str(), 0, 0);
        return false;
    }
    m_friendGames = ReadGameList(m_friendGameCount);
    std::vector<int> ids;
    // The common games keep the order of the player's list: 5, 8, 9 against 9, 5 gives 5, 9.
    for (int i = 0; i < m_myGameCount; ++i)
        if (GetCommonGameInfo(m_friendGames.get(), m_friendGameCount, m_myGames[size_t(i)].gameId))
            ids.push_back(m_myGames[size_t(i)].gameId);
    m_common = std::vector<Common>(ids.size());
    for (size_t k = 0; k < ids.size(); ++k)
        m_common[k].game.gameId = ids[k];
    m_loadIndex = 0;
    if (m_common.empty()) {
        m_phase = Idle;
        return true;
    }
    m_phase = UserLists;
    // An earlier comparison may have been dropped between the two answers of a pair, so the turn
    // is set afresh.
    m_expectMine = true;
    AskUserTrophies(true);
    return false;
}

void FriendComparison::AskUserTrophies(bool mine)
{
    m_user.sendGetUserGameTrophyList(CommonId(m_loadIndex), mine ? m_user.getUserName() : m_friend.c_str());
}

void FriendComparison::OnUserTrophyList(const char* data, int length)
{
    if (m_phase != UserLists)
        return;
    OrvixGameInfo* games = m_expectMine ? m_myGames.get() : m_friendGames.get();
    const int gameCount = m_expectMine ? m_myGameCount : m_friendGameCount;
    // The lookup finds a record because the common ids were taken from games present in both
    // lists.
    GetCommonGameInfo(games, gameCount, CommonId(m_loadIndex))->ReadTrophies(data, length);
    if (m_expectMine) {
        m_expectMine = false;
        AskUserTrophies(false);
        return;
    }
    m_expectMine = true;
    // The index moves on after the friend's answer, so two games are asked as player 0, friend 0,
    // player 1, friend 1.
    if (++m_loadIndex < CommonCount()) {
        AskUserTrophies(true);
        return;
    }
    m_loadIndex = 0;
    m_phase = FullLists;
    m_user.sendGetGameTrophyList(CommonId(0));
}

bool FriendComparison::OnGameTrophyList(const char* data, int length)
{
    if (m_phase != FullLists)
        return false;
    Common& common = m_common[size_t(m_loadIndex)];
    common.game.ReadTrophies(data, length);
    common.trophyTotal = common.game.trophyCount;
    if (++m_loadIndex < CommonCount()) {
        m_user.sendGetGameTrophyList(CommonId(m_loadIndex));
        return false;
    }
    SortCommonGameList();
    m_loadIndex = 0;
    m_phase = Icons;
    LoadGameIcon();
    return true;
}

// Despite its name this reorders nothing. It needs both players' trophies and the full lists, so
// it runs after the last full list.
void FriendComparison::SortCommonGameList()
{
    for (int k = 0; k < CommonCount(); ++k) {
        Common& common = m_common[size_t(k)];
        // The common record was made from the id alone, so its name comes from the player's
        // record, cut to fit.
        std::snprintf(common.game.name, sizeof common.game.name, "%s", Mine(k)->name);
        common.shownCount = 0;
        // Adds 1 for a trophy either player has: with 1 and 2 won by the player and 2 and 5 by the
        // friend, the count is 3.
        for (int i = 0; i < common.trophyTotal; ++i)
            common.shownCount += EitherHas(k, common.game.trophies[i].id);
    }
}

void FriendComparison::LoadGameIcon()
{
    // Cached icons are passed in one go; the first one missing leaves the loop with its request
    // sent, and OnGameIcon resumes behind it.
    for (; m_loadIndex < CommonCount(); ++m_loadIndex) {
        OrvixGameInfo& game = m_common[size_t(m_loadIndex)].game;
        game.icon = OrvixIconCache::LoadOrAsk(OrvixIconCache::Game, game.gameId, m_user);
        if (!game.icon) {
            m_gameIconAsked = m_loadIndex;
            return;
        }
    }
    // Clearing this lets LoadTrophyIcons start at once from now on; a game chosen while the game
    // icons were loading gets its turn here.
    m_gameIconAsked = -1;
    if (m_trophyGame >= 0)
        LoadTrophyIcon();
}

void FriendComparison::OnGameIcon(const char* data, int length)
{
    // After the last game icon the asked index is -1 while the load index equals the count, so a
    // late answer is dropped here.
    if (m_phase != Icons || m_gameIconAsked != m_loadIndex)
        return;
    OrvixGameInfo& game = m_common[size_t(m_loadIndex)].game;
    game.icon = OrvixIconCache::FromAnswer(OrvixIconCache::Game, game.gameId, data, length);
    // Moves on whatever the answer held, so a failed icon cannot stall the rest.
    ++m_loadIndex;
    LoadGameIcon();
}

void FriendComparison::LoadTrophyIcons(int k)
{
    if (m_phase != Icons || k < 0 || k >= CommonCount())
        return;
    m_trophyGame = k;
    m_trophyIconIndex = 0;
    // Forgets the request of the game chosen before, so its late answer is not stored in the new
    // game's list while nothing new has been asked.
    m_trophyIconAsked = -1;
    // The game icons go first.
    if (m_gameIconAsked < 0)
        LoadTrophyIcon();
}

void FriendComparison::LoadTrophyIcon()
{
    Common& common = m_common[size_t(m_trophyGame)];
    for (; m_trophyIconIndex < common.trophyTotal; ++m_trophyIconIndex) {
        TrophyInfo& trophy = common.game.trophies[m_trophyIconIndex];
        // Trophies neither has won have no row; a loaded icon stays.
        if (trophy.icon || !EitherHas(m_trophyGame, trophy.id))
            continue;
        trophy.icon = OrvixIconCache::LoadOrAsk(OrvixIconCache::Trophy, trophy.id, m_user);
        if (!trophy.icon) {
            m_trophyIconAsked = m_trophyIconIndex;
            return;
        }
    }
    m_trophyIconAsked = -1;
}

void FriendComparison::OnTrophyIcon(const char* data, int length)
{
    // The asked index serves as a flag here; while it is set, m_trophyIconIndex still stands on
    // the trophy that was asked for.
    if (m_trophyIconAsked < 0)
        return;
    TrophyInfo& trophy = m_common[size_t(m_trophyGame)].game.trophies[m_trophyIconIndex];
    trophy.icon = OrvixIconCache::FromAnswer(OrvixIconCache::Trophy, trophy.id, data, length);
    ++m_trophyIconIndex;
    LoadTrophyIcon();
}

} // namespace orvix
