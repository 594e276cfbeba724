#pragma once
// What the platform tells about the machine and the user: model, system
// version, a stable identifier, the locale's country and preferred language,
// the application's version, and the device's physical orientation, which
// the desktop host sets.

#include <string>

namespace platform {

class DeviceInfo
{
public:
    // Physical orientations, numbered as the phone numbers them.
    enum Orientation
    {
        ORIENTATION_UNKNOWN = 0,
        ORIENTATION_PORTRAIT = 1,
        ORIENTATION_PORTRAIT_UPSIDE_DOWN = 2,
        ORIENTATION_LANDSCAPE_LEFT = 3,
        ORIENTATION_LANDSCAPE_RIGHT = 4,
        ORIENTATION_FACE_UP = 5,
        ORIENTATION_FACE_DOWN = 6,
    };

    // "<system> <machine>", e.g. "Linux x86_64".
    static std::string model();
    // The kernel release.
    static std::string systemVersion();
    // The machine id, or "0" when there is none.
    static std::string uniqueIdentifier();
    // The country of the locale (LC_ALL, LC_MESSAGES, LANG), e.g. "US"; "" when none.
    static std::string countryCode();
    // The language of the locale, e.g. "en"; "en" when none. A phone names
    // it as its settings list it ("en-GB", "zh-Hans"): a code set here is
    // answered instead, until an empty one clears it.
    static std::string preferredLanguage();
    static void setPreferredLanguage(const std::string& code) { s_preferredLanguage = code; }

    // The bundle's version text, "1.0" until the host sets it.
    static const std::string& softwareVersion() { return s_softwareVersion; }
    static void setSoftwareVersion(const std::string& version) { s_softwareVersion = version; }

    static Orientation orientation() { return s_orientation; }
    static void setOrientation(Orientation o) { s_orientation = o; }

private:
    static std::string localeName();
    static Orientation s_orientation;
    static std::string s_preferredLanguage;
    static std::string s_softwareVersion;
};

} // namespace platform
