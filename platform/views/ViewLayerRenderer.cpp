/*
 * Walks a view tree depth first and turns what each view paints into textured triangles. fillRect,
 * drawImage and drawText work out premultiplied colours and texture coordinates and hand quads to
 * addQuad, which places them with m_toRoot and appends them to m_batch. flush issues the draw
 * call, so it has to run before anything the pending quads rely on changes: the texture, blending
 * or filter, the scissor box, the glyphs in the atlas. The current view's transform and alpha
 * travel in members, not parameters, so the order of steps in drawView matters.
 */
#include "platform/views/ViewLayerRenderer.h"

#include "platform/graphics/GlStateGuard.h"
#include "platform/graphics/GlTextures.h"
#include "platform/text/Utf8.h"
#include "platform/views/View.h"

#include "glesext/GlCheck.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The clamp keeps a product above 1, such as one with a large shade, from wrapping in the cast.
// Rounding is to the nearest step: 0.5 gives 127.5 and so 128.
uint8_t toByte(float channel)
{
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// A straight colour faded by alpha, premultiplied.
void premultiply(const Colour& c, float alpha, float out[4])
{
    // The colour channels are scaled by the faded alpha too, as the GL_ONE source factor in setUp
    // expects: red 1 at alpha 0.5 in a view faded to 0.5 gives (0.25, 0, 0, 0.25).
    const float a = c.a * alpha;
    out[0] = c.r * a;
    out[1] = c.g * a;
    out[2] = c.b * a;
    out[3] = a;
}

} // namespace

ViewLayerRenderer::ViewLayerRenderer(const TextMetrics& metrics) : m_metrics(metrics) { }

ViewLayerRenderer::~ViewLayerRenderer() = default;

void ViewLayerRenderer::draw(const View& root, int framebufferWidth, int framebufferHeight)
{
    const GlStateGuard kept;
    kept.disableAll();
    setUp(framebufferWidth, framebufferHeight);
    m_stats = FrameStats();
    drawView(root, AffineTransform::identity(), 1.0f, Clip());
    flush();
    // Comes after the flush, since a pending batch may still name a picture's texture and point to
    // its filter.
    m_images.collect();
}

void ViewLayerRenderer::warmUp(const View& root, int framebufferWidth, int framebufferHeight)
{
    constexpr int kDraws = 3;
    m_warmingUp = true;
    for (int i = 0; i < kDraws; ++i)
        draw(root, framebufferWidth, framebufferHeight);
    m_linearOnly = true;
    draw(root, framebufferWidth, framebufferHeight);
    // Left set, m_linearOnly would rule out nearest sampling in later frames and m_warmingUp would
    // keep their scissor box empty.
    m_linearOnly = false;
    m_warmingUp = false;
}

void ViewLayerRenderer::setUp(int width, int height)
{
    m_framebufferHeight = height;
    m_framebuffer = { 0.0f, 0.0f, float(width), float(height), true };
    m_visible = m_framebuffer;
    GL_CHECK(glViewport(0, 0, width, height));
    GL_CHECK(glEnable(GL_BLEND));
    GL_CHECK(glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    GL_CHECK(glEnable(GL_TEXTURE_2D));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE));
    GL_CHECK(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    // With a buffer bound, GL would take the pointers passed in flush as offsets into it, not as
    // addresses in m_batch.
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
    GL_CHECK(glEnableClientState(GL_VERTEX_ARRAY));
    GL_CHECK(glEnableClientState(GL_TEXTURE_COORD_ARRAY));
    GL_CHECK(glEnableClientState(GL_COLOR_ARRAY));
    GL_CHECK(glMatrixMode(GL_TEXTURE));
    GL_CHECK(glLoadIdentity());
    GL_CHECK(glMatrixMode(GL_PROJECTION));
    GL_CHECK(glLoadIdentity());
    // Bottom and top are given swapped, so y grows downwards, one unit to a pixel.
    GL_CHECK(glOrthof(0.0f, float(width), float(height), 0.0f, -1.0f, 1.0f));
    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    GL_CHECK(glLoadIdentity());
    // No generated texture is named 0, so the first quad of the frame sets the batch's texture and
    // filter pointer anew, and the pointer left from the last frame is not followed.
    m_batchTexture = 0;
    m_batchFilter = 0;
    // m_blending mirrors the glEnable(GL_BLEND) above; flush compares with it to leave out calls
    // that change nothing.
    m_batchBlends = m_blending = true;
    if (m_warmingUp) {
        GL_CHECK(glEnable(GL_SCISSOR_TEST));
        GL_CHECK(glScissor(0, 0, 0, 0));
    }
}

