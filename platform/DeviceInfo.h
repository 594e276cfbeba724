#pragma once
// What the platform tells about the machine and the user: model, system
// version, a stable identifier, the locale's country and preferred language,
// and the device's physical orientation, which the desktop host sets.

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
    // The language of the locale, e.g. "en"; "en" when none.
    static std::string preferredLanguage();

    static Orientation orientation() { return s_orientation; }
    static void setOrientation(Orientation o) { s_orientation = o; }

private:
    static std::string localeName();
    static Orientation s_orientation;
};

} // namespace platform
