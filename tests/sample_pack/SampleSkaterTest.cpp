// The skater of the generated pack as the game loads it: skinned figures
// whose skeletons hold every joint their clips turn, every clip the
// skater's code plays, and clips that move the skinned figure. The cases
// read the pack the build wrote with the generator (they write nothing into
// it), not one written again for each.

#include "Core/Application.h"
#include "Game/World/AnimatedWorldObject.h"
#include "Game/World/LevelObject.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "collada/CSceneNode.h"
#include "packkit/SkaterFilesWriter.h"
#include "support/CapturedLog.h"
#include "support/RecordingLogger.h"
#include "support/TestEngineDevice.h"
#include "support/TestSceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::scene::ISceneNode;

class SampleSkater : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        fs::current_path(SAMPLE_BUNDLE "/_packMac/");
        m_log.setLogLevel(engine::ELL_WARNING);
        m_log.lines.clear(); // the device's greeting
        Application::s_videoDriver = m_device->getVideoDriver();
    }
    void TearDown() override
    {
        Application::s_videoDriver = nullptr;
        m_device->drop();
        fs::current_path(m_previous);
    }

    // The skinned nodes under the object, in the scene manager's tree.
    std::vector<ISceneNode*> SkinsOf(AnimatedWorldObject& object)
    {
        m_scene.getRootSceneNode()->addChild(object.GetSceneNode());
        std::vector<ISceneNode*> skins;
        Collect(object.GetSceneNode(), skins);
        return skins;
    }

    // The draws of the object's visible nodes at its pose at `ms` (skins
    // drawing their skinned vertices).
    const std::vector<testsupport::RecordingVideoDriver::Draw>& DrawsAt(ISceneNode* node, engine::u32 ms)
    {
        node->OnAnimate(ms);
        m_scene.registrations.clear();
        m_scene.driver.clearRecords();
        node->OnRegisterSceneNode();
        for (const auto& registration : m_scene.registrations)
            registration.node->render(registration.data);
        return m_scene.driver.draws;
    }

    static void Collect(ISceneNode* node, std::vector<ISceneNode*>& out)
    {
        if (engine::u32(node->getType()) == engine::u32(engine::collada::ESNT_COLLADA_SKIN))
            out.push_back(node);
        for (ISceneNode* child : node->getChildren())
            Collect(child, out);
    }

    fs::path m_previous;
    testsupport::RecordingLogger m_log;
    testsupport::TestEngineDevice* m_device = new testsupport::TestEngineDevice;
    testsupport::TestSceneManager m_scene;
};

struct Files
{
    const char* model;
    const char* animations;
    bool figure;
};
const Files kModels[] = {
    { "CHAR_TATOOGUY.bdae", "ANIM_SKATER.bdae", true },
    { "CHAR_PUNK.bdae", "ANIM_SKATER.bdae", true },
    { "MENU_TATOOGUY.bdae", "ANIM_SKATER_MENU.bdae", true },
    { "MENU_PUNK.bdae", "ANIM_SKATER_MENU.bdae", true },
    { "GENERIC_SKATEBOARD.bdae", "ANIM_SKATEBOARD.bdae", false },
    { "GENERIC_SKATEBOARD.bdae", "ANIM_SKATEBOARD_MENU.bdae", false },
};

// A channel whose node the model lacks is logged as a warning when the
// object binds its animations; so is a texture or a skin that cannot load.
TEST_F(SampleSkater, EveryModelHasTheJointsItsClipsTurnAndTheFiguresAreSkinned)
{
    for (const Files& files : kModels) {
        AnimatedWorldObject object(LevelObject::KIND_WORLD);
        object.Load(files.model, files.animations);
        ASSERT_NE(object.GetSceneNode(), nullptr) << files.model;
        const std::vector<ISceneNode*> skins = SkinsOf(object);
        EXPECT_EQ(skins.size(), files.figure ? 2u : 0u) << files.model;
        for (ISceneNode* skin : skins) {
            const auto& draws = DrawsAt(skin, 0);
            ASSERT_EQ(draws.size(), 1u) << files.model;
            EXPECT_GE(draws[0].primitiveCount, 300u) << files.model;
            EXPECT_LE(draws[0].primitiveCount, 2000u) << files.model;
        }
    }
    for (const auto& line : m_log.lines)
        ADD_FAILURE() << line.text;
}

