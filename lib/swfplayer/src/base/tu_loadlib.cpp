/*
 * Composes a library's file name only to print that it can't be loaded, and answers null for every
 * function.
 */
#include "base/tu_loadlib.h"

#include "base/tu_string.h"

#include <cstdio>

namespace swfplayer {

tu_loadlib::tu_loadlib(const char* name)
{
    tu_string file_name("lib");
    file_name += name;
    file_name += ".so";
    std::printf("can't load shared library '%s'\n", file_name.c_str());
}

void* tu_loadlib::get_function(const char*) const
{
    return nullptr;
}

} // namespace swfplayer
