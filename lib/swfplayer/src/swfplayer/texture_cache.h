#pragma once
// A texture atlas: one texture cut into 8 x 8 pixel cells, from which
// rectangular regions are handed out to small images (rendered glyphs) that
// are drawn straight from the atlas.
//
// A region lives in the cell array at the index of its top-left cell, so its
// position follows from its address. Free regions sit in a list in the order
// they were freed or split off; occupied ones in a table keyed by what they
// hold, each stamped with a use counter so that the least recently used can
// be evicted. Free regions are never merged: only reset() makes the atlas
// whole again. Pixels are written into the texture's locked buffer, which
// stays locked until unlock_all() uploads them before the renderer draws.

#include "base/array.h"
#include "base/hash.h"
#include "base/hook_allocated.h"
#include "swfplayer/smart_ptr.h"

#include <cstdint>
#include <cstring>

namespace swfplayer {

class bitmap_info;
class player_context;
class rect;

class texture_cache : public hook_allocated
{
public:
    static constexpr int CELL = 8;

    // Sizes in cells.
    struct region
    {
        uint64_t stamp;
        int width;
        int height;
    };

    // What an occupied region holds: the glyph source's entity, the code, the
    // pixel size and the filter sizes of a glyph. The whole pointer and the
    // whole size take part (no two glyphs share a key), and the spare bytes are
    // zero, since every byte is hashed and compared.
    struct key
    {
        key(const void* glyph_entity, uint16_t char_code, int pixel_size, uint8_t glow_size = 0,
            uint8_t blur_x_size = 0, uint8_t blur_y_size = 0)
        {
            std::memset(this, 0, sizeof(*this));
            entity = glyph_entity;
            size = pixel_size;
            code = char_code;
            glow = glow_size;
            blur_y = blur_y_size;
            blur_x = blur_x_size;
        }
        bool operator==(const key& other) const { return std::memcmp(this, &other, sizeof(*this)) == 0; }

        const void* entity;
        int32_t size;
        uint16_t code;
        uint8_t glow;
        uint8_t blur_y;
        uint8_t blur_x;
        uint8_t unused[sizeof(void*) == 8 ? 7 : 3];
    };
    static_assert(sizeof(key) == sizeof(void*) + 12 + (sizeof(void*) == 8 ? 4 : 0), "a key has no padding");

    // Hashes every byte of a key, eight at a time: a glyph is looked up in
    // the atlas each time it is drawn.
    struct key_hash
    {
        int operator()(const key& k) const
        {
            static_assert(sizeof(key) % 8 == 0, "a key is whole words");
            uint64_t h = 0x9E3779B97F4A7C15ull;
            for (size_t i = 0; i < sizeof(key); i += 8) {
                uint64_t word;
                std::memcpy(&word, reinterpret_cast<const char*>(&k) + i, 8);
                h = (h ^ word) * 0xFF51AFD7ED558CCDull;
                h ^= h >> 33;
            }
            return int(h ^ (h >> 32));
        }
    };

    // Sizes are made cell-aligned. bytes_per_pixel 1 makes an 8-bit alpha
    // texture; any other value an RGBA one, a render target when asked.
    texture_cache(int width, int height, int bytes_per_pixel, bool render_target);
    ~texture_cache();
    texture_cache(const texture_cache&) = delete;
    texture_cache& operator=(const texture_cache&) = delete;

    // Each value becomes the next multiple of 8, and at least 8.
    static void get_region_size_requirement(int& width, int& height);

    // Frees every region: the whole texture becomes the one free region and
    // the stamps start again from 0. The texture stays locked if it was.
    void reset();
    // A free region for a request in pixels (cell-aligned): the narrowest
    // fitting one, on a tie of width order the lower, split to the request's
    // size. Null, changing nothing, when none fits. The caller stamps it and
    // enters it.
    region* find_available_region(int width, int height);
    // Evicts the least recently used occupied region that is large enough and
    // splits it to the request; its key is forgotten. Null when none is.
    region* find_used_region(int width, int height);
    // Shrinks a region to width x height cells and frees the rest: the right
    // piece as tall as the request, the bottom piece the old full width.
    void subdivide_region(region* r, int width, int height);
    // The region's rectangle in texture pixels.
    void get_region_bounds(const region* r, rect& bounds) const;

    // Unlocks (uploading their pixels) the glyph atlases of the context's two
    // glyph providers that are locked.
    static void unlock_all(player_context* context);

    // The region held under k, or null.
    region* find_region(const key& k) const;
    // Stamps r with the next use stamp.
    void stamp(region* r) { r->stamp = m_stamp_counter++; }
    // Stamps r and enters it under k.
    void enter(const key& k, region* r);
    // Locks the texture for writing unless it is locked; a first lock of an
    // atlas that holds nothing clears the whole texture. The pixels, or null
    // when the texture cannot be locked.
    unsigned char* lock_for_writing();
    // The locked byte of the region's top-left pixel; the texture is locked.
    unsigned char* region_pixels(const region* r) const;
    // Clears the region's cell-aligned rows in the locked texture.
    void clear_region(const region* r, int width, int height);
    // Bytes from one texture row to the next.
    int get_pitch() const;
    bool is_locked() const { return m_locked_pixels != nullptr; }
    void unlock();

    bitmap_info* get_bitmap() const { return m_bitmap.get_ptr(); }
    int get_bytes_per_pixel() const { return m_bytes_per_pixel; }
    int get_columns() const { return m_columns; }
    int get_rows() const { return m_rows; }
    // The cell index of a region's top-left cell.
    int index_of(const region* r) const { return int(r - &m_regions[0]); }
    int get_used_count() const { return m_used_regions ? m_used_regions->size() : 0; }
    const array<region*>& get_free_regions() const { return m_free_regions; }

private:
    typedef hash<key, region*, key_hash> used_table;

    void remove_free(int index);
    // The cell of a region; the region lies inside the texture.
    void cell_of(const region* r, int* column, int* row) const;

    uint64_t m_stamp_counter = 0;
    array<region> m_regions;
    array<region*> m_free_regions;
    used_table* m_used_regions = nullptr;
    smart_ptr<bitmap_info> m_bitmap;
    int m_bytes_per_pixel;
    unsigned char* m_locked_pixels = nullptr;
    int m_columns = 0;
    int m_rows = 0;
};

} // namespace swfplayer
