// The in-game menu's board shop on the sample libraries: the carousels'
// parts, locks and turns as the movie sees them, applying the board, and
// files that refuse a carousel or hold more parts than a record keeps.
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "InGameMenuFixture.h"
#include "packkit/GmapWriter.h"
#include "scene/ISceneNode.h"
#include "support/WorldCharacter.h"

#include <fstream>

namespace igm {
namespace {

class InGameMenuShopTest : public InGameMenuTest
{
protected:
    // Replaces a file of the pack after the start (files are read on use).
    void replacePackFile(const char* name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream file(m_folder.path() + "_packMac/" + name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Turns the carousel one part on and lets the turn end.
    void turn(OpenInGameMenu& menu, int part)
    {
        menu.GetCarousel(part)->m_spinMenu->RotateCCW();
        advance(30);
    }
    // Whether the movie's draw drew boards (they wear ".tga" textures, the
    // movie's shapes none); they draw batched, and the option is restored.
    void press(OpenInGameMenu& menu, const char* clip) { tapClip(*menu.m_menu->m_movie, clip); }
    // The menu open, as the play state opens it, on its shop's screen.
    OpenInGameMenu& openShop()
    {
        OpenInGameMenu& menu = open();
        menu.SetEnabled(true);
        menu.CallFlashFunction("openIGM");
        press(menu, "btn_shop");
        return menu;
    }
    bool drawsCarousel(OpenInGameMenu& menu)
    {
        s_driver->setOption(engine::video::EDO_BATCHING, false);
        s_driver->calls.clear();
        menu.Render();
        EXPECT_FALSE(s_driver->getOption(engine::video::EDO_BATCHING));
        bool batching = false;
        for (const std::string& call : s_driver->calls) {
            if (call.rfind("setOption 128 ", 0) == 0)
                batching = call.back() == '1';
            if (call.find(".tga") != std::string::npos) {
                EXPECT_TRUE(batching);
                return true;
            }
        }
        return false;
    }
};

// The tatooguy's second truck is not owned: shown locked, never selected.
TEST_F(InGameMenuShopTest, ALockedTruckShowsLockedAndKeepsThePreviousOne)
{
    OpenInGameMenu& menu = open();
    menu.OnFSCommand("load3D", "trucks");
    EXPECT_EQ(number(menu, "isLocked"), 0);
    EXPECT_EQ(number(menu, "carousselMenu"), 2);
    menu.GetCarousel(InGameMenu::PART_TRUCKS)->SetCurrentItem(1);
    takeCalls(menu);
    menu.OnFSCommand("load3D", "trucks");
    EXPECT_EQ(number(menu, "isLocked"), 1);
    EXPECT_EQ(number(menu, "array_index"), 1);
    EXPECT_EQ(takeCalls(menu, "Load"), (std::vector<std::string>{ "LoadTrucks()" }));
    EXPECT_EQ(menu.m_configuration.m_selected[InGameMenu::PART_TRUCKS], 0);
    EXPECT_EQ(menu.m_configuration.m_itemCounts[InGameMenu::PART_TRUCKS], 2);
    // A turn onto it does not select it either.
    menu.GetCarousel(InGameMenu::PART_TRUCKS)->SetCurrentItem(0);
    turn(menu, InGameMenu::PART_TRUCKS);
    EXPECT_EQ(number(menu, "isLocked"), 1);
    EXPECT_EQ(menu.m_configuration.m_selected[InGameMenu::PART_TRUCKS], 0);
    // Each visit after the first reads the record again: a truck owned
    // meanwhile shows unlocked.
    SkaterConfiguration record = menu.m_configuration;
    record.m_slots[InGameMenu::PART_TRUCKS][1].m_state = SkaterConfiguration::SLOT_OWNED;
    ASSERT_TRUE(record.Save("tatooguy.sav"));
    menu.OnFSCommand("load3D", "trucks");
    EXPECT_EQ(number(menu, "isLocked"), 0);
    EXPECT_EQ(menu.m_configuration.m_selected[InGameMenu::PART_TRUCKS], 1);
}

TEST_F(InGameMenuShopTest, ATurnLocksTheMovieAndThenShowsTheNewPart)
{
    OpenInGameMenu& menu = open();
    menu.OnFSCommand("load3D", "decks");
    advance(1);
    EXPECT_EQ(takeCalls(menu, "UnlockCarousselMenu"), (std::vector<std::string>{ "UnlockCarousselMenu()" }));
    SubSpinMenuFramework& decks = *menu.GetCarousel(InGameMenu::PART_DECKS);
    decks.m_spinMenu->RotateCCW();
    advance(1);
    EXPECT_EQ(number(menu, "is_idle"), 0);
    EXPECT_EQ(takeCalls(menu, "LockCarousselMenu"), (std::vector<std::string>{ "LockCarousselMenu()" }));
    advance(30);
    EXPECT_EQ(number(menu, "is_idle"), 1);
    const std::vector<std::string> lines = takeCalls(menu);
    EXPECT_TRUE(has(lines, "UnlockCarousselMenu()"));
    EXPECT_TRUE(has(lines, "LoadBoard()"));
    EXPECT_EQ(number(menu, "array_index"), 1);
    EXPECT_EQ(menu.m_configuration.m_selected[InGameMenu::PART_DECKS], 1);
    EXPECT_TRUE(menu.IsBoardChanged());
    for (unsigned slot = 0; slot < SubSpinMenuFramework::MIN_SLOTS; ++slot)
        EXPECT_EQ(decks.m_spinMenu->m_slots[slot]->isVisible(), slot >= 2 && slot <= 4) << slot;
}

TEST_F(InGameMenuShopTest, ApplyingSavesTheBoardRebuildsTheSkaterAndRefreshesTheStatistics)
{
    OpenInGameMenu& menu = open();
    menu.OnFSCommand("load3D", "decks");
    menu.OnFSCommand("updateIGMstats", "");
    EXPECT_TRUE(documentsFile("tatooguy.sav").empty()) << "nothing changed";
    takeCalls(menu);
    turn(menu, InGameMenu::PART_DECKS);
    // Another tab reads the stored record again; the turned deck stays.
    menu.OnFSCommand("load3D", "wheels");
    menu.OnFSCommand("updateIGMstats", "");
    EXPECT_EQ(skater.m_calls, (std::vector<std::string>{ "rebuild board" }));
    EXPECT_EQ(Skater::m_savedgear.deck, 1);
    SkaterConfiguration saved;
    ASSERT_TRUE(saved.Load("tatooguy.sav"));
    EXPECT_EQ(saved.m_selected[InGameMenu::PART_DECKS], 1);
    EXPECT_EQ(takeCalls(menu, "Load").back(), "LoadStatsChar()");
    EXPECT_FALSE(menu.IsBoardChanged());
}

TEST_F(InGameMenuShopTest, ScrollingIsSwitchedForAllThreeCarousels)
{
    OpenInGameMenu& menu = open();
    menu.OnFSCommand("load3D", "wheels");
    for (const char* args : { "false", "TRUE", "yes" }) {
        menu.OnFSCommand("toggle3Dscrolling", args);
        for (int part = 0; part < InGameMenu::PART_COUNT; ++part)
            EXPECT_EQ(menu.GetCarousel(part)->m_spinMenu->m_rotationEnabled, std::string(args) == "TRUE") << args;
    }
}

// Closing the menu deletes the carousels; the movie's placeholders then draw
// nothing.
TEST_F(InGameMenuShopTest, TheShownCarouselDrawsInItsPlaceholderUntilTheMenuCloses)
{
    OpenInGameMenu& menu = openShop();
    advance(1);
    EXPECT_TRUE(drawsCarousel(menu));
    menu.OnFSCommand("exitmenu", "");
    EXPECT_FALSE(drawsCarousel(menu));
}

// The shop's Back leaves the carousels loaded until the menu closes, but
// they draw only on the shop's screen.
TEST_F(InGameMenuShopTest, TheCarouselLeavesWithTheShopsScreen)
{
    OpenInGameMenu& menu = openShop();
    advance(1);
    EXPECT_TRUE(drawsCarousel(menu));
    press(menu, "btn_back");
    ASSERT_TRUE(RenderFX::IsShown(menu.m_menu->m_movie->Find("btn_resume")));
    EXPECT_FALSE(drawsCarousel(menu)) << "the deck stays over the pause menu";
    press(menu, "btn_stats");
    EXPECT_FALSE(drawsCarousel(menu));
}

// The shop names the part shown and says whether it is equipped or locked,
// above the statistics, named, with their filled cells.
TEST_F(InGameMenuShopTest, TheShopNamesThePartAndTheStatistics)
{
    OpenInGameMenu& menu = openShop();
    EXPECT_EQ(root(menu, "part_name"), "Plain Maple");
    EXPECT_EQ(root(menu, "part_state"), "Equipped");
    EXPECT_EQ(root(menu, "stat_name_3"), "Balance");
    EXPECT_EQ(root(menu, "stat_value_3"), "6+2") << "the own cells, then the board's gain left of eight";
    menu.GetCarousel(InGameMenu::PART_TRUCKS)->SetCurrentItem(1);
    press(menu, "btn_trucks");
    EXPECT_EQ(root(menu, "part_name"), "Black Iron");
    EXPECT_EQ(root(menu, "part_state"), "Locked");
    EXPECT_TRUE(RenderFX::IsShown(menu.m_menu->m_movie->Find("mc_lock")));
}

// The main menu tells the ride 0 or 3 for its two characters: the shop
// names each item by the part its carousel shows, the item of the ridden
// character's own list.
TEST_F(InGameMenuShopTest, EitherCharactersShopNamesThePartEachItemShows)
{
    const SkateInventoryConfiguration& inventory = *m_app.m_inventory;
    const char* const tabs[] = { "decks", "trucks", "wheels" };
    for (int character : { 0, 3 }) {
        const testsupport::WorldCharacter ridden(character);
        OpenInGameMenu& menu = openShop();
        for (int part = 0; part < InGameMenu::PART_COUNT; ++part) {
            SubSpinMenuFramework& carousel = *menu.GetCarousel(part);
            for (unsigned item = 0; item < carousel.m_count; ++item) {
                SCOPED_TRACE(std::to_string(character) + " " + tabs[part] + " " + std::to_string(item));
                carousel.SetCurrentItem(item);
                menu.OnFSCommand("load3D", tabs[part]);
                const int shown = static_cast<int>(carousel.m_ids[item]);
                EXPECT_EQ(root(menu, "part_name"), inventory.GetLibrary(part).Get(shown)->m_name.get());
                EXPECT_EQ(shown, inventory.GetMapId(character, part, static_cast<int>(item)));
            }
        }
    }
}

// Every button's, heading's and state's words fit their boxes on one line
// in each of the six languages, with a part shown.
TEST_F(InGameMenuShopTest, EveryLabelFitsInEveryLanguage)
{
    OpenInGameMenu& menu = openShop();
    for (int language = 0; language < 6; ++language) {
        SCOPED_TRACE(language);
        GameMenu::ApplyLanguage(language);
        menu.OnFSCommand("load3D", "decks");
        EXPECT_EQ(unfitLabels(*menu.m_menu->m_movie, { "main", "options", "shop", "stats", "replay", "music" }),
                  std::vector<std::string>{});
    }
}

TEST_F(InGameMenuShopTest, ARefusedCarouselShowsNothingAndTheOthersWork)
{
    replacePackFile("SkateboardTruckCaroussel.array", { 0, 0, 0, 1, 0xFF });
    OpenInGameMenu* opened = nullptr;
    const std::string logged = testsupport::PrintedBy([&] {
                                   opened = &open();
                                   opened->OnFSCommand("load3D", "wheels");
                                   takeCalls(*opened);
                                   opened->OnFSCommand("load3D", "trucks");
                               }).err;
    OpenInGameMenu& menu = *opened;
    for (const char* line : { "ERROR: carousel descriptor \"./SkateboardTruckCaroussel.array\" is truncated\n",
                              "ERROR: the trucks carousel was refused; \"load3D\" shows nothing\n" })
        EXPECT_NE(logged.find(line), std::string::npos) << line << " in:\n" << logged;
    EXPECT_EQ(menu.GetCarousel(InGameMenu::PART_TRUCKS), nullptr);
    EXPECT_TRUE(takeCalls(menu, "Load").empty());
    EXPECT_EQ(number(menu, "carousselMenu"), 3) << "the wheels stay shown";
    advance(2);
    menu.OnFSCommand("load3D", "decks");
    EXPECT_EQ(takeCalls(menu, "Load"), (std::vector<std::string>{ "LoadBoard()" }));
}

// A library of more parts than a record's sixteen slots: the parts past
// them read as locked.
TEST_F(InGameMenuShopTest, PartsPastTheRecordsSlotsReadAsLocked)
{
    packkit::GmapWriter library;
    for (int i = 0; i < 18; ++i)
        library.record()
            .string("./ANIM_SKATEBOARD.bdae")
            .string("")
            .string("./GENERIC_SKATEBOARD.bdae")
            .string("Wheel " + std::to_string(i))
            .int32(0);
    replacePackFile("SkateboardWheelLibrary.gmap", library.bytes());
    OpenInGameMenu& menu = open();
    menu.OnFSCommand("load3D", "wheels");
    EXPECT_EQ(menu.m_configuration.m_itemCounts[InGameMenu::PART_WHEELS], 16);
    for (unsigned item : { 16u, 17u }) {
        menu.GetCarousel(InGameMenu::PART_WHEELS)->SetCurrentItem(item);
        menu.OnFSCommand("load3D", "wheels");
        EXPECT_EQ(number(menu, "array_index"), item);
        EXPECT_EQ(number(menu, "isLocked"), 1);
        EXPECT_EQ(menu.m_configuration.m_selected[InGameMenu::PART_WHEELS], 0);
    }
}

} // namespace
} // namespace igm
