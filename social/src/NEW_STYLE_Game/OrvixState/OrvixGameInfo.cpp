#include "NEW_STYLE_Game/OrvixState/OrvixGameInfo.h"

#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"
#include "System/CGLImage.h"

namespace orvix {

OrvixGameInfo::~OrvixGameInfo()
{
    delete icon;
    delete[] trophies;
}

void OrvixGameInfo::ReadTrophies(const char* data, int length)
{
    delete[] trophies;
    trophies = processTrophyList(data, length, trophyCount);
}

} // namespace orvix
