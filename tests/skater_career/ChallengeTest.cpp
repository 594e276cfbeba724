// The offer dialog, starting and stopping a challenge, the out-of-area
// countdown, the end of a challenge and what starts between challenges.

#include "CareerFixture.h"

#include "EventManager/EventIds.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Text/StringMgr.h"
#include "packkit/TextTableWriter.h"

namespace careertest {
namespace {

// A judge whose outcome the test sets.
class RecordedChallenge : public Challenge
{
public:
    explicit RecordedChallenge(int kind) : Challenge(kind) { }
    void Update() override { ++updates; }
    bool IsCompleted() const override { return completed; }
    bool completed = false;
    int updates = 0;
};

class ChallengeTest : public CareerTest
{
protected:
    void SetUp() override
    {
        CareerTest::SetUp();
        Skater::s_challengeFactory = [](int id) -> Challenge* {
            return new RecordedChallenge(id >= 41 ? Challenge::KIND_TUTORIAL : Challenge::KIND_HIGH_SCORE);
        };
        skater->m_introPlayed = skater->m_tutorialSaved = true;
    }
    void TearDown() override
    {
        Skater::s_challengeFactory = nullptr;
        CareerTest::TearDown();
    }
    RecordedChallenge* Judge() const { return static_cast<RecordedChallenge*>(skater->m_currentChallenge); }
    // Offers challenges 1 and 7 and selects the second.
    void Offer()
    {
        Call(kAddChallengeTitle, { Token::Number(3.0f) });
        Call(kAddChallengeField, { Token::Number(10.0f), Token::Number(100.0f), Token::Number(1.0f) });
        Call(kAddChallengeField, { Token::Number(11.0f), Token::Number(200.0f), Token::Number(7.0f) });
    }
};

TEST_F(ChallengeTest, AFifthFieldOrAnUnknownIdChangesNothingAndNoSelectionAnswersMinusOne)
{
    skater->m_unlockFlags[7] = true;
    Offer();
    EXPECT_EQ(Call(kGetSelectedChallengeId), -1.0f);
    Call(kAddChallengeField, { Token::Number(12.0f), Token::Number(0.0f) });
    Call(kAddChallengeField, { Token::Number(13.0f), Token::Number(0.0f), Token::Number(46.0f) });
    Call(kAddChallengeField, { Token::Number(14.0f), Token::Number(0.0f), Token::Number(2.0f) });
    Call(kAddChallengeField, { Token::Number(15.0f), Token::Number(0.0f), Token::Number(3.0f) });
    Call(kAddChallengeField, { Token::Number(16.0f), Token::Number(0.0f), Token::Number(4.0f) });
    EXPECT_EQ(skater->m_pageCount, 4);
    EXPECT_EQ(skater->m_offeredChallenges[3], 3);
    EXPECT_FALSE(skater->m_pageDone[0]);
    EXPECT_TRUE(skater->m_pageDone[1]);
    skater->m_selectedChallenge = 1;
    EXPECT_EQ(Call(kGetSelectedChallengeId), 7.0f);
}

TEST_F(ChallengeTest, ChallengeSevenHasItsTextButNoJudge)
{
    Offer();
    skater->m_selectedChallenge = 1;
    skater->StartChallenge();
    Call(kStartChallenge);
    EXPECT_EQ(skater->m_challengeId, 7);
    EXPECT_EQ(skater->m_challengeTextId, (3 << 16) | 29);
    EXPECT_TRUE(skater->m_isInChallenge);
    EXPECT_EQ(Judge(), nullptr);
    EXPECT_EQ(Call(kChallengeSucceeded), 0.0f);

    skater->m_selectedChallenge = 0;
    skater->StartChallenge();
    Call(kStartChallenge);
    ASSERT_NE(Judge(), nullptr);
    Judge()->m_succeeded = true;
    EXPECT_EQ(Call(kChallengeSucceeded), 1.0f);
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
    for (int i = 0; i < 25; ++i)
        texts.addText(table, "t" + std::to_string(i), "");
    texts.addText(table, "alert", "Back in %d s %s%%");
    texts.addText(table, "lost", "Lost");
    const std::vector<uint8_t> bytes = texts.bytes();
    StringMgr strings;
    strings.SetLoadAllTable(true);
    ASSERT_TRUE(strings.LoadTables(bytes.data(), static_cast<int>(bytes.size())));

    skater->m_challengeId = 1;
    skater->initChallenge();
    skater->m_challengeArea = 2;
    skaterWorld.currentArea = 5;
    skater->updateChallenge(nullptr, 0.5f);
    EXPECT_STREQ(skater->m_alertText, "Back in 10 s %s%%");
    for (int step = 0; step < 18; ++step)
        skater->updateChallenge(nullptr, 0.5f);
    EXPECT_STREQ(skater->m_alertText, "Back in 1 s %s%%");
    EXPECT_TRUE(skater->m_isInChallenge);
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
    for (int id : { 13, 14, 15, 16 })
        skater->m_unlockFlags[id] = false;
    skater->m_unlockFlags[33] = false;
    skater->updateChallenge(nullptr, 0.1f);
    EXPECT_FALSE(skater->m_outroPlayed) << "set 17 is not done";
    skater->m_unlockFlags[33] = true;
    skater->updateChallenge(nullptr, 0.1f);
    EXPECT_TRUE(skater->m_outroPlayed && skater->m_outroShown);
    EXPECT_EQ(RunningAutomat(), "Outro");
    EXPECT_FALSE(skater->NpcSetDone(0));
    EXPECT_FALSE(skater->NpcSetDone(18));
}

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
    EXPECT_TRUE(skater->m_resultsPending && skater->m_challengeEnded && skater->m_npcMet);
}

} // namespace
} // namespace careertest
