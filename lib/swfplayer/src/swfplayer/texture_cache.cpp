/*
 * Hands out cell-aligned regions of one texture and tracks which are free, which are occupied and
 * which was used longest ago. A new image takes a free region or, failing that, an evicted one,
 * and is then entered under its key; its pixels are written between lock_for_writing() and
 * unlock(). The free list and the table both point into the one cell array, so that array must not
 * be resized while they hold regions.
 */
#include "swfplayer/texture_cache.h"

#include "base/image_rgba.h"
#include "swfplayer/bitmap_glyph_provider.h"
#include "swfplayer/bitmap_glyph_texture_cache.h"
#include "swfplayer/bitmap_info.h"
#include "swfplayer/glyph_provider.h"
#include "swfplayer/glyph_texture_cache.h"
#include "swfplayer/player_context.h"
#include "swfplayer/rect.h"
#include "swfplayer/render.h"
#include "swfplayer/render_handler.h"

#include <cassert>

namespace swfplayer {

namespace {

// A missing handler or image gives an empty bitmap, because the constructor dereferences the
// result at once.
bitmap_info* create_texture(int width, int height, int bytes_per_pixel, bool render_target)
{
    if (bytes_per_pixel == 1)
        return render::create_bitmap_info_alpha(width, height, nullptr);
    if (render_target) {
        render_handler* handler = get_render_handler();
        return handler ? handler->create_bitmap_info_target(width, height) : render::create_bitmap_info_empty();
    }
    image_rgba* image = create_rgba(width, height);
    if (!image)
        return render::create_bitmap_info_empty();
    if (image->data())
        std::memset(image->data(), 0, size_t(image->pitch()) * image->height());
    bitmap_info* bitmap = render::create_bitmap_info_rgba(image);
    delete image;
    return bitmap;
}

} // namespace

texture_cache::texture_cache(int width, int height, int bytes_per_pixel, bool render_target)
    : m_bytes_per_pixel(bytes_per_pixel)
{
    // Rounds both sizes in place, so the texture is requested in whole cells.
    get_region_size_requirement(width, height);
    m_bitmap = create_texture(width, height, bytes_per_pixel, render_target);
    m_bitmap->set_writable();
    reset();
}

texture_cache::~texture_cache()
{
    // Deletes the table. The bitmap, whose size reset() reads, is still alive here, since members
    // are destroyed after this body.
    reset();
}

void texture_cache::get_region_size_requirement(int& width, int& height)
{
    // 1 and 8 give 8, and 9 gives 16 / 8 * 8 = 16; the first test lifts zero and negative sizes to
    // 8.
    auto align = [](int v) { return v < CELL ? CELL : (v + CELL - 1) / CELL * CELL; };
    width = align(width);
    height = align(height);
}

void texture_cache::reset()
{
    delete m_used_regions;
    m_used_regions = nullptr;
    m_free_regions.clear();
    m_stamp_counter = 0;
    m_columns = m_bitmap->get_width() / CELL;
    m_rows = m_bitmap->get_height() / CELL;
    const int cells = m_columns * m_rows;
    // Without a whole cell the free list stays empty, and both searches return null.
    if (cells <= 0)
        return;
    // Entries left from before may stay: a cell's entry is written again before it goes on the
    // free list.
    if (m_regions.size() != cells) {
        m_regions.clear();
        m_regions.resize(cells);
    }
    m_regions[0] = region{ 0, m_columns, m_rows };
    m_free_regions.push_back(&m_regions[0]);
}

void texture_cache::remove_free(int index)
{
    m_free_regions.remove(index);
}

void texture_cache::cell_of(const region* r, int* column, int* row) const
{
    // Cells are numbered row by row: with 32 columns, index 70 is column 6, row 2.
    const int index = index_of(r);
    assert(index >= 0 && index < m_regions.size());
    *column = index % m_columns;
    *row = index / m_columns;
    assert(*column + r->width <= m_columns && *row + r->height <= m_rows);
}

texture_cache::region* texture_cache::find_available_region(int width, int height)
{
    const int w = width / CELL;
    const int h = height / CELL;
    int best = -1;
    for (int i = 0; i < m_free_regions.size(); ++i) {
        const region* r = m_free_regions[i];
        if (r->width < w || r->height < h)
            continue;
        // Being narrower or lower than the best so far is enough, so list order counts: for a 1 x
        // 1 request, 2 x 5 followed by 4 x 3 ends with 4 x 3.
        if (best < 0 || r->width < m_free_regions[best]->width || r->height < m_free_regions[best]->height)
            best = i;
    }
    if (best < 0)
        return nullptr;
    region* found = m_free_regions[best];
    remove_free(best);
    if (found->width > w || found->height > h)
        subdivide_region(found, w, h);
    return found;
}

// The region returned is in neither the table nor the free list and keeps its old stamp until the
// caller enters it.
texture_cache::region* texture_cache::find_used_region(int width, int height)
{
    if (!m_used_regions)
        return nullptr;
    const int w = width / CELL;
    const int h = height / CELL;
    const key* oldest_key = nullptr;
    region* oldest = nullptr;
    for (const used_table::entry& e : *m_used_regions) {
        region* r = e.second;
        if (r->width < w || r->height < h)
            continue;
        if (!oldest || r->stamp < oldest->stamp) {
            oldest = r;
            oldest_key = &e.first;
        }
    }
    if (!oldest)
        return nullptr;
    // The key is copied first, since oldest_key points into the entry being erased.
    m_used_regions->erase(key(*oldest_key));
    if (oldest->width > w || oldest->height > h)
        subdivide_region(oldest, w, h);
    return oldest;
}

// Example with 32 columns: cutting a 10 x 6 region at index 0 to 4 x 2 frees a 6 x 2 piece at
// index 4 and a 10 x 4 piece at index 2 * 32 = 64. Both indices lie inside the old region, so no
// other region's entry is overwritten.
void texture_cache::subdivide_region(region* r, int width, int height)
{
    assert(width <= r->width && height <= r->height);
    const int index = index_of(r);
    if (r->width - width > 0) {
        region* right = &m_regions[index + width];
        *right = region{ 0, r->width - width, height };
        m_free_regions.push_back(right);
    }
    if (r->height - height > 0) {
        region* bottom = &m_regions[index + height * m_columns];
        *bottom = region{ 0, r->width, r->height - height };
        m_free_regions.push_back(bottom);
    }
    // Shrunk last, because both pieces are measured from the old size.
    r->width = width;
    r->height = height;
}

void texture_cache::get_region_bounds(const region* r, rect& bounds) const
{
    int column = 0;
    int row = 0;
    cell_of(r, &column, &row);
    // The maxima are the far edges: column 2 and width 3 span 16 to 40.
    bounds.m_x_min = float(column * CELL);
    bounds.m_x_max = bounds.m_x_min + float(r->width * CELL);
    bounds.m_y_min = float(row * CELL);
    bounds.m_y_max = bounds.m_y_min + float(r->height * CELL);
}

texture_cache::region* texture_cache::find_region(const key& k) const
{
    region* found = nullptr;
    if (m_used_regions)
        m_used_regions->get(k, &found);
    return found;
}

void texture_cache::enter(const key& k, region* r)
{
    // A key entered again would orphan its first region: neither free nor
    // evictable, its cells lost until the next reset.
    assert(!find_region(k) && "atlas key entered twice");
    if (!m_used_regions)
        m_used_regions = new used_table;
    stamp(r);
    m_used_regions->set(k, r);
}

unsigned char* texture_cache::lock_for_writing()
{
    // Several images can be written under one lock: the buffer is returned as it is, earlier
    // pixels included.
    if (m_locked_pixels)
        return m_locked_pixels;
    m_locked_pixels = m_bitmap->lock();
    // The count covers entered regions only, so an empty atlas must be locked before its first
    // region is entered, or this clear is skipped.
    if (m_locked_pixels && get_used_count() == 0)
        std::memset(m_locked_pixels, 0, size_t(get_pitch()) * m_bitmap->get_height());
    return m_locked_pixels;
}

int texture_cache::get_pitch() const
{
    return m_bitmap->get_width() * m_bytes_per_pixel;
}

unsigned char* texture_cache::region_pixels(const region* r) const
{
    assert(m_locked_pixels);
    int column = 0;
    int row = 0;
    cell_of(r, &column, &row);
    // With 256 pixels of 4 bytes a row, column 3, row 2 is at 16 * 1024 + 24 * 4 = 16480.
    return m_locked_pixels + size_t(row * CELL) * get_pitch() + size_t(column * CELL) * m_bytes_per_pixel;
}

// Width and height are pixels here, not cells. Each row is cleared separately, since the bytes
// between them belong to neighboring regions.
void texture_cache::clear_region(const region* r, int width, int height)
{
    unsigned char* pixels = region_pixels(r);
    for (int y = 0; y < height; ++y)
        std::memset(pixels + size_t(y) * get_pitch(), 0, size_t(width) * m_bytes_per_pixel);
}

void texture_cache::unlock_all(player_context* context)
{
    if (!context)
        return;
    if (glyph_provider* provider = context->get_glyph_provider()) {
        if (glyph_texture_cache* atlas = provider->get_atlas())
            atlas->unlock();
    }
    if (bitmap_glyph_provider* provider = context->get_bitmap_glyph_provider()) {
        if (bitmap_glyph_texture_cache* atlas = provider->get_atlas())
            atlas->unlock();
    }
}

void texture_cache::unlock()
{
    // Makes the call harmless for an atlas that was not written to, which unlock_all() relies on.
    if (!m_locked_pixels)
        return;
    m_bitmap->unlock();
    m_locked_pixels = nullptr;
}

} // namespace swfplayer
