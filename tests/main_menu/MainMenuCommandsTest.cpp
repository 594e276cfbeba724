// The main menu's own commands on the generated "char_select.swf": what
// each writes into the movie, the records and the application, and what the
// next update does with it.
#include "Data/Settings/SkaterConfiguration.h"
#include "Data/Settings/SkaterResource.h"
#include "EventManager/EventManager.h"
#include "EventManager/Events/EvLanguageChange.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "support/CapturedLog.h"
#include "support/MainMenuFixture.h"
#include "support/LanguageEventLog.h"

namespace mainmenu {
namespace {

// Sends commands to the main menu through OnFSCommand and reads back what each one leaves in the
// movie's variables, the character records, the World and the application. A test usually brings
// the menu up with enterLoaded(), puts a carousel or variable into a known state, sends the
// command and then checks; effects that wait for the next frame are checked after update(menu).
// Two tests halt the load at step 6, where the movie exists but the carousels do not. Records are
// checked both in the menu's memory and, through savedRecord, in their files.
class MainMenuCommandsTest : public MainMenuTest
{
protected:
    // Reads the character's file into a new record, so a command that changed only the menu's copy
    // does not pass. A failed load is reported but does not stop the test: the record is returned
    // as the load left it.
    SkaterConfiguration savedRecord(int character)
    {
        SkaterConfiguration record;
        EXPECT_TRUE(record.Load(GetSkaterResource(static_cast<unsigned>(character))->m_saveFile));
        return record;
    }
};

TEST_F(MainMenuCommandsTest, SetLanguageRaisesTheEventAndStartsTheReload)
{
    // Codes match in either case and are shown in capitals: "fr" gives event 1 and "FR". An
    // unknown or empty code raises nothing and leaves the marker "before" in the variable.
    const struct
    {
        const char* code;
        int event; // -1 none
        const char* shown;
    } cases[] = {
        { "fr", 1, "FR" }, { "JP", 5, "JP" }, { "en", 0, "EN" }, { "XX", -1, "before" }, { "", -1, "before" }
    };
    OpenMainMenu& menu = enterLoaded();
    testsupport::LanguageEventLog<EvSetLanguageMainMenu> events;
    m_app.m_eventManager->attach(EV_SET_LANGUAGE_MAIN_MENU, &events);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        events.languages.clear();
        menu.SetFlashVariable("currentLanguage", "before");
        menu.OnFSCommand("SetLanguage", c.code);
        EXPECT_EQ(events.languages, c.event < 0 ? std::vector<int>{} : std::vector<int>{ c.event });
        EXPECT_EQ(root(menu, "currentLanguage"), c.shown);
        EXPECT_EQ(menu.IsReloadingTexts(), c.event >= 0);
        // The same menu serves the next case, so this reload has to run out first; otherwise "XX"
        // after "en" would still find the menu reloading.
        loadUntil(menu, 1000);
    }
    // The listener is a local whose address the manager was given, so it is detached before it
    // goes out of scope.
    m_app.m_eventManager->_detach(EV_SET_LANGUAGE_MAIN_MENU, &events);
}

TEST_F(MainMenuCommandsTest, StartGamePicksTheModelModeAndPartsThenSwitches)
{
    const struct
    {
        unsigned item;
        const char* mode;
        const char* stance;
        // Not the carousel's item number: items 5 and 1 both give 3, and item 4 gives 0.
        int world;
        int gameMode;
    } cases[] = {
        { 5, "free_ride", "goofy", 3, World::MODE_FREE_RIDE },
        { 4, "career", "regular", 0, World::MODE_CAREER },
        { 1, "bogus", "GOOFY", 3, World::MODE_CAREER }, // an unknown mode keeps the last one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Gives the unknown mode of the last case a known value to keep.
        World::GetInstance().m_gameMode = World::MODE_CAREER;
        OpenMainMenu& menu = enterLoaded();
        menu.GetCarousel(GSMainMenu::CAROUSEL_CHARACTERS)->SetCurrentItem(c.item);
        menu.GetCarousel(GSMainMenu::CAROUSEL_TRUCKS)->SetCurrentItem(1);
        menu.GetCarousel(GSMainMenu::CAROUSEL_WHEELS)->SetCurrentItem(2);
        // A value other than the usual 1, so that finding it in the profile file below shows that
        // startGame saved the profile.
        m_app.m_invertY = -1;
        menu.OnFSCommand("stance", c.stance);
        menu.OnFSCommand("startGame", c.mode);

        const World& world = World::GetInstance();
        EXPECT_EQ(world.m_characterIndex, c.world);
        EXPECT_EQ(world.m_gameMode, c.gameMode);
        // Only "regular" clears the flag; "goofy" and "GOOFY" both set it.
        EXPECT_EQ(world.m_goofy, std::string(c.stance) != "regular");
        EXPECT_EQ(Skater::m_savedgear.deck, 0);
        EXPECT_EQ(Skater::m_savedgear.truck, 1);
        EXPECT_EQ(Skater::m_savedgear.wheels, 2);
        // Read before the next update, so the chosen parts must already be in the file when the
        // command returns.
        const SkaterConfiguration record = savedRecord(static_cast<int>(c.item));
        EXPECT_EQ(record.m_selected[1], 1);
        EXPECT_EQ(record.m_selected[2], 2);
        EXPECT_EQ(record.m_itemCounts[0], 3); // the sample's decks
        GameProfile profile;
        ASSERT_TRUE(profile.Load(GameProfile::s_gameProfileResource));
        EXPECT_EQ(profile.m_invertY, -1);

        update(menu); // deletes the menu
        // The reference is dangling by now, so the check goes through the state machine. The cast
        // gives null for a different state as well as for none.
        EXPECT_EQ(dynamic_cast<GSMainMenu*>(m_app.m_stateMachine->getTop()), nullptr);
    }
}

TEST_F(MainMenuCommandsTest, Load3DShowsACarouselAndSendsItsItem)
{
    // Part carousels send their item number unchanged, while the character carousel sends "0" for
    // item 6 and "1" for item 5. Only the part carousels write isLocked; elsewhere the marker
    // "before" stays.
    const struct
    {
        const char* which;
        unsigned item; // of the carousel named
        int shown;
        const char* call; // "" none
        const char* index;
        const char* locked;
    } cases[] = {
        { "char_select", 6, 1, "LoadCharacter()", "0", "before" },
        { "CHAR_SELECT", 5, 1, "LoadCharacter()", "1", "before" },
        { "decks", 2, 2, "LoadBoard()", "2", "0" },
        { "trucks", 1, 3, "LoadTrucks()", "1", "1" }, // tatooguy's second truck is locked
        { "wheels", 1, 4, "LoadWheels()", "1", "0" },
        { "title", 0, 0, "", "before", "before" },
        { "bogus", 0, 4, "", "before", "before" }, // keeps the last carousel
    };
    OpenMainMenu& menu = enterLoaded();
    // Runs parallel to the cases: the carousel whose item is set before each command. "title" and
    // "bogus" name none, so they take the characters.
    const int carouselOf[] = { 0, 0, 1, 2, 3, 0, 0 };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.which);
        // The "title" case before this one left no carousel shown, so the wheels are brought up
        // again to give "bogus" something to keep.
        if (i == std::size(cases) - 1)
            menu.OnFSCommand("load3D", "wheels");
        menu.GetCarousel(carouselOf[i])->SetCurrentItem(c.item);
        // The expected locks are those of character 0, and the "CHAR_SELECT" case left the
        // carousel on item 5.
        if (carouselOf[i] != GSMainMenu::CAROUSEL_CHARACTERS)
            menu.GetCarousel(GSMainMenu::CAROUSEL_CHARACTERS)->SetCurrentItem(0);
        for (const char* name : { "array_index", "isLocked", "carousselMenu", "calls" })
            menu.SetFlashVariable(name, "before");
        // Emptied after the marker, so that movieCalls lists just the calls of the command under
        // test.
        menu.SetFlashVariable("calls", "");

