/*
 * Drives a skater's animation requests through a test world and checks which clip plays, which
 * request is held back and what follows when a clip ends. Each test starts from a looping idle, so
 * a refused request shows as an unchanged current clip. Requests go in through SetAnim or through
 * script functions, called by their index in the skater's table. The end of a clip is set off by
 * hand, which steps through the queue and the held request without letting time pass.
 */
#include "EventManager/EventIds.h"
#include "EventManager/Events/EvInitChallengeControls.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/Skate/Skateboard.h"
#include "support/SkaterFixture.h"
#include "collada/CSceneNodeAnimatorSet.h"
#include "scene/ISceneNode.h"
#include "scene/ITimelineController.h"

#include <cstring>
#include <string>
#include <vector>

namespace skatertest {
namespace {

using TestWorld = testsupport::SkaterTestWorld;

class SkaterAnimationTest : public SkaterTest
{
protected:
    void SetUp() override
    {
        SkaterTest::SetUp();
        Make();
        m_skater->SetAnim("idle_ground__loop", true, 0.0f, 1.0f, 1.0f);
    }
    std::string Current() const { return m_skater->GetCurrentAnimName(); }
    // The end of the skater's current clip.
    void EndClip() { Skater::AnimationTransitionCallback(nullptr, static_cast<AnimatedWorldObject*>(m_skater.get())); }
    // Calls a script function of the skater by its table index.
    void Call(int index, const CallFunc& call) { m_skater->FunctionCall(call, m_skater->FirstFunctionId() + index); }
    // The one value a query pushes.
    float Answer(int index, const CallFunc& call)
    {
        // The value is read but not popped, so the stack grows with each answer. Comparing with
        // the top found here, not with 0, lets a test ask several questions.
        const int before = m_skater->Stack().Top();
        Call(index, call);
        EXPECT_EQ(m_skater->Stack().Top(), before + 1);
        return m_skater->Stack().At(m_skater->Stack().Top() - 1).AsFloat();
    }
};

TEST_F(SkaterAnimationTest, GatesPlayHoldOrRefuseRequestsByTheSkatersState)
{
    struct Case
    {
        const char* what;
        void (*arrange)(Skater&, TestWorld&);
        const char* request;
        const char* plays; // the current clip afterwards
        const char* held; // m_pendingAnim's name afterwards
    };
    // The current clip and m_pendingAnim together tell the outcomes apart. A refused request
    // leaves the idle and an empty name; a held one leaves the idle too but puts its name in
    // m_pendingAnim. A start clip asked for during a collision is held as idle_ground__loop
    // instead. Braking on a sidewalk shows an empty m_pendingAnim because that request is kept in
    // m_sidewalkAnim.
    const Case cases[] = {
        { "respawn lets falls through", [](Skater&, TestWorld& w) { w.respawnPending = true; }, "fall_forward",
          "fall_forward", "" },
        { "respawn refuses the rest", [](Skater&, TestWorld& w) { w.respawnPending = true; }, "braking",
          "idle_ground__loop", "" },
        { "grind balance takes grinds", [](Skater& s, TestWorld&) { s.m_isGrindBalancing = true; }, "grind_50_50",
          "grind_50_50", "" },
        { "grind balance refuses others", [](Skater& s, TestWorld&) { s.m_isGrindBalancing = true; }, "braking",
          "idle_ground__loop", "" },
        { "board in hand refuses starts", [](Skater& s, TestWorld&) { s.m_skateOnHand = true; },
          "skating_idle_ground_start", "idle_ground__loop", "" },
        { "collision holds the request", [](Skater& s, TestWorld&) { s.m_pendingAnimSet = true; }, "braking",
          "idle_ground__loop", "braking" },
        { "collision turns a start into the loop", [](Skater& s, TestWorld&) { s.m_pendingAnimSet = true; },
          "skating_idle_ground_start", "idle_ground__loop", "idle_ground__loop" },
        { "collision lets falls through", [](Skater& s, TestWorld&) { s.m_pendingAnimSet = true; }, "fall_forward",
          "fall_forward", "" },
        { "sidewalk refuses bent idles", [](Skater& s, TestWorld&) { s.m_sidewalkAnim.tag = 0; }, "idle_ground_bent",
          "idle_ground__loop", "" },
        { "sidewalk keeps braking for later", [](Skater& s, TestWorld&) { s.m_sidewalkAnim.tag = 0; }, "braking",
          "idle_ground__loop", "" },
        { "sidewalk lets impacts through", [](Skater& s, TestWorld&) { s.m_sidewalkAnim.tag = 0; }, "impact_ground",
          "impact_ground", "" },
        { "unstable ollie variant", [](Skater& s, TestWorld&) { s.m_unstableShown = true; }, "idle_to_ollie_idle",
          "ollie_jump_up_instable_idle", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Skater& skater = *m_skater;
        // The idle has to go in before arrange, since a gate that is already set could hold or
        // refuse this request as well.
        skater.SetAnim("idle_ground__loop", true, 0.0f, 1.0f, 1.0f);
        skater.m_pendingAnim = Skater::AnimQ();
        c.arrange(skater, m_skaterWorld);
        skater.SetAnim(c.request, false, 0.0f, 1.0f, 1.0f);
        EXPECT_EQ(Current(), c.plays);
        EXPECT_STREQ(skater.m_pendingAnim.name, c.held);
        // The next round asks for the idle before its own arrange runs, so the gates are cleared
        // here. A collision flag left set would hold that idle back.
        m_skaterWorld.respawnPending = false;
        skater.m_isGrindBalancing = skater.m_skateOnHand = skater.m_pendingAnimSet = skater.m_unstableShown = false;
        skater.m_sidewalkAnim = Skater::SidewalkAnim();
    }
}

TEST_F(SkaterAnimationTest, SidewalkNamesAreCutToTheirField)
{
    m_skater->m_sidewalkAnim.tag = 0;
    // The name begins with braking, a request the sidewalk gate keeps, so it reaches
    // m_sidewalkAnim. One byte of the field goes to the terminator, which leaves kNameSize - 1
    // characters.
    const std::string longName = "braking" + std::string(200, 'x');
    m_skater->SetAnim(longName.c_str(), false, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(std::string(m_skater->m_sidewalkAnim.name), longName.substr(0, Skater::kNameSize - 1));
}

TEST_F(SkaterAnimationTest, BlendIsTruncatedAndScaleDrivesTheBoardAndTheScriptTime)
{
    Skater& skater = *m_skater;
    // After the name come the loop flag, the blend in milliseconds, the speed and the scale. The
    // scale of 2 is above the speed of 1, so the board loops although the request itself does not.
    skater.SetAnim("braking", false, 199.9f, 1.0f, 2.0f);
    const Skateboard& board = *skater.GetSkateboard();
    const engine::scene::ITimelineController* boardTimeline =
        AnimatedWorldObject::GetTimeline(board.GetAnimatorSet(AnimatedWorldObject::CURRENT));
    ASSERT_NE(boardTimeline, nullptr);
    EXPECT_TRUE(boardTimeline->getLoop()) << "a scale above the speed loops the board";
    EXPECT_EQ(boardTimeline->getScale(), 2.0f);
    EXPECT_EQ(skater.m_animTimeScale, 2);
    EXPECT_EQ(Answer(34, CallFunc("GetAnimTotalTime")), 2.0f * packkit::SkaterFilesWriter::kClipMs);

    // The qualified call runs the base class's Update even where Skater overrides it. After 198 ms
    // the old clip still has weight; at 198 + 1 = 199 ms it has none, while a blend of the full
    // 199.9 ms would still be under way.
    skater.AnimatedWorldObject::Update(198);
    EXPECT_GT(skater.GetWeight(AnimatedWorldObject::PREVIOUS), 0.0f);
    skater.AnimatedWorldObject::Update(1);
    EXPECT_EQ(skater.GetWeight(AnimatedWorldObject::PREVIOUS), 0.0f) << "199.9 ms blends as 199";
}

TEST_F(SkaterAnimationTest, EndOfAClipPlaysTheQueueThenTheHeldRequest)
{
    Skater& skater = *m_skater;
    skater.SetAnim("braking", false, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(skater.m_animPlaying, 1);
    // m_animPlaying stays 1 after the first EndClip because the queued clip takes over. It drops
    // to 0 at the last EndClip of this test, when neither a queue entry nor a held request is
    // left.
    skater.m_animQueue.push_back(Skater::AnimQ{ "impact_ground", false, 200.0f, 1.0f });
    EndClip();
    EXPECT_EQ(Current(), "impact_ground");
    EXPECT_TRUE(skater.m_animQueue.empty());
    EXPECT_EQ(skater.m_animPlaying, 1);

    // While the flag is set the grind is stored together with its loop flag. The end of the impact
    // clip then plays it and clears the flag; if it stayed set, later requests would be held too.
    skater.m_pendingAnimSet = true;
    skater.SetAnim("grind_50_50", true, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(Current(), "impact_ground") << "held while the collision reaction runs";
    EndClip();
    EXPECT_EQ(Current(), "grind_50_50");
    EXPECT_TRUE(skater.IsLooping());
    EXPECT_FALSE(skater.m_pendingAnimSet);
    EndClip();
    EXPECT_EQ(skater.m_animPlaying, 0);
}

TEST_F(SkaterAnimationTest, AClipTheFileLacksEndsTheRequestAtOnce)
{
    // A clip that never starts can never report its end, so the request has to count as finished
    // at once. The previous clip stays current.
    m_skater->SetAnim("no_such_clip", false, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(m_skater->m_animPlaying, 0) << "the automats waiting for the end go on";
    EXPECT_EQ(Current(), "idle_ground__loop");
    // A lookup that took position 0 for "not found" would refuse this clip.
    m_skater->SetAnim("idle_ground", false, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(Current(), "idle_ground") << "the file's first clip is a clip";
    EXPECT_EQ(m_skater->m_animPlaying, 1);
}

TEST_F(SkaterAnimationTest, AnimationNamesTakeTheCharacterSuffixAndTheStance)
{
    struct Case
    {
        const char* format;
        int character;
        bool goofy;
        const char* expected;
    };
    // Character 0 puts _man in place of %s, character 1 puts nothing. A goofy stance swaps the
    // side, so _left becomes _right. Just the first %s is filled; other conversions such as %n
    // pass through as text.
    const Case cases[] = {
        { "stem%s_left", 0, true, "stem_man_right" },
        { "stem%s_right", 1, true, "stem_left" },
        { "stem%s_left_right", 0, false, "stem_man_left_right" },
        { "a%n%s%d%x", 0, false, "a%n_man%d%x" },
        { "%s%s", 0, false, "_man%s" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        World::GetInstance().m_characterIndex = c.character;
        m_skater->m_isGoofy = c.goofy;
        char out[Skater::kFormatSize];
        m_skater->FormatAnimName(out, c.format);
        EXPECT_STREQ(out, c.expected);
    }
    char out[Skater::kFormatSize];
    m_skater->FormatAnimName(out, (std::string(300, 'a') + "%s").c_str());
    EXPECT_EQ(std::strlen(out), size_t(Skater::kFormatSize - 1));
}

TEST_F(SkaterAnimationTest, PlayAnimFormatsTheNameAndClearsTheQueue)
{
    // With a goofy skater both the suffix and the side swap show in the clip that plays:
    // stem%s_left comes out as stem_man_right.
    m_skater->ChangeGoofiness();
    ASSERT_TRUE(m_skater->m_isGoofy);
    m_skater->m_animQueue.push_back(Skater::AnimQ{ "braking", false, 200.0f, 1.0f });
    CallFunc call("PlayAnim");
    call.AddPositional(Token::String("stem%s_left"));
    Call(1, call);
    EXPECT_EQ(Current(), "stem_man_right");
    EXPECT_TRUE(m_skater->m_animQueue.empty());
    EXPECT_EQ(m_skater->Stack().Top(), 0) << "an order pushes nothing";
}

TEST_F(SkaterAnimationTest, PlayAnimLaysItsBlendClipOverAndStopsItWithoutOne)
{
    CallFunc withBlend("PlayAnim");
    withBlend.AddPositional(Token::String("braking"));
    withBlend.AddNamed("blendAnim", Token::String("turn_static"));
    // A blend of 0 leaves no fade to wait for, so a single Update of 1 ms is enough to read the
    // weight of the STATIC slot.
    withBlend.AddNamed("blend", Token::Number(0.0f));
    withBlend.AddNamed("animWeight", Token::Number(1.0f));
    Call(1, withBlend);
    m_skater->AnimatedWorldObject::Update(1);
    EXPECT_GT(m_skater->GetWeight(AnimatedWorldObject::STATIC), 0.0f);
    EXPECT_TRUE(m_skater->m_staticAnimActive);

    // Leaving out blendAnim is what stops the overlay. Otherwise turn_static would stay mixed into
    // the new clip.
    CallFunc without("PlayAnim");
    without.AddPositional(Token::String("impact_ground"));
    without.AddNamed("blend", Token::Number(0.0f));
    without.AddNamed("animWeight", Token::Number(1.0f));
    Call(1, without);
    m_skater->AnimatedWorldObject::Update(1);
    EXPECT_EQ(m_skater->GetWeight(AnimatedWorldObject::STATIC), 0.0f);
    EXPECT_FALSE(m_skater->m_staticAnimActive);
}

TEST_F(SkaterAnimationTest, TwoFacingChangesComeBackAndTheBoardOnlyTurns)
{
    Skater& skater = *m_skater;
    const bool goofy = skater.m_isGoofy;
    const bool boardGoofy = skater.GetSkateboard()->IsGoofy();
    // The skater turns by 180 degrees and swaps stance, while the board turns and keeps its own.
    // The second call takes the angle from 180 back to 0 and not on to 360.
    skater.ChangeFacing();
    EXPECT_NE(skater.m_isGoofy, goofy);
    EXPECT_EQ(skater.m_facingAngle, 180.0f);
    EXPECT_EQ(skater.GetSkateboard()->IsGoofy(), boardGoofy);
    EXPECT_EQ(skater.GetSkateboard()->GetFacingAngle(), 180.0f);
    skater.ChangeFacing();
    EXPECT_EQ(skater.m_isGoofy, goofy);
    EXPECT_EQ(skater.m_facingAngle, 0.0f);
    EXPECT_EQ(skater.GetSkateboard()->IsGoofy(), boardGoofy);
}

TEST_F(SkaterAnimationTest, StanceChangeShowsTheOpenTutorialRowsAgain)
{
    struct Rows : IEventReceiver
    {
        void onEvent(const IEvent* event, const EventManager*) override
        {
            // The cast relies on the receiver being attached for EV_INIT_CHALLENGE_CONTROLS alone.
            shown.push_back(static_cast<const EvInitChallengeControls*>(event)->m_row);
        }
        std::vector<int> shown;
    } rows;
    // Attached before the challenge exists, so a row shown during the set-up would be recorded too
    // and break the expected single 2.
    m_bus.attach(EV_INIT_CHALLENGE_CONTROLS, &rows);
    TutorialChallenge tutorial(42);
    tutorial.SendTrickCompleted(TutorialChallenge::trickStrings[1]);
    m_skater->m_currentChallenge = &tutorial;
    m_skater->m_isInChallenge = true;
    m_skater->ChangeGoofiness();
    EXPECT_EQ(rows.shown, std::vector<int>{ 2 }) << "the open row of the two";
    // The challenge and the receiver are locals that die before the fixture's skater and bus. Both
    // pointers are taken back here, or the skater and the bus would keep pointing at destroyed
    // objects.
    m_skater->m_currentChallenge = nullptr;
    m_bus.detach(EV_INIT_CHALLENGE_CONTROLS, &rows);
}

TEST_F(SkaterAnimationTest, ThePhonePropFollowsTheCellClips)
{
    engine::scene::ISceneNode* prop = m_skater->GetCinematicObject()->GetSceneNode();
    m_skater->SetAnim("CELL_IDLE", true, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(prop->isVisible());
    EXPECT_EQ(std::string(m_skater->GetCinematicObject()->GetCurrentAnimName()), "cell_idle");
    // The phone is still in use while this clip puts it away, so hiding it waits for the clip's
    // end.
    m_skater->SetAnim("cell_idle_drop_skate_to_idle_ground", false, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(prop->isVisible());
    EndClip();
    EXPECT_FALSE(prop->isVisible());

    // Another clip cuts the call short (a respawn restarts the automat):
    // the phone goes with it; a clip refused by a gate leaves it.
    m_skater->SetAnim("cell_idle", true, 0.0f, 1.0f, 1.0f);
    m_skater->m_pendingAnimSet = true;
    m_skater->SetAnim("idle_ground__loop", true, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(prop->isVisible()) << "held back, not played";
    m_skater->m_pendingAnimSet = false;
    m_skater->SetAnim("idle_ground__loop", true, 0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(prop->isVisible());
}

TEST_F(SkaterAnimationTest, DispatchReachesTheLastEntryAndPassesTheRestOn)
{
    // The skater's own table ends at index 100, so 101 goes on to the base class. This check comes
    // first because Answer leaves its values on the stack, and Top would no longer be 0.
    Call(101, CallFunc());
    EXPECT_EQ(m_skater->Stack().Top(), 0) << "the base has no function there";
    EXPECT_EQ(Answer(100, CallFunc("OnGround")), 0.0f) << "the last entry answers";
    EXPECT_EQ(Answer(23, CallFunc("IsGoofy")), m_skater->m_isGoofy ? 1.0f : 0.0f);
    m_skater->m_speed = 42.0f;
    EXPECT_EQ(Answer(24, CallFunc("GetPlayerSpeed")), 42.0f);
    const bool pending = m_skater->m_pendingGoofy;
    // Index 17 just flips the pending stance, whereas 18 acts at once and turns the skater.
    Call(17, CallFunc("PrepareChangeGoofiness"));
    EXPECT_NE(m_skater->m_pendingGoofy, pending);
    Call(18, CallFunc("ChangeFacing"));
    EXPECT_EQ(m_skater->m_facingAngle, 180.0f);
}

} // namespace
} // namespace skatertest
