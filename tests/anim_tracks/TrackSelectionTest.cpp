// Which kind each channel type gets in its two forms, and what is refused:
// animations whose kind cannot read their keys (logged, no track), and
// files whose key data or rest values leave the block, or whose key values
// are fewer than their keys need (not loaded).

#include "TrackTestSupport.h"

#include "collada/animation_track/CFloat.h"
#include "collada/animation_track/CImageFileList.h"
#include "collada/animation_track/CLightColor.h"
#include "collada/animation_track/CMaterialColor.h"
#include "collada/animation_track/CPosition.h"
#include "collada/animation_track/CQuaternion.h"
#include "collada/animation_track/CTextureTransform.h"
#include "collada/animation_track/CTransparency.h"
#include "collada/animation_track/CVisibility.h"
#include "support/RecordingLogger.h"

#include <algorithm>
#include <typeinfo>

namespace animtest {
namespace {

using namespace animation_track;

// A null pointer in either stateless field means that no such form is expected. The type_info
// reference stays valid because typeid results live until the program ends.
struct KindCase
{
    int32_t type;
    const std::type_info& bound;
    IAnimationTrackEx* stateless;
    // What the bound track hands out.
    IAnimationTrackEx* boundsStateless;
};

// Returns the address of the shared instance, so comparing pointers later proves that the very
// same object is handed out and not merely one of the same class.
template <class Ex>
IAnimationTrackEx* ex()
{
    return &Ex::getInstance();
}

using Diffuse = CColorMaterialDiffuseApplyValueEx;
using Emissive = CColorMaterialEmissiveApplyValueEx;

TEST(TrackSelection, EachChannelTypeGetsItsKindInBothForms)
{
    // The two stateless columns differ on purpose in some rows. Type 10 is bound as a CPosition
    // that hands out CPositionEx, while the lookup by type gives CVector3dEx. Type 12 has no
    // stateless kind by type, yet its bound track still hands one out. Type 15 has neither.
    const KindCase cases[] = {
        { 1, typeid(CPosition), ex<CPositionEx>(), ex<CPositionEx>() },
        { 3, typeid(CPositionY), ex<CPositionYEx>(), ex<CPositionYEx>() },
        { 5, typeid(CQuaternion), ex<CQuaternionEx>(), ex<CQuaternionEx>() },
        { 9, typeid(CQuaternionAngle), ex<CQuaternionAngleEx>(), ex<CQuaternionAngleEx>() },
        { 10, typeid(CPosition), ex<CVector3dEx>(), ex<CPositionEx>() },
        { 12, typeid(CPositionY), nullptr, ex<CPositionYEx>() },
        { 14, typeid(CWeight), ex<CWeightEx>(), ex<CWeightEx>() },
        { 15, typeid(CImageFileList), nullptr, nullptr },
        { 16, typeid(CLightColor), ex<CLightColorEx>(), ex<CLightColorEx>() },
        { 20, typeid(CVisibility), ex<CVisibilityEx>(), ex<CVisibilityEx>() },
        { 21, typeid(CColorCommonVirtual<Diffuse, CColorSetComponent>),
          ex<CColorCommonVirtualEx<Diffuse, CColorSetComponent>>(),
          ex<CColorCommonVirtualEx<Diffuse, CColorSetComponent>>() },
        { 26, typeid(CTransparency), ex<CTransparencyEx>(), ex<CTransparencyEx>() },
        { 30, typeid(CFloat), ex<CFloatEx>(), ex<CFloatEx>() },
        { 39, typeid(CVector3d), ex<CVector3dEx>(), ex<CVector3dEx>() },
        { 61, typeid(CColorCommonVirtual<Emissive, CColorAlphaSetComponent>),
          ex<CColorCommonVirtualEx<Emissive, CColorAlphaSetComponent>>(),
          ex<CColorCommonVirtualEx<Emissive, CColorAlphaSetComponent>>() },
        { 259, typeid(CTextureTransform), ex<CTextureTransformEx>(), ex<CTextureTransformEx>() },
    };
    for (const KindCase& c : cases) {
        const STrackLayout* layout = getTrackLayout(c.type);
        ASSERT_NE(layout, nullptr) << c.type;
        // One key at time 0 with exactly as many scalars as the layout wants is the smallest
        // animation that can be read. Layouts with one-byte scalars need the values as bytes
        // instead.
        Animation keys = floatKeys(c.type, { 0 }, std::vector<float>(layout->perKey, 1.0f));
        if (layout->scalarBytes == 1)
            keys = byteKeys(c.type, { 0 }, std::vector<uint8_t>(layout->perKey, 1));
        TrackPair pair(keys);
        // The assertion has to stop the test here, because typeid on a dereferenced null pointer
        // would throw. On a real object it yields the dynamic class.
        ASSERT_NE(pair.bound, nullptr) << c.type;
        EXPECT_TRUE(typeid(*pair.bound) == c.bound) << c.type;
        EXPECT_EQ(pair.stateless, c.stateless) << c.type;
        // The lookup by channel type must agree with the lookup by animation record that TrackPair
        // made.
        EXPECT_EQ(getAnimationTrackEx(c.type), c.stateless) << c.type;
        EXPECT_EQ(pair.bound->getAnimationTrackEx(), c.boundsStateless) << c.type;
    }
    // Several of these sit right next to a valid range: 62 follows 61, and 256 and 262 enclose 257
    // to 261.
    for (int32_t none : { 0, 6, 17, 27, 62, 256, 262 }) {
        EXPECT_EQ(getTrackLayout(none), nullptr) << none;
        EXPECT_EQ(getAnimationTrackEx(none), nullptr) << none;
    }
}

// The logger is a fixture member, so each test starts with an empty record of messages.
class RefusedAnimations : public ::testing::Test
{
protected:
    testsupport::RecordingLogger logger;
};

TEST_F(RefusedAnimations, WithoutKeysNoTrackIsBuilt)
{
    struct Case
    {
        Animation animation;
        const char* why;
    };
    const Case cases[] = {
        { floatKeys(28, {}, {}), "no keys" },
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the last error read below belongs to this case.
        logger.lines.clear();
        TrackPair pair(c.animation);
        EXPECT_EQ(pair.bound, nullptr) << c.why;
        EXPECT_EQ(pair.stateless, nullptr) << c.why;
        // Must be an assertion, since back() on an empty list is undefined.
        ASSERT_FALSE(logger.at(ELL_ERROR).empty()) << c.why;
        EXPECT_NE(logger.at(ELL_ERROR).back().find(c.why), std::string::npos) << logger.at(ELL_ERROR).back();
        EXPECT_NE(logger.at(ELL_ERROR).back().find("target"), std::string::npos) << "names the channel's target";
    }
}

// Values short of keys x the kind's stride (in scalars: floats, or bytes for
// colours) refuse the file at load, so that neither track form, the
// stateless one taken by channel type included, is ever handed such a
// record; values that fit load.
TEST_F(RefusedAnimations, FilesWithFewerKeyValuesThanTheirKeysNeedAreNotLoaded)
{
    // The first channel is complete, and only the second falls short, with two keys and one value.
    // A check that looked at the first channel alone would let it pass.
    Animation offsets = floatKeys(257, { 0 }, { 1 });
    offsets.channels.push_back(floatKeys(258, { 0, 10 }, { 1 }));
    struct Case
    {
        std::vector<Animation> animations;
        bool loads;
        const char* what;
    };
    // The need is keys times scalars per key. Two colours take 2 * 4 = 8 bytes, so 7 are refused;
    // two positions take 2 * 3 = 6 floats, so 5 are refused. Type 22 needs a single byte per key.
    // In the last case one short animation refuses the whole file although the one before it is
    // complete.
    const Case cases[] = {
        { { byteKeys(21, { 0, 10 }, std::vector<uint8_t>(8, 1)) }, true, "two whole colours" },
        { { byteKeys(21, { 0, 10 }, std::vector<uint8_t>(7, 1)) }, false, "a colour byte short" },
        { { byteKeys(22, { 0, 10 }, { 1, 2 }) }, true, "two colour components" },
        { { floatKeys(5, { 0, 10 }, std::vector<float>(8, 0.5f)) }, true, "two quaternions" },
        { { floatKeys(5, { 0, 10 }, std::vector<float>(7, 0.5f)) }, false, "a quaternion float short" },
        { { floatKeys(1, { 0, 10 }, { 1, 2, 3, 4, 5 }) }, false, "a position float short" },
        { { floatKeys(28, { 0, 10, 20 }, { 1, 2 }) }, false, "a float short" },
        { { offsets }, false, "a texture channel after the first short" },
        { { floatKeys(28, { 0 }, { 1 }), byteKeys(16, { 0, 10 }, { 1, 2, 3, 4, 5 }) },
          false,
          "a later light colour short" },
    };
    for (const Case& c : cases) {
        logger.lines.clear();
        testsupport::AnimationFile file(c.animations);
        EXPECT_EQ(file.loaded(), c.loads) << c.what;
        const std::vector<std::string> errors = logger.at(ELL_ERROR);
        // Searches all errors, so it doesn't matter whether others are logged before or after this
        // one.
        const bool said = std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
            return line.find("fewer key values than its keys need") != std::string::npos;
        });
        // Checks both directions: a refused file must give this reason, and a file that loads must
        // not log it.
        EXPECT_EQ(said, !c.loads) << c.what;
    }
}

