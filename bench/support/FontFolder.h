#pragma once
// The game's font hook answers "./<name>.ttf": benchmarks that lay text out
// with DejaVu Sans enter a scratch working directory in which the font
// names they use lead to it.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace benchsupport {

inline const char* dejavu_path()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Once per process: a folder where each "<name>.ttf" is DejaVu Sans.
inline void enter_font_folder(std::initializer_list<const char*> names)
{
    static bool s_entered = false;
    if (s_entered)
        return;
    char folder[] = "/tmp/skate-bench-XXXXXX";
    if (!mkdtemp(folder))
        return;
    for (const char* name : names)
        std::filesystem::create_symlink(dejavu_path(), std::string(folder) + "/" + name + ".ttf");
    s_entered = chdir(folder) == 0;
}

} // namespace benchsupport
