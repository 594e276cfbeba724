// An object playing named clips of one file with one animator: starting,
// ending, asking again, and its end callback.

#include "Game/World/SimpleAnimatedWorldObject.h"
#include "WorldObjectsFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace worldobjects;

// The tests choose a clip on m_prop and then run animation passes by hand, each Animate(ms) moving
// the fixture's clock on by that much before the node is animated. Because the model's "body"
// slides so that x equals the animation time, X() shows where playback stands in the file. The
// rest is read from the object's queries and from its timeline. A pass of 0 ms after SetAnim comes
// before the measured step, so that the step counts from a known clock value.
class SimpleAnimatedWorldObjectTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        write("prop.bdae", FourClips());
        m_prop.Load("prop.bdae", "prop.bdae");
    }
    void Animate(int ms) { WorldObjectsTest::Animate(m_prop.GetSceneNode(), ms); }
    float X() const { return m_prop.FindSceneNode("body")->getPosition().X; }

    SimpleAnimatedWorldObject m_prop{ LevelObject::KIND_WORLD };
};

TEST_F(SimpleAnimatedWorldObjectTest, AClipPlaysFromItsStartAndOneThatDoesNotLoopEnds)
{
    ASSERT_EQ(m_prop.GetSceneNode()->getAnimators().getSize(), 1u);
    m_prop.SetAnim("c1", false, 2.0f);
    EXPECT_TRUE(m_prop.IsPlaying());
    EXPECT_STREQ(m_prop.GetCurrentAnimName(), "c1");
    Animate(0);
    Animate(200);
    // Clip "c1" starts at 1000 in the file, and 200 ms at scale 2 add 400. The current time below
    // is relative to the clip, so it is 400 and not 1400.
    EXPECT_FLOAT_EQ(X(), 1400.0f) << "at twice the speed";
    EXPECT_FLOAT_EQ(m_prop.GetAnimCurrentTime(), 400.0f);
    EXPECT_FLOAT_EQ(m_prop.GetAnimTotalTime(), 1000.0f);
    Animate(400);
    EXPECT_FALSE(m_prop.IsPlaying());
    EXPECT_EQ(m_prop.GetCurrentAnim(), -1);
    EXPECT_STREQ(m_prop.GetCurrentAnimName(), "");

    m_prop.SetAnim("c1", true, 1.0f);
    EXPECT_TRUE(m_prop.IsPlaying()) << "an ended clip starts again";
    // Four passes make 1600 ms, which carries the 1000 ms clip past its end once.
    for (int frame = 0; frame < 4; ++frame)
        Animate(400);
    EXPECT_TRUE(m_prop.IsPlaying()) << "a looping clip never ends";
    EXPECT_EQ(m_prop.GetCurrentAnim(), 1);
}

TEST_F(SimpleAnimatedWorldObjectTest, TheCurrentClipAskedAgainIsNotRestarted)
{
    m_prop.SetAnim("c2", true, 1.0f);
    Animate(0);
    Animate(300);
    m_prop.SetAnim("c2", false, 3.0f);
    engine::scene::ITimelineController* timeline = m_prop.GetTimeline();
    // "c2" starts at 2000 and has run 300 ms. The second SetAnim changes neither the time nor the
    // loop flag and scale of the first.
    EXPECT_EQ(timeline->Time, 2300);
    EXPECT_TRUE(timeline->getLoop());
    EXPECT_EQ(timeline->getScale(), 1.0f);
    m_prop.PlayCurAnimFromStart();
    EXPECT_EQ(timeline->Time, 2000);
}

int s_ends = 0;

TEST_F(SimpleAnimatedWorldObjectTest, AnEndCallbackOfItsOwnReplacesTheDefault)
{
    s_ends = 0;
    m_prop.SetEndCallback([](engine::scene::ITimelineController*, void*) { ++s_ends; });
    m_prop.SetAnim("c3", false, 1.0f);
    Animate(0);
    Animate(1500);
    EXPECT_EQ(s_ends, 1);
    EXPECT_TRUE(m_prop.IsPlaying()) << "only the default callback stops the object";
    EXPECT_EQ(m_prop.GetTimeline()->UserData, &m_prop);
}

TEST_F(SimpleAnimatedWorldObjectTest, WithoutAnimationsEveryAnimationCallDoesNothing)
{
    packkit::AnimatedModelWriter still;
    still.meshNode("body");
    write("still.bdae", still);
    SimpleAnimatedWorldObject object(LevelObject::KIND_WORLD);
    // The first file has clips and the second has none. The node gets no animator, so the clips of
    // the first file do not count here.
    object.Load("prop.bdae", "still.bdae");
    EXPECT_TRUE(object.GetSceneNode()->getAnimators().empty());
    object.SetAnim("c1", true, 1.0f);
    object.PlayCurAnimFromStart();
    object.SetScale(2.0f);
    object.SetAnimationCallback(nullptr, true);
    EXPECT_FALSE(object.IsPlaying());
    EXPECT_EQ(object.GetTimeline(), nullptr);
    EXPECT_EQ(object.GetAnimTotalTime(), 0.0f);
    EXPECT_EQ(object.GetAnimCurrentTime(), 0.0f);
    EXPECT_STREQ(object.GetCurrentAnimName(), "");
}

} // namespace
