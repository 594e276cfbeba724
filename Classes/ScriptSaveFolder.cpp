#include "ScriptSaveFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <stdlib.h>

namespace {

std::vector<std::string>& FoldersToRemove()
{
    static std::vector<std::string> folders;
    return folders;
}

void RemoveFolders()
{
    for (const std::string& folder : FoldersToRemove()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

} // namespace

bool ScriptSaveFolder::Create(std::string& path, std::string& error)
{
    const char* temporary = std::getenv("TMPDIR");
    const std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/skate-saves-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        error = pattern + ": " + std::strerror(errno);
        return false;
    }
    // Registered after the list is made, the removal runs before the list
    // goes, and after everything made later that saves as it goes.
    if (FoldersToRemove().empty())
        std::atexit(RemoveFolders);
    FoldersToRemove().push_back(name.data());
    path = std::string(name.data()) + "/";
    return true;
}
