// COrvixGraphicsGL: the batch of textured quads, one region per (texture,
// colour) pair.
#include "System/COrvixGraphicsGL.h"

#include <cassert>
#include <cstring>

namespace orvix {

// m_indices also serves single quads drawn without batching, so this must have run before any
// textured draw. The largest index is 4 x 511 + 3 = 2047, well inside GLushort.
void COrvixGraphicsGL::ResetRegions()
{
    for (int q = 0; q < kQuadsPerRegion; ++q) {
        const GLushort first = static_cast<GLushort>(4 * q);
        const GLushort quad[6] = { first, GLushort(first + 3), GLushort(first + 2),
                                   first, GLushort(first + 2), GLushort(first + 1) };
        std::memcpy(&m_indices[6 * q], quad, sizeof(quad));
    }
    m_regionCount = 0;
}

COrvixGraphicsGL::Region& COrvixGraphicsGL::RegionFor(GLuint texture, uint32_t color)
{
    for (int i = 0; i < m_regionCount; ++i) {
        Region& region = m_regions[i];
        if (region.texture != texture || region.color != color)
            continue;
        if (region.quadCount < kQuadsPerRegion)
            return region;
        // Full: what is batched goes out first, its depths keep the order.
        RenderRegions();
        // RenderRegions has set m_regionCount to 0, so the search ends here and the pair starts
        // again in region 0.
        break;
    }
    if (m_regionCount == kBatchRegions)
        RenderRegions();
    Region& region = m_regions[m_regionCount++];
    region.texture = texture;
    region.color = color;
    region.quadCount = 0;
    return region;
}

// Copies the four corners and texture coordinates, so the caller's arrays may be locals; with
// quadCount at 2 they go to vertices 8 to 11.
void COrvixGraphicsGL::AddRegion(GLuint texture, uint32_t color, const GLTvec3D* corners, const GLTvertexUV* texCoords)
{
    Region& region = RegionFor(texture, color);
    assert(region.quadCount < kQuadsPerRegion);
    std::memcpy(&region.vertices[4 * region.quadCount], corners, 4 * sizeof(GLTvec3D));
    std::memcpy(&region.texCoords[4 * region.quadCount], texCoords, 4 * sizeof(GLTvertexUV));
    ++region.quadCount;
}

void COrvixGraphicsGL::RenderRegions()
{
    for (int i = 0; i < m_regionCount; ++i) {
        const Region& region = m_regions[i];
        DrawTextured(region.texture, region.color, region.vertices, region.texCoords, region.quadCount);
    }
    // Dropping the count is enough: glDrawElements has read the client arrays by the time it
    // returns, so the regions can be overwritten.
    m_regionCount = 0;
}

} // namespace orvix
