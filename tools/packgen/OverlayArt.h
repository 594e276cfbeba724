#pragma once
// The overlay's sample sprites ("menu", "flag" in "ovq_res.pak") drawn from a
// table of frames: each listed frame is one picture of boxes (filled and
// outlined) and optional DejaVu labels, cut as one module of the sprite's
// atlas and placed at the frame's position. Frames the table does not list
// are empty, so a screen may draw any frame number below the count; each
// screen adds the frames it draws to the table of its sprite.

#include "packkit/GtxWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// Colours the end-to-end runs look for in the overlay's frames: the title
// bars (of pages and message boxes), the gold of the trophy and star glyphs,
// and the green of an online friend's mark in the friends list.
constexpr uint32_t kTitleBar = 0xFF30405A;
constexpr uint32_t kGoldGlyphColour = 0xFFF0C040;
constexpr uint32_t kOnlineColour = 0xFF60E070;

// The faces of fonts-dejavu-core.
extern const char* const kDejaVuSans;
extern const char* const kDejaVuSansBold;

struct ArtBox
{
    int x, y, width, height;
    uint32_t fill; // 0xAARRGGBB; 0: none
    uint32_t outline; // 0: none
};

struct ArtLabel
{
    std::string text; // UTF-8, centred in the frame; empty: none
    int pixelSize = 12;
    bool bold = false;
    uint32_t colour = 0xFFFFFFFF;
    // The label's centre moved from the frame's, to leave room for a title
    // that the overlay writes over the picture.
    int dx = 0, dy = 0;
};

struct ArtFrame
{
    int frame;
    int width, height;
    std::vector<ArtBox> boxes;
    ArtLabel label;
    // Further labels, for a frame that holds several pictures.
    std::vector<ArtLabel> moreLabels = {};
    // Where the picture lies in the frame: the screen position of a frame
    // drawn at (0, 0), as the overlay draws its buttons and boxes.
    int x = 0, y = 0;
};

struct ArtSprite
{
    std::vector<uint8_t> sprite; // ".bsprite"
    packkit::GtxTexture atlas;
};

// Draws the listed frames into an atlas of the given width and writes a
// sprite of frameCount frames; false, with the reason, when a frame number
// is out of range or listed twice, or a label's face cannot be read.
bool DrawArtSprite(const std::vector<ArtFrame>& frames, int frameCount, int atlasWidth, ArtSprite& out,
                   std::string& error);
