// The game's events as the play state hears them: the developer keys, the
// language, and a table of one row per event that the HUD shows (ids 14 to
// 68). The skater, the world, the challenges and the cheats raise them;
// before the HUD exists they change nothing. Ids 4, 7 and 11 are heard and
// do nothing.

#include "Game/States/GS3DStuff.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "EventManager/EventIds.h"
#include "EventManager/EventManager.h"
#include "EventManager/Events/EvBalanceInit.h"
#include "EventManager/Events/EvCreateChallengeObjective.h"
#include "EventManager/Events/EvInitChallengeControls.h"
#include "EventManager/Events/EvKeyboard.h"
#include "EventManager/Events/EvLanguageChange.h"
#include "EventManager/Events/EvRemoveChallengeTrickList.h"
#include "EventManager/Events/EvShowChallenge.h"
#include "EventManager/Events/EvShowChallengeDesc.h"
#include "EventManager/Events/EvShowChallengeTrickList.h"
#include "EventManager/Events/EvShowDialog.h"
#include "EventManager/Events/EvShowTutorialText.h"
#include "EventManager/Events/EvShowUnlockedItem.h"
#include "EventManager/Events/EvShowUnlockedTrophy.h"
#include "EventManager/Events/EvTimer.h"
#include "EventManager/Events/EvTrickCompleted.h"
#include "EventManager/Events/EvTrickDone.h"
#include "EventManager/Events/EvTrickMultBonus.h"
#include "EventManager/Events/EvUpdateChallengeMove.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/IWorldManager.h"
#include "Game/World/World.h"
#include "Text/StringMgr.h"

namespace {

constexpr const char* kNpcLeaves = "npc_fx_disapare";
constexpr int kNpcBlendMs = 200;
// ShowChallengeText's answer: a next page, a previous page.
constexpr int kNextPageBit = 2;
constexpr int kPreviousPageBit = 1;

// The cast is unchecked, so the caller must have matched the event's id to the type first. A row
// that names the wrong event class still compiles and then reads members that are not there.
template <class Event>
const Event& As(const IEvent& event)
{
    return static_cast<const Event&>(event);
}

// Texts of events may be absent.
const char* Text(const char* text)
{
    // An absent text becomes an empty string here, so the HUD calls that take their text through
    // this helper receive a valid pointer. Those that hand a member over directly do not get this
    // cover.
    return text ? text : "";
}

// A tutorial panel's text by id; ids below 1 name no text.
const char* TutorialText(int id)
{
    // An id of 0 or -1, a missing text manager and a text the manager answers with null all end as
    // an empty string, so a panel with only one text can leave its other id unset.
    const StringMgr* texts = StringMgr::Get();
    return Text(id >= 1 && texts ? texts->GetString(id) : nullptr);
}

void ShowTutorialText(HudMenu& hud, const EvShowTutorialText& e)
{
    // The first text decides for the whole event. When it is set, both panels use the event's own
    // strings and the ids are ignored, even if the second string is absent and shows empty. When
    // it is null, both panels go by id and a second string is not looked at.
    if (e.m_firstText)
        hud.ShowTutorialText(e.m_boxId, e.m_firstText, Text(e.m_secondText), e.m_value, e.m_firstFlag, e.m_secondFlag);
    else
        hud.ShowTutorialText(e.m_boxId, TutorialText(e.m_firstTextId), TutorialText(e.m_secondTextId), e.m_value,
                             e.m_firstFlag, e.m_secondFlag);
}

// The challenge screen's four lists belong to the raiser; absent ones are
// refused.
void ShowChallenge(HudMenu& hud, const EvShowChallenge& e)
{
    // One missing list refuses the whole screen, so the HUD gets all four or is not called at all.
    if (!e.m_firstValues || !e.m_secondValues || !e.m_flags || !e.m_thirdValues) {
        Logs::errorf("challenge screen event without its lists; not shown");
        return;
    }
    hud.ShowChallenge(e.m_value, e.m_firstValues, e.m_secondValues, e.m_flags, e.m_thirdValues);
}

} // namespace

// These ids are attached in addition to those of the table. An id belongs in one of the two lists
// only, because AttachEvents walks both and would attach it twice.
const int GS3DStuff::kAttachedIds[] = { EV_KEYBOARD, EV_RESERVED_4, EV_RESERVED_7, EV_VIRTUAL_BUTTON };

