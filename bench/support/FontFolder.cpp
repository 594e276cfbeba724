#include "FontFolder.h"

#include "support/ScratchFolder.h"

#include <filesystem>
#include <string>

namespace benchsupport {

namespace {

// Links the game's font names to DejaVu Sans; false when one is not made.
bool LinkFonts(const testsupport::ScratchFolder& folder)
{
    std::error_code error;
    for (const char* font : { "Sans", "SampleSans", "Capture it", "francisc", "mplus-1c-regular" })
        if (!error)
            std::filesystem::create_symlink(DEJAVU_SANS, folder.file(std::string(font) + ".ttf"), error);
    return !error;
}

} // namespace

bool enterFontFolder()
{
    // A static, so that the process's end removes the folder with its links.
    static const testsupport::ScratchFolder s_folder{ testsupport::ScratchFolder::Entered };
    static const bool s_linked = LinkFonts(s_folder);
    return s_linked;
}

} // namespace benchsupport
