// The texts of the running game in another language, reloaded one step per
// update behind the loading screen (no tip): 0 the language's texts, 1 the
// setting saved and the glyph sets forgotten, 2 to 8 the glyph sets again,
// 9 to 29 the pause menu's text tables 1 to 21, 30 the HUD's texts, 31 the
// tutorial's or the HUD's reset, 32 the finish. Play or the pause menu
// comes back as it was.

#include "Game/States/GS3DStuff.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/InGameMenu.h"
#include "Game/Skate/ISkater.h"
#include "IO/Audio/SoundManager.h"
#include "Text/StringMgr.h"

#include <algorithm>

namespace {

enum ReloadStep
{
    RELOAD_LANGUAGE = 0,
    RELOAD_SETTING = 1,
    RELOAD_GLYPHS = 2, // to 8
    RELOAD_MENU_TABLES = 9, // to 29
    RELOAD_HUD_TEXTS = 30,
    RELOAD_HUD_RESET = 31,
};

constexpr int kMenuTextTables = 21;

// Through the base, where the root function call is public.
void CallRootFunction(GameMenu* menu, const char* name)
{
    if (menu)
        menu->CallFlashFunction(name);
}

} // namespace

void GS3DStuff::StartIncrementalTxtLoading(int language)
{
    if (language < LANGUAGE_EN || language >= LANGUAGE_NONE) {
        Logs::errorf("no language of index %d; the game's texts stay", language);
        return;
    }
    // The level's loading runs to its end first, or play would start
    // without its menus.
    if (!m_loaded && !m_textReload) {
        m_pendingLanguage = language;
        return;
    }
    m_textReload = true;
    m_loaded = false;
    m_language = language;
    m_worldSteps = 0;
    if (m_hud)
        m_hud->SetFlashVariable("currentLanguage", LANGUAGE_NAMES[language]);
    m_loadingScreen.Show(Application::s_videoDriver, LoadingScreen::Tip::None);
    m_step = 0;
    m_loadingScreen.Update(0);
    if (SoundManager* sounds = Application::GetInstance().m_soundManager)
        sounds->stopAllSounds(0, true);
}

void GS3DStuff::LoadTxtIncremental(int step)
{
    Application& app = Application::GetInstance();
    if (step == RELOAD_LANGUAGE) {
        GameMenu::ApplyLanguage(m_language);
    } else if (step == RELOAD_SETTING) {
        app.m_language = m_language;
        app.SaveLanguage();
        std::fill(std::begin(app.m_glyphsPreloaded), std::end(app.m_glyphsPreloaded), false);
    } else if (step < RELOAD_MENU_TABLES) {
        if (m_inGameMenu)
            m_inGameMenu->PreloadGlyphsIncremental(static_cast<unsigned>(step - RELOAD_GLYPHS));
    } else if (step < RELOAD_MENU_TABLES + kMenuTextTables) {
        if (m_inGameMenu) {
            m_inGameMenu->SetFlashVariableInt("LoadTxtMenuIdx", step - RELOAD_MENU_TABLES + 1);
            m_inGameMenu->CallFlashFunction("LoadTxtByMenuIdx");
        }
    } else if (step == RELOAD_HUD_TEXTS) {
        CallRootFunction(m_hud, "localizedText");
    } else if (step == RELOAD_HUD_RESET) {
        ISkater* skater = Skater();
        Challenge* challenge = skater ? skater->GetCurrentChallenge() : nullptr;
        if (challenge && challenge->GetKind() == Challenge::KIND_TUTORIAL)
            static_cast<TutorialChallenge*>(challenge)->ChangeLanguage();
        else
            CallRootFunction(m_hud, "reset_hud");
    } else {
        FinishTextReload();
    }
}

void GS3DStuff::FinishTextReload()
{
    Application::GetInstance().SetDefaultAnimationInterval();
    m_loaded = true;
    m_textReload = false;
    m_loadingScreen.Hide();
}
