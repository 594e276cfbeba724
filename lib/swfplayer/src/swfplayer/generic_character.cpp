/*
 * Takes the point from the parent's coordinates into its own before the definition hit-tests it;
 * an invisible character neither draws nor runs its display callback.
 */
#include "swfplayer/generic_character.h"

#include "swfplayer/point.h"

namespace swfplayer {

character* generic_character::get_topmost_mouse_entity(float x, float y)
{
    point local;
    get_matrix().transform_by_inverse(&local, point(x, y));
    return m_def->point_test_local(local.m_x, local.m_y) ? this : nullptr;
}

void generic_character::display()
{
    if (!is_visible())
        return;
    m_def->display(this);
    do_display_callback();
}

} // namespace swfplayer