TEST_F(SampleSkater, EveryClipTheSkaterPlaysIsInTheSkatersAndTheBoardsAnimations)
{
    AnimatedWorldObject skater(LevelObject::KIND_WORLD), board(LevelObject::KIND_WORLD);
    skater.Load("CHAR_TATOOGUY.bdae", "ANIM_SKATER.bdae");
    board.Load("GENERIC_SKATEBOARD.bdae", "ANIM_SKATEBOARD.bdae");
    for (const std::string& clip : packkit::SkaterFilesWriter::ClipNames()) {
        for (AnimatedWorldObject* object : { &skater, &board }) {
            object->SetAnim(clip.c_str(), false, 0, 1.0f);
            EXPECT_EQ(object->GetCurrentAnimName(), clip);
        }
    }
}

// The lowest and highest skinned point of the draws.
std::pair<float, float> Extent(const std::vector<testsupport::RecordingVideoDriver::Draw>& draws)
{
    float top = -1e9f, bottom = 1e9f;
    for (const auto& draw : draws)
        for (const auto& p : draw.positions)
            top = std::max(top, p.Z), bottom = std::min(bottom, p.Z);
    return std::make_pair(bottom, top);
}

// The figure stands on the deck in the idle; a bail lays it on the ground.
TEST_F(SampleSkater, AClipMovesTheSkinnedFigure)
{
    AnimatedWorldObject skater(LevelObject::KIND_WORLD);
    skater.Load("CHAR_TATOOGUY.bdae", "ANIM_SKATER.bdae");
    ISceneNode* node = skater.GetSceneNode();
    ASSERT_EQ(SkinsOf(skater).size(), 2u);
    skater.SetAnim("idle_ground__loop", true, 0, 1.0f);
    const auto standing = Extent(DrawsAt(node, 500));
    EXPECT_NEAR(standing.first, 11.0f, 3.0f); // the soles on the deck
    skater.SetAnim("fall_forward", false, 0, 1.0f);
    DrawsAt(node, 500);
    const auto fallen = Extent(DrawsAt(node, 1490));
    EXPECT_LT(fallen.second, standing.second * 0.6f);
}

// The chase camera rides 75 units above the skater's feet: riding on bent
// knees, the figure keeps its head under the camera's eye, so the camera
// looks over it; and the clips bend it as a skater bends: a crouch before
// the pop, tucked in the air (the board up with the feet), the knees giving
// at the landing.
TEST_F(SampleSkater, TheFigureRidesUnderTheCamerasEyeCrouchesTucksAndGives)
{
    constexpr float kCameraHeight = 75.0f;
    AnimatedWorldObject upright(LevelObject::KIND_WORLD), skater(LevelObject::KIND_WORLD);
    testsupport::CaptureLog(); // the upright figure is asked for without clips
    upright.Load("CHAR_TATOOGUY.bdae", "");
    EXPECT_EQ(testsupport::CapturedLog(),
              "ERROR: the animation file \"\" cannot be loaded; the object does not animate\n");
    skater.Load("CHAR_TATOOGUY.bdae", "ANIM_SKATER.bdae");
    ASSERT_EQ(SkinsOf(upright).size(), 2u);
    ASSERT_EQ(SkinsOf(skater).size(), 2u);
    const auto [deck, full] = Extent(DrawsAt(upright.GetSceneNode(), 0));
    const float height = full - deck;
    ASSERT_GT(height, 50.0f) << "a figure the camera still shows large";

    engine::u32 clock = 1000;
    // The extent at `fraction` of the clip, played from its start.
    const auto at = [&](const char* clip, float fraction) {
        skater.SetAnim(clip, true, 0, 1.0f);
        DrawsAt(skater.GetSceneNode(), clock);
        const engine::u32 into = engine::u32(fraction * float(packkit::SkaterFilesWriter::ClipMs(clip)));
        const auto extent = Extent(DrawsAt(skater.GetSceneNode(), clock + into));
        clock += into + 1000;
        return extent;
    };
    const struct
    {
        const char* clip;
        float fraction;
        float topAbove; // the head at most this much of the height above the deck
        float feetUp; // the lowest point at least this far above the deck
    } poses[] = {
        { "idle_ground__loop", 0.5f, (kCameraHeight - deck) / height, 0.0f },
        { "idle_ground_skate_speed_01", 0.5f, (kCameraHeight - deck) / height, 0.0f },
        { "skating_idle_ground_start", 0.0f, (kCameraHeight - deck) / height, 0.0f },
        { "jump_prepare", 0.99f, 0.85f, 0.0f },
        { "ollie_jump_up", 0.3f, 0.85f, 0.0f },
        { "ollie_max__loop", 0.5f, 1.0f, 0.15f * height },
        { "ollie_jump_up_idle", 0.5f, 1.0f, 0.15f * height },
        { "ollie_jump_landing_to_idle_ground_medium", 0.3f, 0.85f, 0.0f },
    };
    for (const auto& pose : poses) {
        SCOPED_TRACE(pose.clip);
        const auto [bottom, top] = at(pose.clip, pose.fraction);
        EXPECT_LE(top - deck, pose.topAbove * height);
        EXPECT_GE(bottom - deck, pose.feetUp - 3.0f);
    }
}

