#pragma once
// One metadata entry of an ActionScript 3 block: a name and key-value pairs,
// all string indexes. Kept as read; nothing in the player looks at them.

#include "base/array.h"
#include "swfplayer/ref_counted.h"

namespace swfplayer {

class stream;

class metadata_info : public ref_counted
{
public:
    struct item
    {
        int m_key = 0;
        int m_value = 0;
    };

    // The item count is capped at the bytes left in the stream.
    void read(stream* in);

    int m_name = 0;
    array<item> m_items;
};

} // namespace swfplayer
