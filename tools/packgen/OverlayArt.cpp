/*
 * Turns a table of frame descriptions into a sprite and its texture atlas. DrawArtSprite paints
 * each listed frame into a picture of its own, and FrameCutter splits that picture into pieces,
 * adding a module for each new piece and a part for each use of one. The modules get their
 * rectangles only after the last frame is cut, when the pieces can be packed by height. A piece's
 * index is its module's number throughout.
 */
#include "OverlayArt.h"

#include "ArtPicture.h"
#include "AtlasBuilder.h"
#include "GlyphRasterizer.h"
#include "packkit/BspriteWriter.h"

#include <algorithm>
#include <map>
#include <numeric>

// The extern declarations in the header give these constants external linkage; without them a
// const at namespace scope would be local to this file.
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {

bool DrawLabel(const ArtFrame& frame, const ArtLabel& label, ArtPicture& picture, std::string& error)
{
    // Returns before a face is opened, so a frame without text does not depend on the font files.
    if (label.text.empty())
        return true;
    GlyphRasterizer face;
    if (!face.open(label.bold ? kDejaVuSansBold : kDejaVuSans, label.pixelSize)) {
        error = face.error();
        return false;
    }
    picture.label(face, DecodeUtf8(label.text), frame.width / 2 + label.dx, frame.height / 2 + label.dy, label.colour);
    return true;
}

bool DrawFrame(const ArtFrame& frame, ArtPicture& picture, std::string& error)
{
    // Later boxes paint over earlier ones, and each outline follows its own fill, which would
    // otherwise cover it.
    for (const ArtBox& box : frame.boxes) {
        if (box.fill)
            picture.fill(box.x, box.y, box.width, box.height, box.fill);
        if (box.outline)
            picture.outline(box.x, box.y, box.width, box.height, box.outline);
    }
    if (!DrawLabel(frame, frame.label, picture, error))
        return false;
    for (const ArtLabel& label : frame.moreLabels)
        if (!DrawLabel(frame, label, picture, error))
            return false;
    return true;
}

// Cuts a frame's picture into the modules it is painted from: rows that
// repeat unchanged (a panel's body, the shade) become strips of kStripRows
// painted one under the other, the other rows bands of their own, so that
// flat panels cost the atlas a few rows. Identical pieces share a module.
class FrameCutter
{
public:
    explicit FrameCutter(packkit::BspriteWriter& sprite) : m_sprite(sprite) { }

    void cut(const ArtFrame& frame, const ArtPicture& picture, packkit::BspriteWriter::Frame& written)
    {
        int literal = 0; // the first row not yet cut
        for (int y = 0; y < picture.height();) {
            int end = y + 1;
            while (end < picture.height() && picture.sameRows(y, end))
                ++end;
            const int strips = (end - y) / kStripRows;
            if (strips >= 2) {
                // The rows left over from the division go to the band above. With 150 rows of
                // which only the first and last differ, the run is rows 1 to 148: 18 strips from
                // row 5, a band of rows 0 to 4 before them and row 149 after, so 14 atlas rows
                // instead of 150.
                const int first = end - strips * kStripRows;
                addPart(frame, picture, literal, first - literal, written);
                for (int s = 0; s < strips; ++s)
                    addPart(frame, picture, first + s * kStripRows, kStripRows, written);
                literal = end;
            }
            y = end;
        }
        addPart(frame, picture, literal, picture.height() - literal, written);
    }

    std::vector<ArtPicture>& pieces() { return m_pieces; }

private:
    static constexpr int kStripRows = 8;

    void addPart(const ArtFrame& frame, const ArtPicture& picture, int y, int height,
                 packkit::BspriteWriter::Frame& written)
    {
        // Happens when a run starts right at the first uncut row or reaches the picture's end.
        if (height == 0)
            return;
        ArtPicture piece = picture.rows(y, height);
        // The width is in the key because equal bytes can form pictures of different shapes. The
        // size passed is the index a new piece is about to get.
        const auto [found, added] = m_modules.try_emplace({ piece.width(), piece.rgba() }, m_pieces.size());
        if (added) {
            m_pieces.push_back(std::move(piece));
            m_sprite.modules.emplace_back();
        }
        packkit::BspriteWriter::Part part;
        part.module = uint16_t(found->second);
        part.x = int16_t(frame.x);
        part.y = int16_t(frame.y + y);
        written.parts.push_back(part);
    }

    packkit::BspriteWriter& m_sprite;
    std::vector<ArtPicture> m_pieces; // one per module
    std::map<std::pair<int, std::vector<uint8_t>>, size_t> m_modules;
};

} // namespace

bool DrawArtSprite(const std::vector<ArtFrame>& frames, int frameCount, int atlasWidth, ArtSprite& out,
                   std::string& error)
{
    packkit::BspriteWriter sprite;
    sprite.frames.resize(size_t(frameCount));
    FrameCutter cutter(sprite);
    for (const ArtFrame& frame : frames) {
        // A frame that has been cut has parts, which is how a repeated number shows.
        if (frame.frame < 0 || frame.frame >= frameCount || !sprite.frames[size_t(frame.frame)].parts.empty()) {
            error = "frame " + std::to_string(frame.frame) + " is out of range or listed twice";
            return false;
        }
        ArtPicture picture(frame.width, frame.height);
        if (!DrawFrame(frame, picture, error))
            return false;
        packkit::BspriteWriter::Frame& written = sprite.frames[size_t(frame.frame)];
        cutter.cut(frame, picture, written);
        written.rect = { int16_t(frame.x), int16_t(frame.y), int16_t(frame.width), int16_t(frame.height) };
    }
    // The tallest pieces first, so that each shelf of the atlas is filled
    // by pieces of about its height.
    const std::vector<ArtPicture>& pieces = cutter.pieces();
    // Indices are sorted rather than the pieces, as the parts already refer to modules by number.
    std::vector<size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pieces[a].height() > pieces[b].height(); });
    AtlasBuilder atlas(atlasWidth);
    for (size_t i : order) {
        const AtlasBuilder::Rect rect = atlas.add(pieces[i]);
        sprite.modules[i] = { int16_t(rect.x), int16_t(rect.y), uint16_t(rect.width), uint16_t(rect.height) };
    }
    // The parts' module numbers have 10 bits; the phone's textures 1024 rows.
    if (sprite.modules.size() > 1024 || atlas.height() > 1024) {
        error = "the frames need more than 1024 modules or atlas rows";
        return false;
    }
    // Reached only after every check, so a failure leaves the caller's sprite and atlas as they
    // were.
    out.sprite = sprite.bytes();
    out.atlas = atlas.texture();
    return true;
}
