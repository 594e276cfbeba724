#include "NEW_STYLE_Game/OrvixState/OrvixGameInfo.h"

#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"
#include "System/CGLImage.h"

namespace orvix {

OrvixGameInfo::~OrvixGameInfo()
{
    delete icon;
    delete[] trophies;
}

void OrvixGameInfo::TakeTrophies(TrophyInfo* list, int count)
{
    delete[] trophies;
    trophies = list;
    trophyCount = list ? count : 0;
}

} // namespace orvix
