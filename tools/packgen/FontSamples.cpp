// The fonts the platform's views (the catalogue's pages) set their texts in:
// DejaVu Sans, Sans Bold and Sans Oblique, standing in for the phone's
// system font in its three styles. No font of the original system may be
// used, so they are copied whole from Debian's fonts-dejavu-core, which
// scripts/install-deps.sh installs.

#include "PackFolder.h"
#include "SampleFamilies.h"

#include <string>

namespace {

const char* const kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";
const char* const kFaces[] = { "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf" };

} // namespace

void WriteFontSamples(PackFolder& pack)
{
    for (const char* face : kFaces)
        pack.copy(face, std::string(kDejaVuFolder) + face);
}
