#pragma once
// One DoABC block: the constant pools its ActionScript 3 methods refer to by
// index. Every look-up checks its index, since indexes come from the file.

#include "base/array.h"
#include "base/tu_string.h"
#include "swfplayer/ref_counted.h"

#include <cstdint>

namespace swfplayer {

class abc_def : public ref_counted
{
public:
    // A multiname's name is the string pool entry it names; namespaces are
    // kept but not used.
    struct multiname
    {
        uint8_t m_kind = 0;
        int m_ns = 0;
        int m_name = 0;
        int m_ns_set = 0;
    };

    // Null for an index outside the pool.
    const tu_string* get_string(int index) const;
    // False for an index outside the pool.
    bool get_integer(int index, int* value) const;
    bool get_double(int index, double* value) const;
    // The name of a multiname; null when it or its string is out of range.
    const tu_string* get_multiname_name(int index) const;

    array<int> m_integer;
    array<double> m_double;
    array<tu_string> m_string;
    array<multiname> m_multiname;
};

} // namespace swfplayer
