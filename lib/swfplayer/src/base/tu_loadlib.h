#pragma once

#include "base/hook_allocated.h"

namespace swfplayer {

// Loader of a native extension library for the script plug-in action. This
// platform loads none: the loader reports the failure and finds no functions.
class tu_loadlib : public hook_allocated
{
public:
    // Tries the file "lib" + name + ".so" and prints that it cannot be loaded.
    explicit tu_loadlib(const char* name);

    // Always null.
    void* get_function(const char* name) const;
};

} // namespace swfplayer
