#include "FontFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace benchsupport {

bool enterFontFolder()
{
    static bool s_entered = false;
    if (s_entered)
        return true;
    char name[] = "/tmp/skate-bench-XXXXXX";
    if (const char* folder = mkdtemp(name)) {
        std::error_code error;
        for (const char* font : { "Sans", "SampleSans", "Capture it", "francisc", "mplus-1c-regular" })
            if (!error)
                std::filesystem::create_symlink(DEJAVU_SANS, std::string(folder) + "/" + font + ".ttf", error);
        s_entered = !error && chdir(folder) == 0;
    }
    return s_entered;
}

} // namespace benchsupport
