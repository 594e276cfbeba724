#include "Game/Menus/InGameMenu.h"

#include <cassert>

InGameMenu* InGameMenu::s_inGameMenu = nullptr;

InGameMenu::InGameMenu()
{
    assert(!s_inGameMenu && "one in-game menu at a time");
    s_inGameMenu = this;
}

InGameMenu::~InGameMenu()
{
    if (s_inGameMenu == this)
        s_inGameMenu = nullptr;
}
