#pragma once
// A play state for the in-game menus that records what they ask of it:
// "menu 1", "menu 0", "main menu".

#include "Game/Menus/GameMenuController.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingMenuController : public GameMenuController
{
public:
    void ShowMenu(bool show) override { log.push_back("menu " + std::to_string(show)); }
    void ShowMainMenu() override { log.push_back("main menu"); }

    std::vector<std::string> log;
};

} // namespace testsupport
