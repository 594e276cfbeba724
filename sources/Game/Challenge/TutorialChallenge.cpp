#include "Game/Challenge/TutorialChallenge.h"

#include <algorithm>

void TutorialChallenge::ShowDescription(int row, bool goofy)
{
    if (row < 1 || row > GetTrickRowCount())
        return;
    m_shownRow = row;
    m_shownGoofy = goofy;
}

void TutorialChallenge::SendTrickCompleted(int textId)
{
    const auto open = std::find_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return !r.completed; });
    if (open != m_rows.end() && open->textId == textId)
        open->completed = true;
}

bool TutorialChallenge::GetTrickCompleted(int row) const
{
    return row >= 1 && row <= GetTrickRowCount() && m_rows[row - 1].completed;
}

bool TutorialChallenge::IsCompleted() const
{
    return std::all_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.completed; });
}
