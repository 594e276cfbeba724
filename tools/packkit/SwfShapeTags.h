#pragma once
// The vector shape tags of a SWF movie, written into a SwfWriter:
// DefineShape, DefineShape2, DefineShape3 and DefineShape4 (2, 22, 32, 83)
// and DefineMorphShape and DefineMorphShape2 (46, 84), with their fill and
// line styles and their shape records: style changes (moves, style indices,
// new styles), straight edges and curved edges. Edges are given by their
// deltas in twips, as the format stores them.

#include "packkit/SwfWriter.h"

#include <cstdint>
#include <vector>

namespace packkit {
namespace swftags {

struct Color
{
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A MATRIX record: scales and rotate-skews as written when they differ
// from 1 and 0, the translation in twips.
struct Matrix
{
    double scaleX = 1, scaleY = 1, rotateSkew0 = 0, rotateSkew1 = 0;
    int translateX = 0, translateY = 0;
};

struct GradientStop
{
    uint8_t ratio;
    Color color;
};

// A FILLSTYLE: solid (0x00), linear (0x10), radial (0x12) or focal radial
// (0x13) gradient, or bitmap (0x40 to 0x43). Colours are written as RGB up
// to DefineShape2 and as RGBA above.
struct FillStyle
{
    uint8_t type = 0x00;
    Color color;
    // The gradient's or the bitmap's matrix.
    Matrix matrix;
    std::vector<GradientStop> stops;
    // The upper four bits of the stop count byte (spread and interpolation).
    uint8_t gradientModes = 0;
    // Focal gradients: the focal point, 8.8 fixed point.
    int16_t focalPoint = 0;
    uint16_t bitmapId = 0;
};

FillStyle solidFill(Color color);
FillStyle gradientFill(uint8_t type, const Matrix& matrix, std::vector<GradientStop> stops);
FillStyle bitmapFill(uint8_t type, uint16_t bitmapId, const Matrix& matrix);

// A LINESTYLE, or for DefineShape4 a LINESTYLE2 with its caps, join and
// flags, and a fill in place of the colour when hasFill is set.
struct LineStyle
{
    uint16_t width = 20;
    Color color;
    uint8_t startCap = 0, join = 0, endCap = 0;
    bool hasFill = false, noHScale = false, noVScale = false, pixelHinting = false, noClose = false;
    // Written for the miter join (2).
    uint16_t miterLimit = 0;
    FillStyle fill;
};

// A FILLSTYLEARRAY or LINESTYLEARRAY: the count (255 and a 16-bit count for
// larger ones, where the tag allows: fills from DefineShape2 on, lines
// always), then the styles.
void fillStyleArray(SwfWriter& w, int tagCode, const std::vector<FillStyle>& fills);
void lineStyleArray(SwfWriter& w, int tagCode, const std::vector<LineStyle>& lines);

// The SHAPE records of one shape, packed bit by bit: the fill and line
// index bit counts first, the end record last (end()).
class ShapeRecords
{
public:
    // The records of a shape of that tag (for the styles a new-styles
    // record carries).
    ShapeRecords(int tagCode, int fillBits, int lineBits);

    // A style-change record; -1 leaves a style index unchanged (its flag
    // clear).
    ShapeRecords& styleChange(int fill0, int fill1, int line);
    ShapeRecords& moveTo(int x, int y);
    // Both at once, in one record.
    ShapeRecords& moveTo(int x, int y, int fill0, int fill1, int line);
    // New styles, and the bit counts of the indices that follow.
    ShapeRecords& newStyles(const std::vector<FillStyle>& fills, const std::vector<LineStyle>& lines, int fillBits,
                            int lineBits);
    // A straight edge: horizontal, vertical or general by its deltas.
    ShapeRecords& lineTo(int dx, int dy);
    // A curved edge: control point relative to the pen, anchor relative to
    // the control point.
    ShapeRecords& curveTo(int controlDx, int controlDy, int anchorDx, int anchorDy);
    ShapeRecords& end();

    // The records written so far, the last byte padded.
    std::vector<uint8_t> bytes() const;

private:
    void change(bool move, int x, int y, int fill0, int fill1, int line);

    int m_tagCode;
    int m_fillBits;
    int m_lineBits;
    SwfWriter m_bits;
};

// The closed outline of a rectangle (twips) in fill style 1, no line.
ShapeRecords rectangleRecords(int tagCode, int x0, int y0, int x1, int y1);

struct Shape
{
    SwfWriter::Rect bounds;
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    // DefineShape4 only.
    SwfWriter::Rect edgeBounds = { 0, 0, 0, 0 };
    bool usesNonScalingStrokes = false;
    bool usesScalingStrokes = false;
};

// DefineShape (2), DefineShape2 (22), DefineShape3 (32) or DefineShape4
// (83): id, bounds, (edge bounds and flags,) the style arrays, the records.
void defineShape(SwfWriter& w, int tagCode, uint16_t id, const Shape& shape, const ShapeRecords& records);

// A morph fill: the start and end states of one fill style (of the start's
// type; solid, gradient and bitmap types).
struct MorphFill
{
    FillStyle start;
    FillStyle end;
};

// A MORPHLINESTYLE, or for DefineMorphShape2 a MORPHLINESTYLE2 (the caps,
// join and flags are those of start).
struct MorphLine
{
    LineStyle start;
    LineStyle end;
    MorphFill fill;
};

struct MorphShape
{
    SwfWriter::Rect startBounds;
    SwfWriter::Rect endBounds;
    std::vector<MorphFill> fills;
    std::vector<MorphLine> lines;
    // DefineMorphShape2 only.
    SwfWriter::Rect startEdgeBounds = { 0, 0, 0, 0 };
    SwfWriter::Rect endEdgeBounds = { 0, 0, 0, 0 };
    bool usesNonScalingStrokes = false;
    bool usesScalingStrokes = false;
};

// DefineMorphShape (46) or DefineMorphShape2 (84): id, both bounds, (edge
// bounds and flags,) the offset of the end edges, the morph styles, the
// start edges, the end edges.
void defineMorphShape(SwfWriter& w, int tagCode, uint16_t id, const MorphShape& morph, const ShapeRecords& startEdges,
                      const ShapeRecords& endEdges);

} // namespace swftags
} // namespace packkit
