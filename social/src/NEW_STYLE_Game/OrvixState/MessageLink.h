#pragma once
// The web link of the message being read: its byte range in the body, a
// copy of its text to open, and where it lies on screen once the body is
// wrapped into the text area, for the underline and the hit-test. Only the
// body's first link counts.

#include <memory>

namespace orvix {

class COrvixFont;
class COrvixGraphics;

class MessageLink
{
public:
    // The text area the body is wrapped into.
    static constexpr int kLeft = 105;
    static constexpr int kRight = 370;
    static constexpr int kWidth = kRight - kLeft;

    // Finds the body's link (none for a null body) and copies its text.
    void Find(const char* body);
    void Clear();
    // The body wrapped at (kLeft, top) in the font: where the link starts
    // and where the byte after it lies.
    void Place(COrvixFont& font, const char* body, int top);

    bool Exists() const { return m_start != -1; }
    int Start() const { return m_start; }
    int End() const { return m_end; }
    // Null without a link.
    const char* Text() const { return m_text.get(); }
    // x1, y1, x2, y2: the top-left corners of the link's first character
    // and of the byte after it.
    const int* Area() const { return m_area; }

    // Whether a point lies on the link's lines of that height: its first
    // line from the link's start, the lines between, the last line up to
    // its end.
    bool Contains(int x, int y, int lineHeight) const;
    // One line under each line of the link, lineSpacing above the next
    // line's top, in the graphics' colour.
    void PaintUnderline(COrvixGraphics& g, int lineHeight, int lineSpacing) const;

private:
    int m_start = -1;
    int m_end = -1;
    std::unique_ptr<char[]> m_text;
    int m_area[4] = {};
};

} // namespace orvix
