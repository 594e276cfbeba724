// The fonts the platform's views (the catalogue's pages) set their texts in:
// DejaVu Sans, Sans Bold and Sans Oblique, standing in for the phone's
// system font in its three styles; and the three font files the Flash menus
// name ("Capture it", "francisc" and, for Japanese, "mplus-1c-regular"), all
// DejaVu Sans, which has no kana. No font of the original system may be
// used, so they are copied whole from Debian's fonts-dejavu-core, which
// scripts/install-deps.sh installs, with its licence.

#include "MenuFonts.h"
#include "PackFolder.h"
#include "SampleFamilies.h"

#include <string>

namespace {

using menufonts::kDejaVuFolder;
const char* const kFaces[] = { menufonts::kFace, "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf" };
const char* const kFlashFaces[] = { "Capture it.ttf", "francisc.ttf", "mplus-1c-regular.ttf" };
const char* const kLicence = "/usr/share/doc/fonts-dejavu-core/copyright";

} // namespace

void WriteFontSamples(PackFolder& pack)
{
    for (const char* face : kFaces)
        pack.copy(face, std::string(kDejaVuFolder) + face);
    for (const char* face : kFlashFaces)
        pack.copy(face, std::string(kDejaVuFolder) + menufonts::kFace);
    pack.copy("DejaVu-copyright.txt", kLicence);
}
