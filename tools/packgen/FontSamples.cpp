// The fonts the platform's views (the catalogue's pages) set their texts in:
// DejaVu Sans, Sans Bold and Sans Oblique, standing in for the phone's
// system font in its three styles; and the three font files the Flash menus
// name: "Capture it" and "francisc" DejaVu Sans, and the Japanese face
// "mplus-1c-regular", Motoya L Cedar, which has kana and the common kanji
// beside Latin letters. No font of the original system may be used, so they
// are copied whole from Debian's fonts-dejavu-core and fonts-motoya-l-cedar,
// which scripts/install-deps.sh installs, each with its licence (Motoya L
// Cedar's, Apache 2.0, allows embedding and shipping it).

#include "MenuFonts.h"
#include "PackFolder.h"
#include "SampleFamilies.h"

#include <string>

namespace {

using menufonts::kDejaVuFolder;
const char* const kFaces[] = { menufonts::kFace, "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf" };
const char* const kFlashFaces[] = { "Capture it.ttf", "francisc.ttf" };
const char* const kLicence = "/usr/share/doc/fonts-dejavu-core/copyright";
const char* const kJapaneseLicence = "/usr/share/doc/fonts-motoya-l-cedar/copyright";
const char* const kApacheLicence = "/usr/share/common-licenses/Apache-2.0";

} // namespace

void WriteFontSamples(PackFolder& pack)
{
    for (const char* face : kFaces)
        pack.copy(face, std::string(kDejaVuFolder) + face);
    for (const char* face : kFlashFaces)
        pack.copy(face, std::string(kDejaVuFolder) + menufonts::kFace);
    pack.copy("mplus-1c-regular.ttf", std::string(menufonts::kJapaneseFolder) + menufonts::kJapaneseFace);
    pack.copy("DejaVu-copyright.txt", kLicence);
    pack.copy("MotoyaLCedar-copyright.txt", kJapaneseLicence);
    pack.copy("Apache-2.0.txt", kApacheLicence);
}