// One row both subscribes its event, in AttachEvents, and handles it, in onEvent, so a new HUD
// event needs nothing but a row here. The lambdas capture nothing, as they must to become plain
// function pointers, and get everything through their parameters. Being written in the initializer
// of a static member, they may use the state's private members. Ids have to be unique: the lookup
// stops at the first match, so a second row with the same id would never run.
const GS3DStuff::EventRow GS3DStuff::kEventRows[] = {
    { EV_TRICK_DONE,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) {
          const auto& trick = As<EvTrickDone>(e);
          hud.Push_move(trick.m_trickTextId, trick.m_points, trick.m_timed);
      } },
    { EV_TRICK_MULT_BONUS,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) {
          hud.MultBonus(As<EvTrickMultBonus>(e).m_first, As<EvTrickMultBonus>(e).m_second);
      } },
    { EV_TIMED_TRICK_FINISH, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.StopTimedTrick(); } },
    { EV_TRICK_COMPLETED,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) { hud.Landed_trick(As<EvTrickCompleted>(e).m_value); } },
    { EV_TRICK_BAIL, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.Bail(); } },
    { EV_TRICK_PAUSE, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.PauseTimedTrick(); } },
    { EV_TRICK_RESET_SCORE, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.ResetScore(); } },
    { EV_TRICK_RESUME, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.ResumeTimedTrick(); } },
    { EV_BALANCE_INIT,
      [](GS3DStuff& state, HudMenu& hud, const IEvent& e) {
          const auto& balance = As<EvBalanceInit>(e);
          // Only kind 2 sets the first argument; every other kind passes false. The meter is set
          // up with its values before it is shown.
          hud.InitBalance(balance.m_kind == 2, balance.m_first, balance.m_second);
          hud.ShowBalance();
          state.SetBalanceShown(true);
      } },
    { EV_BALANCE_DEINIT,
      [](GS3DStuff& state, HudMenu& hud, const IEvent&) {
          hud.HideBalance();
          state.SetBalanceShown(false);
      } },
    { EV_SHOW_CHALLENGE_BUTTON,
      [](GS3DStuff& state, HudMenu& hud, const IEvent&) {
          ISkater* skater = state.Skater();
          // Without a skater the button is still shown, with -1 in place of the challenge's text
          // id.
          hud.ShowChallengeBtn(skater ? skater->GetChallengeTextId() : -1, -1, -1);
          if (skater)
              skater->StopPlayer();
          if (state.m_world) {
              state.m_world->SetNpcEffectAnim(kNpcLeaves, false, kNpcBlendMs, 1.0f);
              // The cheering lasts until the event that hides the button turns it off again.
              state.m_world->NPCCheering(true);
          }
      } },
    { EV_HIDE_CHALLENGE_BUTTON,
      [](GS3DStuff& state, HudMenu& hud, const IEvent&) {
          hud.HideChallengeBtn();
          if (state.m_world)
              state.m_world->NPCCheering(false);
      } },
    { EV_SHOW_DIALOG_HUD,
      [](GS3DStuff& state, HudMenu& hud, const IEvent&) {
          hud.ShowChallengeHud();
          if (state.m_world)
              state.m_world->SetCutscene(true);
          // The flag lives on the application rather than in this state. The show and hide events
          // have to come in pairs, or the flag and the world's cutscene mode stay on.
          Application::GetInstance().m_dialogHudShown = true;
      } },
    { EV_HIDE_DIALOG_HUD,
      [](GS3DStuff& state, HudMenu& hud, const IEvent&) {
          hud.HideChallengeHud();
          if (state.m_world) {
              state.m_world->SetCutscene(false);
              // Talking is switched on by each dialog text, in ShowDialog, and not by the event
              // that shows the dialog HUD. It ends here, once for however many texts were shown in
              // between.
              state.m_world->NPCTalking(false);
          }
          Application::GetInstance().m_dialogHudShown = false;
      } },
    { EV_SHOW_DIALOG, [](GS3DStuff& state, HudMenu& hud, const IEvent& e) { state.ShowDialog(hud, e); } },
    { EV_SHOW_PREV_PAGE,
      [](GS3DStuff& state, HudMenu& hud, const IEvent&) { state.ShowDialogPage(hud, false, true); } },
    { EV_SHOW_NEXT_PAGE,
      [](GS3DStuff& state, HudMenu& hud, const IEvent&) { state.ShowDialogPage(hud, true, false); } },
    { EV_SHOW_GET_PAGES,
      [](GS3DStuff& state, HudMenu&, const IEvent&) {
          // The event has no field for an answer, so the page flags go back through the skater.
          // They are those of the page shown last, previous first and next second.
          if (ISkater* skater = state.Skater())
              skater->SetChallengePages(state.m_hasPreviousPage, state.m_hasNextPage);
      } },
    { EV_SHOW_CHALLENGE,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) { ShowChallenge(hud, As<EvShowChallenge>(e)); } },
    { EV_SHOW_CHALLENGE_DESC,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) {
          const auto& desc = As<EvShowChallengeDesc>(e);
          hud.ShowChallengeDesc(desc.m_number, Text(desc.m_text), desc.m_value);
      } },
    { EV_SHOW_CHALLENGE_TRICK_LIST,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) {
          // The list of moves is passed on as the event holds it, without a check for null.
          hud.ShowChallengeTricks(As<EvShowChallengeTrickList>(e).m_moves, As<EvShowChallengeTrickList>(e).m_flag);
      } },
    { EV_REMOVE_CHALLENGE_TRICK_LIST,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) {
          const auto& remove = As<EvRemoveChallengeTrickList>(e);
          hud.RemoveChallenge(remove.m_row, remove.m_moves, remove.m_moreRows, remove.m_moreRowsShown);
      } },
    { EV_HIDE_CHALLENGE_TRICK_LIST, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.HideChallengeTricks(); } },
    { EV_REFRESH_CHALLENGE_TRICK_LIST, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.RefreshChallengeTricks(); } },
    { EV_INIT_CHALLENGE_CONTROLS,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) {
          const auto& controls = As<EvInitChallengeControls>(e);
          hud.ShowInitChallengeControls(controls.m_row, Text(controls.m_first), Text(controls.m_second),
                                        Text(controls.m_third));
      } },
    { EV_UPDATE_CHALLENGE_MOVE,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) {
          hud.UpdateChallengeMove(As<EvUpdateChallengeMove>(e).m_row, Text(As<EvUpdateChallengeMove>(e).m_text));
      } },
    { EV_INIT_CHALLENGE_OBJECTIVE, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.InitChallengeObjective(); } },
    { EV_DEINIT_CHALLENGE_OBJECTIVE, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.DeinitChallengeObjective(); } },
    { EV_CREATE_CHALLENGE_OBJECTIVE,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) {
          const auto& objective = As<EvCreateChallengeObjective>(e);
          hud.CreateChallengeObjective(Text(objective.m_first), Text(objective.m_second), Text(objective.m_count));
      } },
    { EV_REFRESH_OBJECTIVES,
      [](GS3DStuff& state, HudMenu& hud, const IEvent&) {
          ISkater* skater = state.Skater();
          // Without a skater or a current challenge the HUD's objectives stay as they are.
          if (const Challenge* challenge = skater ? skater->GetCurrentChallenge() : nullptr)
              hud.UpdateObjectives(challenge->GetObjective());
      } },
    { EV_SHOW_OBJECTIVES, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.ShowObjectives(); } },
    { EV_HIDE_OBJECTIVES, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.HideObjectives(); } },
    { EV_UPDATE_ALERT,
      [](GS3DStuff& state, HudMenu& hud, const IEvent&) {
          // The event only says that the alert changed; its text is fetched from the skater at
          // this moment.
          if (const ISkater* skater = state.Skater())
              hud.UpdateAlert(skater->GetAlertText());
      } },
    { EV_SHOW_ALERT, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.ShowAlert(); } },
    { EV_HIDE_ALERT, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.HideAlert(); } },
    { EV_SHOW_SCORE, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.ShowScore(); } },
    { EV_HIDE_SCORE, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.HideScore(); } },
    { EV_BUY_NOW, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.BuyNow(); } },
    { EV_SHOW_UNLOCKED_ITEM,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) {
          hud.ShowUnlockedItem(As<EvShowUnlockedItem>(e).m_kind, As<EvShowUnlockedItem>(e).m_item);
      } },
    { EV_HIDE_UNLOCKED_ITEM, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.HideUnlockedItem(); } },
    { EV_SHOW_UNLOCKED_TROPHY,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) {
          hud.ShowUnlockedTrophy(As<EvShowUnlockedTrophy>(e).m_trophyId);
      } },
    { EV_HIDE_UNLOCKED_TROPHY, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.HideUnlockedTrophy(); } },
    { EV_TIMER,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) {
          // The time is set before the timer is shown, so it does not appear with an old value.
          // Each timer event also brings back a timer that was hidden.
          hud.setTimer(As<EvTimer>(e).m_seconds);
          hud.ShowTimer(true);
      } },
    { EV_HIDE_TIMER, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.ShowTimer(false); } },
    { EV_HIDE_CONTROLS, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.HideControls(); } },
    { EV_SHOW_TUTORIAL_HUD, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.ShowTutorialHud(); } },
    { EV_SHOW_TUTORIAL_TEXT,
      [](GS3DStuff&, HudMenu& hud, const IEvent& e) { ShowTutorialText(hud, As<EvShowTutorialText>(e)); } },
    { EV_HIDE_TUTORIAL_HUD, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.HideTutorialHud(); } },
    { EV_REDUCE_TUTORIAL_HUD, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.ReduceTutorialHud(); } },
    { EV_SHOW_SKIP_TUTORIAL, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.ShowSkipTutorial(); } },
    { EV_HIDE_SKIP_TUTORIAL, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.HideSkipTutorial(); } },
    { EV_SHOW_MAP_ICON, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.MapShow(); } },
    { EV_HIDE_MAP_ICON, [](GS3DStuff&, HudMenu& hud, const IEvent&) { hud.MapHide(); } },
    { EV_PAUSE_GAME,
      [](GS3DStuff& state, HudMenu& hud, const IEvent&) {
          hud.PauseGame();
          // The HUD and the skater's pause flag change together, here and in the resume row below,
          // so the two agree on whether the game is paused.
          state.SetGamePaused(true);
      } },
    { EV_RESUME_GAME,
      [](GS3DStuff& state, HudMenu& hud, const IEvent&) {
          hud.ResumeGame();
          state.SetGamePaused(false);
      } },
};

