/*
 * Finds the configuration file, reads it whole through the overlay's file table, and only then
 * hands its lines to the visitor, so a missing or damaged file never calls it. Both of those cases
 * return 0, but damage is logged as an error while absence is only traced.
 */
#include "Online/OverlayConfigFile.h"

#include "Core/Logs.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/PN_API.h"
#include "online/TavrixSereverConfig.h"

#include <string>

namespace orvix {

namespace {
constexpr int kPathSize = 1024;
}

int ReadOverlayConfigFile(const char* tracer, const KeyValueLines::Visitor& visit)
{
    // The overlay's components read the file one after the other: a damage
    // is named once, not once by each of them.
    static std::string s_damageNamed;
    char path[kPathSize];
    std::string contents;
    std::string damage;
    const bool located = OVQGetConfigFilePath(path, sizeof path, ::TavrixSereverConfig::kBundleFileName) >= 0;
    const KeyValueLines::FileState state =
        located ? KeyValueLines::ReadFile(path, &contents, PN_API_FILES(), &damage) : KeyValueLines::FileState::Missing;
    if (state == KeyValueLines::FileState::Damaged) {
        // Path and damage together form the key, so a different damage in the same file is still
        // logged.
        const std::string named = std::string(path) + damage;
        if (named != s_damageNamed)
            Logs::errorf("\"%s\" is damaged: %s; the player service and the chat are not used", path, damage.c_str());
        s_damageNamed = named;
        return 0;
    }
    // A good or missing file forgets the last damage, so if it returns later it is named again.
    s_damageNamed.clear();
    if (state == KeyValueLines::FileState::Missing) {
        PN_DEBUG_OUT("[%s] load config - %s not found \n", tracer, path);
        return 0;
    }
    KeyValueLines::Read(contents.data(), contents.size(), visit);
    return 1;
}

} // namespace orvix
