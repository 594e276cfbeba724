// A performance profile as the movies' statistic rows read it. The file's
// eleven fields are a text, integers 1 to 5, a text and integers 6 to 9;
// the movies show eight of the integers in their own order.

#include "Game/Menus/GameMenu.h"

#include "Core/Logs.h"
#include "Data/Descriptors/SkatePerformanceProfileDescriptor.h"

namespace {

constexpr int kFigureCount = 8;
// The integer (numbered from 1) behind each figure: fields 3, 2, 6, 10, 11,
// 9, 4 and 5 of the file.
constexpr int kFigureIntegers[kFigureCount] = { 2, 1, 5, 8, 9, 7, 3, 4 };

} // namespace

int32_t GameMenu::ProfileFigure(const SkatePerformanceProfileDescriptor& entry, int k)
{
    if (k < 0 || k >= kFigureCount) {
        Logs::errorf("no profile figure %d; it reads 0", k);
        return 0;
    }
    return entry.GetInteger(kFigureIntegers[k]);
}

void GameMenu::SetProfileRow(const SkatePerformanceProfileDescriptor& entry, int firstArray)
{
    if (firstArray < 0 || firstArray + kFigureCount > kFlashArraySize) {
        Logs::errorf("a profile row cannot start at array_%d", firstArray);
        return;
    }
    for (int k = 0; k < kFigureCount; ++k)
        SetFlashVariableInt(FlashArray[firstArray + k], ProfileFigure(entry, k));
}
