/*
 * Settles the text language in a single update and then hands over to the main menu. A saved
 * profile wins if it loads and its index is in range. Otherwise the device's code is looked up in
 * a table whose positions are the language indices, and the outcome is saved. On the way out, dtor
 * empties the touch screen's state.
 */
#include "Game/States/GSSplash.h"

#include "Core/Application.h"
#include "Data/Settings/GameProfile.h"
#include "Game/Menus/GameMenu.h"
#include "Game/States/GSMainMenu.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "StateMachine/StateMachine.h"
#include "Text/StringMgr.h"
#include "platform/window/DeviceInfo.h"

#include <cstring>

const char* const GSSplash::kDeviceLanguages[] = { "en", "fr", "de", "es", "it", "ja" };
// Ties the table to the language enum, so adding a language without its code fails to build.
static_assert(sizeof GSSplash::kDeviceLanguages / sizeof GSSplash::kDeviceLanguages[0] == LANGUAGE_NONE,
              "one device code per language");

int GSSplash::DeviceLanguageIndex(const char* code)
{
    for (int index = LANGUAGE_EN; index < LANGUAGE_NONE; ++index) {
        if (std::strcmp(code, kDeviceLanguages[index]) == 0)
            return index;
    }
    return -1;
}

void GSSplash::update(StateMachine* sm)
{
    Application& app = Application::GetInstance();
    GameProfile profile;
    if (profile.Load(GameProfile::s_gameProfileResource) && profile.m_language >= LANGUAGE_EN &&
        profile.m_language < LANGUAGE_NONE) {
        GameMenu::ApplyLanguage(profile.m_language);
    } else {
        // The temporary string lives until the call has returned, so its c_str() stays valid
        // during the lookup.
        int index = DeviceLanguageIndex(platform::DeviceInfo::preferredLanguage().c_str());
        if (index < 0) {
            index = LANGUAGE_EN;
            // English is saved below as well, so a later start that loads it takes the first
            // branch.
            app.m_showLanguageMenu = true;
        }
        GameMenu::ApplyLanguage(index);
        app.SaveLanguage();
    }
    // Deletes this state: nothing of it is touched afterwards.
    sm->_switchState(new GSMainMenu());
}

void GSSplash::dtor(const StateMachine*)
{
    if (TouchScreenIPhone* touches = Application::GetInstance().m_touchScreen)
        touches->clear();
}
