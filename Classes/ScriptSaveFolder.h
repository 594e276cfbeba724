#pragma once
// The save folder of a scripted run that was given none: a fresh, empty
// folder under the temporary folder ($TMPDIR, else /tmp), so that a script
// starts on a new career and leaves the player's own saves alone. The
// folder and what was saved into it are removed when the process ends,
// after the last save (the music player writes its list as the program
// closes).

#include <string>

class ScriptSaveFolder
{
public:
    // Makes a fresh folder, its path with a trailing "/" in `path`; false
    // with the reason in `error` when it cannot.
    static bool Create(std::string& path, std::string& error);
};
