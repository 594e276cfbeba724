/*
 * Draws one fill's strip and then its separate triangles, setting the style anew for each; a
 * vertex takes two floats, so half the array size is the vertex count.
 */
#include "swfplayer/mesh.h"

#include "swfplayer/base_fill_style.h"
#include "swfplayer/render.h"

namespace swfplayer {

namespace {

const int FILL_SIDE = 0;

} // namespace

void mesh::display(const base_fill_style& style, float ratio) const
{
    if (!m_triangle_strip.empty() && style.apply(FILL_SIDE, ratio))
        render::draw_mesh_strip(m_triangle_strip.begin(), m_triangle_strip.size() / 2);
    if (!m_triangle_list.empty() && style.apply(FILL_SIDE, ratio))
        render::draw_triangle_list(m_triangle_list.begin(), m_triangle_list.size() / 2);
}

} // namespace swfplayer
