#pragma once
// The overlay's 2D layer on OpenGL ES 1.1: fixed-function, 16.16 fixed-point
// vertices, drawing into whatever context is current. BeginDraw2D(320, 480)
// maps the 480 x 320 landscape screen onto the 320 x 480 portrait
// framebuffer: overlay (x, y) lands on framebuffer pixel (320 - y, x) from
// its top left, or (y, 480 - x) when ovq_isLandscapeRight is set.
//
// Textured quads may be batched: collected per (texture, colour) pair and
// drawn at EndDraw2D with one draw call a pair. Every primitive then takes a
// depth that grows through the frame, and the depth test keeps later ones in
// front whatever order the pairs are drawn in. A frame that outgrows the
// batch (32 pairs, 512 quads a pair) draws it early and goes on.
//
// Drawing allocates nothing; the batch storage (about 1.3 MB) is part of the
// object, so make it on the heap.
//
// COrvixGraphicsGL.cpp holds the frame, clipping and untextured shapes;
// COrvixGraphicsGL_Region.cpp textured regions with their clipping and
// reflection; COrvixGraphicsGL_Batch.cpp the batch of textured quads;
// COrvixGraphicsGL_Transform.cpp scaling, rotation and the 3D projection.

#include "System/COrvixGraphics.h"

#include <GLES/gl.h>

namespace orvix {

struct GLTvec3D
{
    GLfixed x, y, z;
};

struct GLTvertexUV
{
    GLfixed u, v;
};

// Both go to the GL as tightly packed arrays.
static_assert(sizeof(GLTvec3D) == 3 * sizeof(GLfixed) && sizeof(GLTvertexUV) == 2 * sizeof(GLfixed));

class COrvixGraphicsGL : public COrvixGraphics
{
public:
    static constexpr int kScreenWidth = 480;
    static constexpr int kScreenHeight = 320;
    static constexpr int kBatchRegions = 32;
    static constexpr int kQuadsPerRegion = 512;
    // The depth step of one primitive while batching (1/256 in 16.16).
    static constexpr GLfixed kDepthStep = 0x100;

    COrvixGraphicsGL();

    // Clip rectangles are not clamped to the screen.
    void SetClip(int x, int y, int w, int h) override;
    void ResetClip() override;
    void DrawRegion(COrvixImage* image, int srcX, int srcY, int w, int h, int transform, int x, int y,
                    uint32_t anchor) override;
    void DrawRegion_NoClip_NoTranslat(COrvixImage* image, int srcX, int srcY, int w, int h, int transform, int x, int y,
                                      uint32_t anchor) override;
    void FillRect(int x, int y, int w, int h) override;
    // One line between the pixel centres in m_color.
    void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override;
    // Not clipped, at depth 0.
    void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) override;

    // Opens a frame: pushes both matrices (the screen's mapping), empties the
    // batch, sets m_color to white. The overlay passes 320, 480.
    void BeginDraw2D(int width, int height) override;
    // Draws the batch and pops both matrices.
    void EndDraw2D() override;
    // Closes and reopens the frame (drawing what was batched unscaled), then
    // scales by (sx, sy) around (cx, cy); the clip keeps its place on screen.
    void BeginScale(float sx, float sy, int cx, int cy) override;
    // Closes and reopens the frame and puts back the clip from BeginScale.
    void EndScale() override;
    // The same scale on the current matrix, without closing the frame.
    void BeginScaleIn3D(float sx, float sy, int cx, int cy) override;
    void EndScaleIn3D() override;
    // Takes effect at the next BeginDraw2D.
    void EnableBatch(bool enable) override;
    // Closes the frame and switches batching off; a perspective of 60
    // degrees vertically at 2:3 with the screen's turn. EndDraw3D reopens a
    // 2D frame.
    void BeginDraw3D() override;
    void EndDraw3D() override;
    void Translate3D(float x, float y, float z) override;
    // Rotates what is drawn immediately (not batched quads) around (cx, cy).
    void BeginRotate(float degrees, int cx, int cy) override;
    void EndRotate() override;

    // Appends one quad to the batch region of its (texture, colour) pair.
    void AddRegion(GLuint texture, uint32_t color, const GLTvec3D* corners, const GLTvertexUV* texCoords);
    // Draws every region in order of creation and empties the batch.
    void RenderRegions();
    // Fills the shared index array and empties the batch.
    void ResetRegions();

    GLfixed GetDepth() const { return m_depth; }
    int GetRegionCount() const { return m_regionCount; }

private:
    struct Region
    {
        GLTvec3D vertices[kQuadsPerRegion * 4];
        GLTvertexUV texCoords[kQuadsPerRegion * 4];
        GLuint texture;
        int quadCount;
        uint32_t color;
    };

    // The region of the pair with room for one more quad, drawing the batch
    // first when it is full.
    Region& RegionFor(GLuint texture, uint32_t color);
    // Takes the depth for the next primitive and advances it while batching.
    GLfixed NextDepth();
    // In m_color, texturing off, at the vertices' own depth.
    void DrawUntextured(GLenum mode, const GLfixed* vertices, int count, const GLushort* indices);
    // Draws quads (corners top-left, bottom-left, bottom-right, top-right)
    // of one texture in the colour, its alpha divided by alphaDivisor.
    void DrawTextured(GLuint texture, uint32_t color, const GLTvec3D* corners, const GLTvertexUV* texCoords,
                      int quadCount, int alphaDivisor = 1);
    void SetUpProjection(int width, int height);

    Region m_regions[kBatchRegions];
    int m_regionCount = 0;
    // Quad q: 4q, 4q + 3, 4q + 2, 4q, 4q + 2, 4q + 1.
    GLushort m_indices[kQuadsPerRegion * 6];
    bool m_bBatch = false;
    bool m_bBatching = false; // m_bBatch as it was at BeginDraw2D
    GLfixed m_depth = 0;
    float m_scaleX = 1, m_scaleY = 1;
    float m_scaleOffsetX = 0, m_scaleOffsetY = 0;
};

} // namespace orvix
