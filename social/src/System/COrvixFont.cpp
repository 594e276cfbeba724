// COrvixFont: loading, the character map, measuring and drawing lines and
// numbers, shortening and scrolling.
#include "System/COrvixFont.h"

#include "System/COrvixASprite.h"
#include "System/COrvixGraphics.h"
#include "System/StringManager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace orvix {

namespace {

// Glyph indices (parts of frame 0) the font draws by themselves.
constexpr int kSpace = 0;
constexpr int kComma = 12;
constexpr int kMinus = 13;
constexpr int kFullStop = 14;
constexpr int kZero = 16;
// The frame whose part 0 is the alternative minus.
constexpr int kAltMinusFrame = 13;

// The glyph index of a glyph code of 32 or more.
int GlyphIndex(int code)
{
    return code < 128 ? code - 32 : code;
}

// Latin-1 code -> glyph code for codes 0x80 to 0xFF; unlisted codes show
// the unknown glyph. 0xFD to 0xFF fall back on ASCII glyphs.
constexpr std::array<uint8_t, 128> ExtendedTable()
{
    constexpr uint8_t pairs[][2] = {
        { 0xA1, 0xD4 }, { 0xA3, 0xD6 }, { 0xA4, 0xD5 }, { 0xA5, 0xD7 }, { 0xB0, 0xDA }, { 0xBF, 0xD1 }, { 0xC0, 0xA1 },
        { 0xC1, 0xA2 }, { 0xC2, 0xA3 }, { 0xC3, 0xA4 }, { 0xC4, 0xA5 }, { 0xC7, 0xD2 }, { 0xC8, 0xA6 }, { 0xC9, 0xA7 },
        { 0xCA, 0xA8 }, { 0xCB, 0xA9 }, { 0xCC, 0xAA }, { 0xCD, 0xAB }, { 0xCE, 0xAC }, { 0xCF, 0xAD }, { 0xD1, 0xB7 },
        { 0xD2, 0xAE }, { 0xD3, 0xAF }, { 0xD4, 0xB0 }, { 0xD5, 0xB1 }, { 0xD6, 0xB2 }, { 0xD9, 0xB3 }, { 0xDA, 0xB4 },
        { 0xDB, 0xB5 }, { 0xDC, 0xB6 }, { 0xDF, 0xCF }, { 0xE0, 0xB8 }, { 0xE1, 0xB9 }, { 0xE2, 0xBA }, { 0xE3, 0xBB },
        { 0xE4, 0xBC }, { 0xE7, 0xD3 }, { 0xE8, 0xBD }, { 0xE9, 0xBE }, { 0xEA, 0xBF }, { 0xEB, 0xC0 }, { 0xEC, 0xC1 },
        { 0xED, 0xC2 }, { 0xEE, 0xC3 }, { 0xEF, 0xC4 }, { 0xF1, 0xCE }, { 0xF2, 0xC5 }, { 0xF3, 0xC6 }, { 0xF4, 0xC7 },
        { 0xF5, 0xC8 }, { 0xF6, 0xC9 }, { 0xF9, 0xCA }, { 0xFA, 0xCB }, { 0xFB, 0xCC }, { 0xFC, 0xCD }, { 0xFD, 0x39 },
        { 0xFE, 0x30 }, { 0xFF, 0x22 },
    };
    std::array<uint8_t, 128> table{};
    for (uint8_t& glyph : table)
        glyph = COrvixFont::kUnknownGlyph;
    for (const auto& pair : pairs)
        table[pair[0] - 0x80] = pair[1];
    return table;
}

constexpr std::array<uint8_t, 128> kExtended = ExtendedTable();

int MapCode(int code)
{
    if (code < 0x80)
        return code;
    if (code < 0x100)
        return kExtended[size_t(code - 0x80)];
    switch (code) {
    case 0x2022: // bullet
        return 217;
    case 0x20AC: // euro sign
        return 213;
    case 0x2122: // trade mark sign
        return 216;
    default:
        return COrvixFont::kUnknownGlyph;
    }
}

bool IsContinuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

int SeparatorGlyph()
{
    switch (GetLanguageSlot()) {
    case 2:
        return kFullStop;
    case 3:
    case 4:
    case 5:
        return kSpace;
    default:
        return kComma;
    }
}

unsigned Magnitude(int value)
{
    return value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
}

} // namespace

COrvixFont::COrvixFont(COrvixASprite* sprite, bool own) : m_pSprite(sprite), m_bOwnSprite(own) { }

