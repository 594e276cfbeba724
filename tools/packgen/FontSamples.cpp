// The fonts the platform's views (the catalogue's pages) set their texts in:
// DejaVu Sans, Sans Bold and Sans Oblique, standing in for the phone's
// system font in its three styles, each with the kana and kanji of the
// catalogue's Japanese texts grafted from Motoya L Cedar; and the three
// font files the Flash menus name: "Capture it" and "francisc" DejaVu Sans,
// and the Japanese face "mplus-1c-regular", Motoya L Cedar, which has kana
// and the common kanji beside Latin letters. No font of the original system
// may be used, so they all come from Debian's fonts-dejavu-core and
// fonts-motoya-l-cedar, which scripts/install-deps.sh installs (the Flash
// faces copied whole), each with its licence (Motoya L Cedar's, Apache 2.0,
// allows embedding, changing and shipping it).

#include "CatalogueTexts.h"
#include "MenuFonts.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/TrueTypeGlyphGraft.h"

#include <string>
#include <vector>

namespace {

using menufonts::kDejaVuFolder;
const char* const kFaces[] = { menufonts::kFace, "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf" };
const char* const kFlashFaces[] = { "Capture it.ttf", "francisc.ttf" };
const char* const kLicence = "/usr/share/doc/fonts-dejavu-core/copyright";
const char* const kJapaneseLicence = "/usr/share/doc/fonts-motoya-l-cedar/copyright";
const char* const kApacheLicence = "/usr/share/common-licenses/Apache-2.0";

// The face with the catalogue's characters it lacks taken from the
// Japanese face; false, with the run failed, when it cannot be read or
// the graft fails.
bool WriteViewFace(PackFolder& pack, const char* face, const std::vector<uint8_t>& japanese)
{
    std::vector<uint8_t> base, grafted;
    std::string error;
    if (!pack.readOutside(std::string(kDejaVuFolder) + face, face, base))
        return false;
    if (!packkit::TrueTypeGlyphGraft::graft(base, japanese, CatalogueTextCharacters(), grafted, error))
        return pack.fail(std::string(face) + ": " + error);
    pack.add(face, grafted);
    return true;
}

} // namespace

void WriteFontSamples(PackFolder& pack)
{
    const std::string japanesePath = std::string(menufonts::kJapaneseFolder) + menufonts::kJapaneseFace;
    std::vector<uint8_t> japanese;
    if (!pack.readOutside(japanesePath, "mplus-1c-regular.ttf", japanese))
        return;
    for (const char* face : kFaces)
        if (!WriteViewFace(pack, face, japanese))
            return;
    for (const char* face : kFlashFaces)
        pack.copy(face, std::string(kDejaVuFolder) + menufonts::kFace);
    // The Flash menus' Japanese face is the donor itself, already read.
    pack.add("mplus-1c-regular.ttf", japanese);
    pack.copy("DejaVu-copyright.txt", kLicence);
    pack.copy("MotoyaLCedar-copyright.txt", kJapaneseLicence);
    pack.copy("Apache-2.0.txt", kApacheLicence);
}
