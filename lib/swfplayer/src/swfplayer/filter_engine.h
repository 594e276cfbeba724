#pragma once
// A software raster engine for bitmap filters: a copy, and a horizontal and a
// vertical Gaussian pass over rectangles of alpha or RGBA bytes, which the
// glyph atlas uses to blur and glow glyph images. It is also an atlas of its
// own that could hold filtered images of clips: a clip with filters asks
// s_instance to draw it from there first. Nothing in the player makes an
// engine, so s_instance stays null unless the host installs one.

#include "base/hash.h"
#include "swfplayer/rect.h"
#include "swfplayer/texture_cache.h"

namespace swfplayer {

class character;
struct filter;

class filter_engine : public texture_cache
{
public:
    // A rectangle of a byte buffer; x is counted in bytes within a row.
    struct raster
    {
        unsigned char* data;
        int x;
        int y;
        int width;
        int height;
        int pitch;
        int bytes_per_pixel;
    };

    // A pass reads src and writes dst over the area of src's size.
    struct params
    {
        const swfplayer::filter* filter;
        raster src;
        raster dst;
    };

    // The widest blur: 2 x 127 + 1 weights.
    static constexpr int MAX_RADIUS = 127;

    // An RGBA atlas of that size for the cached images.
    filter_engine(int width, int height);
    ~filter_engine();

    // Copies src's rows into dst's rectangle.
    static void copy(const raster& src, raster& dst);
    // Runs the filter from src into dst; the result is described by dst
    // afterwards (the rasters trade places between passes). Blur runs its
    // two passes, glow leaves an empty dst, drop shadow copies.
    static void apply(params& p);
    // One Gaussian pass along rows (blur_x) or along columns (blur_y); weights
    // beyond the raster's edge are dropped, so edges darken. A radius above
    // MAX_RADIUS is taken as MAX_RADIUS; a size above 0 but below 1 (radius
    // 0) copies, a size of 0 or less writes nothing.
    static void apply_blur_h(params& p);
    static void apply_blur_v(params& p);

    // The normalised Gaussian weights of a pass of that blur size (radius
    // the size truncated, at most MAX_RADIUS; sigma half the radius) into
    // weights, 2 r + 1 of them; answers r, 0 for sizes below 1.
    static int gaussian_kernel(float blur, float* weights);

    // Draws ch from its cached image with its world matrix and colour
    // transform; false when it has none or is the one being rendered.
    bool display_cached(character* ch);
    // Takes a region for ch's image of bounds (twips) in the atlas; false
    // when the atlas has no room.
    bool add_cached(character* ch, const rect& bounds);
    // The character whose image is being built, refused by display_cached.
    void set_rendering(character* ch) { m_rendering = ch; }

    static filter_engine* s_instance;

private:
    struct cache_entry
    {
        character* ch;
        rect bounds;
        region* atlas_region;
    };
    typedef hash<character*, cache_entry> cache_table;

    cache_table* m_cache = nullptr;
    character* m_rendering = nullptr;
};

} // namespace swfplayer
