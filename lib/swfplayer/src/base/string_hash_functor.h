#pragma once

#include "base/tu_string.h"

namespace swfplayer {

// Hash of a tu_string key: the string's own cached hash, computed and stored in
// the key on first use. Keys compare byte for byte.
struct string_hash_functor
{
    int operator()(const tu_string& key) const { return key.get_hash(); }
};

} // namespace swfplayer
