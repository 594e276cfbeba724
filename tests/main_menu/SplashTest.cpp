// The splash state settles the language in its one update: the saved one,
// else the device's (saved at once), English with the language menu for a
// code the game lacks; then the main menu takes over.
#include "Game/States/GSSplash.h"
#include "support/MainMenuFixture.h"
#include "Text/StringMgr.h"
#include "platform/window/DeviceInfo.h"

namespace mainmenu {
namespace {

using SplashTest = MainMenuTest;

// Says what lies in the documents folder before a case runs. Under NONE no file is written, so the
// row's savedLanguage only shows up in the trace.
enum class Saved
{
    NONE,
    LANGUAGE,
    DAMAGED, // a record whose size field is wrong
};

TEST_F(SplashTest, SavedLanguageElseTheDevicesOne)
{
    // Each row pairs a starting state with its outcome. Saved 6 on an "fr" device, for instance,
    // is outside the game's languages 0 to 5, so the device decides: language 1, no language menu,
    // and the file rewritten with 1.
    const struct
    {
        Saved saved;
        int savedLanguage;
        const char* device;
        int language;
        bool languageMenu;
        // True when the file must keep its exact bytes; false when a profile holding the settled
        // language must be on disk afterwards.
        bool fileKept;
        const char* damage; // what the saved file is named damaged for, if anything
    } cases[] = {
        { Saved::LANGUAGE, 0, "fr", 0, false, true, "" },
        { Saved::LANGUAGE, 3, "fr", 3, false, true, "" },
        { Saved::LANGUAGE, 5, "fr", 5, false, true, "" },
        { Saved::LANGUAGE, 6, "fr", 1, false, false, "its language is 6; that setting is not used" },
        { Saved::LANGUAGE, -1, "de", 2, false, false, "its language is -1; that setting is not used" },
        { Saved::DAMAGED, 4, "it", 4, false, false, "its header gives version" },
        { Saved::NONE, 0, "en-GB", 0, true, false, "" },
        { Saved::NONE, 0, "ja", 5, false, false, "" },
        { Saved::NONE, 0, "es", 3, false, false, "" },
        { Saved::NONE, 0, "FR", 0, true, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " saved " + std::to_string(c.savedLanguage));
        // An earlier case leaves its profile behind, and a NONE row has to start without one.
        std::remove((m_folder.path() + "Documents/gameprofile.sav").c_str());
        if (c.saved != Saved::NONE) {
            GameProfile profile;
            profile.m_language = c.savedLanguage;
            if (c.saved == Saved::DAMAGED)
                profile.m_header.SetHeader(GameProfile::VERSION, 123);
            saveProfile(profile);
        }
        const std::vector<uint8_t> before = documentsFile("gameprofile.sav");
        platform::DeviceInfo::setPreferredLanguage(c.device);
        // The application lives through all the rows: "en-GB" turns this flag on, and the "ja" row
        // after it expects it off.
        m_app.m_showLanguageMenu = false;
        // Starts from a language other than the expected one, German or else English, so the
        // language checks below can't pass on what was already set.
        GameMenu::ApplyLanguage(LANGUAGE_DE == c.language ? LANGUAGE_EN : LANGUAGE_DE);

        std::vector<std::string> entered;
        // The observer writes to a local of this iteration, so it is taken off again before that
        // local goes.
        StateMachine::SetEntryObserver([&](const StateBase& state) { entered.push_back(state.GetName()); });
        bool ready = false;
        bool menuShown = true;
        const std::string logged = testsupport::PrintedBy([&] {
                                       // Readiness and the menu are asked of the splash before the
                                       // update, because that single update, with no time passing,
                                       // already puts the main menu on top.
                                       m_app.m_stateMachine->_switchState(new GSSplash());
                                       ready = m_app.m_stateMachine->getTop()->IsReady();
                                       menuShown = m_app.m_stateMachine->getTop()->GetShownMenu() != nullptr;
                                       m_app.m_stateMachine->update(0.0);
                                   }).err;
        StateMachine::SetEntryObserver(nullptr);
        EXPECT_TRUE(ready);
        EXPECT_FALSE(menuShown);
        if (*c.damage)
            EXPECT_NE(logged.find(std::string("ERROR: \"gameprofile.sav\" is damaged: ") + c.damage), std::string::npos)
                << logged;
        else
            EXPECT_EQ(logged.find("is damaged"), std::string::npos) << logged;
        EXPECT_EQ(entered, (std::vector<std::string>{ "GSSplash", "GSMainMenu" }));

        EXPECT_EQ(m_app.m_language, c.language);
        EXPECT_EQ(StringMgr::Get()->GetLanguage(), c.language);
        EXPECT_EQ(m_app.m_showLanguageMenu, c.languageMenu);
        EXPECT_NE(dynamic_cast<GSMainMenu*>(m_app.m_stateMachine->getTop()), nullptr);
        if (c.fileKept) {
            EXPECT_EQ(documentsFile("gameprofile.sav"), before);
        } else {
            // Loaded afresh from disk, which shows the language was saved and not merely applied
            // in memory.
            GameProfile saved;
            ASSERT_TRUE(saved.Load(GameProfile::s_gameProfileResource));
            EXPECT_EQ(saved.m_language, c.language);
        }
    }
}

} // namespace
} // namespace mainmenu
