#include "OverlayArt.h"

#include "ArtPicture.h"
#include "AtlasBuilder.h"
#include "GlyphRasterizer.h"
#include "packkit/BspriteWriter.h"

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {

bool DrawFrame(const ArtFrame& frame, ArtPicture& picture, std::string& error)
{
    for (const ArtBox& box : frame.boxes) {
        if (box.fill)
            picture.fill(box.x, box.y, box.width, box.height, box.fill);
        if (box.outline)
            picture.outline(box.x, box.y, box.width, box.height, box.outline);
    }
    if (frame.label.text.empty())
        return true;
    GlyphRasterizer face;
    if (!face.open(frame.label.bold ? kDejaVuSansBold : kDejaVuSans, frame.label.pixelSize)) {
        error = face.error();
        return false;
    }
    picture.label(face, DecodeUtf8(frame.label.text), frame.width / 2, frame.height / 2, frame.label.colour);
    return true;
}

} // namespace

bool DrawArtSprite(const std::vector<ArtFrame>& frames, int frameCount, int atlasWidth, ArtSprite& out,
                   std::string& error)
{
    packkit::BspriteWriter sprite;
    sprite.frames.resize(size_t(frameCount));
    AtlasBuilder atlas(atlasWidth);
    for (const ArtFrame& frame : frames) {
        if (frame.frame < 0 || frame.frame >= frameCount || !sprite.frames[size_t(frame.frame)].parts.empty()) {
            error = "frame " + std::to_string(frame.frame) + " is out of range or listed twice";
            return false;
        }
        ArtPicture picture(frame.width, frame.height);
        if (!DrawFrame(frame, picture, error))
            return false;
        const AtlasBuilder::Rect rect = atlas.add(picture);
        packkit::BspriteWriter::Part part;
        part.module = uint16_t(sprite.modules.size());
        part.x = int16_t(frame.x);
        part.y = int16_t(frame.y);
        sprite.modules.push_back({ int16_t(rect.x), int16_t(rect.y), uint16_t(rect.width), uint16_t(rect.height) });
        packkit::BspriteWriter::Frame& written = sprite.frames[size_t(frame.frame)];
        written.parts.push_back(part);
        written.rect = { int16_t(frame.x), int16_t(frame.y), int16_t(frame.width), int16_t(frame.height) };
    }
    out.sprite = sprite.bytes();
    out.atlas = atlas.texture();
    return true;
}
