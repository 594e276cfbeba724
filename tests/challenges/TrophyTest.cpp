// The trophy chains: sequences of what the skater reports, and the trophies
// they unlock.

#include "Game/Trophy/Trophy.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Ids = std::vector<int>;

// Records the unlocks in order and keeps repeats, so a trophy unlocked twice shows up as two
// entries.
class UnlockLog : public Trophy
{
public:
    Ids unlocked;

protected:
    void Unlock(int trophy) override { unlocked.push_back(trophy); }
};

using Call = std::function<void(Trophy&)>;

Call Times(int n, const Call& call)
{
    // The call is copied into the returned function, because the argument is often a temporary
    // that is gone by the time the case is played.
    return [n, call](Trophy& t) {
        for (int i = 0; i < n; ++i)
            call(t);
    };
}

// A grind is a start and a stop together; stops alone unlock nothing.
const Call kGrind = [](Trophy& t) {
    t.StartGrinding();
    t.StopGrinding();
};
const Call kCleanChallenge = [](Trophy& t) { t.ChallengeDone(); };

TEST(TrophyTest, EachChainUnlocksItsTrophyOnlyWhenComplete)
{
    // Four grinds unlock trophy 3 once and six unlock it twice, so the count begins again after an
    // unlock. After a bail, three more finished challenges are not enough but four are: the first
    // one finished is the one with the bail in it, and the row of three starts after it.
    const struct
    {
        const char* what;
        std::vector<Call> calls;
        Ids unlocked;
    } cases[] = {
        { "three grinds in a row, then a fourth", { Times(4, kGrind) }, { 3 } },
        { "six grinds", { Times(6, kGrind) }, { 3, 3 } },
        { "stops without starts", { Times(3, [](Trophy& t) { t.StopGrinding(); }) }, {} },
        { "a broken row", { Times(2, kGrind), [](Trophy& t) { t.ResetRailRider(); }, Times(2, kGrind) }, {} },
        { "one waterslide grind three times", { Times(3, [](Trophy& t) { t.WaterslidesGrindDone(24); }) }, {} },
        { "three different waterslide grinds, then one more",
          { [](Trophy& t) {
              // The second 24 adds nothing, 26 is the third different grind and unlocks, and the
              // last 24 must not unlock again.
              for (int grind : { 24, 25, 24, 26, 24 })
                  t.WaterslidesGrindDone(grind);
          } },
          { 4 } },
        { "waterslides started over",
          { [](Trophy& t) {
              // After the reset 26 is the first of a new set, although it would have been the
              // third of the old one.
              t.WaterslidesGrindDone(24);
              t.WaterslidesGrindDone(25);
              t.ResetWaterslides();
              t.WaterslidesGrindDone(26);
          } },
          {} },
        { "three clean challenges", { Times(3, kCleanChallenge) }, { 14 } },
        { "a bail after two clean ones",
          { Times(2, kCleanChallenge), [](Trophy& t) { t.BailedDuringChallenge(); }, kCleanChallenge,
            Times(2, kCleanChallenge) },
          {} },
        { "then a third clean one",
          { Times(2, kCleanChallenge), [](Trophy& t) { t.BailedDuringChallenge(); }, Times(4, kCleanChallenge) },
          { 14 } },
        { "a lost challenge breaks the row",
          { Times(2, kCleanChallenge), [](Trophy& t) { t.ResetBringItOn(); }, Times(2, kCleanChallenge) },
          {} },
        { "on a car, a jump, on a car",
          { [](Trophy& t) {
              // The jump must lie between two reports of being on a car.
              t.IsOnCar(true);
              t.Jumped();
              t.IsOnCar(true);
          } },
          { 7 } },
        { "a jump off the cars",
          { [](Trophy& t) {
              // A jump before the first car does not count, and neither do two reports with no
              // jump between them.
              t.Jumped();
              t.IsOnCar(true);
              t.IsOnCar(true);
          } },
          {} },
        { "leaving the cars between",
          { [](Trophy& t) {
              // The report of being off the cars breaks the chain, even though a car, a jump and a
              // car were all seen in order.
              t.IsOnCar(true);
              t.Jumped();
              t.IsOnCar(false);
              t.IsOnCar(true);
          } },
          {} },
        { "the skydive into the pool",
          { [](Trophy& t) {
              // The first landing uses up the dive, so the second unlocks nothing.
              t.DoveFromSky();
              t.LandedInPool();
              t.LandedInPool();
          } },
          { 2 } },
        { "a skydive that came down elsewhere",
          { [](Trophy& t) {
              t.DoveFromSky();
              t.ResetSkydiving();
              t.LandedInPool();
          } },
          {} },
        { "the rainbow's grind and its end",
          { [](Trophy& t) {
              // The end of the grind likewise counts once for each time the rainbow was grinded
              // on.
              t.GrindedOnRainbow();
              t.OverTheRainbowGrindDone();
              t.OverTheRainbowGrindDone();
          } },
          { 0 } },
    };
    // A new trophy object for each case keeps half-finished chains from leaking into the next. The
    // whole list is compared, so an extra or repeated unlock fails as well as a missing one.
    for (const auto& c : cases) {
        UnlockLog trophy;
        for (const Call& call : c.calls)
            call(trophy);
        EXPECT_EQ(trophy.unlocked, c.unlocked) << c.what;
    }
}

TEST(TrophyTest, TheMelonSquasherKeepsItsTrickAndState)
{
    UnlockLog trophy;
    EXPECT_TRUE(trophy.IsMelonSquasherReset());
    // Any other trick must leave the state alone, and one next to the right number shows that the
    // match is exact.
    trophy.MelonSquasherTrickDone(Trophy::kMelonSquasherTrick + 1);
    EXPECT_FALSE(trophy.IsMelonSquasherTrickDone());
    // Written as a number and not through the constant, so a change of the constant makes this
    // test fail.
    trophy.MelonSquasherTrickDone(327689);
    EXPECT_TRUE(trophy.IsMelonSquasherTrickDone());
    trophy.ResetMelonSquasher();
    EXPECT_FALSE(trophy.IsMelonSquasherTrickDone());
    EXPECT_TRUE(trophy.IsMelonSquasherReset());
    // Doing the trick only sets a state; by itself it unlocks no trophy.
    EXPECT_EQ(trophy.unlocked, Ids{});
}

} // namespace
