// The HUD's map and texts: the teleport and its destination line, the
// texts of a new language, and the map panel and buttons of play of the
// generated movie, tapped.
#include "HudCommandsFixture.h"

#include "Game/Challenge/TutorialChallenge.h"
#include "Text/StringMgr.h"
#include "packkit/TextTableWriter.h"
#include "swfplayer/rect.h"

namespace {

// A suite of its own: every case starts the application.
class HudMapCommandsTest : public playtest::HudCommandsTest
{
};

TEST_F(HudMapCommandsTest, TheTeleportRespawnsAtTheLevelsSpawnPointBehindAFade)
{
    send("teleport", "./park.gmap");
    EXPECT_EQ(takeSkaterCalls(), std::vector<std::string>{ "respawn ./park.gmap SpawnPoint_01_Position" });
    EXPECT_EQ(world().m_fades, std::vector<std::string>{ "fade 1000 0x000000 1" });
    EXPECT_TRUE(soundPlaying("sfx_teleport.wav"));
}

TEST_F(HudMapCommandsTest, TheDestinationLineNamesEachLevelAndLeavesAnUnknownOne)
{
    const std::pair<const char*, const char*> cases[] = {
        { "wonderland", "Destination: Wonderland" },
        { "factory", "Destination: Factory" },
        { "nuclearInside", "Destination: Nuclear plant" },
        { "construction", "Destination: Construction site" },
        { "lombardst", "Destination: Lombard Street" },
        { "factoryInside", "Destination: Inside the factory" },
        { "beach", "Destination: Beach" },
        { "residential", "Destination: Residential area" },
        { "commercial", "Destination: Commercial district" },
    };
    for (const auto& [level, line] : cases) {
        send("Display_string", level);
        EXPECT_EQ(root("destination"), line);
    }
    for (const char* unknown : { "Beach", "", "downtown" }) {
        EXPECT_EQ(testsupport::PrintedBy([&] { send("Display_string", unknown); }).err,
                  std::string("ERROR: HUD: no destination for level \"") + unknown + "\"; the line stays\n");
        EXPECT_EQ(root("destination"), "Destination: Commercial district") << unknown;
    }
}

TEST_F(HudMapCommandsTest, ADestinationTextIsFormattedOnlyWithExactlyOneName)
{
    const std::pair<const char*, const char*> cases[] = {
        { "%n%s%x", "%n%s%x" },       { "%s %s", "%s %s" },    { "%99999s", "%99999s" },
        { "100%% %s", "100% Beach" }, { "To %s", "To Beach" },
    };
    for (const auto& [format, line] : cases) {
        // A text left as it stands is named.
        const std::string refusal = line == std::string(format)
            ? "ERROR: HUD text \"" + std::string(format) + "\" is not one %s conversion; shown as it stands\n"
            : "";
        packkit::TextTableWriter texts;
        const int system = texts.addTable("SYSTEM");
        for (int i = 0; i <= 33; ++i)
            texts.addText(system, "T" + std::to_string(i), i == 28 ? format : i == 33 ? "Beach" : "");
        const std::vector<uint8_t> bytes = texts.bytes();
        m_app.m_stringMgr->SetLoadAllTable(true);
        ASSERT_TRUE(m_app.m_stringMgr->LoadTables(bytes.data(), int(bytes.size()), "text.EN.bin"));
        EXPECT_EQ(testsupport::PrintedBy([&] { send("Display_string", "beach"); }).err, refusal) << format;
        EXPECT_EQ(root("destination"), line) << format;
    }
}

TEST_F(HudMapCommandsTest, ANewLanguageRefreshesTheHudOrTheTutorialsTexts)
{
    send("SetLanguage", "FR");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{ "localizedText()", "reset_hud()" }));
    EXPECT_EQ(m_app.m_language, LANGUAGE_EN);

    TutorialChallenge lesson(41);
    skater().m_challenge = &lesson;
    takeEvents();
    send("SetLanguage", "FR");
    EXPECT_EQ(takeCalls().front(), "localizedText()");
    // The lesson shows its five rows' controls again, and no reset.
    EXPECT_EQ(log.only("event 38").size(), 5u);
    EXPECT_EQ(m_app.m_language, LANGUAGE_EN);
    skater().m_challenge = nullptr;
}

