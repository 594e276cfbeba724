// The HUD's challenge screens (the list of a spot's four challenges and a
// challenge's page), the trick list of a running challenge with each row's
// controls view, objectives, alerts and the tutorial's panels. Rows of the
// trick list are numbered 1 to 5 as the movie numbers them.

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/World.h"
#include "IO/Audio/SoundManager.h"

#include <cstring>

namespace {

// The level labels of a challenge's page: text (2, 234) normal, 235 level
// 1, 236 level 2.
constexpr int kLevelLabelText = (2 << 16) | 234;
// The kind of challenge the character set-up may make unavailable.
constexpr int kRestrictedKind = 6;

// Level 0 gives "easy" and 1 gives "med"; any other value, negative ones included, gives "hard".
const char* LevelWord(int level)
{
    return level == 0 ? "easy" : level == 1 ? "med" : "hard";
}

} // namespace

// Flattens the four parallel arrays into one argument block: the title, then a name, a level word
// and a done flag for each row. Each array must hold kChallengeCount entries, since the loop reads
// all four even when fewer rows are sent.
void HudMenu::ShowChallenge(int titleId, const int* nameIds, const int* levels, const bool* done, const int* kinds)
{
    if (!nameIds || !levels || !done || !kinds) {
        Logs::errorf("HUD challenge list without its challenges; not shown");
        return;
    }
    // Without a skater the flag reads false, so outside free ride a challenge of the restricted
    // kind then shows as "disabled" too.
    const bool restricted =
        !SkaterFlag(ISkater::HUD_RESTRICTED_KIND_AVAILABLE) && World::GetInstance().m_gameMode != World::MODE_FREE_RIDE;
    m_argsChallenge[0] = Text(titleId);
    int shown = 1;
    for (int i = 0; i < kChallengeCount; ++i) {
        swfplayer::as_value* row = &m_argsChallenge[1 + 3 * i];
        // The first row is kept even when its name id is 0; a later row with id 0 gets an empty
        // name.
        row[0] = i == 0 || nameIds[i] != 0 ? Text(nameIds[i]) : "";
        row[1] = kinds[i] == kRestrictedKind && restricted ? "disabled" : LevelWord(levels[i]);
        row[2] = done[i];
        // The count decides how many leading rows go out, so unused rows must come last. Name ids
        // {12, 15, 0, 0} give shown = 2 and 1 + 3 * 2 = 7 arguments.
        shown += i > 0 && nameIds[i] != 0;
    }
    ShowControls(false);
    CallFlashFunction("call_challenge_scr1", m_argsChallenge, 1 + 3 * shown);
    // Buffering stays off while the challenge screen is up; CloseChallengeScreen turns it back on.
    if (m_menu)
        m_menu->m_movie->SetTextBufferingEnabled(false);
    CallFlashFunction("init_moveList");
}

void HudMenu::ShowChallengeDesc(int textId, const char* text, int level)
{
    m_argsDesc[0] = Text(textId);
    m_argsDesc[1] = text ? text : "";
    // Level 2 picks text (2, 236); a level outside 1 and 2, such as 3, falls back to the normal
    // label (2, 234).
    m_argsDesc[2] = Text(kLevelLabelText + (level == 1 || level == 2 ? level : 0));
    CallFlashFunction("call_challenge_scr2", m_argsDesc, 3);
}

// Guards each use of row - 1 as an array index by the calls that take a row from outside.
bool HudMenu::IsTrickRow(int row)
{
    if (row >= 1 && row <= kTrickRows)
        return true;
    Logs::errorf("HUD trick list has no row %d; ignored", row);
    return false;
}

void HudMenu::StoreTrickNames(const char names[kTrickRows][kTrickNameSize])
{
    // The length is bounded by kTrickNameSize, so a name that fills its whole buffer without a
    // terminator is still read within bounds. The strings are copies, which lets the list be drawn
    // again after the caller's array is gone.
    for (int i = 0; i < kTrickRows; ++i)
        m_trickNames[i].assign(names[i], strnlen(names[i], kTrickNameSize));
}

void HudMenu::ShowChallengeTricks(const char names[kTrickRows][kTrickNameSize], bool flag)
{
    if (!names) {
        Logs::errorf("HUD trick list without names; not shown");
        return;
    }
    StoreTrickNames(names);
    CreateTrickList(flag);
}

// Draws the list again from the stored names, then marks the finished rows on the new list, so the
// marks must follow it.
void HudMenu::RefreshChallengeTricks()
{
    CreateTrickList(false);
    RemoveCompletedTutorialRows();
}

// The list's first n rows, n the number of names that are not empty, and
// the flag after them when all five are.
void HudMenu::CreateTrickList(bool flag)
{
    // The movie's list is initialised once per showing; HideChallengeTricks clears the flag so
    // that the next list starts afresh with every row on its name.
    if (!m_trickListShown) {
        CallFlashFunction("init_chal_tricklist");
        m_trickListShown = true;
        std::fill(std::begin(m_rowControls), std::end(m_rowControls), false);
    }
    int count = 0;
    for (const std::string& name : m_trickNames)
        count += !name.empty();
    // Takes the first count names, so empty names must come after the filled ones.
    for (int i = 0; i < count; ++i)
        m_argsTrickList[i] = m_trickNames[i].c_str();
    // Five names put the flag at index 5 and send six arguments; three names send three and leave
    // the flag out.
    if (count == kTrickRows)
        m_argsTrickList[count++] = flag;
    CallFlashFunction("init_moveList");
    CallFlashFunction("create_tricklist", m_argsTrickList, count);
}

