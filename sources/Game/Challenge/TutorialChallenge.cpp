/*
 * Runs a lesson as a list of move indexes that look up trick names, keys and descriptions in the
 * tables below. The constructor counts the moves and loads their texts; after that two paths meet
 * in the done list. SendTrickCompleted matches a landed trick to a move, records it and updates
 * the HUD list, while Update watches the clock and the number of moves left and completes the
 * lesson. Completion is marked in m_succeeded, which keeps both ways of completing from running
 * twice.
 */
#include "Game/Challenge/TutorialChallenge.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "EventManager/Events/EvInitChallengeControls.h"
#include "EventManager/Events/EvRemoveChallengeTrickList.h"
#include "EventManager/Events/EvShowChallengeTrickList.h"
#include "EventManager/Events/EvSignal.h"
#include "EventManager/Events/EvTimer.h"
#include "EventManager/Events/EvUpdateChallengeMove.h"
#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/Skate/ISkater.h"
#include "IO/Audio/ISoundManager.h"
#include "Text/StringMgr.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>

namespace {

constexpr int TextId(int table, int entry)
{
    // The table sits in the upper 16 bits and the entry in the lower ones: TextId(5, 70) is 5 *
    // 65536 + 70 = 327750.
    return table * 65536 + entry;
}

constexpr int kCompletedText = TextId(3, 129);
// The description texts, by description index.
constexpr int kDescriptionTexts[TutorialChallenge::kRows] = { TextId(5, 70), TextId(5, 71), TextId(5, 73),
                                                              TextId(5, 73), TextId(5, 73) };
// Differs from every move index and from kEndOfMoves, so an unused place can't be taken for a
// move.
constexpr int kNotDone = -3;
// The sounds a completed lesson silences: effects and the tutorial's own.
constexpr const char* kLessonSounds[] = { "sfx_", "_frt_" };

void RaiseTutorialEvent(const IEvent& event)
{
    Application::GetInstance().RaiseEvent(event);
}

template <int N>
void CopyText(char (&out)[N], int id)
{
    // Without a string manager the text becomes empty. The array reference keeps its size N, so
    // sizeof limits the copy to the real buffer and longer texts are cut.
    const StringMgr* strings = StringMgr::Get();
    std::snprintf(out, sizeof out, "%s", strings ? strings->GetString(id) : "");
}

} // namespace

// The numbers index both trickStrings and moveKeyContainer, so a new move needs an entry in each.
// The end mark is what the constructor's count stops at.
const int TutorialChallenge::TUTO_JUMP[] = { 0, kEndOfMoves };
const int TutorialChallenge::TUTO_AIR[] = { 1, 2, kEndOfMoves };
const int TutorialChallenge::TUTO_MANUALS[] = { 3, kEndOfMoves };
const int TutorialChallenge::TUTO_GRIND[] = { 4, kEndOfMoves };
const int TutorialChallenge::TUTO_MAP[] = { kEndOfMoves };

const int TutorialChallenge::trickStrings[] = { TextId(5, 0), TextId(5, 5), TextId(5, 10), TextId(5, 12),
                                                TextId(5, 38) };

// CountsFor relies on this order: a group's forms stand side by side with levels rising from 1, so
// the base trick lies level - 1 entries back.
const TutorialChallenge::MoveCombo TutorialChallenge::MoveCombos[15] = {
    { TextId(5, 5), 1 }, { TextId(5, 18), 2 }, { TextId(5, 19), 3 }, //
    { TextId(5, 3), 1 }, { TextId(5, 20), 2 }, { TextId(5, 21), 3 }, //
    { TextId(5, 7), 1 }, { TextId(5, 14), 2 }, { TextId(5, 15), 3 }, //
    { TextId(5, 6), 1 }, { TextId(5, 16), 2 }, { TextId(5, 17), 3 }, //
    { TextId(5, 4), 1 }, { TextId(5, 22), 2 }, { TextId(5, 23), 3 },
};

// Moves 0 to 4 are the lessons'; the other entries name nothing.
const int TutorialChallenge::moveKeyContainer[30][5] = {
    { 0, -1, 0, 0, -1 },    { 0, -1, 1, 0, -1 },    { 3, 6, 1, 3, 6 },      { 3, 6, 0, 3, 6 },
    { 3, -1, 4, 3, -1 },    { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 },
    { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 },
    { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 },
    { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 },
    { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 },
    { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 },
    { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 },
};

const char* const TutorialChallenge::keyStrings2[10] = { "a",   "aa", "aaa",  "b",    "bb",
                                                         "bbb", "up", "down", "left", "right" };

