/*
 * Answers from uname, /etc/machine-id and the locale variables, read afresh at each call, with
 * fixed texts in place of errors. Country and language are both cut from the one locale name,
 * unless a preferred language has been set.
 */
#include "platform/window/DeviceInfo.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace platform {

DeviceInfo::Orientation DeviceInfo::s_orientation = DeviceInfo::ORIENTATION_LANDSCAPE_LEFT;
std::string DeviceInfo::s_preferredLanguage;
std::string DeviceInfo::s_softwareVersion = "1.0";

std::string DeviceInfo::model()
{
    utsname u{};
    if (::uname(&u) != 0)
        return "unknown";
    return std::string(u.sysname) + " " + u.machine;
}

std::string DeviceInfo::systemVersion()
{
    utsname u{};
    return ::uname(&u) == 0 ? u.release : "0";
}

std::string DeviceInfo::uniqueIdentifier()
{
    std::ifstream in("/etc/machine-id");
    std::string id;
    // Only 1 to 64 hexadecimal digits are passed on; anything else gives "0".
    if (!(in >> id) || id.size() > 64)
        return "0";
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return "0";
    return id;
}

std::string DeviceInfo::localeName()
{
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, so the search goes on to the next name.
        if (value && *value)
            return value;
    }
    return "";
}

// Locale names look like "en_US.UTF-8" or "de_DE@euro".
std::string DeviceInfo::countryCode()
{
    const std::string locale = localeName();
    const size_t underscore = locale.find('_');
    if (underscore == std::string::npos)
        return "";
    std::string country;
    // Stops at the first character that is no letter, or after three: "en_US.UTF-8" gives "US".
    for (size_t i = underscore + 1;
         i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])) && country.size() < 3; ++i)
        country.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i]))));
    return country;
}

std::string DeviceInfo::preferredLanguage()
{
    if (!s_preferredLanguage.empty())
        return s_preferredLanguage;
    const std::string locale = localeName();
    std::string language;
    for (size_t i = 0; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])) && language.size() < 3;
         ++i)
        language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i]))));
    // The locales "C" and "C.UTF-8" both come out as "c", which names no language.
    return language.empty() || language == "c" ? "en" : language;
}

} // namespace platform
