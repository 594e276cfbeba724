#pragma once
// Draws a view tree into the bound framebuffer with GL ES 1.1: the root's
// points as pixels, y down, in portrait as the touches come. Each view draws
// its background, then its own content (ViewPainter), then its subviews,
// faded by the alphas above it and cut to the bounds of the scroll views
// above it. Quads are transformed on the CPU and batched while they share
// a texture: fills and texts share the glyph atlas, each picture has its own
// texture, cached while the picture lives. A picture or glyph that lies on
// whole pixels at its own size is sampled nearest: the same pixels as linear
// filtering there, at a fraction of the software rasterizer's cost. The GL
// state is put back as it was after each frame.

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/GlyphAtlas.h"
#include "platform/graphics/ImageTextureCache.h"
#include "platform/text/TextLayout.h"
#include "platform/graphics/ViewPainter.h"

#include <GLES/gl.h>

#include <vector>

namespace platform {

class View;

class ViewLayerRenderer : private ViewPainter
{
public:
    struct FrameStats
    {
        int views = 0;
        int quads = 0;
        int drawCalls = 0;
    };

    // The metric texts are set and drawn with; it outlives the renderer.
    explicit ViewLayerRenderer(const TextMetrics& metrics);
    // The context the renderer drew in must be current.
    ~ViewLayerRenderer() override;

    void draw(const View& root, int framebufferWidth, int framebufferHeight);
    // Draws the tree a few times cut away by an empty scissor box, to call
    // before its first frame: the driver builds the shaders of every state
    // the tree draws meanwhile, so no frame on screen waits for a compile.
    // Mesa's llvmpipe settles its vertex layout for the client arrays only
    // at the third draw, with one more vertex shader. A last draw samples
    // every picture and glyph linearly, as a tree scrolled by a fraction of a
    // pixel does. Glyphs and pictures are cached on the way; the framebuffer
    // keeps its pixels.
    void warmUp(const View& root, int framebufferWidth, int framebufferHeight);

    const FrameStats& lastFrame() const { return m_stats; }
    size_t cachedImages() const { return m_images.size(); }
    size_t cachedGlyphs() const { return m_atlas.glyphCount(); }

private:
    struct Vertex
    {
        float x, y, u, v;
        uint8_t colour[4];
    };
    // What a quad samples: a texture, the filter it has now, whether its
    // texels are all opaque and how they meet the points.
    enum class Texels
    {
        Uniform, // one colour under any filter: the atlas's white block
        OnePerPoint, // the texture's own size
        Scaled,
    };
    struct Source
    {
        GLuint texture;
        GLint& filter;
        bool opaque;
        Texels texels;
    };
    // A rectangle of root points, or none.
    struct Clip
    {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        bool active = false;
    };

    void setUp(int width, int height);
    void drawView(const View& view, const AffineTransform& parentToRoot, float parentAlpha, const Clip& clip);
    Clip clipTo(const Clip& outer, const View& view) const;
    // Sets the scissor box to the clip, and the pixels quads can reach.
    void applyClip(const Clip& clip);
    // A quad of the current view's rectangle; colour premultiplied, 0 to 1.
    // Quads batch while they share the texture, its filter and whether they
    // blend: an opaque one (opaque texels, colour alpha 1) is drawn without
    // blending, which spares the software rasterizer a read of every pixel
    // it covers.
    void addQuad(const ViewFrame& rect, const float uv[4], const float colour[4], const Source& source);
    // The filter that samples the source's texels into the rectangle as
    // linear filtering does, the cheapest first; 0 when any will do.
    GLint filterFor(const ViewFrame& rect, Texels texels) const;
    // Whether a quad's corners in root points cover no pixel quads can reach.
    bool outOfSight(const Vertex corners[4]) const;
    void flush();
    void drawGlyph(char32_t c, const Font& font, float pen, float baseline, const float colour[4]);

    void fillRect(const ViewFrame& rect, const Colour& colour) override;
    void drawImage(const ImageRef& image, const ViewFrame& rect, float alpha, float shade) override;
    void drawText(std::string_view text, const TextStyle& style, const Colour& colour, const ViewFrame& box) override;
    const TextMetrics& metrics() const override { return m_metrics; }

    const TextMetrics& m_metrics;
    GlyphAtlas m_atlas;
    ImageTextureCache m_images;
    TextLayout m_layout;
    GlyphBitmap m_bitmap;
    std::vector<Vertex> m_batch;
    GLuint m_batchTexture = 0;
    GLint* m_batchTextureFilter = nullptr;
    // The filter the batch needs, 0 while any will do.
    GLint m_batchFilter = 0;
    bool m_batchBlends = true;
    bool m_blending = true;
    // Drawing for the driver's sake only, every pixel cut away.
    bool m_warmingUp = false;
    // Every texture sampled linearly, for the warm-up's sake.
    bool m_linearOnly = false;
    // The view being drawn: its transform to the root and its alpha.
    AffineTransform m_toRoot;
    float m_alpha = 1.0f;
    int m_framebufferHeight = 0;
    // The framebuffer's pixels, and those of them the clip leaves, in root
    // points: quads beyond them are left out of the batches.
    Clip m_framebuffer, m_visible;
    FrameStats m_stats;
};

} // namespace platform