        menu.OnFSCommand("load3D", c.which);

        EXPECT_EQ(menu.GetCurrent3DMenu(), c.shown);
        // The movie counts from zero: the decks, shown as 2, give "1", and no carousel gives "-1".
        // An unknown name still writes the variable, "3" for the wheels it keeps.
        EXPECT_EQ(root(menu, "carousselMenu"), std::to_string(c.shown - 1));
        EXPECT_EQ(movieCalls(menu), *c.call ? std::vector<std::string>{ c.call } : std::vector<std::string>{});
        EXPECT_EQ(root(menu, "array_index"), c.index);
        EXPECT_EQ(root(menu, "isLocked"), c.locked);
    }
    // A locked truck is not equipped; an owned wheel is.
    EXPECT_EQ(menu.GetSkaterConfig(0)->m_selected[1], 0);
    EXPECT_EQ(menu.GetSkaterConfig(0)->m_selected[2], 1);
}

// Item n of a part carousel shows item n of the character's list, so the
// shop of every character finds a part behind each item.
TEST_F(MainMenuCommandsTest, EveryCharactersShopHasAPartBehindEachItem)
{
    OpenMainMenu& menu = enterLoaded();
    SubSpinMenuFramework& characters = *menu.GetCarousel(GSMainMenu::CAROUSEL_CHARACTERS);
    // Without this an empty carousel would pass, as the loop below would run no commands.
    ASSERT_EQ(characters.m_count, 8u);
    // Capture starts after the load, so the log checked at the end holds only what the 24 load3D
    // commands wrote.
    testsupport::CaptureLog();
    for (unsigned character = 0; character < characters.m_count; ++character) {
        characters.SetCurrentItem(character);
        for (const char* part : { "decks", "trucks", "wheels" })
            menu.OnFSCommand("load3D", part);
    }
    EXPECT_EQ(testsupport::CapturedLog(), "");
}

