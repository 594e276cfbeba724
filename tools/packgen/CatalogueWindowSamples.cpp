// The promotion catalogue's "window": the 26 pictures its pages share, the
// background texture behind the covers, and two textures per language, all
// drawn by the generator in the catalogue's dark blue and orange, each at the
// size the page that shows it gives it.

#include "ArtPicture.h"
#include "GlyphRasterizer.h"
#include "OverlayArt.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/PngImageFile.h"
#include "packkit/VuvWindowWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kNavy = 0xFF13294B;
constexpr uint32_t kOrange = 0xFFEA5E0E;
constexpr uint32_t kGold = 0xFFF2C12E;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0xFF8A94A6;
constexpr uint32_t kFrame = 0xFF2E4A78;
// The screenshot frames' light rim, and the badges' shadows.
constexpr uint32_t kFrameRim = 0xFFE2E8F0;
constexpr uint32_t kShadow = 0x90000000;
// The pages' paper under their navy header: their titles, descriptions and
// list rows are written in black and dark red.
constexpr uint32_t kPaper = 0xFFEEF0F4;

// A picture with its drawing steps: filled boxes and outlines, shapes, a
// label. A hole is cleared first, so what lies behind the picture shows
// through it.
struct Box
{
    int x, y, width, height;
    uint32_t fill, outline;
    bool hole = false;
};
struct Label
{
    const char* text; // UTF-8; null for none
    int pixelSize;
    bool bold;
    uint32_t colour;
    int dx = 0; // from the picture's middle
};
struct Picture
{
    const char* what; // the member it becomes
    int width, height;
    std::vector<Box> boxes;
    Label label;
    void (*shapes)(ArtPicture&) = nullptr;
};

// A frame that hugs a screenshot shotWidth wide from shotX, the picture as
// tall as the screenshot and 2 more above and below it: a light rim between
// dark lines, 3 pixels wide, around a hole where the screenshot shows
// through; beyond it the picture is transparent.
Picture screenshotFrame(const char* what, int width, int height, int shotX, int shotWidth)
{
    return { what,
             width,
             height,
             { { shotX - 3, 0, shotWidth + 6, height, kNavy, 0 },
               { shotX - 2, 1, shotWidth + 4, height - 2, kFrameRim, 0 },
               { shotX, 3, shotWidth, height - 6, 0, kNavy, true } },
             { nullptr, 0, false, 0 } };
}

// The buy and video buttons lie over the top and bottom right corners of a
// screenshot: each is a badge with a white rim and a shadow on the picture.
// The buy button is a gold price tag, its eyelet at the pointed end, which
// the page writes the price on (44 to 95 across, a little below the middle).
void buyTag(ArtPicture& art)
{
    const ArtShape tag = PriceTag(3.0f, 8.0f, 95.0f, 38.0f, 15.0f, 6.0f);
    art.shadow(tag, 2.0f, 3.0f, 0.0f, 4.0f, kShadow);
    art.shadow(tag, 0.0f, 0.0f, 1.0f, 1.0f, kNavy);
    art.shape(tag, kGold, kWhite, 2.5f);
    art.shape(Disc(17.0f, 27.0f, 4.0f), kNavy, kWhite, 1.5f);
}

// The video button: a navy pill with an orange play disc before its word.
void videoPill(ArtPicture& art)
{
    const ArtShape pill = RoundedBox(3.0f, 8.0f, 95.0f, 38.0f, 19.0f);
    art.shadow(pill, 2.0f, 3.0f, 0.0f, 4.0f, kShadow);
    art.shadow(pill, 0.0f, 0.0f, 1.0f, 1.0f, kNavy);
    art.shape(pill, kNavy, kWhite, 2.5f);
    art.shape(Disc(24.0f, 27.0f, 12.0f), kOrange);
    art.shape({ { 20.0f, 20.5f }, { 20.0f, 33.5f }, { 31.0f, 27.0f } }, kWhite);
}

// The rank star lies over the cover flow's lower left, over the covers left
// of the selected one: an orange star with a white rim, a dark edge and a
// shadow, wide in the middle where the page writes the rank in white.
void rankStar(ArtPicture& art)
{
    const ArtShape star = Star(60.0f, 58.0f, 52.0f, 27.0f);
    art.shadow(star, 3.0f, 4.0f, 0.0f, 6.0f, kShadow);
    art.shadow(star, 0.0f, 0.0f, 1.5f, 1.0f, kNavy);
    art.shape(star, kOrange, kWhite, 3.5f);
}

// The files' order is the catalogue's: 11 pictures, the background texture,
// 15 pictures.
std::vector<Picture> beforeBackground()
{
    return {
        { "arrow up", 20, 14, { { 6, 0, 8, 14, kOrange, 0 } }, { "^", 14, true, kWhite } },
        { "buy button", 103, 51, {}, { nullptr, 0, false, 0 }, buyTag },
        { "back button", 62, 61, { { 4, 10, 54, 40, kNavy, kWhite } }, { "<", 26, true, kWhite } },
        { "video button", 103, 51, {}, { "Video", 16, true, kWhite, 11 }, videoPill },
        { "send button", 130, 54, { { 0, 0, 130, 54, kOrange, kWhite } }, { nullptr, 0, false, 0 } },
        { "page background",
          320,
          480,
          { { 0, 0, 320, 480, kPaper, 0 }, { 0, 0, 320, 50, kNavy, 0 } },
          { nullptr, 0, false, 0 } },
        { "best sellers tab", 30, 30, {}, { "\xE2\x98\x85", 26, true, kWhite } },
        { "what's new tab", 30, 30, {}, { "N", 24, true, kWhite } },
        { "catalogue tab",
          30,
          30,
          { { 4, 6, 22, 4, kWhite, 0 }, { 4, 13, 22, 4, kWhite, 0 }, { 4, 20, 22, 4, kWhite, 0 } },
          { nullptr, 0, false, 0 } },
        { "feedback tab", 30, 30, { { 3, 5, 24, 18, 0, kWhite } }, { "...", 14, true, kWhite } },
        screenshotFrame("landscape frame", 320, 174, 32, 256),
    };
}