// Attaches or detaches every id this state listens to. A call that asks for the present condition
// does nothing, so repeated calls neither attach twice nor detach what is not attached.
void GS3DStuff::AttachEvents(bool attach)
{
    EventManager* bus = Application::GetInstance().m_eventManager;
    // Without a bus the function leaves before m_attached changes, so a later call can still do
    // the work.
    if (!bus || attach == m_attached)
        return;
    m_attached = attach;
    // Both directions run through the same lists, so what was attached is exactly what gets
    // detached.
    auto apply = [bus, attach, this](int id) { attach ? bus->attach(id, this) : bus->detach(id, this); };
    for (int id : kAttachedIds)
        apply(id);
    for (const EventRow& row : kEventRows)
        apply(row.id);
    // The language event is in neither list because onEvent handles it ahead of the table.
    apply(EV_SET_LANGUAGE_IN_GAME);
}

// Keys and the language come before the HUD test, since they have to work while the level is still
// loading: a language chosen then is kept for later, not lost. All other events need the HUD, and
// the table is searched for their row. An id without a row falls out of the loop with no effect.
void GS3DStuff::onEvent(const IEvent* event, const EventManager*)
{
    if (!event)
        return;
    const int id = event->getEventID();
    if (id == EV_KEYBOARD) {
        const auto& key = As<EvKeyboard>(*event);
        OnKey(key.m_keyCode, key.m_pressed, key.m_wasPressed);
        return;
    }
    if (id == EV_SET_LANGUAGE_IN_GAME) {
        StartIncrementalTxtLoading(As<EvSetLanguageInGame>(*event).m_language);
        return;
    }
    if (!m_hud)
        return;
    for (const EventRow& row : kEventRows) {
        if (row.id == id) {
            // The HUD is passed by reference after the test above, so no handler has to check it
            // for null.
            row.handler(*this, *m_hud, *event);
            return;
        }
    }
}

