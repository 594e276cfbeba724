// What the database gives the animation runtime: the track kinds of each
// channel type, the animation that drives a target, the rest value of an
// animatable property, and the animator of a whole file.

#include "AnimatorFixture.h"

#include "collada/AnimationTrackSelection.h"
#include "collada/CAnimationTrack.h"
#include "collada/IAnimationTrackEx.h"
#include "collada/animation_track/CImageFileList.h"
#include "collada/animation_track/CPosition.h"
#include "collada/animation_track/CTransparency.h"
#include "scene/IMeshLoader.h"
#include "support/TestSceneManager.h"

#include <cstring>
#include <typeinfo>

namespace animatortest {
namespace {

using namespace animation_track;

// Writes small scenes built in memory to files, opens them as databases, and checks what lookups
// by target name, channel type and sub-index return. Tests that question only the database go
// through load; those that need a playing scene use the inherited build, animator and node, and
// step time with OnAnimate. Animations are identified by their index in the file, so the order of
// the list given to rig matters. Tracks, animators and scenes that a test constructs directly are
// its own to drop.
class AnimationLookup : public AnimatorFixture
{
protected:
    // The file has to be written first because the database opens it by name. A test that loads
    // twice passes a second name, as with still.bdae, so the first file is not written over.
    CColladaDatabase load(const Scene& file, const char* name = "lookup.bdae")
    {
        write(name, file);
        return CColladaDatabase(name);
    }
};

// The sweep compares the database with the free lookup functions for types 0 to 262; the table
// after it pins a few types to concrete classes, which the sweep alone would not notice changing.
TEST_F(AnimationLookup, EveryChannelTypeGetsItsBoundAndStatelessKind)
{
    std::vector<Animation> animations;
    // Types are pushed in order from 0, so an animation's index equals its channel type. The
    // getAnimation(type) calls below rely on this.
    for (int32_t type = 0; type <= 262; ++type)
        animations.push_back(oneKey("t", type));
    const CColladaDatabase db = load(rig(animations));
    for (int32_t type = 0; type <= 262; ++type) {
        SAnimation* animation = db.getAnimation(type);
        CAnimationTrack* track = db.constructAnimation(animation);
        // A type without a layout must give no track, so null is a correct result here and the
        // drop below has to be guarded.
        EXPECT_EQ(track != nullptr, getTrackLayout(type) != nullptr) << type;
        EXPECT_EQ(CColladaDatabase::getAnimationTrackEx(&animation->channels[0]), getAnimationTrackEx(type)) << type;
        EXPECT_EQ(CColladaDatabase::getAnimationTrackEx(animation), getAnimationTrackEx(type)) << type;
        if (track)
            track->drop();
    }
    // Where the two forms differ: scale is bound as a position but stateless
    // as a vector; scale components and flip-books are bound only.
    struct Row
    {
        int32_t type;
        // Holds the exact dynamic class: typeid on the dereferenced track does not accept a class
        // derived from the expected one.
        const std::type_info& bound;
        IAnimationTrackEx* stateless;
    } const rows[] = {
        { 1, typeid(CPosition), &CPositionEx::getInstance() },
        { 10, typeid(CPosition), &CVector3dEx::getInstance() },
        { 12, typeid(CPositionY), nullptr },
        { 15, typeid(CImageFileList), nullptr },
        { 26, typeid(CTransparency), &CTransparencyEx::getInstance() },
    };
    for (const Row& row : rows) {
        CAnimationTrack* track = db.constructAnimation(db.getAnimation(row.type));
        // Stops the test on null, since typeid on a dereferenced null pointer would throw and the
        // drop would use it too.
        ASSERT_NE(track, nullptr) << row.type;
        EXPECT_TRUE(typeid(*track) == row.bound) << row.type;
        EXPECT_EQ(CColladaDatabase::getAnimationTrackEx(db.getAnimation(row.type)), row.stateless) << row.type;
        track->drop();
    }
    EXPECT_EQ(db.constructAnimation(nullptr), nullptr);
    // The casts pick the overload; a bare nullptr would fit both the channel and the animation
    // form.
    EXPECT_EQ(CColladaDatabase::getAnimationTrackEx(static_cast<const SChannel*>(nullptr)), nullptr);
    EXPECT_EQ(CColladaDatabase::getAnimationTrackEx(static_cast<const SAnimation*>(nullptr)), nullptr);
}

// Positions and rotations match within their family, 256 any texture
// transform; other types need the same type and sub-index.
TEST_F(AnimationLookup, AnimationsMatchTheirTargetByFamily)
{
    // Indices used by the table below: 0 is arm type 2, 1 is arm type 9, 2 is morph1 with
    // sub-index 1, 3 is fx1 type 258 and 4 is body type 1.
    const CColladaDatabase db =
        load(rig({ keys("arm", 2, { 0 }, { 1 }), keys("arm", 9, { 0 }, { 1 }), keys("morph1", 14, { 0 }, { 1 }, 1),
                   keys("fx1", 258, { 0 }, { 1 }), keys("body", 1, { 0 }, { 1, 2, 3 }) }));
    // For example, arm asked for type 3 finds animation 0, stored as type 2, while type 10 finds
    // neither arm animation. morph1 asked with sub-index 0 finds nothing because its animation has
    // sub-index 1.
    struct Case
    {
        const char* target;
        int32_t type;
        uint8_t subIndex;
        int expected; // animation index, -1 for none
    } const cases[] = {
        { "arm", 3, 0, 0 },     { "arm", 1, 0, 0 },      { "arm", 5, 0, 1 },   { "arm", 10, 0, -1 },
        { "morph1", 14, 1, 2 }, { "morph1", 14, 0, -1 }, { "fx1", 256, 0, 3 }, { "fx1", 258, 0, 3 },
        { "fx1", 257, 0, -1 },  { "body", 4, 0, 4 },     { "hand", 1, 0, -1 },
    };
    for (const Case& c : cases) {
        SAnimation* found = db.getAnimation(c.target, SChannel::Type(c.type), c.subIndex);
        // Compares pointers, so the lookup must return the database's own record and not an equal
        // one.
        EXPECT_EQ(found, c.expected < 0 ? nullptr : db.getAnimation(c.expected)) << c.target << " " << c.type;
    }
    EXPECT_EQ(db.getBlendableAnimation(&db.getAnimation(1)->channels[0]), db.getAnimation(1));
    EXPECT_EQ(db.getBlendableAnimation(nullptr), nullptr);
}

// Sets distinct values in the scene, then reads them back through the untyped pointer that
// getDefaultValue fills in, first as floats and then as single bytes.
TEST_F(AnimationLookup, RestValuesComeFromTheFirstVisualSceneAndTheNamedRecords)
{
    Scene file = rig();
    // This reference points into visualScenes, and the push_back below may move its elements, so
    // the edits through body must stay ahead of it.
    Node& body = file.visualScenes[0].nodes[0];
    const float rotation[4] = { 0.5f, 0.5f, 0.5f, 0.5f }, scale[3] = { 2, 3, 4 };
    std::copy(rotation, rotation + 4, body.rotation);
    std::copy(scale, scale + 3, body.scale);
    body.children[0].position[1] = 9;
    body.visible = 0;
    file.visualScenes.push_back(VisualScene{ "vs2", "second", { nodeOf("elsewhere") } });
    // Likewise a reference into a vector: finish the edits through fx before textured is pushed
    // onto effects.
    Effect& fx = file.effects[0];
    // The three colours start with different bytes, 10, 1 and 5, so the first byte alone tells
    // which one a lookup returned.
    const uint8_t diffuse[4] = { 10, 20, 30, 40 }, ambient[4] = { 1, 2, 3, 4 }, specular[4] = { 5, 6, 7, 8 };
    std::copy(diffuse, diffuse + 4, fx.diffuse);
    std::copy(ambient, ambient + 4, fx.ambient);
    std::copy(specular, specular + 4, fx.specular);
    fx.transparency = 0.5f;
    Effect textured("fx2");
    textured.surfaces = { 0 };
    textured.samplers = { 0 };
    textured.diffuseTextures = { TextureRef{ 0, 0.25f, 0.5f, 30, 2, 3 } };
    file.effects.push_back(textured);
    file.images = { Image{ "tex", "tex.png", {} } };
    file.lights[0].color[0] = 77;
    const CColladaDatabase db = load(file);

    // Types 11, 12 and 13 point at one scale component each, giving 2, 3 and 4, whereas type 3 on
    // arm points at the start of the whole position and reads 0, 9, 0.
    struct Case
    {
        const char* target;
        int32_t type;
        int32_t subIndex;
        std::vector<float> floats; // the rest value read as floats; empty: none
    } const cases[] = {
        { "body", 1, 0, { 1, 2, 3 } },
        { "arm", 3, 0, { 0, 9, 0 } },
        { "body", 5, 0, { 0.5f, 0.5f, 0.5f, 0.5f } },
        { "body", 9, 0, { 0.5f, 0.5f, 0.5f, 0.5f } },
        { "body", 10, 0, { 2, 3, 4 } },
        { "body", 11, 0, { 2 } },
        { "body", 12, 0, { 3 } },
        { "body", 13, 0, { 4 } },
        { "morph1", 14, 0, { 0.1f } },
        { "morph1", 14, 1, { 0.2f } },
        { "nothing", 14, 0, {} },
        { "fx1", 26, 0, { 0.5f } },
        { "fx2", 259, 0, { 0.25f, 0.5f, 30, 2, 3 } },
        // A texture transform of an effect that is missing rests at the
        // identity, five floats long.
        { "nothing", 261, 0, { 0, 0, 0, 1, 1 } },
        { "elsewhere", 1, 0, {} },
        { "morph1", 14, 2, {} },
        { "fx2", 21, 0, {} }, // a texture slot is no colour
        { "fx1", 257, 0, {} }, // nor is a colour a texture
        { "fx1", 57, 0, {} },
        { "body", 6, 0, {} },
        { "body", 15, 0, {} },
        { "fx1", 30, 0, {} },
    };
    for (const Case& c : cases) {
        void* rest = nullptr;
        const s32 found = db.getDefaultValue(c.target, SChannel::Type(c.type), &rest, c.subIndex);
        EXPECT_EQ(found, c.floats.empty() ? 0 : 1) << c.target << " " << c.type;
        // Expectations do not stop the test, so this check keeps a failed lookup from being read
        // through a null pointer.
        if (found && !c.floats.empty()) {
            const float* floats = static_cast<float*>(rest);
            EXPECT_EQ(std::vector<float>(floats, floats + c.floats.size()), c.floats) << c.target << " " << c.type;
        }
    }
    // A missing target, a missing output pointer, a negative sub-index and a database with no file
    // must each report 0.
    void* rest = nullptr;
    EXPECT_EQ(db.getDefaultValue(nullptr, SChannel::NODE_POSITION, &rest, 0), 0);
    EXPECT_EQ(db.getDefaultValue("body", SChannel::NODE_POSITION, nullptr, 0), 0);
    EXPECT_EQ(db.getDefaultValue("morph1", SChannel::MORPH_WEIGHT, &rest, -1), 0);
    EXPECT_EQ(CColladaDatabase().getDefaultValue("body", SChannel::NODE_POSITION, &rest, 0), 0);
    struct Bytes
    {
        const char* target;
        int32_t type;
        uint8_t first;
    } const colors[] = { { "body", 20, 0 }, { "light1", 16, 77 }, { "fx1", 21, 10 },
                         { "fx1", 25, 10 }, { "fx1", 47, 1 },     { "fx1", 56, 5 } };
    for (const Bytes& c : colors) {
        void* rest = nullptr;
        ASSERT_EQ(db.getDefaultValue(c.target, SChannel::Type(c.type), &rest, 0), 1) << c.type;
        EXPECT_EQ(*static_cast<uint8_t*>(rest), c.first) << c.type;
    }
}

// Tracks in file order, then the flip-books by their image's id; a channel
// type without a kind is left out.
TEST_F(AnimationLookup, TheFileAnimatorHoldsATrackPerAnimationAndFlipBook)
{
    // Three animations yield two tracks, since type 6 has no kind. The image book adds the third
    // target; still has no list of frames and adds none.
    Scene file = rig({ slide("body", { 0, 100 }, { 0, 1 }), keys("body", 6, { 0 }, { 1 }),
                       keys("morph1", 14, { 0, 50 }, { 0, 1 }, 1) });
    file.images = { Image{ "still", "still.png", {} }, Image{ "book", "", { "a.png", "b.png" } } };
    const CColladaDatabase db = load(file);
    scene::ISceneNodeAnimator* made = db.constructAnimator();
    auto* animator = dynamic_cast<CSceneNodeAnimator*>(made);
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(animator->getTargetCount(), 3);
    EXPECT_STREQ(animator->getBindURI(0), "body");
    // The morph track sits at index 1 although its animation is number 2: a skipped animation
    // leaves no gap.
    EXPECT_EQ(animator->getBindType(1), 14);
    EXPECT_STREQ(animator->getBindURI(2), "book");
    EXPECT_EQ(animator->getBindType(2), 15);
    EXPECT_TRUE(typeid(*animator->Targets[2].Track) == typeid(CImageFileList));
    EXPECT_EQ(animator->EventsManager, nullptr);
    made->drop();

    // With no animations, flip-books or events there is nothing to play, and the result is null,
    // not an empty animator.
    EXPECT_EQ(load(sceneOf({ nodeOf("still") }), "still.bdae").constructAnimator(), nullptr);
}

// Events alone still make an animator, which plays over the events' keys.
TEST_F(AnimationLookup, AFileWithOnlyEventsGetsAnAnimator)
{
    Scene file = sceneOf({ nodeOf("n") });
    file.events = { Event{ 100, { "start" } }, Event{ 400, { "stop" } } };
    build(file, "events.bdae");
    CSceneNodeAnimator* only = animator();
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->getTargetCount(), 0);
    ASSERT_NE(only->EventsManager, nullptr);
    EXPECT_EQ(only->EventsManager->Events->keyCount, 2);
    // The length runs from the first event key to the last: 400 - 100 = 300.
    EXPECT_EQ(only->getLength(), 300u);
    listen(only);
    scene->OnAnimate(1000);
    scene->OnAnimate(1400);
    // Both events fire in the one 400 ms step. The numbers are how far each key lies behind
    // position 400: 400 - 100 = 300 for start and 400 - 400 = 0 for stop.
    EXPECT_EQ(fired, (std::vector<Fired>{ { "start", 300 }, { "stop", 0 } }));

