#pragma once
// FFmpeg, loaded when a movie is first decoded or written rather than when a
// program starts. Its libraries pull in some 130 others (every codec's), and
// loading them cost each test process half a second or more of CPU time
// under the sanitizers, though few ever touch a movie.

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace avlibs {

struct AvLibraries
{
    // The process's one table, filled on the first call; null, with the
    // reason in error (the library or function that is missing), when
    // FFmpeg cannot be loaded. Every later call gives the same answer.
    static const AvLibraries* load(std::string& error);

    // FFmpeg's text for one of its error codes.
    std::string errorText(int code) const;

#define AV_ENTRY(library, function) decltype(&::function) function = nullptr;
#include "avlibs/AvEntryPoints.h"
#undef AV_ENTRY
};

} // namespace avlibs
