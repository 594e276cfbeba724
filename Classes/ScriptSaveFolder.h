#pragma once
// The save folder of a scripted run that was given none: a fresh, empty
// folder under the temporary folder ($TMPDIR, else /tmp), so that a script
// starts on a new career and leaves the player's own saves alone. The folder
// and what the run saved into it are removed when the object goes.

#include <string>

class ScriptSaveFolder
{
public:
    ScriptSaveFolder() = default;
    ~ScriptSaveFolder();
    ScriptSaveFolder(const ScriptSaveFolder&) = delete;
    ScriptSaveFolder& operator=(const ScriptSaveFolder&) = delete;

    // Makes the folder; false with the reason in `error` when it cannot.
    bool create(std::string& error);
    // The folder with a trailing "/", empty before create succeeded.
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