TutorialChallenge::TutorialChallenge(int lesson) : Challenge(KIND_TUTORIAL), m_moves(MovesOf(lesson)), m_lesson(lesson)
{
    if (!IsLesson(lesson))
        Logs::errorf("TutorialChallenge: %d is no lesson (%d to %d); it has no moves", lesson, kFirstLesson,
                     kLastLesson);
    LoadDescriptions();
    // The limit is tested before the entry is read. The names and the list below depend on this
    // count, so it has to be complete first.
    while (m_moveCount < kMaxMoves && m_moves[m_moveCount] != kEndOfMoves)
        ++m_moveCount;
    LoadNames();
    // m_listShown stays false here, so the first Update with moves and time left sends the list
    // once more.
    ShowList(m_moveCount > kRows);
    std::fill(std::begin(m_doneMoves), std::end(m_doneMoves), kNotDone);
    RaiseTutorialEvent(EvHideScore());
}

const int* TutorialChallenge::MovesOf(int lesson)
{
    switch (lesson) {
    case 41:
        return TUTO_JUMP;
    case 42:
        return TUTO_AIR;
    case 43:
        return TUTO_MANUALS;
    case 44:
        return TUTO_GRIND;
    default:
        return TUTO_MAP;
    }
}

bool TutorialChallenge::CountsFor(int landed, int expected)
{
    if (landed == expected)
        return true;
    const MoveCombo* const end = std::end(MoveCombos);
    for (const MoveCombo* combo = MoveCombos; combo != end; ++combo) {
        if (combo->trick != landed || combo->level <= 0)
            continue;
        // Landing TextId(5, 19), level 3 at index 2, steps back 2 entries and searches indexes 0
        // and 1, so it counts for TextId(5, 5). Landing TextId(5, 5) itself, level 1, searches an
        // empty range, which keeps weaker forms from standing in for stronger ones. The minimum
        // stops the step at the table's start.
        const std::ptrdiff_t weaker = std::min<std::ptrdiff_t>(combo->level - 1, combo - MoveCombos);
        const MoveCombo* weakest = combo - weaker;
        if (std::any_of(weakest, combo, [expected](const MoveCombo& form) { return form.trick == expected; }))
            return true;
    }
    return false;
}

// Per step ----------------------------------------------------------------------

void TutorialChallenge::Update()
{
    if (m_forcedWin) {
        CompleteForced();
        return;
    }
    if (m_succeeded)
        return;
    // The time is read once, so the test and the subtraction below agree; a second reading could
    // pass the duration and make the unsigned difference wrap.
    const engine::u32 elapsed = Elapsed();
    const bool timeLeft = elapsed < m_duration;
    if (MovesLeft() > 0 && timeLeft) {
        CopyNamesToRows();
        if (!m_listShown) {
            RaiseTutorialEvent(EvHideScore());
            ShowList(MovesLeft() > kRows);
            m_listShown = true;
        }
        RaiseTutorialEvent(EvTimer(static_cast<int>((m_duration - elapsed) / 1000)));
    } else if (MovesLeft() > 0 ? !EndedByOwner() : timeLeft) {
        // Reached with moves left when the time is up and the skater's flag isn't set, or with no
        // moves left while time remains. A lesson with an empty list therefore completes on its
        // first update within the time.
        Complete();
    }
}

void TutorialChallenge::Complete()
{
    CopyText(m_objective, kCompletedText);
    // Set before the skater is told, so the lesson already reads as completed during that call.
    m_succeeded = true;
    RaiseTutorialEvent(EvHideTimer());
    if (ISoundManager* sound = SkateScriptWrapper::Sound()) {
        for (const char* part : kLessonSounds)
            sound->stopSoundsExtentions(part, 0);
    }
    if (ISkater* skater = Owner())
        skater->CompleteTutorial();
}

void TutorialChallenge::CompleteForced()
{
    // m_forcedWin stays set, so Update comes here on each later step; this test lets the
    // completion run once.
    if (m_succeeded)
        return;
    RaiseTutorialEvent(EvHideObjectives());
    m_succeeded = true;
    if (ISkater* skater = Owner())
        skater->CompleteTutorial();
}

// Landed tricks -----------------------------------------------------------------

