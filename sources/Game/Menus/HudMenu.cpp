#include "Game/Menus/HudMenu.h"

#include "Core/Application.h"

#include <cassert>

HudMenu* HudMenu::m_hudMenu = nullptr;

HudMenu::HudMenu()
{
    assert(!m_hudMenu && "one HUD at a time");
    m_hudMenu = this;
}

HudMenu::~HudMenu()
{
    if (m_hudMenu == this)
        m_hudMenu = nullptr;
}

HudMenu* HudMenu::InPlay()
{
    return Application::GetInstance().m_inGame && m_hudMenu && m_hudMenu->HasLoadedMovie() ? m_hudMenu : nullptr;
}

void HudMenu::PreloadInGameGlyphs()
{
    PreloadGlyphsInGame();
}

void HudMenu::DisplayTimer()
{
    CallFlashFunction("display_timer");
}
