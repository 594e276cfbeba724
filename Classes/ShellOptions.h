#pragma once
// The program's command line.

#include <string>

struct ShellOptions
{
    // The bundle: the folder holding the game data folder "_packMac".
    std::string dataFolder = "data";
    // Where the save files go; empty for the file system's default.
    std::string documentsFolder;
    bool headless = false;
    // Frames to run before quitting; 0 runs until the window closes.
    long frames = 0;
    std::string screenshot;
    bool developer = false;
    std::string tiltScript;
    std::string linkHost = "http://redirect.invalid";
    std::string catalogueHost = "http://catalogue.invalid";
    // The pictures the photo library offers; empty: no library.
    std::string photosFolder;
    // The user's music folder, the music library's songs; empty:
    // $SKATE_MUSIC, else the desktop's music folder.
    std::string musicFolder;
    // Input played into the game, one command a line (InputScript.h).
    std::string inputScript;
    // The clocks go by the view's frames, not by real time.
    bool fixedTime = false;
    // Where a fixed-time run writes its sound; empty: nowhere.
    std::string soundFile;
    // The port the player service's requests and the chat's client dial in
    // place of their standard ones (80 and 5222); 0 keeps those.
    int servicePort = 0;
    int chatPort = 0;
    // The log shows the developer traces too.
    bool verbose = false;
    bool help = false;

    // False (and a message in error) on an unknown option or a bad value.
    bool parse(int argc, const char* const* argv, std::string& error);
    static const char* usage();
};