COrvixFont::~COrvixFont()
{
    if (m_bOwnSprite)
        delete m_pSprite;
}

bool COrvixFont::Load(const char* name, const char* atlasName)
{
    if (m_bOwnSprite)
        delete m_pSprite;
    m_pSprite = new COrvixASprite();
    m_bOwnSprite = true;
    return m_pSprite->Load(name, atlasName, 1, false);
}

int COrvixFont::GetChar(const char* text, int& index)
{
    const auto* s = reinterpret_cast<const uint8_t*>(text) + index;
    // Each continuation test runs only after the byte before it proved not
    // to end the text.
    if (s[0] >= 0xE0 && IsContinuation(s[1]) && IsContinuation(s[2])) {
        index += 2;
        return MapCode((s[0] & 0xF) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F));
    }
    if (s[0] >= 0xC0 && IsContinuation(s[1])) {
        index += 1;
        return MapCode((s[0] << 6 & 0xFFF) | (s[1] & 0x3F));
    }
    return s[0] < 0x80 ? s[0] : kUnknownGlyph;
}

int COrvixFont::GlyphWidth(int glyphIndex) const
{
    return m_pSprite ? m_pSprite->GetFrameModuleWidth(0, glyphIndex) : 0;
}

int COrvixFont::GlyphHeight() const
{
    return m_pSprite ? m_pSprite->GetModuleHeight(0) : 0;
}

int COrvixFont::GetLineHeight() const
{
    return m_lineSpacing + GlyphHeight();
}

int COrvixFont::Advance(int code) const
{
    if (code < ' ')
        return 0;
    return m_charSpacing + GlyphWidth(GlyphIndex(code));
}

void COrvixFont::PaintGlyph(COrvixGraphics* g, int frame, int glyphIndex, int x, int y) const
{
    if (m_pSprite)
        m_pSprite->PaintFModule(g, frame, glyphIndex, x, y, 0);
}

template <typename F>
void COrvixFont::ForEachChar(const char* text, F f) const
{
    for (int i = std::max(m_rangeStart, 0); text[i] && (m_rangeEnd < 0 || i < m_rangeEnd); ++i)
        f(GetChar(text, i));
}

void COrvixFont::UpdateStringSize(const char* text, bool /*unused*/)
{
    UpdateStringSizeEN(text);
}

void COrvixFont::UpdateStringSizeEN(const char* text)
{
    int widest = 0, line = 0;
    m_stringHeight = GlyphHeight();
    if (text) {
        ForEachChar(text, [&](int code) {
            if (code == '\n') {
                widest = std::max(widest, line);
                line = 0;
                m_stringHeight += GetLineHeight();
            } else {
                line += Advance(code);
            }
        });
    }
    m_stringWidth = std::max(widest, line);
}

void COrvixFont::Anchor(int anchor, int& x, int& y) const
{
    if (anchor & COrvixGraphics::RIGHT)
        x -= m_stringWidth;
    else if (anchor & COrvixGraphics::HCENTER)
        x -= m_stringWidth / 2;
    if (anchor & COrvixGraphics::BOTTOM)
        y -= m_stringHeight;
    else if (anchor & COrvixGraphics::VCENTER)
        y -= m_stringHeight / 2;
}

void COrvixFont::DrawString(COrvixGraphics* g, const char* text, int x, int y, int anchor)
{
    if (!g)
        return;
    g->m_bUseColor = true;
    g->m_color = m_fontColor;
    DrawStringEN(g, text, x, y, anchor, false);
    g->m_bUseColor = false;
}

void COrvixFont::DrawStringEN(COrvixGraphics* g, const char* text, int x, int y, int anchor, bool minusAlt)
{
    if (!g || !text)
        return;
    if (anchor & (COrvixGraphics::HCENTER | COrvixGraphics::VCENTER | COrvixGraphics::RIGHT | COrvixGraphics::BOTTOM)) {
        UpdateStringSizeEN(text);
        Anchor(anchor, x, y);
    }
    // Half the char spacing, rounded down: glyph cells are padded by it.
    x += (m_charSpacing - (m_charSpacing & 1)) / 2;
    const int lineStart = x;
    ForEachChar(text, [&](int code) {
        if (code == '\n') {
            x = lineStart;
            y += GetLineHeight();
            return;
        }
        if (code < ' ')
            return;
        const int glyph = GlyphIndex(code);
        if (minusAlt && glyph == kMinus)
            PaintGlyph(g, kAltMinusFrame, 0, x, y + 3);
        else if (glyph != kSpace)
            PaintGlyph(g, 0, glyph, x, y);
        x += Advance(code);
    });
}

