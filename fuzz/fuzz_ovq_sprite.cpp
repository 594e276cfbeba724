// Feeds arbitrary bytes to the overlay's sprites and fonts, without GL.
// Input starting with 'T' is text: the next three bytes pick a width, a line
// limit and a link range, the rest (up to its first zero) is measured,
// drawn with every anchor, wrapped, paged, shortened, scrolled and searched
// for link positions in the synthetic font. Any other input is a ".bsprite"
// file: every frame is painted with every paint flag, every part read back,
// and the sprite then serves as a font for a fixed text.
#include "../tests/support/RecordingOverlayGraphics.h"

#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "packkit/SyntheticFont.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using orvix::COrvixASprite;
using orvix::COrvixFont;
using Graphics = testsupport::RecordingOverlayGraphics;

const char* const kSample = "Hello \xC3\xA9l\xC3\xA8ve\n-1234 \xE2\x82\xAC \x80 a long line of words to wrap";

COrvixASprite& SyntheticSprite()
{
    static COrvixASprite sprite;
    static const bool loaded = [] {
        const std::vector<uint8_t> bytes = packkit::SyntheticFont::Sprite();
        return sprite.Load(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), 0, "synthetic");
    }();
    (void)loaded;
    return sprite;
}

// A fresh 2D layer an input that takes over the call list's storage of the
// last one: a text records a call a glyph, and growing a new list each input
// (memory the sanitizer maps and unmaps) took more time than the drawing. A
// list grown past kKeptCalls is let go.
class Layer
{
public:
    Layer() { g.calls.swap(Storage()); }
    ~Layer()
    {
        constexpr size_t kKeptCalls = size_t(1) << 18;
        g.clear();
        if (g.calls.capacity() <= kKeptCalls)
            Storage().swap(g.calls);
    }
    Graphics g;

private:
    static std::vector<Graphics::Call>& Storage()
    {
        static std::vector<Graphics::Call> calls;
        return calls;
    }
};

// Everything a screen does with a text.
void UseText(COrvixFont& font, Graphics& g, const char* text, int width, int maxLines, int link)
{
    font.UpdateStringSize(text);
    for (int anchor : { 0, 1, 2, 8, 0x20, 3, 40 }) {
        font.DrawString(&g, text, 240, 160, anchor);
        font.DrawStringEN(&g, text, 240, 160, anchor, anchor & 1);
        font.DrawString(&g, text, 240, 160, anchor, width);
    }
    font.InitPage(text, width);
    g.SetClip(0, 40, 480, 200);
    font.DrawPage(&g, text, 10, 20, 0, maxLines);
    font.DrawPage(&g, text, 240, 300, 0x21, 0);
    int out[4] = {};
    font.InitLinkPosition(text, 5, 6, width, link % 64, link / 4, out);
    font.DrawScrollString(&g, text, 10, 10, width);
    font.DrawNumber(&g, width * 12345 - maxLines, 100, 100, 8);
    g.clear();
}

void Sprite(const uint8_t* data, int size)
{
    COrvixASprite sprite;
    if (!sprite.Load(reinterpret_cast<const char*>(data), size, 0, "fuzz.bsprite"))
        return;
    Layer layer;
    Graphics& g = layer.g;
    long sum = 0;
    for (int frame = 0; frame < sprite.GetFrameCount(); ++frame) {
        for (int flags = 0; flags < 8; ++flags)
            sprite.PaintFrame(&g, frame, 100, 100, flags);
        sum += sprite.GetFrameWidth(frame) + sprite.GetFrameHeight(frame);
        for (int part = 0; part < sprite.GetFModuleCount(frame); ++part)
            sum += sprite.GetFrameModuleX(frame, part) + sprite.GetFrameModuleY(frame, part) +
                sprite.GetFrameModuleWidth(frame, part) + sprite.GetFrameModuleHeight(frame, part);
        g.clear();
    }
    volatile long sink = sum;
    (void)sink;
    COrvixFont font(&sprite, false);
    UseText(font, g, kSample, 120, 3, 9);
}

void Text(const uint8_t* data, int size)
{
    if (size < 4)
        return;
    const int width = data[1] * 2 - 40;
    const int maxLines = data[2] % 8;
    const int link = data[3];
    const std::string text(reinterpret_cast<const char*>(data) + 4, size_t(size - 4));
    COrvixFont font(&SyntheticSprite(), false);
    font.SetCharSpacing(int(data[1] % 5) - 2);
    Layer layer;
    Graphics& g = layer.g;
    UseText(font, g, text.c_str(), width, maxLines, link);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int length = size > 1 << 20 ? 1 << 20 : int(size);
    if (length > 0 && data[0] == 'T')
        Text(data, length);
    else
        Sprite(data, length);
    return 0;
}