TEST_F(MainMenuCommandsTest, RotateTurnsTheShownCarouselUnlessTheSelectionPlays)
{
    // Any word but "ccw" turns clockwise. While the selection animation plays, even "ccw" leaves
    // the carousel idle.
    const struct
    {
        bool selecting;
        const char* direction;
        int state;
    } cases[] = {
        { false, "ccw", SpinMenu::STATE_CCW },
        { false, "cw", SpinMenu::STATE_CW },
        { false, "anything", SpinMenu::STATE_CW },
        { true, "ccw", SpinMenu::STATE_IDLE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        OpenMainMenu& menu = enterLoaded();
        menu.OnFSCommand("load3D", "char_select");
        if (c.selecting)
            menu.OnFSCommand("playCharAnim", "");
        menu.OnFSCommand("rotate", c.direction);
        EXPECT_EQ(menu.GetCarousel(GSMainMenu::CAROUSEL_CHARACTERS)->m_spinMenu->m_state, c.state);
    }
}

TEST_F(MainMenuCommandsTest, CatalogueRequestTearsTheMenuDownOnlyWhenOneCanOpen)
{
    // Both conditions are needed: the argument must be true, in either case, and the view must be
    // able to show the catalogue.
    const struct
    {
        const char* args;
        bool viewCanShow;
        bool tornDown;
    } cases[] = { { "false", true, false }, { "true", false, false }, { "TRUE", true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.args) + (c.viewCanShow ? " with a view" : " without"));
        view.canShowCatalogue = c.viewCanShow;
        // The view outlives the menus, so its list is emptied to keep earlier cases out of the
        // check of the last interval.
        view.intervals.clear();
        OpenMainMenu& menu = enterLoaded();
        menu.OnFSCommand("VUV", c.args);
        update(menu);
        EXPECT_EQ(menu.m_menu == nullptr, c.tornDown);
        EXPECT_EQ(m_app.m_vuv != nullptr, c.tornDown);
        EXPECT_EQ(view.portrait, c.tornDown);
        EXPECT_EQ(m_app.m_savedTimerSpeed, c.tornDown ? 0.0f : 1.0f);
        if (!c.tornDown)
            continue;
        EXPECT_DOUBLE_EQ(view.intervals.back(), 1.0 / 30.0);
        update(menu); // the catalogue is open: the menu waits
        EXPECT_EQ(menu.m_menu, nullptr);
        // The test closes the catalogue itself. The menu waits for as long as the application's
        // pointer is set, so clearing it is what lets the next update go on.
        DestroyVUV(m_app.m_vuv);
        m_app.m_vuv = nullptr;
        update(menu); // closed: the menu loads again
        // The same menu object starts its whole load over from the first step, so the reference
        // stays good through the teardown.
        EXPECT_EQ(menu.GetLoadStep(), 1);
        EXPECT_FALSE(menu.IsLoaded());
        EXPECT_EQ(m_app.m_savedTimerSpeed, 1.0f);
        loadUntil(menu, 1000);
        EXPECT_TRUE(menu.IsLoaded());
        EXPECT_NE(menu.m_menu, nullptr);
    }
}

TEST_F(MainMenuCommandsTest, SmallCommandsReachTheApplication)
{
    OpenMainMenu& menu = enterLoaded();
    menu.OnFSCommand("LoadTxtMenuValue", "30");
    EXPECT_EQ(menu.GetMenuTextCount(), 30);
    menu.OnFSCommand("twitter", "");
    EXPECT_TRUE(m_app.m_shareLinkPending);
    menu.OnFSCommand("BUY_NOW", "");
    EXPECT_EQ(view.storePages, 1);
    // Reaches the carousels that are not shown too, not just the current one.
    menu.OnFSCommand("toggle3Dscrolling", "false");
    for (int k = 0; k < GSMainMenu::CAROUSEL_COUNT; ++k)
        EXPECT_FALSE(menu.GetCarousel(k)->m_spinMenu->m_rotationEnabled);
    // The stance goes into the current character's record at once, without waiting for startGame.
    menu.OnFSCommand("stance", "goofy");
    EXPECT_EQ(menu.GetSkaterConfig(0)->m_goofy, 1);
    // Passed on to the menu base.
    menu.OnFSCommand("GetString", "MENU::PLAY");
    EXPECT_EQ(root(menu, "retval"), "Skate");
}

