#pragma once
// A bitmap definition: the bitmap that fills and instances of it draw.

#include "swfplayer/bitmap_info.h"
#include "swfplayer/character_def.h"
#include "swfplayer/smart_ptr.h"

namespace swfplayer {

class bitmap_character_def : public character_def
{
public:
    bitmap_character_def(player* owner, bitmap_info* bitmap) : character_def(owner), m_bitmap_info(bitmap) { }

    // Null when the definition has no bitmap.
    bitmap_info* get_bitmap_info() const { return m_bitmap_info.get_ptr(); }

private:
    smart_ptr<bitmap_info> m_bitmap_info;
};

} // namespace swfplayer
