/*
 * Turns an event id into a complete event type through one class template, with an alias naming
 * the instantiation for each id. IEvent stores the id, so a raiser just default-constructs the
 * alias and a receiver recognises it through getEventID. An event that has to carry data needs a
 * class of its own, since there is no field here to put it in.
 */
#pragma once
// The events that carry nothing but their id.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

// Two different ids give two unrelated classes that share only the IEvent base, while two aliases
// of the same id would be one and the same type.
template <int Id>
class EvSignal : public IEvent
{
public:
    // The id comes from the type, so no caller can pass a wrong one.
    EvSignal() : IEvent(Id) { }
};

using EvTimedTrickFinish = EvSignal<EV_TIMED_TRICK_FINISH>;
using EvTrickBail = EvSignal<EV_TRICK_BAIL>;
using EvTrickPause = EvSignal<EV_TRICK_PAUSE>;
using EvTrickResetScore = EvSignal<EV_TRICK_RESET_SCORE>;
using EvTrickResume = EvSignal<EV_TRICK_RESUME>;
using EvBalanceDeinit = EvSignal<EV_BALANCE_DEINIT>;
using EvHideChallengeButton = EvSignal<EV_HIDE_CHALLENGE_BUTTON>;
using EvShowDialogHud = EvSignal<EV_SHOW_DIALOG_HUD>;
using EvHideDialogHud = EvSignal<EV_HIDE_DIALOG_HUD>;
using EvShowPrevPage = EvSignal<EV_SHOW_PREV_PAGE>;
using EvShowNextPage = EvSignal<EV_SHOW_NEXT_PAGE>;
using EvShowGetPages = EvSignal<EV_SHOW_GET_PAGES>;
using EvHideChallengeTrickList = EvSignal<EV_HIDE_CHALLENGE_TRICK_LIST>;
using EvRefreshChallengeTrickList = EvSignal<EV_REFRESH_CHALLENGE_TRICK_LIST>;
using EvInitChallengeObjective = EvSignal<EV_INIT_CHALLENGE_OBJECTIVE>;
using EvDeinitChallengeObjective = EvSignal<EV_DEINIT_CHALLENGE_OBJECTIVE>;
using EvHideObjectives = EvSignal<EV_HIDE_OBJECTIVES>;
using EvUpdateAlert = EvSignal<EV_UPDATE_ALERT>;
using EvShowAlert = EvSignal<EV_SHOW_ALERT>;
using EvHideAlert = EvSignal<EV_HIDE_ALERT>;
using EvShowScore = EvSignal<EV_SHOW_SCORE>;
using EvHideScore = EvSignal<EV_HIDE_SCORE>;
using EvBuyNow = EvSignal<EV_BUY_NOW>;
using EvHideUnlockedItem = EvSignal<EV_HIDE_UNLOCKED_ITEM>;
using EvHideUnlockedTrophy = EvSignal<EV_HIDE_UNLOCKED_TROPHY>;
using EvHideTimer = EvSignal<EV_HIDE_TIMER>;
using EvHideControls = EvSignal<EV_HIDE_CONTROLS>;
using EvShowTutorialHud = EvSignal<EV_SHOW_TUTORIAL_HUD>;
using EvHideTutorialHud = EvSignal<EV_HIDE_TUTORIAL_HUD>;
using EvReduceTutorialHud = EvSignal<EV_REDUCE_TUTORIAL_HUD>;
using EvShowSkipTutorial = EvSignal<EV_SHOW_SKIP_TUTORIAL>;
using EvHideSkipTutorial = EvSignal<EV_HIDE_SKIP_TUTORIAL>;
using EvShowMapIcon = EvSignal<EV_SHOW_MAP_ICON>;
using EvHideMapIcon = EvSignal<EV_HIDE_MAP_ICON>;
using EvPauseGame = EvSignal<EV_PAUSE_GAME>;
using EvResumeGame = EvSignal<EV_RESUME_GAME>;