// "buy_now" waits for no carousel: it asks the view for the store page
// while the menu loads, and does nothing without a view.
TEST_F(MainMenuCommandsTest, BuyNowOpensTheStoreWhileTheMenuLoads)
{
    OpenMainMenu& menu = enter();
    // Far enough for the movie to exist, which happens after step 3, and well before the wheels
    // carousel, which step 17 makes.
    loadUntil(menu, 6);
    ASSERT_NE(menu.m_menu, nullptr);
    menu.OnFSCommand("buy_now", "");
    EXPECT_EQ(view.storePages, 1);
    // The page count cannot move without a view, so this call mainly shows that the command
    // returns normally. The view is put back straight after.
    m_app.SetView(nullptr);
    menu.OnFSCommand("buy_now", "");
    m_app.SetView(&view);
    EXPECT_EQ(view.storePages, 1);
}

TEST_F(MainMenuCommandsTest, ResetProfileGivesTheCharacterItsFirstRecord)
{
    OpenMainMenu& menu = enterLoaded();
    menu.GetCarousel(GSMainMenu::CAROUSEL_CHARACTERS)->SetCurrentItem(1);
    SkaterConfiguration& record = *menu.GetSkaterConfig(1);
    // Each value is moved off its starting one, so a field that the reset missed would show in the
    // checks below.
    record.m_goofy = 1;
    record.m_unlockFlags[3] = 1;
    record.m_introPlayed = 1;
    record.m_slots[1][0].m_state = SkaterConfiguration::SLOT_OWNED; // punk's locked truck
    menu.OnFSCommand("resetProfile", "");
    const SkaterConfiguration saved = savedRecord(1);
    // The live record is reset in place, and the file is written by the command itself, with no
    // update in between.
    const SkaterConfiguration* const records[] = { &record, &saved };
    for (const SkaterConfiguration* r : records) {
        EXPECT_EQ(r->m_goofy, 0);
        EXPECT_EQ(r->m_unlockFlags[3], 0);
        EXPECT_EQ(r->m_introPlayed, 0);
        EXPECT_EQ(r->m_slots[1][0].m_state, SkaterConfiguration::SLOT_LOCKED);
        EXPECT_EQ(r->m_slots[1][5].m_itemId, 0xFF);
        // The reset must not turn the record into that of character 0.
        EXPECT_EQ(r->m_characterIndex, 1);
    }
}

TEST_F(MainMenuCommandsTest, CarouselCommandsWaitForTheCarousels)
{
    OpenMainMenu& menu = enter();
    loadUntil(menu, 6);
    ASSERT_NE(menu.m_menu, nullptr);
    menu.SetFlashVariable("carousselMenu", "before");
    // Each command gets the same argument, whether or not it suits it, because all of them must be
    // ignored before they act on it.
    for (const char* command : { "load3D", "rotate", "playCharAnim", "startGame", "stance", "PlayCharVoice",
                                 "resetProfile", "toggle3Dscrolling" })
        menu.OnFSCommand(command, "char_select");
    EXPECT_EQ(menu.GetCurrent3DMenu(), 0);
    EXPECT_EQ(root(menu, "carousselMenu"), "before");
    // Finishing the load shows that the early commands were dropped and not queued: a kept
    // startGame would have replaced the menu.
    loadUntil(menu, 1000);
    update(menu);
    EXPECT_EQ(dynamic_cast<GSMainMenu*>(m_app.m_stateMachine->getTop()), &menu); // no game started
}

TEST_F(MainMenuCommandsTest, VoiceNamesPastTheListAreEmpty)
{
    // Names are split at semicolons and counted from zero. An empty name between two semicolons
    // keeps its place, so "a;;c" gives "" for 1 and does not skip on to "c".
    const struct
    {
        const char* list;
        int k;
        const char* name;
    } cases[] = { { "a;b;c", 0, "a" }, { "a;b;c", 2, "c" }, { "a;b", 2, "" },
                  { "a;;c", 1, "" },   { "", 0, "" },       { "only", 3, "" } };
    for (const auto& c : cases)
        EXPECT_EQ(GSMainMenu::VoiceName(c.list, c.k), c.name) << c.list << " " << c.k;
    // The sample's voices have no sounds: nothing plays, nothing breaks.
    OpenMainMenu& menu = enterLoaded();
    for (unsigned item : { 0u, 1u, 7u }) {
        menu.GetCarousel(GSMainMenu::CAROUSEL_CHARACTERS)->SetCurrentItem(item);
        menu.OnFSCommand("PlayCharVoice", "");
    }
}

} // namespace
} // namespace mainmenu
