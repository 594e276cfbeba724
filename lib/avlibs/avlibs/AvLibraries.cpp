/*
 * Binds FFmpeg at run time: load opens four shared libraries, looks up each listed function in
 * them and hands out one filled table. The first library or function that is missing stops the
 * work and gives the reason. All this happens once, and its outcome, good or bad, stays in
 * function statics for later calls.
 */
#include "avlibs/AvLibraries.h"

#include <dlfcn.h>

namespace avlibs {

namespace {

// The versions the headers describe: another major version has another
// binary interface.
#define AV_SONAME(name, major) "lib" #name ".so." AV_STRINGIFY(major)

struct Handles
{
    void* avutil = nullptr;
    void* swscale = nullptr;
    void* avcodec = nullptr;
    void* avformat = nullptr;
};

bool Open(const char* soname, void*& handle, std::string& error)
{
    // Kept for the process's life: the table points into it.
    handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        error = std::string("FFmpeg cannot be loaded: ") + dlerror();
    return handle != nullptr;
}

// The && chain stops at the first failure, so error names that library and the later ones are not
// tried.
bool OpenAll(Handles& handles, std::string& error)
{
    return Open(AV_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR), handles.avutil, error) &&
        Open(AV_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR), handles.swscale, error) &&
        Open(AV_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR), handles.avcodec, error) &&
        Open(AV_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR), handles.avformat, error);
}

template <typename Function>
bool Find(void* handle, const char* name, Function& function, std::string& error)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        error = std::string("FFmpeg lacks ") + name;
    return function != nullptr;
}

bool Fill(AvLibraries& table, std::string& error)
{
    Handles handles;
    if (!OpenAll(handles, error))
        return false;
// Each list entry becomes one lookup: library picks the handle to search, and function is both the
// symbol's name and the table member to fill.
#define AV_ENTRY(library, function)                                                                                    \
    if (!Find(handles.library, #function, table.function, error))                                                      \
        return false;
#include "avlibs/AvEntryPoints.h"
#undef AV_ENTRY
    return true;
}

} // namespace

const AvLibraries* AvLibraries::load(std::string& error)
{
    // Declared before table because the lambda that initialises table writes into it.
    static std::string failure;
    static const AvLibraries* const table = [] {
        static AvLibraries filled;
        return Fill(filled, failure) ? &filled : nullptr;
    }();
    if (!table)
        error = failure;
    return table;
}

std::string AvLibraries::errorText(int code) const
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace avlibs
