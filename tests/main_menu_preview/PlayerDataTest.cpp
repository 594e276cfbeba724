#include "main_menu/MainMenuFixture.h"

namespace mainmenu {
namespace {

using PlayerDataTest = MainMenuTest;

TEST_F(PlayerDataTest, Explore)
{
    OpenMainMenu& menu = enterLoaded();
    for (const std::string& line : movieCalls(menu))
        std::printf("%s\n", line.c_str());
}

} // namespace
} // namespace mainmenu
