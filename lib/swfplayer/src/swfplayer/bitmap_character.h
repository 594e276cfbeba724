#pragma once
// The bitmap of an image tag as a character: it fills shapes, and placed on
// its own it draws as a rectangle of its size in pixels (20 twips a pixel),
// textured with the whole bitmap.

#include "swfplayer/bitmap_character_def.h"
#include "swfplayer/bitmap_info.h"
#include "swfplayer/smart_ptr.h"

namespace swfplayer {

class bitmap_character : public bitmap_character_def
{
public:
    // Takes a reference to the bitmap.
    bitmap_character(player* owner, bitmap_info* bitmap);
    ~bitmap_character() override;

    bitmap_info* get_bitmap_info() const override { return m_bitmap_info.get_ptr(); }
    void display(character* instance) override;
    bool point_test_local(float x, float y) override;
    void get_bound(rect* bound) override;

private:
    smart_ptr<bitmap_info> m_bitmap_info;
};

} // namespace swfplayer