TEST_F(HudMapCommandsTest, TheMoviesMapPanelFreezesShowsTheDestinationTeleportsAndThaws)
{
    // A finger on the shown clip's middle.
    const auto tapClip = [this](const char* name) {
        float x = 0, y = 0;
        ASSERT_TRUE(hud->movie().GetScreenCentre(name, x, y)) << name;
        tap(int(x), int(y));
    };
    tapClip("btn_map");
    EXPECT_TRUE(commands->m_gamePaused);
    swfplayer::character* panel = hud->movie().Find("mc_map_panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->get_visible() && hud->movie().Find("mc_map")->get_visible());

    tapClip("btn_tp_1");
    EXPECT_EQ(root("destination"), "Destination: Wonderland") << "the park's own name";
    tapClip("btn_map_close");
    EXPECT_FALSE(commands->m_gamePaused);
    EXPECT_FALSE(panel->get_visible());
    EXPECT_TRUE(hud->movie().Find("btn_map")->get_visible());

    // The teleport takes the skater to the yellow dot and closes the map:
    // the ride goes on there.
    tapClip("btn_map");
    tapClip("btn_tp_2");
    EXPECT_EQ(takeSkaterCalls(), std::vector<std::string>{ "respawn ./park.gmap SpawnPoint_01_Position" });
    EXPECT_FALSE(commands->m_gamePaused);
    EXPECT_FALSE(panel->get_visible());
}

// A lesson's boxes (its clock and five moves, Skip and Exit) stay up while
// the map is open: no control lies under another, so each of the map's
// buttons takes a touch anywhere on it.
TEST_F(HudMapCommandsTest, DuringALessonTheMapsButtonsTakeTouchesAllOver)
{
    const char names[HudMenu::kTrickRows][HudMenu::kTrickNameSize] = { "Ollie", "Kickflip", "Heelflip", "Indy Grab",
                                                                       "Manual" };
    commands->ShowChallengeTricks(names, true);
    float x = 0, y = 0;
    ASSERT_TRUE(hud->movie().GetScreenCentre("btn_map", x, y));
    tap(int(x), int(y));
    swfplayer::character* stage = hud->movie().Find("mc_hud");
    ASSERT_NE(stage, nullptr);
    for (const char* name : { "btn_tp_1", "btn_tp_2", "btn_map_close" }) {
        swfplayer::character* button = hud->movie().Find(name);
        swfplayer::rect box;
        ASSERT_TRUE(hud->movie().GetScreenBounds(button, box)) << name;
        for (float fx : { 0.1f, 0.5f, 0.9f }) {
            for (float fy : { 0.2f, 0.5f, 0.8f }) {
                const float px = box.m_x_min + fx * (box.m_x_max - box.m_x_min);
                const float py = box.m_y_min + fy * (box.m_y_max - box.m_y_min);
                const swfplayer::smart_ptr<swfplayer::character> hit =
                    stage->get_topmost_mouse_entity(20.0f * px, 20.0f * py);
                EXPECT_EQ(hit.get_ptr(), button)
                    << name << " at " << px << ", " << py << ": " << (hit ? hit->get_name().c_str() : "nothing");
            }
        }
    }
}

TEST_F(HudMapCommandsTest, TheMoviesButtonsToggleTheMovingDPadAndBankTheBonus)
{
    // Each tap says the new state in words under the button, for two
    // seconds.
    tap(63, 25); // "btn_vpad_moving"
    EXPECT_FALSE(commands->m_movingDPadEnabled);
    EXPECT_EQ(root("vpadNote"), "Moving stick: Off");
    tap(63, 25);
    EXPECT_TRUE(commands->m_movingDPadEnabled);
    EXPECT_EQ(root("vpadNote"), "Moving stick: On");
    advance(2 * 30);
    EXPECT_EQ(root("vpadNote"), "");

    swfplayer::character* bonus = hud->movie().Find("mc_bonus");
    EXPECT_FALSE(bonus->get_visible()) << "no bonus waits";
    commands->m_comboBase = 100;
    commands->MultBonus(4.0f, 0.0f);
    EXPECT_TRUE(bonus->get_visible());
    tap(101, 25); // "btn_bonus"
    EXPECT_EQ(commands->m_comboBase, 400);
    EXPECT_FALSE(bonus->get_visible()) << "banked";
}

} // namespace
