#pragma once
// The friends screen's comparison of the player with a friend: both game
// lists (the player's fetched once per screen), the games both have, both
// players' won trophies and the full trophy list of each common game, then
// the common games' icons and, for a chosen game, the icons of the trophies
// either player has won, from the icon cache or the service.
//
// One request at a time, through the shared user component: 63 for the
// player (once), 63 for the friend, 87 for the player and the friend per
// common game, 86 per common game, then 90 per uncached game icon; 84 per
// uncached trophy icon of the chosen game, after the game icons (a request
// sent while another waits replaces it). An answer that nothing waits for
// (a new comparison or another game started meanwhile) is dropped.

#include "NEW_STYLE_Game/OrvixState/OrvixGameInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace orvix {

class TavrixUser;

class FriendComparison
{
public:
    // One common game as the pages show it.
    struct Common
    {
        // Name, icon and full trophy list.
        OrvixGameInfo game;
        int trophyTotal = 0;
        // Trophies at least one of the two has won.
        int shownCount = 0;
    };

    explicit FriendComparison(TavrixUser& user) : m_user(user) { }

    // Asks for the player's game list (the first time) or the friend's.
    void Start(const std::string& friendName);
    // Answer 63. True when the page can show: no game in common.
    bool OnGameList();
    // Answer 87.
    void OnUserTrophyList(const char* data, int length);
    // Answer 86. True when the page can show: every list is in (the game
    // icons then load).
    bool OnGameTrophyList(const char* data, int length);
    // Answer 90, or its failure (null): the next game icon.
    void OnGameIcon(const char* data, int length);
    // The trophy icons of common game k start loading.
    void LoadTrophyIcons(int k);
    // Answer 84, or its failure (null): the next trophy icon.
    void OnTrophyIcon(const char* data, int length);

    int CommonCount() const { return int(m_common.size()); }
    const Common& CommonGame(int k) const { return m_common[size_t(k)]; }
    // The player's and the friend's records of common game k.
    const OrvixGameInfo* Mine(int k) const;
    const OrvixGameInfo* Theirs(int k) const;
    // Whether either player has won the trophy of common game k.
    bool EitherHas(int k, int trophyId) const;

    // The first record of the id among count games, or null.
    static OrvixGameInfo* GetCommonGameInfo(OrvixGameInfo* games, int count, int gameId);

private:
    using Games = std::unique_ptr<OrvixGameInfo[]>;
    enum Phase
    {
        Idle,
        GameLists,
        UserLists,
        FullLists,
        Icons,
    };

    // The user component's last game list as records.
    Games ReadGameList(int& count) const;
    void AskUserTrophies(bool mine);
    // Names the common games and counts their shown trophies.
    void SortCommonGameList();
    void LoadGameIcon();
    void LoadTrophyIcon();
    int CommonId(int k) const { return m_common[size_t(k)].game.gameId; }

    TavrixUser& m_user;
    Phase m_phase = Idle;
    std::string m_friend;
    Games m_myGames;
    int m_myGameCount = 0;
    bool m_myGamesFetched = false;
    Games m_friendGames;
    int m_friendGameCount = 0;
    std::vector<Common> m_common;
    int m_loadIndex = 0;
    bool m_expectMine = true;
    // The game icon asked for (its common index), -1 for none.
    int m_gameIconAsked = -1;
    // The chosen game, and the trophy of its list whose icon was asked (-1
    // for none).
    int m_trophyGame = -1;
    int m_trophyIconIndex = 0;
    int m_trophyIconAsked = -1;
};

} // namespace orvix
