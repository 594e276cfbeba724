/*
 * Turns fill, line and edge descriptions into shape and morph-shape tags. Style arrays are written
 * first and edge records refer to them by 1-based index. ShapeRecords collects those records bit
 * by bit in its own writer, remembering the current index widths, and the tag functions append its
 * padded bytes after the styles. The tag code runs through all the helpers because it decides
 * colour format, count format and line-style layout; it must be the same for the records and the
 * tag that takes them.
 */
#include "packkit/SwfShapeTags.h"

#include <algorithm>

namespace packkit {
namespace swftags {

namespace {

const int TAG_DEFINE_SHAPE = 2;
const int TAG_DEFINE_SHAPE2 = 22;
const int TAG_DEFINE_SHAPE4 = 83;
const int TAG_DEFINE_MORPH_SHAPE2 = 84;
const int MITER_JOIN = 2;

bool isGradient(uint8_t type)
{
    return type == 0x10 || type == 0x12 || type == 0x13;
}

bool isBitmap(uint8_t type)
{
    return type >= 0x40 && type <= 0x43;
}

// Tags 2 and 22 hold RGB colours and drop the alpha; the later shape tags hold RGBA.
void color(SwfWriter& w, int tagCode, const Color& c)
{
    if (tagCode <= TAG_DEFINE_SHAPE2)
        w.rgb(c.r, c.g, c.b);
    else
        w.rgba(c.r, c.g, c.b, c.a);
}

void matrix(SwfWriter& w, const Matrix& m)
{
    w.matrix(m.scaleX, m.scaleY, m.rotateSkew0, m.rotateSkew1, m.translateX, m.translateY);
}

// A count byte, and 255 with a 16-bit count above it where allowed.
void count(SwfWriter& w, size_t n, bool extended)
{
    // A byte of 255 announces the 16-bit count, so a count of exactly 255 needs the long form too.
    // 300 styles give the byte 255 and then 300.
    if (n >= 255 && extended)
        w.u8(255).u16(uint16_t(n));
    else
        w.u8(uint8_t(std::min<size_t>(n, 255)));
}

// The type byte decides which fields follow. A type that is neither solid, gradient nor bitmap
// gets no body at all.
void fillStyle(SwfWriter& w, int tagCode, const FillStyle& f)
{
    w.u8(f.type);
    if (f.type == 0x00) {
        color(w, tagCode, f.color);
    } else if (isGradient(f.type)) {
        matrix(w, f.matrix);
        // Spread and interpolation modes share the upper four bits, the stop count the lower four:
        // modes 0 with two stops give 0x02.
        w.u8(uint8_t(f.gradientModes << 4 | (f.stops.size() & 0x0F)));
        for (const GradientStop& stop : f.stops) {
            w.u8(stop.ratio);
            color(w, tagCode, stop.color);
        }
        // Only the focal gradient carries a focal point, after its stops.
        if (f.type == 0x13)
            w.s16(f.focalPoint);
    } else if (isBitmap(f.type)) {
        w.u16(f.bitmapId);
        matrix(w, f.matrix);
    }
}

void lineStyle(SwfWriter& w, int tagCode, const LineStyle& l)
{
    w.u16(l.width);
    if (tagCode == TAG_DEFINE_SHAPE4) {
        // These fields add up to 16 bits, so what follows starts on a byte boundary.
        w.ub(l.startCap, 2).ub(l.join, 2).ub(l.hasFill, 1).ub(l.noHScale, 1).ub(l.noVScale, 1);
        w.ub(l.pixelHinting, 1).ub(0, 5).ub(l.noClose, 1).ub(l.endCap, 2);
        if (l.join == MITER_JOIN)
            w.u16(l.miterLimit);
        // A fill takes the place of the colour, so returning here keeps the colour from being
        // written as well.
        if (l.hasFill) {
            fillStyle(w, tagCode, l.fill);
            return;
        }
    }
    color(w, tagCode, l.color);
}

// Morph colours are always RGBA.
void morphFill(SwfWriter& w, const MorphFill& f)
{
    // The start fill sets the type, stop count and bitmap for both ends; from the end fill only
    // its colours, matrix and stop ratios are used.
    const uint8_t type = f.start.type;
    w.u8(type);
    if (type == 0x00) {
        w.rgba(f.start.color.r, f.start.color.g, f.start.color.b, f.start.color.a);
        w.rgba(f.end.color.r, f.end.color.g, f.end.color.b, f.end.color.a);
    } else if (type == 0x10 || type == 0x12) {
        matrix(w, f.start.matrix);
        matrix(w, f.end.matrix);
        w.u8(uint8_t(f.start.stops.size()));
        for (size_t i = 0; i < f.start.stops.size(); ++i) {
            const GradientStop& a = f.start.stops[i];
            // Stops are written in pairs, so a start stop without a partner is paired with itself
            // and does not change during the morph. Surplus end stops are ignored.
            const GradientStop& b = i < f.end.stops.size() ? f.end.stops[i] : a;
            w.u8(a.ratio).rgba(a.color.r, a.color.g, a.color.b, a.color.a);
            w.u8(b.ratio).rgba(b.color.r, b.color.g, b.color.b, b.color.a);
        }
    } else if (isBitmap(type)) {
        w.u16(f.start.bitmapId);
        matrix(w, f.start.matrix);
        matrix(w, f.end.matrix);
    }
}

void morphLine(SwfWriter& w, int tagCode, const MorphLine& l)
{
    w.u16(l.start.width).u16(l.end.width);
    if (tagCode == TAG_DEFINE_MORPH_SHAPE2) {
        // Only width and colour, or the fill, can morph. Caps, joins and the other style bits are
        // written once, from the start line.
        const LineStyle& s = l.start;
        w.ub(s.startCap, 2).ub(s.join, 2).ub(s.hasFill, 1).ub(s.noHScale, 1).ub(s.noVScale, 1);
        w.ub(s.pixelHinting, 1).ub(0, 5).ub(s.noClose, 1).ub(s.endCap, 2);
        if (s.join == MITER_JOIN)
            w.u16(s.miterLimit);
        if (s.hasFill) {
            morphFill(w, l.fill);
            return;
        }
    }
    w.rgba(l.start.color.r, l.start.color.g, l.start.color.b, l.start.color.a);
    w.rgba(l.end.color.r, l.end.color.g, l.end.color.b, l.end.color.a);
}

// Edge fields take NumBits + 2 bits, at least 2.
int edgeBits(std::initializer_list<int32_t> values)
{
    // The bit count is stored less 2, so fewer than 2 bits could not be expressed, even for an
    // edge of all zeros.
    return std::max(2, SwfWriter::signedBits(values));
}

} // namespace

FillStyle solidFill(Color c)
{
    FillStyle f;
    f.color = c;
    return f;
}

FillStyle gradientFill(uint8_t type, const Matrix& m, std::vector<GradientStop> stops)
{
    FillStyle f;
    f.type = type;
    f.matrix = m;
    f.stops = std::move(stops);
    return f;
}

FillStyle bitmapFill(uint8_t type, uint16_t bitmapId, const Matrix& m)
{
    FillStyle f;
    f.type = type;
    f.bitmapId = bitmapId;
    f.matrix = m;
    return f;
}

void fillStyleArray(SwfWriter& w, int tagCode, const std::vector<FillStyle>& fills)
{
    count(w, fills.size(), tagCode > TAG_DEFINE_SHAPE);
    for (const FillStyle& f : fills)
        fillStyle(w, tagCode, f);
}

void lineStyleArray(SwfWriter& w, int tagCode, const std::vector<LineStyle>& lines)
{
    count(w, lines.size(), true);
    for (const LineStyle& l : lines)
        lineStyle(w, tagCode, l);
}

// Shape records

ShapeRecords::ShapeRecords(int tagCode, int fillBits, int lineBits)
    : m_tagCode(tagCode), m_fillBits(fillBits), m_lineBits(lineBits)
{
    // The index widths open the records and hold until newStyles replaces them.
    m_bits.ub(uint32_t(fillBits), 4).ub(uint32_t(lineBits), 4);
}

// A negative index leaves that style as it is, while 0 is written and selects no style. At least
// one part must be given: with no move and three negative indices the six bits would all be 0,
// which is the end record. Indices must fit the current widths.
void ShapeRecords::change(bool move, int x, int y, int fill0, int fill1, int line)
{
    m_bits.ub(0, 1).ub(0, 1).ub(line >= 0, 1).ub(fill1 >= 0, 1).ub(fill0 >= 0, 1).ub(move, 1);
    if (move) {
        const int bits = SwfWriter::signedBits({ x, y });
        m_bits.ub(uint32_t(bits), 5).sb(x, bits).sb(y, bits);
    }
    if (fill0 >= 0)
        m_bits.ub(uint32_t(fill0), m_fillBits);
    if (fill1 >= 0)
        m_bits.ub(uint32_t(fill1), m_fillBits);
    if (line >= 0)
        m_bits.ub(uint32_t(line), m_lineBits);
}

ShapeRecords& ShapeRecords::styleChange(int fill0, int fill1, int line)
{
    change(false, 0, 0, fill0, fill1, line);
    return *this;
}

ShapeRecords& ShapeRecords::moveTo(int x, int y)
{
    change(true, x, y, -1, -1, -1);
    return *this;
}

ShapeRecords& ShapeRecords::moveTo(int x, int y, int fill0, int fill1, int line)
{
    change(true, x, y, fill0, fill1, line);
    return *this;
}

ShapeRecords& ShapeRecords::newStyles(const std::vector<FillStyle>& fills, const std::vector<LineStyle>& lines,
                                      int fillBits, int lineBits)
{
    // A change record with only the new-styles flag set: no move and no style selection. Later
    // indices refer to the new arrays, so styles have to be selected again with styleChange or
    // moveTo.
    m_bits.ub(0, 1).ub(1, 1).ub(0, 4);
    fillStyleArray(m_bits, m_tagCode, fills);
    lineStyleArray(m_bits, m_tagCode, lines);
    // The new widths apply from the next record on and must match the two fields written after the
    // arrays.
    m_fillBits = fillBits;
    m_lineBits = lineBits;
    m_bits.ub(uint32_t(fillBits), 4).ub(uint32_t(lineBits), 4);
    return *this;
}

ShapeRecords& ShapeRecords::lineTo(int dx, int dy)
{
    m_bits.ub(1, 1).ub(1, 1);
    const int bits = edgeBits({ dx, dy });
    // If the larger delta needs 8 bits, 6 is stored here and the deltas take 8 bits each.
    m_bits.ub(uint32_t(bits - 2), 4);
    if (dx != 0 && dy != 0) {
        m_bits.ub(1, 1).sb(dx, bits).sb(dy, bits);
    } else {
        // A straight horizontal or vertical line stores one delta and a direction bit. When both
        // deltas are 0 it counts as vertical with length 0.
        const bool vertical = dx == 0;
        m_bits.ub(0, 1).ub(vertical, 1).sb(vertical ? dy : dx, bits);
    }
    return *this;
}

// The control point is relative to the current position and the anchor is relative to the control
// point. All four deltas share one width, set by the largest.
ShapeRecords& ShapeRecords::curveTo(int controlDx, int controlDy, int anchorDx, int anchorDy)
{
    const int bits = edgeBits({ controlDx, controlDy, anchorDx, anchorDy });
    m_bits.ub(1, 1).ub(0, 1).ub(uint32_t(bits - 2), 4);
    m_bits.sb(controlDx, bits).sb(controlDy, bits).sb(anchorDx, bits).sb(anchorDy, bits);
    return *this;
}

ShapeRecords& ShapeRecords::end()
{
    // A non-edge record with all five flags clear marks the end. It isn't added automatically, so
    // callers finish their records with it.
    m_bits.ub(0, 1).ub(0, 5);
    return *this;
}

std::vector<uint8_t> ShapeRecords::bytes() const
{
    // Pads a copy, so the records themselves stay unaligned and can still be added to afterwards.
    SwfWriter padded = m_bits;
    return padded.align().bytes();
}

// Tags

ShapeRecords rectangleRecords(int tagCode, int x0, int y0, int x1, int y1)
{
    ShapeRecords r(tagCode, 1, 0);
    // Selects fill 1 on the first fill side and no line, which is why one fill bit and zero line
    // bits suffice. The end record is left to the caller.
    r.moveTo(x0, y0, 1, -1, -1);
    r.lineTo(x1 - x0, 0).lineTo(0, y1 - y0).lineTo(x0 - x1, 0).lineTo(0, y0 - y1);
    return r;
}

void defineShape(SwfWriter& w, int tagCode, uint16_t id, const Shape& shape, const ShapeRecords& records)
{
    SwfWriter body;
    body.u16(id).rect(shape.bounds);
    if (tagCode == TAG_DEFINE_SHAPE4) {
        body.rect(shape.edgeBounds);
        body.u8(uint8_t((shape.usesNonScalingStrokes ? 0x02 : 0) | (shape.usesScalingStrokes ? 0x01 : 0)));
    }
    fillStyleArray(body, tagCode, shape.fills);
    lineStyleArray(body, tagCode, shape.lines);
    // The records bring their own index widths as their first byte, directly after the line
    // styles.
    w.tag(tagCode, body.raw(records.bytes()));
}

void defineMorphShape(SwfWriter& w, int tagCode, uint16_t id, const MorphShape& morph, const ShapeRecords& startEdges,
                      const ShapeRecords& endEdges)
{
    SwfWriter body;
    body.u16(id).rect(morph.startBounds).rect(morph.endBounds);
    if (tagCode == TAG_DEFINE_MORPH_SHAPE2) {
        body.rect(morph.startEdgeBounds).rect(morph.endEdgeBounds);
        body.ub(0, 6).ub(morph.usesNonScalingStrokes, 1).ub(morph.usesScalingStrokes, 1);
    }
    // The offset counts from after its own field to the end edges.
    SwfWriter rest;
    // Styles and start edges are gathered apart from the header because their total size has to be
    // written in front of them.
    count(rest, morph.fills.size(), true);
    for (const MorphFill& f : morph.fills)
        morphFill(rest, f);
    count(rest, morph.lines.size(), true);
    for (const MorphLine& l : morph.lines)
        morphLine(rest, tagCode, l);
    rest.raw(startEdges.bytes());
    // With 40 bytes of styles and start edges the offset is 40, and the end edges begin right
    // after them.
    body.u32(uint32_t(rest.bytes().size())).raw(rest.bytes()).raw(endEdges.bytes());
    w.tag(tagCode, body);
}

} // namespace swftags
} // namespace packkit