void ViewLayerRenderer::drawView(const View& view, const AffineTransform& parentToRoot, float parentAlpha,
                                 const Clip& clip)
{
    const float alpha = parentAlpha * view.alpha();
    // Subviews go with a hidden or fully faded view, as their alpha is a product that includes
    // this one.
    if (view.isHidden() || alpha <= 0.0f)
        return;
    const AffineTransform toRoot = AffineTransform::concat(view.toSuperview(), parentToRoot);
    // The painting methods and clipTo read these two members, and the recursion below overwrites
    // them. All that needs this view's values therefore happens before the subviews are visited,
    // and they are handed the local copies.
    m_toRoot = toRoot;
    m_alpha = alpha;
    ++m_stats.views;
    if (view.backgroundColour().a > 0.0f)
        fillRect(view.bounds(), view.backgroundColour());
    view.paint(*this);

    // The view's own background and content are drawn under the outer clip; its bounds cut only
    // the subviews.
    const Clip inner = view.clipsToBounds() ? clipTo(clip, view) : clip;
    if (view.clipsToBounds())
        applyClip(inner);
    for (const View* child : view.subviews())
        drawView(*child, toRoot, alpha, inner);
    // Views drawn after this one need the clip it was given. The flush in applyClip sends the
    // subviews' quads out under the inner box first.
    if (view.clipsToBounds())
        applyClip(clip);
}

// The outer clip cut to the box around the view's bounds in root points.
ViewLayerRenderer::Clip ViewLayerRenderer::clipTo(const Clip& outer, const View& view) const
{
    const ViewFrame b = view.bounds();
    const float xs[] = { b.x, b.x + b.width };
    const float ys[] = { b.y, b.y + b.height };
    // Starts inside out, so the first corner replaces all four sides.
    Clip clip{ INFINITY, INFINITY, -INFINITY, -INFINITY, true };
    // Two opposite corners would not do under rotation: a 10 x 10 square turned by 45 degrees has
    // them one above the other, which would give a box of no width.
    for (float x : xs) {
        for (float y : ys) {
            float rx, ry;
            m_toRoot.apply(x, y, rx, ry);
            clip.x0 = std::min(clip.x0, rx);
            clip.y0 = std::min(clip.y0, ry);
            clip.x1 = std::max(clip.x1, rx);
            clip.y1 = std::max(clip.y1, ry);
        }
    }
    // Boxes that do not meet leave x1 below x0 or y1 below y0; applyClip keeps the scissor size
    // from going negative then.
    if (outer.active) {
        clip.x0 = std::max(clip.x0, outer.x0);
        clip.y0 = std::max(clip.y0, outer.y0);
        clip.x1 = std::min(clip.x1, outer.x1);
        clip.y1 = std::min(clip.y1, outer.y1);
    }
    return clip;
}

void ViewLayerRenderer::applyClip(const Clip& clip)
{
    flush();
    // Rounded outwards to keep pixels the clip covers in part: 10.4 to 20.2 becomes 10 to 21.
    const Clip scissor{ std::floor(clip.x0), std::floor(clip.y0), std::ceil(clip.x1), std::ceil(clip.y1), true };
    m_visible = m_framebuffer;
    if (clip.active) {
        m_visible.x0 = std::max(m_visible.x0, scissor.x0);
        m_visible.y0 = std::max(m_visible.y0, scissor.y0);
        m_visible.x1 = std::min(m_visible.x1, scissor.x1);
        m_visible.y1 = std::min(m_visible.y1, scissor.y1);
    }
    // m_visible is already up to date, so a warm-up leaves out the same quads as a real frame,
    // while the empty scissor box from setUp stays.
    if (m_warmingUp)
        return;
    if (!clip.active) {
        GL_CHECK(glDisable(GL_SCISSOR_TEST));
        return;
    }
    const int x0 = static_cast<int>(scissor.x0), y0 = static_cast<int>(scissor.y0);
    const int x1 = static_cast<int>(scissor.x1), y1 = static_cast<int>(scissor.y1);
    GL_CHECK(glEnable(GL_SCISSOR_TEST));
    // glScissor measures from the bottom edge: in a framebuffer 480 high, a clip from y 100 to 180
    // starts at 480 - 180 = 300 and is 80 high. A negative size would be a GL error.
    GL_CHECK(glScissor(x0, m_framebufferHeight - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)));
}

