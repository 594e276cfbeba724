/*
 * Places a bitmap as a rectangle with its corner at the origin. Hit tests and drawing both take
 * their extent from get_bound, so they cannot disagree about the size.
 */
#include "swfplayer/bitmap_character.h"

#include "swfplayer/bitmap_info.h"
#include "swfplayer/character.h"
#include "swfplayer/cxform.h"
#include "swfplayer/rect.h"
#include "swfplayer/render.h"

namespace swfplayer {

namespace {

const float TWIPS_PER_PIXEL = 20.0f;

} // namespace

bitmap_character::bitmap_character(player* owner, bitmap_info* bitmap)
    : bitmap_character_def(owner), m_bitmap_info(bitmap)
{
}

bitmap_character::~bitmap_character() = default;

// A bitmap of 100 by 50 pixels gives 2000 by 1000 twips; without a bitmap the rectangle is empty.
void bitmap_character::get_bound(rect* bound)
{
    const bool has_bitmap = m_bitmap_info != nullptr;
    bound->m_x_min = 0;
    bound->m_y_min = 0;
    bound->m_x_max = has_bitmap ? m_bitmap_info->get_width() * TWIPS_PER_PIXEL : 0;
    bound->m_y_max = has_bitmap ? m_bitmap_info->get_height() * TWIPS_PER_PIXEL : 0;
}

bool bitmap_character::point_test_local(float x, float y)
{
    rect bound;
    get_bound(&bound);
    return bound.point_test(x, y);
}

void bitmap_character::display(character* instance)
{
    rect coords;
    get_bound(&coords);
    rect uv;
    uv.m_x_max = 1;
    uv.m_y_max = 1;
    // Starting from opaque white makes the result the instance's colour transform alone.
    const rgba color = instance->get_world_cxform().transform(rgba(255, 255, 255, 255));
    render::draw_bitmap(instance->get_world_matrix(), m_bitmap_info.get_ptr(), coords, uv, color);
}

} // namespace swfplayer
