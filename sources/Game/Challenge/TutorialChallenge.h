#pragma once
// A tutorial lesson (challenges 41 to 45): a short list of moves to land
// within the lesson's time. The HUD's trick list shows the moves (five rows
// at most); each move landed leaves the list, and a row's keys and
// description show on request. A lesson is never lost: it completes when
// its moves are done, when its time runs out, or when forced.
//
// Tricks are named by the text id of their name (table × 65536 + entry). A
// stronger form of a trick (level 2 or 3 of its group in kMoveCombos)
// stands in for the weaker forms of its group, never the other way round.

#include "Game/Challenge/Challenge.h"

class TutorialChallenge : public Challenge
{
public:
    static constexpr int kFirstLesson = 41, kLastLesson = 45;
    // What the HUD's list shows, and how many moves a lesson can hold.
    static constexpr int kRows = 5;
    static constexpr int kMaxMoves = 20;
    // Done moves are kept in this many places; a move past them is not kept.
    static constexpr int kDonePlaces = 8;
    static constexpr int kTextSize = 128;
    static constexpr unsigned kDurationMs = 30000;
    static constexpr int kEndOfMoves = -1;

    // The lessons' move lists, each ended by kEndOfMoves.
    static const int TUTO_JUMP[];
    static const int TUTO_AIR[];
    static const int TUTO_MANUALS[];
    static const int TUTO_GRIND[];
    static const int TUTO_MAP[];
    // The trick of each move.
    static const int trickStrings[];
    // The trick groups: a base trick (level 1), then its two stronger forms.
    struct MoveCombo
    {
        int trick;
        int level;
    };
    static const MoveCombo MoveCombos[15];
    // Per move: key A, key B, description, key A and key B in goofy stance
    // (indexes of keyStrings2 and of the descriptions; -1 none).
    static const int moveKeyContainer[30][5];
    // The key names the HUD shows, by key index.
    static const char* const keyStrings2[10];

    // An unknown lesson is logged and has no moves.
    explicit TutorialChallenge(int lesson);

    static bool IsLesson(int id) { return id >= kFirstLesson && id <= kLastLesson; }
    // Whether landing `landed` counts for the expected trick: the same
    // trick, or a stronger form of it.
    static bool CountsFor(int landed, int expected);

    void Update() override;
    bool IsCompleted() const override { return m_forcedWin || m_succeeded; }

    // The skater reports a landed trick: the move it stands for is done.
    void SendTrickCompleted(int trick);
    // Whether the move of row `row` (1 to 5) is done; false past the moves.
    bool GetTrickCompleted(int row) const;
    // Shows row `row`'s keys (goofy: the goofy columns) and description;
    // empty texts past the moves.
    void ShowDescription(int row, bool goofy);
    // Every text of the lesson again, in the current language.
    void ChangeLanguage();

    int GetLesson() const { return m_lesson; }
    int GetTrickRowCount() const { return m_moveCount; }
    unsigned GetDurationMs() const { return m_duration; }

private:
    using Text = char[kTextSize];

    static const int* MovesOf(int lesson);
    void LoadDescriptions();
    // The move names in the current language; the rows follow them, and the
    // rows past the moves are cleared.
    void LoadNames();
    // The rows take the non-empty names of the moves.
    void CopyNamesToRows();
    int MovesLeft() const { return m_moveCount - m_doneCount; }
    bool IsDone(int move) const;
    void MarkDone(int position);
    void ShowList(bool more);
    void Complete();
    void CompleteForced();
    const char* Description(int index) const;

    const int* m_moves;
    int m_moveCount = 0;
    unsigned m_duration = kDurationMs;
    Text m_moveNames[kRows] = {};
    Text m_rows[kRows] = {};
    Text m_descriptions[kRows] = {};
    int m_doneCount = 0;
    int m_doneMoves[kDonePlaces];
    int m_lesson;
    bool m_listShown = false;
};