    // With tracks the range is theirs.
    file.animations = { slide("n", { 0, 200 }, { 0, 1 }) };
    // The track ends at 200 and the last event at 400, so a RangeEnd of 200 shows that the events
    // do not stretch the range.
    build(file, "tracked.bdae");
    EXPECT_EQ(animator()->getTimelineCtrl()->RangeEnd, 200);
}

// The scene manager's loader and both static constructions attach the
// file's animator, bound to the new scene.
TEST_F(AnimationLookup, BuiltScenesComeWithTheirAnimatorAttached)
{
    write("anim.bdae", rig({ slide("arm", { 0, 1000 }, { 0, 10 }) }));
    testsupport::TestSceneManager manager(device->getFileSystem());
    // Null is the expected result here: the loader adds the scene to the manager as a child and
    // returns no mesh.
    EXPECT_EQ(manager.getMesh("anim.bdae"), nullptr);
    ASSERT_EQ(manager.getChildren().getSize(), 1u);
    scene::ISceneNode* loaded = *manager.getChildren().begin();
    ASSERT_EQ(loaded->getAnimators().getSize(), 1u);
    EXPECT_EQ(dynamic_cast<collada::ISceneNodeAnimator*>(*loaded->getAnimators().begin())->BoundNode, loaded);

    io::IReadFile* file = device->getFileSystem()->createAndOpenFile("anim.bdae");
    scene::ISceneNode* fromFile = CColladaDatabase::constructScene(file, true);
    // The same open file serves both constructions, so it is dropped only after the second. The
    // flag decides whether an animator is attached.
    scene::ISceneNode* without = CColladaDatabase::constructScene(file, false);
    file->drop();
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getAnimators().getSize(), 1u);
    EXPECT_EQ(without->getAnimators().getSize(), 0u);
    fromFile->drop();
    without->drop();

    build(rig({ slide("arm", { 0, 1000 }, { 0, 10 }) }));
    scene->OnAnimate(0);
    scene->OnAnimate(500);
    // At 500 of 1000 ms the slide from 0 to 10 is halfway, so X is 5.
    EXPECT_FLOAT_EQ(node("arm")->getPosition().X, 5.0f);
}

} // namespace
} // namespace animatortest
