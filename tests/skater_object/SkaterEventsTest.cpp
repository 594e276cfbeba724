/*
 * Builds the events the skater sends to the HUD and checks the id each one reports, since
 * receivers are attached by that number. The expected ids are written out beside the constructors,
 * so a changed id fails here instead of leaving a receiver silent.
 */
#include "EventManager/Events/EvBalanceInit.h"
#include "EventManager/Events/EvShowChallenge.h"
#include "EventManager/Events/EvShowChallengeDesc.h"
#include "EventManager/Events/EvShowDialog.h"
#include "EventManager/Events/EvShowTutorialText.h"
#include "EventManager/Events/EvShowUnlockedItem.h"
#include "EventManager/Events/EvShowUnlockedTrophy.h"
#include "EventManager/Events/EvSignal.h"
#include "EventManager/Events/EvTrickCompleted.h"
#include "EventManager/Events/EvTrickDone.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The ids the HUD hears the skater's events by.
TEST(SkaterEvents, EveryEventCarriesItsId)
{
    // Filler for the constructors that take tables. The arrays are declared before the events, so
    // they outlive them whether an event copies its table or keeps the pointer.
    const int table[4] = {};
    const bool flags[4] = {};
    std::vector<std::pair<std::unique_ptr<IEvent>, int>> events;
    // Takes ownership: the vector's unique_ptr deletes the event through IEvent.
    const auto add = [&](IEvent* event, int id) { events.emplace_back(event, id); };
    add(new EvTrickDone(0x50009, 100, true), 14);
    add(new EvTimedTrickFinish, 16);
    add(new EvTrickCompleted(0), 17);
    add(new EvTrickBail, 18);
    add(new EvTrickPause, 19);
    add(new EvTrickResume, 21);
    add(new EvBalanceInit(2, 1, 2), 22);
    add(new EvBalanceDeinit, 23);
    add(new EvHideChallengeButton, 25);
    add(new EvShowDialogHud, 26);
    add(new EvHideDialogHud, 27);
    add(new EvShowDialog(5, 1, nullptr), 28);
    add(new EvShowPrevPage, 29);
    add(new EvShowNextPage, 30);
    add(new EvShowGetPages, 31);
    add(new EvShowChallenge(7, table, table, flags, table), 32);
    add(new EvShowChallengeDesc(1, "text", 3), 33);
    add(new EvHideChallengeTrickList, 36);
    add(new EvRefreshChallengeTrickList, 37);
    add(new EvDeinitChallengeObjective, 41);
    add(new EvHideObjectives, 45);
    add(new EvUpdateAlert, 46);
    add(new EvShowAlert, 47);
    add(new EvHideAlert, 48);
    add(new EvShowScore, 49);
    add(new EvHideScore, 50);
    add(new EvShowUnlockedItem(1, 4), 52);
    add(new EvHideUnlockedItem, 53);
    add(new EvShowUnlockedTrophy(3), 54);
    add(new EvHideUnlockedTrophy, 55);
    add(new EvHideTimer, 57);
    add(new EvShowTutorialHud, 59);
    add(new EvShowTutorialText(1, 2, nullptr, 3, nullptr, 4, true, false), 60);
    add(new EvHideTutorialHud, 61);
    add(new EvReduceTutorialHud, 62);
    add(new EvHideSkipTutorial, 64);
    add(new EvShowMapIcon, 65);
    add(new EvHideMapIcon, 66);
    add(new EvPauseGame, 67);
    add(new EvResumeGame, 68);
    // Has to go up with each event added above. The ids have gaps, such as 15 and 20, so the count
    // cannot be worked out from the last id.
    ASSERT_EQ(events.size(), 40u);
    for (const auto& [event, id] : events)
        EXPECT_EQ(event->getEventID(), id);
}

TEST(SkaterEvents, AnUnlockedItemNamesItsKindFirst)
{
    // Two different numbers are needed: both arguments are plain integers, so swapping them would
    // compile, and equal values would hide it.
    const EvShowUnlockedItem event(1, 4);
    EXPECT_EQ(event.m_kind, 1);
    EXPECT_EQ(event.m_item, 4);
}

} // namespace