std::string COrvixFont::Shortened(const char* text, int maxWidth) const
{
    // The candidates, in the order they are tried: the text cut after its
    // last character boundary at most two bytes from its end, then one
    // character shorter each time, each followed by two dots; then the
    // first character and one dot; then two dots; then one dot. The walk
    // below measures every candidate of the first kind at once, as the
    // widest line of the cut text with two dots on its open line.
    const int length = static_cast<int>(std::strlen(text));
    if (length == 1)
        return ".";
    const int dot = Advance('.');
    int widest = 0, line = 0;
    int longest = 0; // the longest cut that fits with two dots
    int firstEnd = 0; // the end of the first character
    bool firstFits = false; // with one dot
    for (int i = 0; text[i];) {
        const int code = GetChar(text, i);
        ++i;
        if (code == '\n') {
            widest = std::max(widest, line);
            line = 0;
        } else {
            line += Advance(code);
        }
        if (firstEnd == 0) {
            firstEnd = i;
            firstFits = std::max(widest, line + dot) <= maxWidth;
        }
        if (i <= length - 2 && std::max(widest, line + 2 * dot) <= maxWidth)
            longest = i;
    }

    std::string result;
    if (longest > 0)
        result.assign(text, size_t(longest)).append("..");
    else if (firstEnd <= length - 2 && firstFits)
        result.assign(text, size_t(firstEnd)).append(".");
    else
        result = std::max(0, 2 * dot) <= maxWidth ? ".." : ".";
    const size_t size = result.size();
    if (size > 3 && result.compare(size - 3, 3, " ..") == 0)
        result[size - 3] = '.';
    return result;
}

void COrvixFont::DrawString(COrvixGraphics* g, const char* text, int x, int y, int anchor, int maxWidth)
{
    if (!text)
        return;
    UpdateStringSizeEN(text);
    if (m_stringWidth <= maxWidth) {
        DrawString(g, text, x, y, anchor);
        return;
    }
    const std::string shortened = Shortened(text, maxWidth);
    DrawString(g, shortened.c_str(), x, y, anchor);
}

void COrvixFont::MeasureNumber(unsigned magnitude, bool negative)
{
    const int slot = GetLanguageSlot();
    int digits = 0, width = 0;
    do {
        width += m_charSpacing + GlyphWidth(kZero + int(magnitude % 10));
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    m_bNoGroupSeparator = digits == 4 && (slot == 3 || slot == 5);
    if (!m_bNoGroupSeparator)
        width += (digits - 1) / 3 * (m_charSpacing + GlyphWidth(SeparatorGlyph()));
    if (negative)
        width += m_charSpacing + GlyphWidth(kMinus);
    m_stringWidth = width;
    m_stringHeight = GlyphHeight();
}

void COrvixFont::UpdateStringSize(int value)
{
    MeasureNumber(Magnitude(value), value < 0);
}

void COrvixFont::DrawNumber(COrvixGraphics* g, int value, int x, int y, int anchor)
{
    if (!g)
        return;
    unsigned magnitude = Magnitude(value);
    MeasureNumber(magnitude, false);
    Anchor(anchor, x, y);
    // From the right edge leftwards, least significant digit first.
    x += m_stringWidth;
    const int separator = SeparatorGlyph();
    int count = 0;
    do {
        if (count > 0 && count % 3 == 0 && !m_bNoGroupSeparator) {
            x -= m_charSpacing + GlyphWidth(separator);
            PaintGlyph(g, 0, separator, x, y);
        }
        const int digit = kZero + int(magnitude % 10);
        x -= m_charSpacing + GlyphWidth(digit);
        PaintGlyph(g, 0, digit, x, y);
        magnitude /= 10;
        ++count;
    } while (magnitude != 0);
    if (value < 0) {
        x -= m_charSpacing + GlyphWidth(kMinus);
        PaintGlyph(g, 0, kMinus, x, y);
    }
}

void COrvixFont::DrawScrollString(COrvixGraphics* g, const char* text, int x, int y, int width)
{
    if (!g)
        return;
    g->SaveClip();
    g->SetClip(x, y, width, GlyphHeight());
    const int offset = ++m_scrollOffset;
    if (m_scrollOffset > width / 2 + m_stringWidth || m_scrollOffset < 0)
        m_scrollOffset = 0;
    DrawString(g, text, x + width / 2 - offset, y, COrvixGraphics::LEFT | COrvixGraphics::TOP);
    g->LoadClip();
}

} // namespace orvix
