// The GL driver's 2D pass: images, rectangles and lines in screen coordinates.
#include "CCommonGLDriverShared.h"

#include "scene/CBatchBuffer.h"
#include "video/GLCheck.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace video {

using namespace commongl;

// The 2D pass --------------------------------------------------------------------------

bool CCommonGLDriver::beginScene2D()
{
    // Draws queued so far were made for the 3D material and matrices, so they go out before either
    // changes.
    flush();
    Batching2DWasOn = getOption(EDO_BATCHING);
    // Every quad is meant for the dynamic batch, so batching is forced on; the qualified call goes
    // past this class's own setOption. endScene2D turns it off again if it was off before.
    CNullDriver::setOption(EDO_BATCHING, true);

    // There is one saved set, and endScene2D reads it back by these indices, so 2D passes must
    // come in pairs and cannot nest.
    Saved3DMatrices[0] = Matrices[ETS_PROJECTION];
    Saved3DMatrices[1] = Matrices[ETS_WORLD];
    Saved3DMatrices[2] = Matrices[ETS_VIEW];
    // These are set before enter2DMode, which then marks every matrix for loading; once in 2D, a
    // change of the world matrix would not mark it.
    setTransform(ETS_VIEW, core::IdentityMatrix);
    setTransform(ETS_WORLD, core::IdentityMatrix);
    setTransform(ETS_TEXTURE_0, core::IdentityMatrix);
    setTransform(ETS_TEXTURE_1, core::IdentityMatrix);
    enter2DMode();

    SMaterial material;
    material.setFlag(EMF_LIGHTING, false);
    material.setFlag(EMF_ZBUFFER, false);
    material.setFlag(EMF_BACK_FACE_CULLING, false);
    material.setEmissiveColor(SColor(0, 0, 0, 0));
    set2DMaterial(material);
    ResetRenderStates = true;

    // Pixels: origin top-left, y down, pixel centres 0.375 inside.
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    const f32 w = f32(size.Width), h = f32(size.Height);
    core::matrix4 projection;
    projection.makeIdentity();
    // Maps x to 2(x + 0.375)/w - 1 and y to 1 - 2(y + 0.375)/h. With a 100 by 100 target, pixel
    // (0, 0) lands on (-0.9925, 0.9925) and (50, 50) on (0.0075, -0.0075).
    projection[0] = 2.0f / w;
    projection[5] = -2.0f / h;
    // Together with element 14 this puts the quads' z of 0 at depth 0.5, inside the clip range.
    projection[10] = 0.5f;
    projection[12] = -1.0f + 0.75f / w;
    projection[13] = 1.0f - 0.75f / h;
    projection[14] = 0.5f;
    setTransform(ETS_PROJECTION, projection);
    return true;
}

bool CCommonGLDriver::endScene2D()
{
    // The last quads still need the 2D material, matrices and mode, so they are drawn before any
    // of these is put back.
    flush();
    if (!Batching2DWasOn)
        CNullDriver::setOption(EDO_BATCHING, false);
    // Back in 3D mode first, so that restoring the world matrix below marks it for loading.
    leave2DMode();
    setTransform(ETS_WORLD, Saved3DMatrices[1]);
    setTransform(ETS_VIEW, Saved3DMatrices[2]);
    setTransform(ETS_PROJECTION, Saved3DMatrices[0]);
    return true;
}

// Changes the caller's material as well as the driver's state. The type and flags are rewritten
// only if lighting, depth test, depth write or culling is on; a material with all four off is
// taken as it stands.
void CCommonGLDriver::set2DMaterial(SMaterial& material)
{
    if (material.getFlags() & (EMF_LIGHTING | EMF_ZBUFFER | EMF_ZWRITE_ENABLE | EMF_BACK_FACE_CULLING)) {
        const bool alpha = material.getFlags() & (EMF_2D_USE_VERTEX_ALPHA | EMF_2D_USE_TEXTURE_ALPHA);
        material.setMaterialType(alpha ? EMT_2D_ALPHA : EMT_SOLID);
        material.setFlag(EMF_ZBUFFER, false);
        material.setFlag(EMF_ZWRITE_ENABLE, false);
        material.setFlag(EMF_LIGHTING, false);
        material.setFlag(EMF_COLOR_MATERIAL, true);
        material.setFlag(EMF_BACK_FACE_CULLING, false);
    }
    // A material that batches with the current one is not set again, so quads already queued can
    // share a draw with those to come.
    if (!isSameBatchMaterial(material, getCurrentMaterial())) {
        flush();
        setMaterial(material);
    }
}

// The vertex components the batch carries follow from its material, so this runs after each change
// of texture, flag or type made directly in that material.
void CCommonGLDriver::updateBatchMask()
{
    const u32 mask = scene::CBatchBuffer::getMaterialVertexMask(this, DynamicBatch->getMaterial());
    if (mask != DynamicBatch->getComponentMask())
        DynamicBatch->commitMaterialChanges(mask);
}

