#pragma once
// One game as the overlay's screens hold it: its name and product id, the
// player's trophy value for it, its icon and a list of its trophies (won
// ones or the whole list, as the owning screen decides). Owns the icon and
// the trophies.

namespace orvix {

class CGLImage;
class TavrixUser;
struct TrophyInfo;

struct OrvixGameInfo
{
    static constexpr int kNameSize = 64;

    OrvixGameInfo() = default;
    ~OrvixGameInfo();
    OrvixGameInfo(const OrvixGameInfo&) = delete;
    OrvixGameInfo& operator=(const OrvixGameInfo&) = delete;

    // Name, id and score from game i of the user component's game list.
    void ReadUserGame(const TavrixUser& user, int i);
    // Replaces the trophy list with the one of a trophy-list answer (86 or
    // 87; processTrophyList) and frees the old one.
    void ReadTrophies(const char* data, int length);

    char name[kNameSize] = {};
    int gameId = 0;
    int trophyScore = 0;
    CGLImage* icon = nullptr;
    // new[] of trophyCount records.
    TrophyInfo* trophies = nullptr;
    int trophyCount = 0;
};

} // namespace orvix
