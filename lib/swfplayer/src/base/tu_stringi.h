#pragma once

#include "base/tu_string.h"

namespace swfplayer {

// A tu_string that compares without case (ASCII letters); keys member names,
// frame labels and the movie cache. It hashes like tu_string, which already
// ignores case.
class tu_stringi : public tu_string
{
public:
    using tu_string::tu_string;
    tu_stringi() = default;
    tu_stringi(const tu_string& text) : tu_string(text) { }

    bool operator==(const tu_stringi& other) const { return stricmp(c_str(), other.c_str()) == 0; }
    bool operator!=(const tu_stringi& other) const { return !(*this == other); }
    bool operator==(const char* text) const { return stricmp(c_str(), text ? text : "") == 0; }
    bool operator!=(const char* text) const { return !(*this == text); }
};

} // namespace swfplayer
