// COrvixFont: wrapping text into lines, drawing pages of them and finding
// where characters of a wrapped text lie.
#include "System/COrvixFont.h"

#include "System/COrvixGraphics.h"

#include <algorithm>
#include <cstring>

namespace orvix {

// Takes the top-left position of two characters as the wrapping reaches
// them; a character reached again (it moved to a new line) is taken again.
struct COrvixFont::LinkTrack
{
    int start, end;
    int x, y, lineHeight;
    int* out;

    void Reach(int index, int width, int line) const
    {
        if (index == start) {
            out[0] = x + width;
            out[1] = y + line * lineHeight;
        } else if (index == end) {
            out[2] = x + width;
            out[3] = y + line * lineHeight;
        }
    }
};

int COrvixFont::Wrap(const char* text, int width, LinkTrack* track)
{
    const int space = Advance(' ');
    int line = 0;
    int w = 0; // the running width of the line
    int afterSpace = 0; // the width up to its last space
    bool hasSpace = false;
    m_lineEnd[0] = -1;
    int i = 0;
    while (text[i]) {
        if (track)
            track->Reach(i, w, line);
        const int start = i;
        const int code = GetChar(text, i);
        ++i;
        // The last line of the table takes the rest of the text.
        const bool canBreak = line < kMaxLines - 1;
        if (code == '\n' && canBreak) {
            m_lineEnd[++line] = start;
            w = 0;
            hasSpace = false;
        } else if (code == ' ') {
            m_lineEnd[line + 1] = start;
            w += space;
            afterSpace = w;
            hasSpace = true;
            if (w >= width && canBreak) {
                ++line;
                w = space;
                hasSpace = false;
            }
        } else if (code >= ' ') {
            w += Advance(code);
            if (w <= width || !canBreak)
                continue;
            if (hasSpace) {
                // The line ends at its last space.
                ++line;
                w = w - afterSpace - m_charSpacing;
                hasSpace = false;
            } else if (start > m_lineEnd[line] + 1) {
                // The line ends before the character, which starts the next
                // one; a character alone on its line stays there.
                m_lineEnd[++line] = start - 1;
                w = 0;
                i = start;
            }
        }
    }
    if (track)
        track->Reach(i, w, line);
    m_lineEnd[line + 1] = i;
    m_lineCount = line + 1;
    return m_lineCount;
}

int COrvixFont::InitPage(const char* text, int width)
{
    return Wrap(text ? text : "", width, nullptr);
}

void COrvixFont::InitLinkPosition(const char* text, int x, int y, int width, int startIndex, int endIndex, int out[4])
{
    if (!text || !out)
        return;
    LinkTrack track{ startIndex, endIndex, x, y, GetLineHeight(), out };
    Wrap(text, width, &track);
}

int COrvixFont::GetLineEnd(int line) const
{
    return line >= 0 && line < m_lineCount ? m_lineEnd[line + 1] : -1;
}

void COrvixFont::DrawPage(COrvixGraphics* g, const char* text, int x, int y, int anchor, int maxLines)
{
    if (!g || !text)
        return;
    const int length = static_cast<int>(std::strlen(text));
    const int lines = maxLines > 0 && maxLines < m_lineCount ? maxLines - 1 : m_lineCount;
    const int lineHeight = GetLineHeight();
    if (anchor & COrvixGraphics::BOTTOM)
        y -= lineHeight * (lines - 1);
    else if (anchor & COrvixGraphics::VCENTER)
        y -= lineHeight * (lines - 1) / 2;

    const COrvixRect& clip = g->GetClip();
    for (int i = 0; i < lines; ++i) {
        const int top = y + i * lineHeight;
        if (top + lineHeight < clip.y1 || top - lineHeight > clip.y2)
            continue;
        // The line's own end is drawn unless it is a space, a newline or
        // the end of the text. The table may come from another text: the
        // range stays within this one.
        int end = std::min(m_lineEnd[i + 1], length);
        if (end >= 0 && end < length && text[end] != ' ' && text[end] != '\n')
            ++end;
        m_rangeStart = std::clamp(m_lineEnd[i] + 1, 0, length);
        m_rangeEnd = std::max(end, m_rangeStart);
        DrawString(g, text, x, top, anchor);
    }
    m_rangeStart = m_rangeEnd = -1;
    if (lines < m_lineCount)
        DrawString(g, "...", x, y + lines * lineHeight, anchor);
}

} // namespace orvix
