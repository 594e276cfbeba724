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
    // The ports that both player-service client copies and the chat dial in
    // place of their standard ones (0 restores those), so that an
    // "oconf.bar" naming 127.0.0.1 reaches servers on free ports.
    static void useServicePorts(int servicePort, int chatPort);
};