// Records edited in memory: sources that name no values.
TEST_F(RefusedAnimations, SourcesWithoutValuesAreRefused)
{
    testsupport::AnimationFile file({ floatKeys(28, { 0, 10 }, { 1, 2 }) });
    // These references point into the loaded file's own memory, so the edits below change what
    // isReadable sees.
    SAnimation& animation = file.animation(0);
    SSource& times = *animation.samplers[0].input;
    SSource& values = *animation.samplers[0].output;
    // The raw offsets are kept so that each one can be put back. That way only one source is
    // broken at a time, and each message can be tied to its cause.
    const s32 timesAt = times.values.raw(), valuesAt = values.values.raw();
    ASSERT_TRUE(isReadable(animation));
    // The key count still says two; clearing the offset alone must be enough to count as having no
    // keys.
    times.values.raw() = 0;
    EXPECT_FALSE(isReadable(animation));
    EXPECT_NE(logger.at(ELL_ERROR).back().find("no keys"), std::string::npos);
    times.values.raw() = timesAt;
    values.values.raw() = 0;
    EXPECT_FALSE(isReadable(animation));
    EXPECT_NE(logger.at(ELL_ERROR).back().find("fewer key values"), std::string::npos);
    values.values.raw() = valuesAt;
    // With both offsets restored the record reads again, which shows that the refusals came from
    // the edits alone.
    EXPECT_TRUE(isReadable(animation));
}

