/*
 * Builds an embedded font definition from font files with FreeType. OutlineFont sorts the wanted
 * characters and offers them to the faces in the order given; TakeGlyphs moves those a face has
 * into the font and hands the rest on to the next face. For each glyph taken, an OutlineWriter
 * receives FreeType's contour callbacks and turns them into shape records. Glyphs and line metrics
 * share one em of kEm units, so faces of different resolution fit together.
 */
#include "OutlineFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace {

using packkit::swftags::FontDefinition;
using packkit::swftags::FontGlyph;
using packkit::swftags::ShapeRecords;

// A face of 2048 units per em gets the scale 20480 / 2048 = 10.
constexpr double kEm = 1024 * 20;
constexpr int kShapeTag = 22; // glyph records carry no styles

// Writes one glyph's contours as shape edges: font units scaled to the em,
// y turned downwards; each edge ends on the rounded point, so rounding
// never drifts along a contour.
class OutlineWriter
{
public:
    explicit OutlineWriter(double scale) : m_scale(scale), m_records(kShapeTag, 1, 0) { }

    std::vector<uint8_t> write(FT_Outline& outline)
    {
        // Zeroed, so FreeType applies no shift or delta to the points. The lambdas capture
        // nothing, as C callbacks require; the writer arrives through the user pointer.
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* self) { return static_cast<OutlineWriter*>(self)->move(*to); };
        funcs.line_to = [](const FT_Vector* to, void* self) { return static_cast<OutlineWriter*>(self)->line(*to); };
        funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* self) {
            return static_cast<OutlineWriter*>(self)->conic(*control, *to);
        };
        // A cubic (CFF faces) as one quadratic through its handles' middle.
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
            const FT_Vector control{ (c1->x + c2->x) / 2, (c1->y + c2->y) / 2 };
            return static_cast<OutlineWriter*>(self)->conic(control, *to);
        };
        FT_Outline_Decompose(&outline, &funcs, this);
        return m_records.end().bytes();
    }

private:
    int x(const FT_Vector& v) const { return int(std::lround(double(v.x) * m_scale)); }
    int y(const FT_Vector& v) const { return int(std::lround(-double(v.y) * m_scale)); }

    int move(const FT_Vector& to)
    {
        m_x = x(to);
        m_y = y(to);
        // The styles chosen by the first move stay in force, so later contours only give a
        // position.
        if (m_started) {
            m_records.moveTo(m_x, m_y);
        } else {
            m_records.moveTo(m_x, m_y, -1, 1, -1);
            m_started = true;
        }
        return 0;
    }

    int line(const FT_Vector& to)
    {
        // The step is the difference of two rounded positions. At scale 20.48, the points 0, 1, 2,
        // 3 land on 0, 20, 41, 61, giving steps of 20, 21, 20; rounding each step alone would end
        // at 60.
        const int dx = x(to) - m_x, dy = y(to) - m_y;
        if (dx != 0 || dy != 0)
            m_records.lineTo(dx, dy);
        m_x += dx;
        m_y += dy;
        return 0;
    }

    int conic(const FT_Vector& control, const FT_Vector& to)
    {
        const int cx = x(control), cy = y(control);
        const int ax = x(to), ay = y(to);
        if (ax == m_x && ay == m_y && cx == m_x && cy == m_y)
            return 0;
        // The control point is relative to the pen, the end point to the control point: from (0,
        // 0) by (100, -200) to (300, -200) writes 100, -200, 200, 0.
        m_records.curveTo(cx - m_x, cy - m_y, ax - cx, ay - cy);
        m_x = ax;
        m_y = ay;
        return 0;
    }

    double m_scale;
    ShapeRecords m_records;
    bool m_started = false;
    int m_x = 0, m_y = 0;
};

// The result must fit 16 bits, which at 20480 to the em is just under 1.6 em.
int16_t Scaled(long units, double scale)
{
    return int16_t(std::lround(double(units) * scale));
}

// Appends the glyphs of `codes` that `face` has and that no earlier face
// gave, keeping `codes` to those still missing.
void TakeGlyphs(FT_Face face, std::u32string& codes, FontDefinition& font)
{
    const double scale = kEm / face->units_per_EM;
    std::u32string missing;
    for (char32_t code : codes) {
        // Glyph codes hold 16 bits, and index 0 is FreeType's answer for a character the face
        // lacks. FT_LOAD_NO_SCALE keeps advance and outline in font units, which `scale` expects.
        if (code > 0xFFFF || FT_Get_Char_Index(face, FT_ULong(code)) == 0 ||
            FT_Load_Char(face, FT_ULong(code), FT_LOAD_NO_SCALE) != 0) {
            missing += code;
            continue;
        }
        FontGlyph glyph;
        glyph.code = uint16_t(code);
        glyph.advance = Scaled(face->glyph->advance.x, scale);
        glyph.shape = OutlineWriter(scale).write(face->glyph->outline);
        font.glyphs.push_back(std::move(glyph));
    }
    codes = missing;
}

} // namespace

// Returns false with `error` set if FreeType or a face fails; glyphs of faces read before the
// failing one stay in `font`. Characters no face has are left out without an error.
bool OutlineFont(const std::vector<std::string>& faceFiles, const std::string& name, const std::u32string& characters,
                 FontDefinition& font, std::string& error)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    font = FontDefinition();
    font.name = name;
    font.wideCodes = font.wideOffsets = true;
    std::u32string codes = characters;
    std::sort(codes.begin(), codes.end());
    // unique drops only neighbouring duplicates, hence the sort first; a repeated character would
    // otherwise get two glyph records.
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    bool read = true;
    for (size_t i = 0; i < faceFiles.size(); ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, faceFiles[i].c_str(), 0, &face) != 0) {
            error = faceFiles[i] + ": cannot be read as a font (scripts/install-deps.sh installs it)";
            read = false;
            break;
        }
        if (i == 0) {
            // The line's metrics are the first face's, which sets most texts.
            const double scale = kEm / face->units_per_EM;
            font.ascent = Scaled(face->ascender, scale);
            // FreeType's descender is negative below the baseline. With ascender 1900, descender
            // -480 and height 2400, the descent is 480 units and the leading 2400 - 1900 - 480 =
            // 20, before scaling.
            font.descent = Scaled(-face->descender, scale);
            font.leading = Scaled(face->height - face->ascender + face->descender, scale);
        }
        TakeGlyphs(face, codes, font);
        FT_Done_Face(face);
    }
    // Also reached after a face fails, since the loop breaks instead of returning.
    FT_Done_FreeType(library);
    // Glyph records go in code order, whichever face gave them.
    std::sort(font.glyphs.begin(), font.glyphs.end(),
              [](const FontGlyph& a, const FontGlyph& b) { return a.code < b.code; });
    return read;
}