std::vector<Picture> afterBackground()
{
    return {
        { "selected check", 24, 24, { { 0, 0, 24, 24, kWhite, kGrey } }, { "\xE2\x9C\x93", 20, true, kOrange } },
        { "unselected check", 24, 24, { { 0, 0, 24, 24, kWhite, kGrey } }, { nullptr, 0, false, 0 } },
        { "line", 320, 2, { { 0, 0, 320, 2, kOrange, 0 } }, { nullptr, 0, false, 0 } },
        { "rank star", 116, 111, {}, { nullptr, 0, false, 0 }, rankStar },
        { "header", 320, 43, { { 0, 0, 320, 43, kNavy, 0 }, { 0, 41, 320, 2, kOrange, 0 } }, { nullptr, 0, false, 0 } },
        { "ok button", 67, 54, { { 0, 0, 67, 54, kNavy, kWhite } }, { "OK", 20, true, kWhite } },
        { "big box", 290, 200, { { 0, 0, 290, 200, 0x40FFFFFF, kWhite } }, { nullptr, 0, false, 0 } },
        { "for you tab", 30, 30, {}, { "\xE2\x99\xA5", 26, true, kWhite } },
        { "full rating star", 16, 16, {}, { "\xE2\x98\x85", 18, true, kGold } },
        { "half rating star", 16, 16, { { 0, 0, 8, 16, kGold, 0 } }, { "\xE2\x98\x86", 18, true, kGold } },
        { "empty rating star", 16, 16, {}, { "\xE2\x98\x86", 18, true, kGrey } },
        { "icon holder", 64, 64, { { 0, 0, 64, 64, 0x30FFFFFF, kGrey } }, { nullptr, 0, false, 0 } },
        // The paid/free toggle's two sides, the chosen one filled: the paid
        // side as drawn, the free side when the toggle mirrors it.
        { "selection",
          204,
          33,
          { { 0, 0, 102, 33, kOrange, kOrange }, { 102, 0, 102, 33, kWhite, kOrange } },
          { nullptr, 0, false, 0 } },
        screenshotFrame("portrait frame", 135, 174, 3, 129),
        { "new badge", 32, 16, { { 0, 0, 32, 16, 0xFFD02020, 0 } }, { "NEW", 10, true, kWhite } },
    };
}

// Behind the covers: a sky fading into a floor, as tall as the view.
std::vector<Box> background()
{
    std::vector<Box> rows;
    for (int y = 0; y < 480; y += 8) {
        const int shade = y < 300 ? 20 + y / 10 : 50 - (y - 300) / 8;
        rows.push_back(
            { 0, y, 320, 8, 0xFF000000u | uint32_t(shade / 2) << 16 | uint32_t(shade) << 8 | uint32_t(shade * 2), 0 });
    }
    rows.push_back({ 0, 300, 320, 1, kFrame, 0 });
    return rows;
}

bool draw(const Picture& picture, std::vector<uint8_t>& png, std::string& error)
{
    ArtPicture art(picture.width, picture.height);
    for (const Box& box : picture.boxes) {
        if (box.hole)
            art.clear(box.x, box.y, box.width, box.height);
        if (box.fill)
            art.fill(box.x, box.y, box.width, box.height, box.fill);
        if (box.outline)
            art.outline(box.x, box.y, box.width, box.height, box.outline);
    }
    if (picture.shapes)
        picture.shapes(art);
    if (picture.label.text) {
        GlyphRasterizer face;
        if (!face.open(picture.label.bold ? kDejaVuSansBold : kDejaVuSans, picture.label.pixelSize)) {
            error = std::string(picture.what) + ": " + face.error();
            return false;
        }
        art.label(face, DecodeUtf8(picture.label.text), picture.width / 2 + picture.label.dx, picture.height / 2,
                  picture.label.colour);
    }
    png = packkit::PngImageFile::encode(picture.width, picture.height, art.rgba());
    return true;
}

// The catalogue languages of "vuvdata", in order.
const char* const kLanguages[] = { "EN", "FR", "DE", "SP", "IT", "JP" };

} // namespace

void WriteCatalogueWindowSamples(PackFolder& folder)
{
    std::vector<Picture> pictures = beforeBackground();
    pictures.push_back({ "background texture", 320, 480, background(), { nullptr, 0, false, 0 } });
    for (Picture& picture : afterBackground())
        pictures.push_back(std::move(picture));
    for (const char* language : kLanguages) {
        pictures.push_back(
            { "language title", 128, 32, { { 0, 0, 128, 32, kNavy, 0 } }, { language, 22, true, kWhite } });
        pictures.push_back({ "language caption", 64, 16, {}, { language, 12, false, kWhite } });
    }
    std::vector<std::vector<uint8_t>> images;
    for (const Picture& picture : pictures) {
        std::string error;
        images.emplace_back();
        if (!draw(picture, images.back(), error)) {
            folder.fail("window: " + error);
            return;
        }
    }
    folder.add("window", packkit::VuvWindowWriter::window(images).bytes());
}
