#pragma once
// The whole program: it sets up the folders, opens the game view in a
// window or offscreen, starts the game and runs the main thread's loop until
// the window closes or the frames asked for have run.

#include "ShellOptions.h"

#include <string>

class ShellProgram
{
public:
    // The process's exit status: 0 after a clean run.
    static int run(const ShellOptions& options);

    // The folder with a trailing "/", absolute when it exists.
    static std::string folderPath(const std::string& folder);
    // Says which game data file is missing, if any; true when the data is there.
    static bool checkGameData(const std::string& bundle);
};