void CCommonGLDriver::set2DTexture(const ITexture* texture, bool useAlphaChannel)
{
    SMaterial& material = DynamicBatch->getMaterial();
    // Quads with the same texture and alpha use stay in one batch. Drawing image, rectangle, image
    // flushes at each switch, even if both images share a texture, because rectangles set a null
    // one.
    if (material.getTexture(0) == texture && material.getFlag(EMF_2D_USE_TEXTURE_ALPHA) == useAlphaChannel)
        return;
    // The batch's material is edited in place below, so quads already queued must be drawn with
    // the old one first.
    if (getOption(EDO_BATCHING))
        flush();
    material.setTexture(0, const_cast<ITexture*>(texture));
    // Comes after setTexture because it also recomputes the vertex mask, which has to see the new
    // texture.
    set2DAlphaFlag(EMF_2D_USE_TEXTURE_ALPHA, useAlphaChannel);
}

void CCommonGLDriver::set2DUseVertexAlpha(bool useVertexAlpha)
{
    if (DynamicBatch->getMaterial().getFlag(EMF_2D_USE_VERTEX_ALPHA) == useVertexAlpha)
        return;
    if (getOption(EDO_BATCHING))
        flush();
    set2DAlphaFlag(EMF_2D_USE_VERTEX_ALPHA, useVertexAlpha);
}

// Does not flush; callers do so first. The type depends on both flags: turning texture alpha off
// while vertex alpha is on keeps EMT_2D_ALPHA.
void CCommonGLDriver::set2DAlphaFlag(E_MATERIAL_FLAG flag, bool on)
{
    SMaterial& material = DynamicBatch->getMaterial();
    material.setFlag(flag, on);
    const bool alpha = material.getFlags() & (EMF_2D_USE_VERTEX_ALPHA | EMF_2D_USE_TEXTURE_ALPHA);
    material.setMaterialType(alpha ? EMT_2D_ALPHA : EMT_SOLID);
    updateBatchMask();
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
                                  bool useAlphaChannelOfTexture)
{
    set2DTexture(texture, useAlphaChannelOfTexture);
    // An inverted source rectangle gives a mirrored image of normal size: a source from x 32 to x
    // 0 makes a destination 32 wide whose u runs backwards.
    const core::rect<s32> dest(
        destPos, core::dimension2d<s32>(std::abs(sourceRect.getWidth()), std::abs(sourceRect.getHeight())));
    const SColor colors[4] = { color, color, color, color };
    draw2DRectangle(dest, sourceRect, colors, clipRect);
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                                  const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                                  s32 kerningWidth, const core::rect<s32>* clipRect, SColor color,
                                  bool useAlphaChannelOfTexture)
{
    if (!texture)
        return;
    set2DTexture(texture, useAlphaChannelOfTexture);
    const SColor colors[4] = { color, color, color, color };
    core::position2d<s32> target = pos;
    // With widths 10 and 12, kerning 1 and a start at x 100, the second sprite is at 111 and a
    // third at 124. A skipped index takes up no space.
    for (u32 i = 0; i < indices.size(); ++i) {
        // Indices outside the rectangle list are skipped, not read.
        if (indices[i] < 0 || u32(indices[i]) >= sourceRects.size())
            continue;
        const core::rect<s32>& source = sourceRects[u32(indices[i])];
        if (source.getWidth() < 0 || source.getHeight() < 0)
            return;
        const core::rect<s32> dest(target, core::dimension2d<s32>(source.getWidth(), source.getHeight()));
        draw2DRectangle(dest, source, colors, clipRect);
        target.X += source.getWidth() + kerningWidth;
    }
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                                  const SColor* colors, bool useAlphaChannelOfTexture)
{
    if (!texture)
        return;
    set2DTexture(texture, useAlphaChannelOfTexture);
    const SColor white[4] = { SColor(255, 255, 255, 255), SColor(255, 255, 255, 255), SColor(255, 255, 255, 255),
                              SColor(255, 255, 255, 255) };
    draw2DRectangle(destRect, sourceRect, colors ? colors : white, clipRect);
}

void CCommonGLDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
    // Vertex alpha stays as set2DUseVertexAlpha left it, and so decides alone whether the type is
    // EMT_2D_ALPHA or EMT_SOLID.
    set2DTexture(nullptr, false);
    const SColor colors[4] = { color, color, color, color };
    draw2DRectangle(pos, core::rect<s32>(0, 0, 0, 0), colors, clip);
}

void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& pos, SColor topLeft, SColor bottomLeft, SColor topRight,
                                      SColor bottomRight, const core::rect<s32>* clip)
{
    set2DTexture(nullptr, false);
    // The array runs around the quad, so the last two parameters change places.
    const SColor colors[4] = { topLeft, bottomLeft, bottomRight, topRight };
    draw2DRectangle(pos, core::rect<s32>(0, 0, 0, 0), colors, clip);
}

