#pragma once
// A bitmap font of the overlay: a sprite whose frame 0 holds one part per
// glyph (glyph code c is part c - 32 for codes 32 to 127 and part c for 128
// to 255: 0 the space, 13 the minus, 14 the full stop, 16 to 25 the digits;
// frame 13 holds an alternative minus). Text arrives as UTF-8 (GetChar).
//
// The font measures and draws lines with anchors (1 centre horizontally,
// 8 right-align, 2 centre vertically, 0x20 bottom-align; 4 left and 16 top
// are the defaults), draws integers grouped by the language slot, shortens
// text with dots, wraps text into at most kMaxLines lines and draws pages of
// them, scrolls text through a clip window and finds where characters of a
// wrapped text lie. Measurements, the line table and the scroll offset stay
// in the font until its next call. Drawing allocates nothing, but for the
// copy the shortening DrawString makes.
//
// COrvixFont.cpp holds loading, the character map, measuring and drawing
// lines and numbers, shortening and scrolling; COrvixFont_Page.cpp wrapping
// into lines, drawing pages and finding where characters lie.

#include <cstdint>
#include <string>

namespace orvix {

class COrvixASprite;
class COrvixGraphics;

class COrvixFont
{
public:
    static constexpr int kMaxLines = 1000;
    static constexpr int kUnknownGlyph = 160;

    // A font drawing with the sprite, deleting it at the end when own is set.
    explicit COrvixFont(COrvixASprite* sprite = nullptr, bool own = false);
    ~COrvixFont();
    COrvixFont(const COrvixFont&) = delete;
    COrvixFont& operator=(const COrvixFont&) = delete;

    // Creates and owns the sprite name drawn from atlasName (".bsprite" and
    // ".gtx" records); false when the sprite file was refused.
    bool Load(const char* name, const char* atlasName);

    // The glyph code of the UTF-8 sequence at text[index], leaving index on
    // its last byte; 160 for what the font cannot show.
    static int GetChar(const char* text, int& index);

    void SetLineSpacing(int spacing) { m_lineSpacing = spacing; }
    int GetLineSpacing() const { return m_lineSpacing; }
    void SetCharSpacing(int spacing) { m_charSpacing = spacing; }
    int GetCharSpacing() const { return m_charSpacing; }
    void SetFontColor(uint32_t color) { m_fontColor = color; }
    // Line spacing + the height of the glyphs.
    int GetLineHeight() const;

    // Set m_stringWidth (the widest line) and m_stringHeight.
    void UpdateStringSize(const char* text, bool unused = false);
    void UpdateStringSizeEN(const char* text);
    // As DrawNumber draws the value.
    void UpdateStringSize(int value);

    // One string tinted with the font colour.
    void DrawString(COrvixGraphics* g, const char* text, int x, int y, int anchor);
    // The same, shortened with dots (cut between characters) to fit maxWidth.
    void DrawString(COrvixGraphics* g, const char* text, int x, int y, int anchor, int maxWidth);
    // Without touching the tint; minusAlt draws the alternative minus.
    void DrawStringEN(COrvixGraphics* g, const char* text, int x, int y, int anchor, bool minusAlt = false);
    // Digits grouped by the language slot's separator, untinted.
    void DrawNumber(COrvixGraphics* g, int value, int x, int y, int anchor);

    // Wraps the text into lines at most width wide; the line count.
    int InitPage(const char* text, int width);
    // Draws the lines InitPage found for the same text, those outside the
    // clip skipped; when maxLines is below the line count, maxLines - 1
    // lines and then "...".
    void DrawPage(COrvixGraphics* g, const char* text, int x, int y, int anchor, int maxLines);
    // Wraps as InitPage and stores the top-left position of the character at
    // startIndex in out[0], out[1] and of the one at endIndex (or the end of
    // the text) in out[2], out[3] (not when the indices are equal).
    void InitLinkPosition(const char* text, int x, int y, int width, int startIndex, int endIndex, int out[4]);
    // Scrolls the text through (x, y, width, glyph height) by a pixel a call;
    // measure the text first.
    void DrawScrollString(COrvixGraphics* g, const char* text, int x, int y, int width);

    // Where line `line` of the last wrap ends (a byte index), -1 outside it.
    int GetLineEnd(int line) const;
    COrvixASprite* GetSprite() const { return m_pSprite; }

    int m_lineCount = 0;
    int m_stringWidth = 0;
    int m_stringHeight = 0;

private:
    struct LinkTrack;

    int GlyphWidth(int glyphIndex) const;
    int GlyphHeight() const;
    // How far a character moves the pen along its line (0 below code 32).
    int Advance(int code) const;
    void PaintGlyph(COrvixGraphics* g, int frame, int glyphIndex, int x, int y) const;
    // Calls f(code) for every character of the text within the range.
    template <typename F>
    void ForEachChar(const char* text, F f) const;
    void MeasureNumber(unsigned magnitude, bool negative);
    // The text as the shortening DrawString draws it.
    std::string Shortened(const char* text, int maxWidth) const;
    int Wrap(const char* text, int width, LinkTrack* track);
    // Moves (x, y) by the anchor over the measured size.
    void Anchor(int anchor, int& x, int& y) const;

    COrvixASprite* m_pSprite = nullptr;
    bool m_bOwnSprite = false;
    // Entry j + 1 is where line j ends; entry 0 is -1.
    int m_lineEnd[kMaxLines + 1] = { -1 };
    // The byte range measured and drawn: -1 from the start, -1 to the end.
    int m_rangeStart = -1;
    int m_rangeEnd = -1;
    uint32_t m_fontColor = 0xFFFFFFFF;
    int m_scrollOffset = 0;
    int m_lineSpacing = 4;
    int m_charSpacing = 1;
    bool m_bNoGroupSeparator = false;
};

} // namespace orvix