void HudMenu::RemoveCompletedTutorialRows()
{
    const TutorialChallenge* tutorial = CurrentTutorial();
    if (!tutorial)
        return;
    for (int row = 1; row <= kTrickRows; ++row) {
        if (tutorial->GetTrickCompleted(row))
            MarkRowDone(row);
    }
}

// The row must already be known to lie in 1 to kTrickRows. Clearing its controls state makes the
// next ShowInitChallengeControls open the controls instead of going back to the name.
void HudMenu::MarkRowDone(int row)
{
    m_rowControls[row - 1] = false;
    const swfplayer::as_value number(row);
    CallFlashFunction("move_done_tricklist", &number, 1);
}

// Without a rebuild the new names are only stored and the row is marked done. With one, the row is
// taken out and the whole list is sent again.
void HudMenu::RemoveChallenge(int row, const char names[kTrickRows][kTrickNameSize], bool flag, bool rebuild)
{
    if (!names || !IsTrickRow(row))
        return;
    if (!rebuild) {
        StoreTrickNames(names);
        MarkRowDone(row);
        return;
    }
    const swfplayer::as_value number(row);
    CallFlashFunction("remove_tricklist", &number, 1);
    StoreTrickNames(names);
    m_rowControls[row - 1] = false;
    // Unlike CreateTrickList, this sends all five names, empty ones included, so the flag is at
    // index 5 whatever the number of filled names.
    for (int i = 0; i < kTrickRows; ++i)
        m_argsTrickList[i] = m_trickNames[i].c_str();
    m_argsTrickList[kTrickRows] = flag;
    CallFlashFunction("create_tricklist", m_argsTrickList, kTrickRows + 1);
}

void HudMenu::HideChallengeTricks()
{
    CallFlashFunction("exit_chal_tricklist");
    m_trickListShown = false;
}

void HudMenu::ShowInitChallengeControls(int row, const char* a, const char* b, const char* c)
{
    if (!IsTrickRow(row))
        return;
    bool& controls = m_rowControls[row - 1];
    // A second call for the same row goes back to its name; UpdateChallengeMove clears the state,
    // so a third call shows the controls again.
    if (controls) {
        UpdateChallengeMove(row, m_trickNames[row - 1].c_str());
        return;
    }
    m_argsControls[0] = row;
    m_argsControls[1] = a ? a : "";
    // A missing or empty b is sent as the word "null", while a missing a or c becomes an empty
    // string.
    m_argsControls[2] = b && *b ? b : "null";
    m_argsControls[3] = c ? c : "";
    CallFlashFunction("switch_controls", m_argsControls, 4);
    controls = true;
}

// Stores the text as the row's name before sending it, so a later RefreshChallengeTricks keeps it.
// A null text empties the name.
void HudMenu::UpdateChallengeMove(int row, const char* text)
{
    if (!IsTrickRow(row))
        return;
    m_trickNames[row - 1] = text ? text : "";
    const swfplayer::as_value args[2] = { row, m_trickNames[row - 1].c_str() };
    CallFlashFunction("switch_move", args, 2);
    m_rowControls[row - 1] = false;
}

void HudMenu::InitChallengeObjective()
{
    CallFlashFunction("init_chal_objectives");
}

void HudMenu::DeinitChallengeObjective()
{
    CallFlashFunction("exit_chal_objectives");
}

void HudMenu::CreateChallengeObjective(const char* a, const char* b, const char* c)
{
    const swfplayer::as_value args[3] = { a ? a : "", b ? b : "", c ? c : "" };
    CallFlashFunction("create_chal_objective", args, 3);
}

// Changes only the text; ShowObjectives is the call that asks the movie to display it.
void HudMenu::UpdateObjectives(const char* text)
{
    SetFlashVariable("txt_objective", text);
}

void HudMenu::ShowObjectives()
{
    CallFlashFunction("f_display_objective_txt");
}

void HudMenu::UpdateAlert(const char* text)
{
    SetFlashVariable("alert_txt", text);
}

void HudMenu::ShowAlert()
{
    CallFlashFunction("display_alert");
}

void HudMenu::HideAlert()
{
    CallFlashFunction("hide_alert");
}

void HudMenu::ShowTutorialHud()
{
    PlayRegistrySound("mem_sfx_tutorial_in_wav");
    SetFlashVariable("tutActive", "true");
    // These only raise requests; neither the stick nor the buttons are reset within this call.
    SetResetDPad(true);
    SetResetButtons(true);
}

// The panel's voice and effects stop before the next panel speaks.
void HudMenu::ShowTutorialText(int panel, const char*, const char*, int, bool, bool)
{
    // Without a sound manager the panel is still shown.
    if (SoundManager* sounds = Application::GetInstance().m_soundManager) {
        sounds->stopSoundsExtentions("sfx_", 0);
        sounds->stopSoundsExtentions("_frt_", 0);
    }
    const swfplayer::as_value number(panel);
    CallFlashFunction("display_new_tutorial", &number, 1);
}

void HudMenu::HideTutorialHud()
{
    CallFlashFunction("hide_new_tutorial");
}

// Requests a reset of the buttons only, where ShowTutorialHud asks for the d-pad as well.
void HudMenu::ReduceTutorialHud()
{
    PlayRegistrySound("mem_sfx_tutorial_out_wav");
    CallFlashFunction("reduce_new_tutorial");
    SetResetButtons(true);
}

void HudMenu::ShowSkipTutorial()
{
    CallFlashFunction("show_skip");
}

void HudMenu::HideSkipTutorial()
{
    CallFlashFunction("hide_skip");
}
