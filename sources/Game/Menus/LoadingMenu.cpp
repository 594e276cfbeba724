#include "Game/Menus/LoadingMenu.h"

#include <cassert>

LoadingMenu* LoadingMenu::m_LoadingMenu = nullptr;

LoadingMenu::LoadingMenu()
{
    assert(!m_LoadingMenu && "one loading screen at a time");
    m_LoadingMenu = this;
}

LoadingMenu::~LoadingMenu()
{
    if (m_LoadingMenu == this)
        m_LoadingMenu = nullptr;
}
