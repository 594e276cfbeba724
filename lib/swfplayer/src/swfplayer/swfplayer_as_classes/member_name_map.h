#pragma once
// Numbers for the member names a class answers itself, looked up without
// case in a map built on first use: the n-th name given is number n (from
// 1); any other name answers the number after the last.

#include "base/hash.h"
#include "base/stringi_hash_functor.h"
#include "base/tu_stringi.h"

namespace swfplayer {

class member_name_map
{
public:
    // The names live as long as the map (a static table).
    template <int N>
    explicit member_name_map(const char* const (&names)[N]) : m_names(names), m_count(N)
    {
    }

    int find(const tu_stringi& name)
    {
        if (m_ids.empty()) {
            for (int i = 0; i < m_count; ++i)
                m_ids.add(m_names[i], i + 1);
        }
        int id = 0;
        return m_ids.get(name, &id) ? id : m_count + 1;
    }

private:
    const char* const* m_names;
    int m_count;
    hash<tu_stringi, int, stringi_hash_functor> m_ids;
};

} // namespace swfplayer