// Sets only the skater's flag; the HUD's own pause is called by the event rows. Without a skater
// nothing is kept for one that comes later.
void GS3DStuff::SetGamePaused(bool paused)
{
    if (ISkater* skater = Skater())
        skater->SetHudFlag(ISkater::HUD_GAME_PAUSED, paused);
}

// The text of the dialog is copied: the raiser's (a script's string) may be
// gone when the next page is asked for.
void GS3DStuff::ShowDialog(HudMenu& hud, const IEvent& event)
{
    const auto& dialog = As<EvShowDialog>(event);
    if (m_world)
        m_world->NPCTalking(true);
    hud.ResetChallengeText();
    hud.SetDialogImage(dialog.m_image);
    // The flag is stored apart from the text because an empty string is still a text: an event
    // with "" shows an empty dialog, while one with null goes by its text id.
    m_dialogHasText = dialog.m_text != nullptr;
    m_dialogText = Text(dialog.m_text);
    // The id is cleared when the event brings a text, so none is left over from an earlier dialog.
    m_dialogTextId = m_dialogHasText ? -1 : dialog.m_textId;
    // The first page: asking for a next one here would number it the
    // second and report a previous page before it.
    ShowDialogPage(hud, false, false);
}

// Shows a page of the dialog kept by ShowDialog, which must have run first; before that there is
// only the text id -1. With both flags false it shows the first page, otherwise one of them asks
// for a step. The overload taken depends on whether the dialog has its own text or an id.
void GS3DStuff::ShowDialogPage(HudMenu& hud, bool next, bool previous)
{
    const int character = World::GetInstance().m_characterIndex;
    const int pages = m_dialogHasText ? hud.ShowChallengeText(m_dialogText.c_str(), character, next, previous)
                                      : hud.ShowChallengeText(m_dialogTextId, character, next, previous);
    // Each page replaces both flags. An answer of 2 means that only a next page exists, 3 that
    // there is one on either side, and 0 that the dialog has a single page.
    m_hasNextPage = (pages & kNextPageBit) != 0;
    m_hasPreviousPage = (pages & kPreviousPageBit) != 0;
}