// The phone prop the skater shows in its "cell_" clips: its lid opens (a
// morph), and it stays in the skater's right hand, from the hip, where the
// grab takes it, to the ear.
TEST_F(SampleSkater, ThePhoneOpensInTheHandThatHoldsIt)
{
    AnimatedWorldObject skater(LevelObject::KIND_WORLD), phone(LevelObject::KIND_WORLD);
    skater.Load("CHAR_TATOOGUY.bdae", "ANIM_SKATER.bdae");
    phone.Load("cell_cinematic.bdae", "cell_cinematic.bdae");
    for (AnimatedWorldObject* object : { &skater, &phone })
        m_scene.getRootSceneNode()->addChild(object->GetSceneNode());
    ISceneNode* hand = skater.FindSceneNode("Bip01_R_Hand");
    ISceneNode* held = phone.FindSceneNode("phone");
    ASSERT_TRUE(hand && held);
    struct Look
    {
        engine::core::vector3df hand, phone;
        float length; // of the drawn phone's box
    };
    // Both at `ms` into the clip.
    const auto look = [&](const char* clip, engine::u32 from, engine::u32 ms) {
        for (AnimatedWorldObject* object : { &skater, &phone }) {
            object->SetAnim(clip, false, 0, 1.0f);
            object->GetSceneNode()->OnAnimate(from);
        }
        skater.GetSceneNode()->OnAnimate(from + ms);
        engine::core::aabbox3df box(1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f);
        for (const auto& draw : DrawsAt(phone.GetSceneNode(), from + ms))
            for (const auto& p : draw.positions)
                box.addInternalPoint(p);
        Look seen{ {}, {}, box.getExtent().getLength() };
        seen.hand = hand->getAbsolutePosition();
        seen.phone = held->getAbsolutePosition();
        return seen;
    };
    const Look grab = look("cell_standing_idle_grab_skate_to_cell_idle", 0, 0);
    const Look call = look("cell_idle", 2000, 10);
    const Look shut = look("cell_idle_drop_skate_to_idle_ground", 4000, 990);
    // From the hip to the ear: some 35 units of a full-sized figure.
    const float rise = 35.0f * packkit::SkaterFigure::GamePlacement().scale;
    EXPECT_GT(call.hand.Z, grab.hand.Z + rise) << "the hand goes up to the ear";
    for (const Look* seen : { &grab, &call, &shut })
        EXPECT_LT(seen->hand.getDistanceFrom(seen->phone), 10.0f) << "the phone stays in the hand";
    EXPECT_GT(call.length, shut.length + 5.0f) << "the lid open, then shut";
    for (const auto& line : m_log.lines)
        ADD_FAILURE() << line.text;
}

// The grind's sparks, as the world plays them on a rail: a dozen streaks
// spread out from the rail, each flying on along the looped clip.
TEST_F(SampleSkater, TheGrindSparksFlyApart)
{
    SimpleAnimatedWorldObject sparks(LevelObject::KIND_WORLD);
    sparks.Load("./FX_spark.bdae", "./FX_spark.bdae");
    ISceneNode* node = sparks.GetSceneNode();
    m_scene.getRootSceneNode()->addChild(node);
    sparks.SetAnim("FX_spark_midle", true, 1.0f);
    const auto places = [&](engine::u32 ms) {
        std::vector<engine::core::vector3df> centres;
        for (const auto& draw : DrawsAt(node, ms))
            centres.push_back(draw.world.getTranslation());
        return centres;
    };
    places(0);
    const std::vector<engine::core::vector3df> before = places(1), after = places(41);
    ASSERT_EQ(before.size(), 12u);
    ASSERT_EQ(after.size(), before.size());
    engine::core::aabbox3df spread(before[0]);
    for (size_t k = 0; k < before.size(); ++k) {
        spread.addInternalPoint(before[k]);
        EXPECT_GT(before[k].getDistanceFrom(after[k]), 5.0f) << "spark " << k;
    }
    EXPECT_GT(spread.getExtent().getLength(), 50.0f);
    for (const auto& line : m_log.lines)
        ADD_FAILURE() << line.text;
}

} // namespace