TEST_F(RefusedAnimations, EveryTextureChannelNeedsItsSampler)
{
    Animation offsets = floatKeys(257, { 0 }, { 1 });
    offsets.channels.push_back(floatKeys(258, { 0 }, { 1 }));
    testsupport::AnimationFile file({ offsets });
    SAnimation& animation = file.animation(0);
    EXPECT_TRUE(isReadable(animation));
    // Leaves two channels with one sampler, so the second channel has nothing to take its keys
    // from.
    animation.samplers.count = 1;
    EXPECT_FALSE(isReadable(animation));
    EXPECT_EQ(createAnimationTrack(animation), nullptr);
    EXPECT_NE(logger.at(ELL_ERROR).back().find("no sampler"), std::string::npos);
    // The kind is chosen from a channel's type, so without channels both forms come back null.
    animation.channels.count = 0;
    EXPECT_EQ(createAnimationTrack(animation), nullptr) << "no channel, no kind";
    EXPECT_EQ(getAnimationTrackEx(animation), nullptr);
}

TEST_F(RefusedAnimations, FlipBooksAreBuiltFromTheirListWhateverTheChannelSays)
{
    packkit::bdae::Scene scene;
    scene.images.push_back({ "book", "", { "a.tga", "b.tga", "c.tga" } });
    testsupport::AnimationFile file(scene);
    ASSERT_TRUE(file.loaded());
    SAnimation& list = file.root().images[0].fileList->animation;
    // Type 257 would select a texture transform if the track were chosen by channel type. The
    // flip-book builder must ignore it.
    list.channels[0].type = 257;
    CAnimationTrack* track = createImageFileListTrack(list, "book");
    // The cast gives null for a refused track as well as for a track of another class, so the one
    // assertion below covers both.
    auto* flipBook = dynamic_cast<CImageFileList*>(track);
    ASSERT_NE(flipBook, nullptr);
    EXPECT_EQ(flipBook->getLoopLength(), 200);
    track->drop();
    // Without a sampler the list is refused, and the error has to carry the name passed in, so
    // that the bad image can be found.
    list.samplers.count = 0;
    EXPECT_EQ(createImageFileListTrack(list, "book"), nullptr);
    EXPECT_NE(logger.at(ELL_ERROR).back().find("book"), std::string::npos);
}

// One animation whose key times, key values and rest value come last in the
// block, in that order, so that a count or a size one too large leaves it.
std::vector<uint8_t> blockEndingIn(int32_t type, int32_t timeCount, int32_t valueCount, size_t valueBytes,
                                   size_t restBytes)
{
    // The reserve calls fix the order of the block, which is why the times, values and rest value
    // are reserved after all the records. The offsets are written by hand and must match the
    // layout of the loaded records.
    packkit::BdaeWriter w;
    const auto root = w.reserve(124);
    w.string(root, "0,0,0,324");
    const auto animation = w.reserve(36);
    const auto sources = w.reserve(24);
    const auto sampler = w.reserve(20);
    w.int32(sampler, 1);
    w.int32(sampler + 8, 1);
    w.int32(sampler + 12, -1);
    w.int32(sampler + 16, -1);
    const auto channel = w.reserve(16);
    w.int32(channel + 8, type);
    w.ptr(animation + 8, sources);
    w.list(animation + 12, 1, sampler);
    w.list(animation + 20, 1, channel);
    w.list(root + 16, 1, animation);
    // The counts are written as given, independent of the room reserved: 8 bytes hold two times
    // whatever timeCount claims. This is how a caller describes data that runs out of the block.
    w.int32(sources + 4, timeCount);
    w.ptr(sources + 8, w.reserve(8));
    w.int32(sources + 16, valueCount);
    w.ptr(sources + 20, w.reserve(valueBytes));
    // With no rest bytes the pointer is not written at all, which stands for an animation without
    // a rest value.
    if (restBytes)
        w.ptr(animation + 32, w.reserve(restBytes));
    return w.file(root);
}

