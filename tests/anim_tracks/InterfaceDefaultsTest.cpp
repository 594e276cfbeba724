// What a kind inherits from the two track interfaces when it overrides only
// what they require: apply forms that compute into the target, weighted
// forms that do nothing, retrieveValue that copies the value's bytes.

#include "TrackTestSupport.h"

#include "collada/CAnimationTrackEx.h"

namespace animtest {
namespace {

// Drives the inherited methods through two minimal tracks, one bound to its animation and one that
// takes the animation as an argument. Their getters write key indices or the blend count instead
// of real values, so a result tells which getter a default reached: 2 for key 2, 12 for keys 1 and
// 2, 103 for a blend of three values. The word helper treats an untyped target as an s32.
s32& word(void* p)
{
    return *static_cast<s32*>(p);
}

// Writes the key indices it is asked for, and 100 + count for a blend.
class MinimalTrack : public CAnimationTrack
{
public:
    using CAnimationTrack::CAnimationTrack;
    s32 getValueSize() const override { return 4; }
    void getBlendedValue(const void*, const f32*, s32 count, void* out) const override { word(out) = 100 + count; }
    void getKeyBasedValue(s32 keyA, s32 keyB, f32, void* out) const override { word(out) = 10 * keyA + keyB; }
    void getKeyBasedValue(s32 key, void* out) const override { word(out) = key; }
    IAnimationTrackEx* getAnimationTrackEx() const override { return nullptr; }
};

class MinimalTrackEx : public CAnimationTrackEx
{
public:
    // Has to match the s32 used as source and target below, because the inherited retrieveValue
    // copies the value's bytes.
    s32 getValueSize() const override { return 4; }
    void getBlendedValue(const void*, const f32*, s32 count, void* out) const override { word(out) = 100 + count; }
    void getKeyBasedValue(const SAnimation&, s32 keyA, s32 keyB, f32, void* out) const override
    {
        word(out) = 10 * keyA + keyB;
    }
    void getKeyBasedValue(const SAnimation&, s32 key, void* out) const override { word(out) = key; }
    // Declaring this overload hides the inherited applyValue forms in C++, so the using
    // declaration after it brings them back.
    void applyValue(const void* value, void* target) const override { word(target) = *static_cast<const s32*>(value); }
    using CAnimationTrackEx::applyValue;
};

TEST(TrackInterfaces, BoundDefaults)
{
    testsupport::AnimationFile file({ floatKeys(28, { 0, 100, 200 }, { 0, 1, 2 }) });
    CAnimationTrack* track = new MinimalTrack(file.animation(0));
    s32 target = -1, hint = -1;
    track->applyKeyBasedValue(2, &target);
    EXPECT_EQ(target, 2);
    track->applyKeyBasedValue(1, 2, 0.5f, &target);
    EXPECT_EQ(target, 12);
    track->applyBlendedValue(nullptr, nullptr, 3, &target);
    EXPECT_EQ(target, 103);
    // Time 150 lies between key 1 at 100 and key 2 at 200, so the two-key getter writes 10 * 1 + 2
    // = 12 and the hint is 1.
    track->applyValue(150, &target, hint, true);
    EXPECT_EQ(target, 12) << "the time forms go through the key-based ones";
    EXPECT_EQ(hint, 1);
    // No getter here writes -1 for these calls, so a weighted form that did compute something
    // would show.
    target = -1;
    track->getValue(150, &target, 0.5f, true);
    track->getValue(150, &target, hint, 0.5f, true);
    track->applyBlendedValue(nullptr, nullptr, 3, &target, 0.5f);
    track->applyKeyBasedValue(1, &target, 0.5f);
    EXPECT_EQ(target, -1) << "weighted forms do nothing";
    track->drop();
}

TEST(TrackInterfaces, StatelessDefaults)
{
    testsupport::AnimationFile file({ floatKeys(28, { 0, 100, 200 }, { 0, 1, 2 }) });
    const MinimalTrackEx minimal;
    const IAnimationTrackEx& track = minimal;
    const SAnimation& animation = file.animation(0);
    s32 target = -1, hint = -1;
    track.applyKeyBasedValue(animation, 2, &target);
    EXPECT_EQ(target, 2);
    track.applyKeyBasedValue(animation, 1, 2, 0.5f, &target);
    EXPECT_EQ(target, 12);
    track.applyBlendedValue(nullptr, nullptr, 3, &target);
    EXPECT_EQ(target, 103);
    // Time 50 falls between keys 0 and 1: 10 * 0 + 1 = 1, with hint 0.
    track.getValue(animation, 50, &target, hint, true);
    EXPECT_EQ(target, 1);
    EXPECT_EQ(hint, 0);
    target = -1;
    track.getValue(animation, 150, &target, 0.5f, true);
    track.getValue(animation, 150, &target, hint, 0.5f, true);
    track.getBlendedValue(nullptr, nullptr, 3, &target, 0.5f);
    track.applyBlendedValue(nullptr, nullptr, 3, &target, 0.5f);
    track.applyKeyBasedValue(animation, 1, &target, 0.5f);
    EXPECT_EQ(target, -1) << "weighted forms do nothing";
    s32 copy = 0, source = 77;
    track.retrieveValue(&source, &copy);
    EXPECT_EQ(copy, 77);
}

} // namespace
} // namespace animtest
