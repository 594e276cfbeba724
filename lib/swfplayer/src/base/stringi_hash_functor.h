#pragma once

#include "base/tu_stringi.h"

namespace swfplayer {

// Hash of a tu_stringi key: the same cached, case-blind hash as tu_string's;
// the keys compare without case.
struct stringi_hash_functor
{
    int operator()(const tu_stringi& key) const { return key.get_hash(); }
};

} // namespace swfplayer