void TutorialChallenge::SendTrickCompleted(int trick)
{
    int chosen = -1;
    for (int position = 0; position < m_moveCount; ++position) {
        const int expected = trickStrings[m_moves[position]];
        if (trick == expected) {
            chosen = position;
            break;
        }
        if (CountsFor(trick, expected))
            chosen = position;
    }
    // A repeated trick is dropped here; recording it again would lower MovesLeft without a new
    // move being done.
    if (chosen < 0 || IsDone(m_moves[chosen]))
        return;
    if (m_doneCount == kDonePlaces) {
        Logs::errorf("TutorialChallenge: lesson %d keeps %d done moves; move %d is not kept", m_lesson, kDonePlaces,
                     m_moves[chosen]);
        return;
    }
    // The move is recorded first because MarkDone works out its flag from MovesLeft, which must
    // already leave this move out.
    m_doneMoves[m_doneCount++] = m_moves[chosen];
    MarkDone(chosen);
}

bool TutorialChallenge::IsDone(int move) const
{
    return std::find(m_doneMoves, m_doneMoves + m_doneCount, move) != m_doneMoves + m_doneCount;
}

void TutorialChallenge::MarkDone(int position)
{
    CopyNamesToRows();
    const char* row = position < kRows ? m_rows[position] : "";
    RaiseTutorialEvent(EvUpdateChallengeMove(position + 1, row));
    const bool more = MovesLeft() > kRows - 1;
    const char* rows[kRows];
    // Only pointers are copied: they refer to the texts in m_rows, which belong to the lesson, not
    // to this local array.
    std::copy(std::begin(m_rows), std::end(m_rows), rows);
    RaiseTutorialEvent(EvRemoveChallengeTrickList(position + 1, rows, more, more));
}

bool TutorialChallenge::GetTrickCompleted(int row) const
{
    if (row < 1 || row > kRows) {
        Logs::errorf("TutorialChallenge: row %d asked for (rows are 1 to %d)", row, kRows);
        return false;
    }
    // The count is tested first, so the end mark is never looked up as a move.
    return row <= m_moveCount && IsDone(m_moves[row - 1]);
}

// Texts -------------------------------------------------------------------------

void TutorialChallenge::ShowDescription(int row, bool goofy)
{
    if (row < 1 || row > kRows) {
        Logs::errorf("TutorialChallenge: description of row %d asked for (rows are 1 to %d)", row, kRows);
        return;
    }
    static const int kNone[5] = { -1, -1, -1, -1, -1 };
    // Rows past the moves take kNone, since the end mark -1 would index before the table. Move 2
    // has { 3, 6, 1, 3, 6 }: keys "b" and "up" with description 1, the same in both stances.
    const int* keys = row <= m_moveCount ? moveKeyContainer[m_moves[row - 1]] : kNone;
    const int keyA = goofy ? keys[3] : keys[0];
    const int keyB = goofy ? keys[4] : keys[1];
    RaiseTutorialEvent(EvInitChallengeControls(row, keyA >= 0 ? keyStrings2[keyA] : "",
                                               keyB >= 0 ? keyStrings2[keyB] : "", Description(keys[2])));
}

const char* TutorialChallenge::Description(int index) const
{
    return index >= 0 && index < kRows ? m_descriptions[index] : "";
}

void TutorialChallenge::ChangeLanguage()
{
    // The texts are reloaded before anything is raised, because the events below are filled from
    // these buffers.
    LoadDescriptions();
    LoadNames();
    const ISkater* skater = Owner();
    const bool goofy = skater && skater->IsGoofy();
    for (int row = 1; row <= kRows; ++row)
        ShowDescription(row, goofy);
    ShowList(m_moveCount > kRows);
}

void TutorialChallenge::LoadDescriptions()
{
    for (int i = 0; i < kRows; ++i)
        CopyText(m_descriptions[i], kDescriptionTexts[i]);
}

void TutorialChallenge::LoadNames()
{
    for (int k = 0; k < kRows; ++k) {
        // A place past the moves loses both its name and its row, as CopyNamesToRows doesn't touch
        // those rows.
        if (k < m_moveCount)
            CopyText(m_moveNames[k], trickStrings[m_moves[k]]);
        else
            m_moveNames[k][0] = m_rows[k][0] = '\0';
    }
    CopyNamesToRows();
}

void TutorialChallenge::CopyNamesToRows()
{
    for (int k = 0; k < std::min(m_moveCount, int(kRows)); ++k) {
        // An empty name leaves the row's earlier text standing instead of blanking it.
        if (m_moveNames[k][0] != '\0')
            std::copy(std::begin(m_moveNames[k]), std::end(m_moveNames[k]), m_rows[k]);
    }
}

void TutorialChallenge::ShowList(bool more)
{
    const char* rows[kRows];
    std::copy(std::begin(m_rows), std::end(m_rows), rows);
    RaiseTutorialEvent(EvShowChallengeTrickList(rows, more));
}