// A flip-book of two images whose sampler reads key times from a third
// source that comes last in the block, with room for two times.
std::vector<uint8_t> flipBookEndingIn(int32_t timeCount)
{
    // Builds an image whose list record holds an animation, and varies only the count of the last
    // source. Everything else stays consistent, so a refusal can come only from the key times.
    packkit::BdaeWriter w;
    const auto root = w.reserve(124);
    w.string(root, "0,0,0,324");
    const auto image = w.reserve(20);
    w.list(root + 52, 1, image);
    w.string(image, "book");
    w.int32(image + 12, 1);
    const auto list = w.reserve(40);
    w.ptr(image + 16, list);
    const auto sources = w.reserve(48);
    // The animation starts 4 bytes into the list record, so 8 and 12 are the same offsets within
    // it as in blockEndingIn.
    w.ptr(list + 4 + 8, sources);
    const auto sampler = w.reserve(20);
    // Makes the sampler read its times from the source at index 3. A source takes 12 bytes, so
    // that one begins at 36, with its count at 40 and its pointer at 44.
    w.int32(sampler + 4, 3);
    w.int32(sampler + 8, 1);
    w.int32(sampler + 12, -1);
    w.int32(sampler + 16, -1);
    w.list(list + 4 + 12, 1, sampler);
    w.int32(sources + 4, 2);
    w.ptr(sources + 8, w.reserve(8));
    w.int32(sources + 16, 2);
    w.ptr(sources + 20, w.reserve(8));
    w.int32(sources + 28, 2);
    const auto names = w.reserve(8);
    w.string(names, "a.tga");
    w.string(names + 4, "b.tga");
    w.ptr(sources + 32, names);
    // The room below is 8 bytes, so a count of 2 fits, while 3 would need 12 and pass the end of
    // the block.
    w.int32(sources + 40, timeCount);
    w.ptr(sources + 44, w.reserve(8));
    return w.file(root);
}

TEST_F(RefusedAnimations, FilesWhoseKeyDataOrRestLeavesTheBlockAreNotLoaded)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool loads;
        const char* what;
    };
    // Each refused case exceeds its room by little. Three floats need 12 bytes where 8 are left,
    // nine colour bytes stand against 8, and a rest transform takes 20 bytes where 16 are given.
    // The matching cases that fit show that the limit itself is allowed.
    const Case cases[] = {
        { blockEndingIn(28, 2, 2, 8, 0), true, "float keys that fit" },
        { blockEndingIn(21, 2, 8, 8, 4), true, "colour keys and rest that fit" },
        { blockEndingIn(28, 2, 3, 8, 0), false, "one float value too many" },
        { blockEndingIn(21, 2, 9, 8, 0), false, "one colour byte too many" },
        { blockEndingIn(21, 2, 8, 8, 0), true, "no rest value" },
        { blockEndingIn(259, 2, 2, 8, 16), false, "a rest transform cut short" },
        { blockEndingIn(259, 2, 2, 8, 20), true, "a whole rest transform" },
    };
    for (const Case& c : cases) {
        testsupport::AnimationFile file(c.bytes);
        EXPECT_EQ(file.loaded(), c.loads) << c.what;
    }
    // Key times are checked whatever the kind.
    EXPECT_TRUE(testsupport::AnimationFile(flipBookEndingIn(2)).loaded());
    EXPECT_FALSE(testsupport::AnimationFile(flipBookEndingIn(3)).loaded()) << "a flip-book's times as well";
    // The 8 bytes for times and the 4 for values lie side by side at the end, which makes room for
    // three times of 4 bytes. A fourth needs 16 bytes and leaves the block.
    EXPECT_TRUE(testsupport::AnimationFile(blockEndingIn(99, 3, 0, 4, 0)).loaded());
    EXPECT_FALSE(testsupport::AnimationFile(blockEndingIn(99, 4, 0, 4, 0)).loaded()) << "four times in room for three";
}

} // namespace
} // namespace animtest