bool ViewLayerRenderer::outOfSight(const Vertex corners[4]) const
{
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corners[i].x);
        y0 = std::min(y0, corners[i].y);
        x1 = std::max(x1, corners[i].x);
        y1 = std::max(y1, corners[i].y);
    }
    // The test uses the box around the corners, so a rotated quad may pass though none of it
    // shows. Touching edges count as outside: if m_visible ends at x 320, a quad that starts at
    // 320 covers no pixel of it.
    return x1 <= m_visible.x0 || y1 <= m_visible.y0 || x0 >= m_visible.x1 || y0 >= m_visible.y1;
}

void ViewLayerRenderer::addQuad(const ViewFrame& rect, const float uv[4], const float colour[4], const Source& source)
{
    if (colour[3] <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f)
        return;
    const float xs[4] = { rect.x, rect.x + rect.width, rect.x + rect.width, rect.x };
    const float ys[4] = { rect.y, rect.y, rect.y + rect.height, rect.y + rect.height };
    const float us[4] = { uv[0], uv[2], uv[2], uv[0] };
    const float vs[4] = { uv[1], uv[1], uv[3], uv[3] };
    Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        Vertex& v = corners[i];
        m_toRoot.apply(xs[i], ys[i], v.x, v.y);
        v.u = us[i];
        v.v = vs[i];
        for (int c = 0; c < 4; ++c)
            v.colour[c] = toByte(colour[c]);
    }
    // Done before the batch is compared, so an unseen quad neither forces a flush nor settles a
    // filter.
    if (outOfSight(corners))
        return;
    const bool blends = !source.opaque || colour[3] < 1.0f;
    const GLint filter = filterFor(rect, source.texels);
    // A 0 on either side clashes with nothing: a translucent fill can join a batch of text
    // whichever filter that batch has.
    const bool filterClash = filter && m_batchFilter && filter != m_batchFilter;
    if (source.texture != m_batchTexture || blends != m_batchBlends || filterClash) {
        flush();
        m_batchTexture = source.texture;
        m_batchTextureFilter = &source.filter;
        m_batchBlends = blends;
        m_batchFilter = 0;
    }
    // The first quad with a need settles the filter for the whole batch, fills already in it
    // included.
    if (filter)
        m_batchFilter = filter;
    // Two triangles: 0 1 2 and 0 2 3.
    for (int i : { 0, 1, 2, 0, 2, 3 })
        m_batch.push_back(corners[i]);
    ++m_stats.quads;
}

GLint ViewLayerRenderer::filterFor(const ViewFrame& rect, Texels texels) const
{
    if (texels == Texels::Uniform)
        return 0;
    if (texels == Texels::Scaled || m_linearOnly)
        return GL_LINEAR;
    // Root points are pixels: a texel per point on whole pixels puts every
    // pixel's centre on a texel's centre, where linear filtering takes that
    // texel alone.
    const AffineTransform& t = m_toRoot;
    // Exact comparison is enough, because a near miss only falls back to linear filtering. A
    // rectangle at x 10 shifted by 5 lands on 15 and may use nearest; shifted by 5.5 it lands on
    // 15.5 and may not.
    const bool translates = t.a == 1.0f && t.b == 0.0f && t.c == 0.0f && t.d == 1.0f;
    float x, y;
    t.apply(rect.x, rect.y, x, y);
    const bool onPixels = x == std::floor(x) && y == std::floor(y);
    return translates && onPixels ? GL_NEAREST : GL_LINEAR;
}

void ViewLayerRenderer::flush()
{
    if (m_batch.empty())
        return;
    const Vertex* first = m_batch.data();
    if (m_batchBlends != m_blending) {
        m_blending = m_batchBlends;
        if (m_blending)
            GL_CHECK(glEnable(GL_BLEND));
        else
            GL_CHECK(glDisable(GL_BLEND));
    }
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, m_batchTexture));
    if (m_batchFilter)
        SetFilter(m_batchFilter, *m_batchTextureFilter);
    // The pointers lead straight into m_batch, whose storage may move as it grows, so they are set
    // for each draw. glDrawArrays has read the vertices when it returns, and the vector can then
    // be cleared.
    GL_CHECK(glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &first->x));
    GL_CHECK(glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &first->u));
    GL_CHECK(glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), first->colour));
    GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_batch.size())));
    ++m_stats.drawCalls;
    m_batch.clear();
}

