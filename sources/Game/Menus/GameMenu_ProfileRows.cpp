// A performance profile as one row of a movie's list: the character screen
// of the main menu and the board shops read the same eight figures in the
// same order.

#include "Game/Menus/GameMenu.h"

#include "Core/Logs.h"
#include "Data/Descriptors/SkatePerformanceProfileDescriptor.h"

int32_t GameMenu::ProfileFigure(const SkatePerformanceProfileDescriptor& entry, int k)
{
    if (k < 0 || k >= kProfileFigures) {
        Logs::errorf("no profile figure %d (of %d)", k, kProfileFigures);
        return 0;
    }
    return entry.GetStat(k);
}

void GameMenu::SetProfileRow(const SkatePerformanceProfileDescriptor& entry, int firstArray)
{
    if (firstArray < 0 || firstArray + kProfileFigures > kFlashArraySize) {
        Logs::errorf("a profile row from array_%d does not fit the movie's list rows", firstArray);
        return;
    }
    for (int k = 0; k < kProfileFigures; ++k)
        SetFlashVariableInt(FlashArray[firstArray + k], ProfileFigure(entry, k));
}
