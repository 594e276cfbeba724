// The key search and the key-or-interpolate rule that every kind shares,
// through a float track in both forms: the key found (hint) and the value
// (a key's value, or the mix of a key and the next).

#include "TrackTestSupport.h"

namespace animtest {
namespace {

// Runs a table of key times and query times through the bound and the stateless form of a float
// track and compares value and hint. Two further tests cover the forms without a hint and the
// apply forms, then the weighted apply forms on a track with three floats per key.
constexpr int32_t FLOAT_PARAMETER = 28;

struct SearchCase
{
    const char* what;
    std::vector<int32_t> times;
    std::vector<float> values;
    // With 1 the sampler allows mixing between keys; with 0 the earlier key's value holds until
    // the next key.
    int32_t samplerInterpolation;
    bool interpolate;
    int32_t time;
    float value;
    int32_t hint;
};

// Among equal times the last key wins: at 150 the mix runs from key 2 (30 at 100) to key 3 (50 at
// 200) and gives 40. In the last case the keys lie 4294967295 apart, more than a signed 32-bit
// difference can hold, and time 0 must still come out halfway, at 0.5.
const SearchCase searchCases[] = {
    { "before the first key", { 0, 100, 200 }, { 0, 10, 20 }, 1, true, -50, 0.0f, 0 },
    { "on the first key", { 0, 100, 200 }, { 0, 10, 20 }, 1, true, 0, 0.0f, 0 },
    { "between two keys", { 0, 100, 200 }, { 0, 10, 20 }, 1, true, 50, 5.0f, 0 },
    { "on a middle key", { 0, 100, 200 }, { 0, 10, 20 }, 1, true, 100, 10.0f, 1 },
    { "after the last key", { 0, 100, 200 }, { 0, 10, 20 }, 1, true, 250, 20.0f, 2 },
    { "first keys far apart", { 1000, 1100 }, { 2, 4 }, 1, true, 500, 2.0f, 0 },
    { "equal times: the last of them", { 0, 100, 100, 200 }, { 0, 10, 30, 50 }, 1, true, 100, 30.0f, 2 },
    { "after equal times: towards the next", { 0, 100, 100, 200 }, { 0, 10, 30, 50 }, 1, true, 150, 40.0f, 2 },
    { "one key, before it", { 70 }, { 7 }, 1, true, -1000, 7.0f, 0 },
    { "one key, after it", { 70 }, { 7 }, 1, true, 1000, 7.0f, 0 },
    { "interpolation turned off", { 0, 100, 200 }, { 0, 10, 20 }, 1, false, 50, 0.0f, 0 },
    { "a step sampler", { 0, 100, 200 }, { 0, 10, 20 }, 0, true, 150, 10.0f, 1 },
    { "key times at the ends of the range", { -2147483647 - 1, 2147483647 }, { 0, 1 }, 1, true, 0, 0.5f, 0 },
};

TEST(KeySearch, FindsTheKeyAtOrBeforeTheTimeAndInterpolatesTowardsTheNext)
{
    for (const SearchCase& c : searchCases) {
        TrackPair pair(floatKeys(FLOAT_PARAMETER, c.times, c.values, c.samplerInterpolation));
        ASSERT_TRUE(pair.bound && pair.stateless) << c.what;
        // No case expects -1, so an output that is never written fails.
        f32 bound = -1.0f, stateless = -1.0f;
        s32 boundHint = -1, statelessHint = -1;
        pair.bound->getValue(c.time, &bound, boundHint, c.interpolate);
        pair.stateless->getValue(pair.animation, c.time, &stateless, statelessHint, c.interpolate);
        EXPECT_FLOAT_EQ(bound, c.value) << c.what;
        EXPECT_EQ(boundHint, c.hint) << c.what;
        // The two forms must agree exactly; only the comparison with the table allows for float
        // rounding.
        EXPECT_EQ(stateless, bound) << c.what;
        EXPECT_EQ(statelessHint, c.hint) << c.what;
    }
}

TEST(KeySearch, FormsWithoutHintLeaveItAloneAndApplyWritesTheSameValue)
{
    TrackPair pair(floatKeys(FLOAT_PARAMETER, { 0, 100, 200 }, { 0, 10, 20 }));
    f32 got = 0.0f, applied = 0.0f, appliedEx = 0.0f;
    s32 hint = -1;
    pair.bound->getValue(150, &got, true);
    pair.bound->applyValue(150, &applied, true);
    pair.stateless->applyValue(pair.animation, 150, &appliedEx, hint, true);
    EXPECT_FLOAT_EQ(got, 15.0f);
    EXPECT_EQ(applied, got);
    EXPECT_EQ(appliedEx, got);
    EXPECT_EQ(hint, 1);
}

// A weighted apply form writes nothing in any kind, in either form; the
// hint is still written.
TEST(KeySearch, WeightedApplyFormsWriteNothing)
{
    // Unweighted, time 50 would give (5, 10, 15), which differs from the fours in each component,
    // so even a partial write would show.
    TrackPair pair(floatKeys(1, { 0, 100 }, { 0, 0, 0, 10, 20, 30 }));
    core::vector3df target(4, 4, 4), targetEx(4, 4, 4);
    s32 hint = -1, hintEx = -1;
    pair.bound->applyValue(50, &target, hint, 0.5f, true);
    pair.bound->applyValue(50, &target, 0.5f, true);
    pair.stateless->applyValue(pair.animation, 50, &targetEx, hintEx, 0.5f, true);
    pair.stateless->applyValue(pair.animation, 50, &targetEx, 0.5f, true);
    EXPECT_EQ(target, core::vector3df(4, 4, 4));
    EXPECT_EQ(targetEx, core::vector3df(4, 4, 4));
    EXPECT_EQ(hint, 0);
    EXPECT_EQ(hintEx, 0);
}

} // namespace
} // namespace animtest