void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                                      const SColor* colors, const core::rect<s32>* clipRect)
{
    core::rect<s32> dest = destRect;
    core::rect<f32> uv(0.0f, 0.0f, 0.0f, 0.0f);
    // The texture comes from the current material, not from a parameter, so callers choose it with
    // set2DTexture first.
    const ITexture* texture = getCurrentMaterial().getTexture(0);
    if (!texture) {
        if (clipRect) {
            // Clamped into the clip; a rectangle outside shrinks to a line or point.
            core::rect<s32>& r = dest;
            r.LowerRightCorner.X = std::min(r.LowerRightCorner.X, clipRect->LowerRightCorner.X);
            r.LowerRightCorner.Y = std::min(r.LowerRightCorner.Y, clipRect->LowerRightCorner.Y);
            r.UpperLeftCorner.X = std::max(r.UpperLeftCorner.X, clipRect->UpperLeftCorner.X);
            r.UpperLeftCorner.Y = std::max(r.UpperLeftCorner.Y, clipRect->UpperLeftCorner.Y);
            // Pulls the corner back when the rectangle misses the clip: x 50 to 80 against a clip
            // ending at 40 becomes 40 to 40, which covers no pixels.
            r.UpperLeftCorner.X = std::min(r.UpperLeftCorner.X, r.LowerRightCorner.X);
            r.UpperLeftCorner.Y = std::min(r.UpperLeftCorner.Y, r.LowerRightCorner.Y);
        }
    } else {
        const core::dimension2d<s32>& size = texture->getOriginalSize();
        const f32 w = f32(size.Width), h = f32(size.Height);
        // Source pixels become fractions of the original size: 16 to 48 of a 64-pixel width gives
        // u 0.25 to 0.75.
        uv = core::rect<f32>(f32(sourceRect.UpperLeftCorner.X) / w, f32(sourceRect.UpperLeftCorner.Y) / h,
                             f32(sourceRect.LowerRightCorner.X) / w, f32(sourceRect.LowerRightCorner.Y) / h);
        if (isRenderTarget(texture)) {
            // Render targets hold their rows bottom-up.
            uv.UpperLeftCorner.Y = 1.0f - uv.UpperLeftCorner.Y;
            uv.LowerRightCorner.Y = 1.0f - uv.LowerRightCorner.Y;
        }
        // Cuts the texture coordinates along with the destination, so the visible part keeps its
        // scale; false means nothing is left to draw.
        if (clipRect && !clip(dest, uv, *clipRect, nullptr))
            return;
    }
    drawQuads(dest, uv, colors);
}

// The quad's vertices: bottom-right, top-right, bottom-left, top-left.
void CCommonGLDriver::drawQuads(const core::rect<s32>& dest, const core::rect<f32>& uv, const SColor* colors)
{
    // Both triangles share the edge from top-right to bottom-left and wind the same way.
    static const u16 indices[6] = { 0, 1, 2, 2, 1, 3 };
    const f32 x0 = f32(dest.UpperLeftCorner.X), y0 = f32(dest.UpperLeftCorner.Y);
    const f32 x1 = f32(dest.LowerRightCorner.X), y1 = f32(dest.LowerRightCorner.Y);
    const f32 u0 = uv.UpperLeftCorner.X, v0 = uv.UpperLeftCorner.Y;
    const f32 u1 = uv.LowerRightCorner.X, v1 = uv.LowerRightCorner.Y;
    // Colours arrive as top-left, bottom-left, bottom-right, top-right, so they are picked by
    // corner and not by vertex number.
    QuadVertices[0] = { x1, y1, 0.0f, u1, v1, colors[2] };
    QuadVertices[1] = { x1, y0, 0.0f, u1, v0, colors[3] };
    QuadVertices[2] = { x0, y1, 0.0f, u0, v1, colors[1] };
    QuadVertices[3] = { x0, y0, 0.0f, u0, v0, colors[0] };
    drawVertexPrimitiveList(&QuadArrays, indices, 0, 4, 2, EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES, EIT_16BIT,
                            nullptr);
}

// Lines bypass the batch and are drawn at once, so the states, matrices and arrays that a batched
// draw would set up are prepared here.
void CCommonGLDriver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color)
{
    set2DTexture(nullptr, false);
    // Quads queued before the line stay before it.
    flush();
    setRenderStates2DMode();
    countDraw(1, true);
    applyMatricesChanges(false);
    // With only positions enabled, the colour comes from glColor for both ends.
    setupArrayEnables(EVA_POSITION);
    glColor(color);
    // A local array is enough, since glDrawArrays reads client memory before it returns.
    const GLfloat points[6] = { f32(start.X), f32(start.Y), 0.0f, f32(end.X), f32(end.Y), 0.0f };
    GL_CHECK(glVertexPointer(3, GL_FLOAT, 0, points));
    GL_CHECK(glDrawArrays(GL_LINES, 0, 2));
}

} // namespace video
} // namespace engine
