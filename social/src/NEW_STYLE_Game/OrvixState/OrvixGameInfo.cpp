/*
 * Fills a game's record from the user component or a trophy answer, and frees the icon and
 * trophies it owns.
 */
#include "NEW_STYLE_Game/OrvixState/OrvixGameInfo.h"

#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"
#include "Online/PN_API.h"
#include "Online/TavrixUser.h"
#include "System/CGLImage.h"

#include <cstdio>

namespace orvix {

OrvixGameInfo::~OrvixGameInfo()
{
    delete icon;
    delete[] trophies;
}

void OrvixGameInfo::ReadUserGame(const TavrixUser& user, int i)
{
    std::snprintf(name, sizeof name, "%s", user.getUserGameName(i) ? user.getUserGameName(i) : "");
    gameId = PN_API_ATOI(user.getUserGamePID(i));
    trophyScore = user.getUserGameTrophy(i);
}

void OrvixGameInfo::ReadTrophies(const char* data, int length)
{
    // Pointers into the old list end here; before the first read it is null and delete[] does
    // nothing.
    delete[] trophies;
    trophies = processTrophyList(data, length, trophyCount);
}

} // namespace orvix
