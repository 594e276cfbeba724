// The offer dialog, starting and stopping a challenge, the out-of-area
// countdown, the end of a challenge and what starts between challenges.

#include "CareerFixture.h"

#include "Core/Application.h"
#include "EventManager/EventIds.h"
#include "EventManager/Events/EvShowDialog.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/World/ZoneInformation.h"
#include "Text/StringMgr.h"
#include "packkit/TextTableWriter.h"
#include "support/CapturedLog.h"

#include <climits>

namespace careertest {
namespace {

// A judge whose outcome the test sets.
class RecordedChallenge : public Challenge
{
public:
    explicit RecordedChallenge(int kind) : Challenge(kind) { }
    void Update() override { ++updates; }
    // Completed only says that the challenge is over. Whether it was won is m_succeeded in the
    // base class, so a test can end a challenge as lost.
    bool IsCompleted() const override { return completed; }
    bool completed = false;
    int updates = 0;
};

// Career fixture whose challenges are judged by RecordedChallenge. Tests move the skater on with
// updateChallenge or script calls, set the judge's outcome through Judge() and read the skater's
// members directly.
class ChallengeTest : public CareerTest
{
protected:
    void SetUp() override
    {
        CareerTest::SetUp();
        // Ids from 41 up get the tutorial kind, the lower ones the high score kind. Judge() relies
        // on this factory returning nothing but RecordedChallenge.
        Skater::s_challengeFactory = [](int id) -> Challenge* {
            return new RecordedChallenge(id >= 41 ? Challenge::KIND_TUTORIAL : Challenge::KIND_HIGH_SCORE);
        };
        // With both flags set, the intro and the tutorial stay out of the way; a test that needs
        // one of them clears its flag.
        skater->m_introPlayed = skater->m_tutorialSaved = true;
    }
    void TearDown() override
    {
        // The factory is static and would otherwise outlive this test.
        Skater::s_challengeFactory = nullptr;
        CareerTest::TearDown();
    }
    // Null while no challenge has a judge, so check it first where that can happen.
    RecordedChallenge* Judge() const { return static_cast<RecordedChallenge*>(skater->m_currentChallenge); }
    // Offers challenges 1 and 7 and selects the second.
    void Offer()
    {
        // Challenge 1 lands in slot 0 and challenge 7 in slot 1. The selection is left as it was,
        // so a test sets m_selectedChallenge itself before it starts one.
        Call(kAddChallengeTitle, { Token::Number(3.0f) });
        Call(kAddChallengeField, { Token::Number(10.0f), Token::Number(100.0f), Token::Number(1.0f) });
        Call(kAddChallengeField, { Token::Number(11.0f), Token::Number(200.0f), Token::Number(7.0f) });
    }
};

TEST_F(ChallengeTest, AFifthFieldOrAnUnknownIdChangesNothingAndNoSelectionAnswersMinusOne)
{
    // Set before the offer, so that slot 1 is recorded as done when challenge 7 is added.
    skater->m_unlockFlags[7] = true;
    Offer();
    EXPECT_EQ(Call(kGetSelectedChallengeId), -1.0f);
    testsupport::CaptureLog();
    // A field without a third argument counts as challenge -1. It and id 46 are refused while two
    // slots are still free, so it is the id that fails; 2 and 3 then fill the slots and 4 is
    // refused for lack of room.
    Call(kAddChallengeField, { Token::Number(12.0f), Token::Number(0.0f) });
    Call(kAddChallengeField, { Token::Number(13.0f), Token::Number(0.0f), Token::Number(46.0f) });
    Call(kAddChallengeField, { Token::Number(14.0f), Token::Number(0.0f), Token::Number(2.0f) });
    Call(kAddChallengeField, { Token::Number(15.0f), Token::Number(0.0f), Token::Number(3.0f) });
    Call(kAddChallengeField, { Token::Number(16.0f), Token::Number(0.0f), Token::Number(4.0f) });
    EXPECT_EQ("ERROR: Skater: challenge field 12 for challenge -1 ignored (2 of 4 slots used)\n"
              "ERROR: Skater: challenge field 13 for challenge 46 ignored (2 of 4 slots used)\n"
              "ERROR: Skater: challenge field 16 for challenge 4 ignored (4 of 4 slots used)\n",
              testsupport::CapturedLog());
    EXPECT_EQ(skater->m_pageCount, 4);
    EXPECT_EQ(skater->m_offeredChallenges[3], 3);
    EXPECT_FALSE(skater->m_pageDone[0]);
    EXPECT_TRUE(skater->m_pageDone[1]);
    // The selection is a slot index, not a challenge id: slot 1 answers 7.
    skater->m_selectedChallenge = 1;
    EXPECT_EQ(Call(kGetSelectedChallengeId), 7.0f);
}

TEST_F(ChallengeTest, OnlyAnOfferSlotOrNoneCanBeSelected)
{
    skater->m_unlockFlags[7] = true;
    Offer();
    // Slot 1 comes first so that the three refusals after it have a selection to keep. Slot 3 is
    // accepted although only slots 0 and 1 are filled, and -1 clears the selection.
    const std::pair<int, bool> cases[] = { { 1, true }, { 4, false }, { -2, false }, { INT_MIN, false },
                                           { 3, true }, { -1, true }, { 0, true } };
    int selected = -1;
    for (const auto& [slot, accepted] : cases) {
        testsupport::CaptureLog();
        EXPECT_EQ(skater->SelectChallenge(slot), accepted) << slot;
        EXPECT_EQ(accepted ? ""
                           : "ERROR: Skater: no challenge offer " + std::to_string(slot) +
                          " (offers are 0 to 3); the selection stays\n",
                  testsupport::CapturedLog());
        // Follows the expected selection: a refused slot leaves the last accepted one in place.
        selected = accepted ? slot : selected;
        EXPECT_EQ(skater->GetSelectedChallenge(), selected) << slot;
    }
    // The last case selected slot 0, which holds challenge 1.
    EXPECT_EQ(Call(kGetSelectedChallengeId), 1.0f);
}

TEST_F(ChallengeTest, ChallengeSevenHasItsTextButNoJudge)
{
    Offer();
    skater->m_selectedChallenge = 1;
    // StartChallenge takes the id and the text from the selected offer, so it has to run before
    // the script function that starts the challenge.
    skater->StartChallenge();
    Call(kStartChallenge);
    EXPECT_EQ(skater->m_challengeId, 7);
    EXPECT_EQ(skater->m_challengeTextId, (3 << 16) | 29);
    EXPECT_TRUE(skater->m_isInChallenge);
    // The test's factory would return a judge for any id, so it is the skater that leaves
    // challenge 7 without one. ChallengeSucceeded then answers 0 instead of reading a judge.
    EXPECT_EQ(Judge(), nullptr);
    EXPECT_EQ(Call(kChallengeSucceeded), 0.0f);

    skater->m_selectedChallenge = 0;
    skater->StartChallenge();
    Call(kStartChallenge);
    ASSERT_NE(Judge(), nullptr);
    Judge()->m_succeeded = true;
    EXPECT_EQ(Call(kChallengeSucceeded), 1.0f);
    // Stopping drops the judge and sets the id back to -1; m_leaveChallenge stays set afterwards.
    Call(kStopChallenge);
    EXPECT_EQ(Judge(), nullptr);
    EXPECT_EQ(skater->m_challengeId, -1);
    EXPECT_TRUE(skater->m_leaveChallenge);
}

// The alert's text carries a stray "%s": only the "%d" is filled.
TEST_F(ChallengeTest, TheCountdownRunsTenSecondsOutsideTheAreaThenFails)
{
    packkit::TextTableWriter texts;
    const int table = texts.addTable("common");
    // 25 empty texts push the alert to index 25 and the lost message to index 26 of the table, so
    // their order and number matter.
    for (int i = 0; i < 25; ++i)
        texts.addText(table, "t" + std::to_string(i), "");
    texts.addText(table, "alert", "Back in %d s %s%%");
    texts.addText(table, "lost", "Lost");
    const std::vector<uint8_t> bytes = texts.bytes();
    StringMgr strings;
    strings.SetLoadAllTable(true);
    ASSERT_TRUE(strings.LoadTables(bytes.data(), static_cast<int>(bytes.size()), "text.EN.bin"));

    skater->m_challengeId = 1;
    skater->initChallenge();
    // Any difference between the challenge's area and the current one counts as outside; here 2
    // against 5.
    skater->m_challengeArea = 2;
    skaterWorld.currentArea = 5;
    skater->updateChallenge(nullptr, 0.5f);
    EXPECT_STREQ(skater->m_alertText, "Back in 10 s %s%%");
    // Twenty steps of 0.5 s make the ten seconds: the first shows 10, these eighteen bring it to
    // 1, and the one after them fails the challenge.
    for (int step = 0; step < 18; ++step)
        skater->updateChallenge(nullptr, 0.5f);
    EXPECT_STREQ(skater->m_alertText, "Back in 1 s %s%%");
    EXPECT_TRUE(skater->m_isInChallenge);
    // Empties the log, so that the event found below comes from the failing step.
    Events();
    skater->updateChallenge(nullptr, 0.5f);
    EXPECT_FALSE(skater->m_isInChallenge) << "failed at 0";
    EXPECT_EQ(Judge(), nullptr);
    EXPECT_EQ(skater->m_challengeCountdown, -10.0f);
    EXPECT_STREQ(skater->m_alertText, "Lost");
    EXPECT_TRUE(Has(Events(), EV_DEINIT_CHALLENGE_OBJECTIVE));
    skaterWorld.currentArea = 2;
    skater->updateChallenge(nullptr, 0.5f);
    EXPECT_FALSE(skater->m_isInChallenge) << "coming back does not restart it";
}

// The intro is left unplayed on purpose: it gives updateChallenge something to start, and in free
// ride it still does nothing.
TEST_F(ChallengeTest, NothingHappensOutsideCareerMode)
{
    World::GetInstance().m_gameMode = World::MODE_FREE_RIDE;
    skater->m_introPlayed = false;
    Events();
    skater->updateChallenge(nullptr, 0.1f);
    EXPECT_FALSE(skater->m_introPlayed);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ChallengeTest, TheOutroWaitsForAllSeventeenSets)
{
    std::fill(std::begin(skater->m_unlockFlags), std::end(skater->m_unlockFlags), true);
    // Ids 13 to 16 stay unset to the end, which shows that the outro does not need them. Only id
    // 33, which belongs to set 17, makes the difference between the two updates.
    for (int id : { 13, 14, 15, 16 })
        skater->m_unlockFlags[id] = false;
    skater->m_unlockFlags[33] = false;
    skater->updateChallenge(nullptr, 0.1f);
    EXPECT_FALSE(skater->m_outroPlayed) << "set 17 is not done";
    skater->m_unlockFlags[33] = true;
    skater->updateChallenge(nullptr, 0.1f);
    EXPECT_TRUE(skater->m_outroPlayed && skater->m_outroShown);
    EXPECT_EQ(RunningAutomat(), "Outro");
    // Sets are numbered 1 to 17. Numbers on either side answer false, even with these flags set.
    EXPECT_FALSE(skater->NpcSetDone(0));
    EXPECT_FALSE(skater->NpcSetDone(18));
}

// Challenge 1 is the one with a judge: done with `done` other ids marked.
TEST_F(ChallengeTest, TheThirtySixthCompletedChallengeEarnsTrophyThirteen)
{
    // Static, so that the listener can reach it without a capture. It keeps its contents between
    // cases and is therefore cleared in the loop.
    static std::vector<int> trophies;
    Application::s_trophyListener = [](int id) { trophies.push_back(id); };
    struct Case
    {
        const char* what;
        int firstDone, lastDone;
        bool earned;
    };
    // Challenge 1 is completed on top of each range: 2 to 35 are 34 ids, which makes 35, and 2 to
    // 36 makes 36. In the last case 36 flags end up set, but id 0 is not counted, so the total is
    // 35. The 45th still earns the trophy, so the count need not be exactly 36.
    const Case cases[] = {
        { "the 35th", 2, 35, false },
        { "the 36th", 2, 36, true },
        { "the 45th", 2, 45, true },
        { "challenge 0 does not count", 0, 35, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::fill(std::begin(skater->m_unlockFlags), std::end(skater->m_unlockFlags), false);
        std::fill(skater->m_unlockFlags + c.firstDone, skater->m_unlockFlags + c.lastDone + 1, true);
        // The last range covers id 1 too; it has to be open so that this update is what marks it.
        skater->m_unlockFlags[1] = false;
        trophies.clear();
        skater->m_challengeId = 1;
        skater->initChallenge();
        Judge()->completed = Judge()->m_succeeded = true;
        skater->updateChallenge(nullptr, 0.1f);
        ASSERT_TRUE(skater->m_unlockFlags[1]);
        EXPECT_EQ(trophies, c.earned ? std::vector<int>{ 13 } : std::vector<int>{});
        Call(kStopChallenge);
        // Ending the challenge sets these two and StopChallenge does not clear them for the next
        // case.
        skater->m_resultsPending = skater->m_npcMet = false;
    }
}

// The meeting starts only on an NPC's zone with the world's NPC in reach,
// with the skater steady on the ground and moving, nothing else on screen;
// the latch holds one meeting until the zone, the NPC or the meeting ends.
TEST_F(ChallengeTest, AnNpcIsMetByASteadySkaterOncePerVisit)
{
    ZoneInformation zone;
    zone.npcZone = true;
    zone.challengeId = 3;
    skaterWorld.npcInReach = true;
    struct Case
    {
        const char* what;
        std::function<void()> set;
    };
    // Each entry breaks one condition of an otherwise valid meeting, so a case that fails points
    // at the check that is missing.
    const Case blocked[] = {
        { "no NPC's zone", [&] { zone.npcZone = false; } },
        { "no NPC in reach", [&] { skaterWorld.npcInReach = false; } },
        { "already met", [&] { skater->m_npcMet = true; } },
        { "in the tutorial", [&] { skater->m_inTutorial = true; } },
        { "an NPC talks", [&] { skaterWorld.talking = true; } },
        { "in the air",
          [&] {
              // Moving the skater is not enough: the rays have to be cast again before he counts
              // as off the ground.
              Place(btVector3(0.0f, 0.0f, 600.0f), 0.0f);
              skater->CastAllRays(&world.world(), kDt);
          } },
        { "in a manual", [&] { skater->m_isManual = true; } },
        { "on a grind", [&] { skater->m_isOnGrind = true; } },
        { "a dialog is open", [&] { skater->m_dialogHudOpen = true; } },
        { "a banner shows", [&] { skater->m_unlockBannerShown = true; } },
        { "paused", [&] { skater->m_isPaused = true; } },
    };
    for (const Case& c : blocked) {
        SCOPED_TRACE(c.what);
        // A meeting would set the speed to 0, so an unchanged 100 at the end of the pass shows
        // that none took place.
        skater->m_speed = 100.0f;
        c.set();
        skater->updateChallenge(&zone, kDt);
        EXPECT_FALSE(skater->m_npcLatch);
        EXPECT_TRUE(skaterWorld.npcAnims.empty());
        EXPECT_EQ(skater->m_speed, 100.0f);
        // Puts back everything a case may have changed, whichever case ran, and sets the skater on
        // the ground again. A new case that touches other state has to be undone here as well.
        zone.npcZone = skaterWorld.npcInReach = true;
        skater->m_npcMet = skater->m_inTutorial = skaterWorld.talking = skater->m_isManual = skater->m_isOnGrind =
            skater->m_dialogHudOpen = skater->m_unlockBannerShown = skater->m_isPaused = false;
        Place(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        skater->SettleOnGround(&world.world());
    }

    skater->m_npcLatch = false;
    // A standing skater uses up the latch without meeting anyone, so gaining speed inside the zone
    // is not enough; he has to leave it and come back.
    skater->m_speed = 0.0f;
    skater->updateChallenge(&zone, kDt);
    EXPECT_TRUE(skater->m_npcLatch) << "standing still latches without a meeting";
    skater->m_speed = 100.0f;
    skater->updateChallenge(&zone, kDt);
    EXPECT_TRUE(skaterWorld.npcAnims.empty()) << "latched";
    skater->updateChallenge(nullptr, kDt);
    EXPECT_FALSE(skater->m_npcLatch) << "out of the zone";

    Events();
    // Two queued animations stand for a trick sequence in progress, which the meeting must cut
    // off.
    skater->m_animQueue.resize(2);
    skater->updateChallenge(&zone, kDt);
    EXPECT_EQ(skaterWorld.npcAnims, std::vector<std::string>{ "npc_fx_disapare once 200 1.000000" });
    EXPECT_TRUE(skater->m_animQueue.empty()) << "the trick sequence goes";
    EXPECT_EQ(skaterWorld.talkingNpc, skaterWorld.GetCurrentNPC());
    EXPECT_EQ(skater->m_npcChallengeId, 3);
    EXPECT_EQ(skater->m_speed, 0.0f);
    EXPECT_TRUE(skater->m_npcMet && skater->m_npcLatch);
    EXPECT_EQ(RunningAutomat(), "PlayerChallengeSlowDown");
    EXPECT_TRUE(Has(Events(), EV_HIDE_SCORE));
    // Once met, m_npcMet is what prevents another meeting, so the next step can release the latch.
    skater->updateChallenge(&zone, kDt);
    EXPECT_FALSE(skater->m_npcLatch) << "met";
}

// A met NPC stays met wherever the skater rides, in and out of its zone
// with the dialog open or closed: only a grind or a respawn at a named point
// (their own tests) lets it be met again.
TEST_F(ChallengeTest, AMetNpcStaysMetOutOfItsZoneAndBackIn)
{
    ZoneInformation zone;
    zone.npcZone = true;
    skaterWorld.npcInReach = true;
    skater->m_speed = 100.0f;
    // Set directly, without playing a meeting, so that the animation list starts empty and the
    // speed is still 100.
    skater->m_npcMet = true;
    for (const bool dialogOpen : { true, false }) {
        SCOPED_TRACE(dialogOpen ? "dialog open" : "dialog closed");
        skater->m_dialogHudOpen = dialogOpen;
        skater->updateChallenge(&zone, kDt);
        skater->updateChallenge(nullptr, kDt);
        EXPECT_TRUE(skater->m_npcMet) << "out of the zone";
    }
    // The loop ended outside the zone, which releases the latch, so only m_npcMet can hold back a
    // meeting here.
    skater->updateChallenge(&zone, kDt);
    EXPECT_TRUE(skaterWorld.npcAnims.empty()) << "back in, not met again";
    EXPECT_EQ(skater->m_speed, 100.0f);
    EXPECT_NE(RunningAutomat(), "PlayerChallengeSlowDown");
}

// The description text by the id of the NPC in reach, else of the
// challenge; NPC 5 offers the text of id 6 once its first challenge is done.
TEST_F(ChallengeTest, StartingAChallengeTakesItsTextFromTheNpcOrTheChallenge)
{
    struct Case
    {
        int npc; // 0: none in reach
        int challenge;
        bool fiveDone;
        int text; // -1: unchanged
    };
    // NPC 3 gives text 10 although challenge 7 has 29, so the NPC comes first. NPC 41 has no text
    // and does not fall back to the challenge's. Having challenge 5 done moves only NPC 5, from 20
    // to 24; NPC 4, or challenge 5 without an NPC, keeps its text.
    const Case cases[] = {
        { 0, 7, false, 29 }, { 0, 1, false, 0 }, { 0, 40, false, 282 }, { 0, 41, false, -1 }, { 3, 7, false, 10 },
        { 5, 5, false, 20 }, { 5, 5, true, 24 }, { 4, 5, true, 16 },    { 0, 5, true, 20 },   { 41, 7, false, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "NPC " << c.npc << ", challenge " << c.challenge);
        skaterWorld.npcInReach = c.npc != 0;
        skaterWorld.Npc().SetNumber(c.npc);
        skater->m_unlockFlags[5] = c.fiveDone;
        // Empties the offer, so that the field added next always takes slot 0, the one selected
        // below.
        skater->m_pageCount = 0;
        Call(kAddChallengeField, { Token::Number(10.0f), Token::Number(0.0f), Token::Number(float(c.challenge)) });
        skater->m_selectedChallenge = 0;
        // A value no text has, which tells an unchanged id from a written one.
        skater->m_challengeTextId = -7;
        skater->m_isInChallengeDialog = true;
        skaterWorld.collectablesBack.clear();
        skater->StartChallenge();
        EXPECT_EQ(skater->m_challengeId, c.challenge);
        EXPECT_FALSE(skater->m_isInChallengeDialog);
        EXPECT_EQ(skaterWorld.collectablesBack, std::vector<int>{ c.challenge });
        // The text id carries 3 in its upper half and the text's index in the lower: index 29
        // gives 3 * 65536 + 29 = 196637.
        EXPECT_EQ(skater->m_challengeTextId, c.text < 0 ? -7 : (3 << 16) | c.text);
    }
}

// What a dialog shows and the HUD events around it: the dialog HUD opens
// once, and closing it goes back to the base automat (or into the
// tutorial the intro asked for).
TEST_F(ChallengeTest, DialogsOpenTheDialogHudOnceAndShowTheirTextAndImage)
{
    // Writes each dialog as "text id, image, text", with "-" for a null text. The cast holds
    // because it is attached to EV_SHOW_DIALOG alone.
    class Dialogs : public IEventReceiver
    {
    public:
        void onEvent(const IEvent* event, const EventManager*) override
        {
            const auto* dialog = static_cast<const EvShowDialog*>(event);
            shown.push_back(std::to_string(dialog->m_textId) + " " + std::to_string(dialog->m_image) + " " +
                            (dialog->m_text ? dialog->m_text : "-"));
        }
        std::vector<std::string> shown;
    } dialogs;
    bus.attach(EV_SHOW_DIALOG, &dialogs);
    // The character's index is the image of a dialog that names none, hence the 3 in "100 3 -".
    World::GetInstance().m_characterIndex = 3;
    const std::vector<int> opens = { EV_HIDE_OBJECTIVES, EV_HIDE_CHALLENGE_TRICK_LIST, EV_SHOW_DIALOG_HUD,
                                     EV_HIDE_CHALLENGE_BUTTON, EV_SHOW_DIALOG };
    struct Case
    {
        int function;
        std::vector<Token> arguments;
        std::vector<int> events;
        const char* shown; // null: nothing
        bool open;
    };
    // The cases build on each other and must keep their order: the first real dialog opens the
    // HUD, later ones raise only EV_SHOW_DIALOG, and after StopDialog the next one opens it again.
    // A call without arguments shows nothing and leaves the HUD as it is. A dialog given as a
    // string carries text id -1.
    const Case cases[] = {
        { kShowDialog, {}, {}, nullptr, false },
        { kShowDialog, { Token::Number(100.0f) }, opens, "100 3 -", true },
        { kShowDialog, { Token::Number(101.0f), Token::Number(4.0f) }, { EV_SHOW_DIALOG }, "101 4 -", true },
        { kShowDialog,
          { Token::Number(102.0f), Token::Number(3.0f), Token::Number(7.0f) },
          { EV_SHOW_DIALOG },
          "102 7 -",
          true },
        { kShowDialogStr, {}, {}, nullptr, true },
        { kShowDialogStr, { Token::String("Hi"), Token::Number(2.0f) }, { EV_SHOW_DIALOG }, "-1 2 Hi", true },
        { kStopDialog, {}, { EV_HIDE_DIALOG_HUD }, nullptr, false },
        { kShowDialogStr, { Token::String("Again") }, opens, "-1 3 Again", true },
    };
    Events();
    for (const Case& c : cases) {
        SCOPED_TRACE(dialogs.shown.size());
        dialogs.shown.clear();
        // Built by hand because Call() takes an initializer list, which cannot be made from the
        // case's vector.
        CallFunc call("test");
        for (const Token& argument : c.arguments)
            call.AddPositional(argument);
        skater->FunctionCall(call, skater->FirstFunctionId() + c.function);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(dialogs.shown, c.shown ? std::vector<std::string>{ c.shown } : std::vector<std::string>{});
        EXPECT_EQ(skater->m_dialogHudOpen, c.open);
    }
    EXPECT_EQ(RunningAutomat(), "Player") << "after StopDialog";

    // Tutorial started but not yet saved is the state in which closing a dialog enters the
    // tutorial; doing so also sets m_tutorialSaved.
    skater->m_tutorialStarted = true;
    skater->m_tutorialSaved = false;
    Call(kStopDialog);
    EXPECT_TRUE(skater->m_inTutorial) << "the intro's dialog leads into the tutorial";
    EXPECT_TRUE(skater->m_tutorialSaved);
    // The receiver is a local of this test, so it has to leave the bus before it is destroyed.
    bus.detach(EV_SHOW_DIALOG, &dialogs);
}

// The judge of a completed challenge runs each step until the skater is on
// the ground, off grinds and manuals, and slow in the plane or without
// speed; then the challenge ends, marked done when it succeeded.
TEST_F(ChallengeTest, ACompletedChallengeWaitsForASteadySkater)
{
    struct Case
    {
        const char* what;
        std::function<void()> set;
        bool ends;
        bool succeeded;
    };
    // Rolling at (0.2, 0.3) is about 0.36 in the plane and has to wait; (0.2, 0.2) is about 0.28
    // and may end, whatever its vertical 5. The last case has the rolling velocity but no speed,
    // and that alone lets the challenge end.
    const Case cases[] = {
        { "standing", [] {}, true, true },
        { "failed", [] {}, true, false },
        { "in the air",
          [&] {
              Place(btVector3(0.0f, 0.0f, 600.0f), 0.0f);
              skater->CastAllRays(&world.world(), kDt);
          },
          false, true },
        { "on a grind", [&] { skater->m_isOnGrind = true; }, false, true },
        { "in a manual", [&] { skater->m_isManual = true; }, false, true },
        { "rolling", [&] { skater->m_velocity = btVector3(0.2f, 0.3f, 0.0f); }, false, true },
        { "creeping", [&] { skater->m_velocity = btVector3(0.2f, 0.2f, 5.0f); }, true, true },
        { "rolling without speed",
          [&] {
              skater->m_velocity = btVector3(0.2f, 0.3f, 0.0f);
              skater->m_speed = 0.0f;
          },
          true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        skater->m_unlockFlags[1] = false;
        skater->m_challengeId = 1;
        skater->initChallenge();
        Judge()->completed = true;
        Judge()->m_succeeded = c.succeeded;
        // Set before the case runs, so that the last one can put it back to 0. With speed left,
        // the velocity decides.
        skater->m_speed = 10.0f;
        c.set();
        // Drops the events of starting the challenge, so that only those of the update are
        // checked.
        Events();
        skater->updateChallenge(nullptr, kDt);
        // The judge is still there after a challenge that ended this way; StopChallenge below
        // removes it. When the countdown fails a challenge, the judge is gone at once.
        EXPECT_EQ(Judge()->updates, 1);
        EXPECT_EQ(skater->m_isInChallenge, !c.ends);
        EXPECT_EQ(skater->m_unlockFlags[1], c.ends && c.succeeded);
        EXPECT_EQ(Has(Events(), EV_DEINIT_CHALLENGE_OBJECTIVE), c.ends);
        // Results are due for a lost challenge as well; only the done mark depends on success.
        EXPECT_EQ(skater->m_resultsPending, c.ends);
        Call(kStopChallenge);
        skater->m_resultsPending = skater->m_isOnGrind = skater->m_isManual = false;
        skater->m_velocity.setZero();
        Place(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        skater->SettleOnGround(&world.world());
    }
}

// Unlike the cases above, this follows one challenge over two updates: completion is kept while
// the skater is in a manual and takes effect on the first update after it.
TEST_F(ChallengeTest, ACompletedChallengeEndsOnceTheSkaterIsSteady)
{
    skater->m_challengeId = 1;
    skater->initChallenge();
    Judge()->completed = true;
    Judge()->m_succeeded = true;
    skater->m_isManual = true;
    skater->updateChallenge(nullptr, 0.1f);
    EXPECT_TRUE(skater->m_isInChallenge) << "waits while in a manual";
    skater->m_isManual = false;
    skater->updateChallenge(nullptr, 0.1f);
    EXPECT_FALSE(skater->m_isInChallenge);
    EXPECT_TRUE(skater->m_unlockFlags[1]);
    // The end also sets m_npcMet, so an NPC in reach is not met again straight after the
    // challenge.
    EXPECT_TRUE(skater->m_resultsPending && skater->m_challengeEnded && skater->m_npcMet);
}

} // namespace
} // namespace careertest
