#pragma once
// Placeholder resource packs of the social overlay for tests, written into a
// bundle folder: "ovq_font.pak" (the 14 fonts, each the synthetic font of
// packkit over one atlas "font.gtx"), "ovq_res.pak" (the sprites "menu" and
// "flag" with numbered frames) and "ovq_str.pak" (string i of every
// language reads "S<i>", followed by the conversions the screens pass to
// the strings they format, as in "S24 %d").
//
// Numbered frames: frame i of a sprite is one module i, a solid 16 x 16
// square at the frame's origin whose colour names the frame (FrameColour),
// so a test tells which frame was drawn by a pixel it reads back, or by
// the module a recorded region was cut from (FrameOfRegion).

#include <cstdint>
#include <string>

namespace testsupport {

class ScratchFolder;

struct OverlayPlaceholderPacks
{
    static constexpr int kMenuFrames = 300;
    static constexpr int kFlagFrames = 84;
    static constexpr int kFrameSize = 16;
    static constexpr int kCellsPerRow = 32;
    enum Sprite
    {
        MENU = 0,
        FLAG = 1,
    };

    static void Write(const ScratchFolder& bundle);
    // The placeholder text of a string.
    static std::string Text(int id);

    // 0xAARRGGBB: red the frame's low byte, green 0x80 plus its high byte,
    // blue the sprite (0x40 menu, 0x60 flag), opaque.
    static uint32_t FrameColour(Sprite sprite, int frame);
    // The frame of that colour (r, g, b), or -1.
    static int FrameOfColour(Sprite sprite, uint8_t r, uint8_t g, uint8_t b);
    // The frame whose module starts at the atlas position.
    static int FrameOfRegion(int srcX, int srcY) { return srcY / kFrameSize * kCellsPerRow + srcX / kFrameSize; }
};

} // namespace testsupport
