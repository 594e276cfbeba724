#pragma once
// The exercise of one tutorial step: a list of trick rows the player lands
// in order. Each row shows a description of its trick for the skater's
// stance.

#include "Game/Challenge/Challenge.h"

#include <vector>

class TutorialChallenge : public Challenge
{
public:
    explicit TutorialChallenge(int id) : Challenge(KIND_TUTORIAL), m_id(id) { }

    // Adds a row asking for the trick of that text id.
    void AddTrickRow(int textId) { m_rows.push_back(Row{ textId, false }); }
    int GetTrickRowCount() const { return static_cast<int>(m_rows.size()); }
    // Shows the description of row `row` (1-based) for the stance.
    void ShowDescription(int row, bool goofy);
    // Offers a landed trick to the next open row; a match completes it.
    void SendTrickCompleted(int textId);
    // Whether row `row` (1-based) is completed; false for a row that does not exist.
    bool GetTrickCompleted(int row) const;
    bool IsCompleted() const override;

    int GetId() const { return m_id; }
    // The last description shown: its row (0 for none) and stance.
    int GetShownRow() const { return m_shownRow; }
    bool GetShownGoofy() const { return m_shownGoofy; }

private:
    struct Row
    {
        int textId;
        bool completed;
    };

    int m_id;
    std::vector<Row> m_rows;
    int m_shownRow = 0;
    bool m_shownGoofy = false;
};