void ViewLayerRenderer::fillRect(const ViewFrame& rect, const Colour& colour)
{
    float premultiplied[4];
    premultiply(colour, m_alpha, premultiplied);
    // All four corners sample the same point of the white block, so modulation leaves the vertex
    // colour as it is.
    const float u = m_atlas.whiteU(), v = m_atlas.whiteV();
    const float uv[4] = { u, v, u, v };
    addQuad(rect, uv, premultiplied, { m_atlas.texture(), m_atlas.filter(), true, Texels::Uniform });
}

void ViewLayerRenderer::drawImage(const ImageRef& image, const ViewFrame& rect, float alpha, float shade)
{
    if (!image || image->isEmpty())
        return;
    ImageTextureCache::Texture& texture = m_images.get(image);
    const float a = alpha * m_alpha;
    // shade darkens the colour but not the coverage: shade 0.5 at full alpha gives (0.5, 0.5, 0.5,
    // 1).
    const float colour[4] = { shade * a, shade * a, shade * a, a };
    const float uv[4] = { 0.0f, 0.0f, texture.u, texture.v };
    const bool ownSize = rect.width == float(image->width()) && rect.height == float(image->height());
    addQuad(rect, uv, colour,
            { texture.name, texture.filter, image->isOpaque(), ownSize ? Texels::OnePerPoint : Texels::Scaled });
}

void ViewLayerRenderer::drawText(std::string_view text, const TextStyle& style, const Colour& colour,
                                 const ViewFrame& box)
{
    m_layout.build(m_metrics, text, style, box.width, box.height);
    if (m_layout.lines().empty())
        return;
    float premultiplied[4];
    premultiply(colour, m_alpha, premultiplied);
    const Font& font = m_layout.font();
    // Whole positions let filterFor choose nearest sampling. Text 15 high in a box 20 high at y 10
    // would start at 12.5 and is moved to 13.
    const float top = std::round(box.y + (box.height - m_layout.height()) / 2.0f);
    for (size_t i = 0; i < m_layout.lines().size(); ++i) {
        const TextLayout::Line& line = m_layout.lines()[i];
        float pen = box.x;
        if (style.alignment == TextAlignment::Centre)
            pen += (box.width - line.width) / 2.0f;
        else if (style.alignment == TextAlignment::Right)
            pen += box.width - line.width;
        pen = std::round(pen);
        const float baseline = top + float(i) * m_layout.lineHeight() + m_layout.ascent();
        // nextCodePoint moves at past the bytes it reads, so the loop has no step of its own.
        for (size_t at = line.begin; at < line.end;) {
            const char32_t c = nextCodePoint(text, at);
            drawGlyph(c, font, pen, baseline, premultiplied);
            pen += m_metrics.advance(c, font);
        }
        if (line.ellipsis)
            drawGlyph(TextLayout::ELLIPSIS, font, pen, baseline, premultiplied);
    }
}

void ViewLayerRenderer::drawGlyph(char32_t c, const Font& font, float pen, float baseline, const float colour[4])
{
    const uint64_t key = font.glyphKey(c);
    const GlyphAtlas::Glyph* glyph = m_atlas.find(key);
    if (!glyph) {
        // A glyph that cannot be rasterized goes on as an empty bitmap; once added under its key
        // it is found there and not tried again until the atlas is cleared.
        if (!m_metrics.rasterize(c, font, m_bitmap))
            m_bitmap = GlyphBitmap();
        if (!m_atlas.fits(m_bitmap)) {
            // The glyphs batched so far must draw before their cells are reused.
            flush();
            m_atlas.clear();
            // A glyph too large even for the emptied atlas is left out; drawText still advances
            // the pen past it.
            if (!m_atlas.fits(m_bitmap))
                return;
        }
        glyph = &m_atlas.add(key, m_bitmap);
    }
    const float uv[4] = { glyph->u0, glyph->v0, glyph->u1, glyph->v1 };
    // y grows downwards, so top is subtracted: baseline 30 and top 12 put the upper edge at 18.
    addQuad({ pen + glyph->left, baseline - glyph->top, float(glyph->width), float(glyph->height) }, uv, colour,
            { m_atlas.texture(), m_atlas.filter(), false, Texels::OnePerPoint });
}

} // namespace platform
