#include "platform/text/TextLayout.h"

#include "platform/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A line never ends in the spaces it broke at.
size_t trimSpaces(std::string_view text, size_t begin, size_t end)
{
    while (end > begin && text[end - 1] == ' ')
        --end;
    return end;
}

} // namespace

void TextLayout::build(const TextMetrics& metrics, std::string_view text, const TextStyle& style, float width,
                       float height)
{
    m_metrics = &metrics;
    m_lines.clear();
    m_font = style.shrinkToFit && style.lines == 1 ? fittedFont(text, style, width) : style.font;
    m_line = metrics.lineMetrics(m_font);
    int maxLines = m_line.lineHeight > 0.0f ? static_cast<int>(std::floor(height / m_line.lineHeight + 1e-4f)) : 1;
    maxLines = std::max(maxLines, 1);
    if (style.lines > 0)
        maxLines = std::min(maxLines, style.lines);

    size_t pos = 0;
    while (pos < text.size() && static_cast<int>(m_lines.size()) < maxLines)
        m_lines.push_back(breakLine(text, pos, width));
    if (pos < text.size() && style.lineBreak == LineBreak::TailTruncation && !m_lines.empty())
        cutLastLine(text, width);
}

float TextLayout::width() const
{
    float widest = 0.0f;
    for (const Line& line : m_lines)
        widest = std::max(widest, line.width);
    return widest;
}

// One line from pos: up to a line feed, or the last break between words
// before the text passes the width, or (a word wider than the line) the last
// character that fits; at least one character. Moves pos to the next line.
TextLayout::Line TextLayout::breakLine(std::string_view text, size_t& pos, float width) const
{
    const size_t begin = pos;
    size_t wordBreak = 0; // where the last run of spaces began; 0: none yet
    size_t resume = 0; // the first character after that run
    float used = 0.0f;
    size_t i = begin;
    while (i < text.size()) {
        size_t next = i;
        const char32_t c = nextCodePoint(text, next);
        if (c == '\n') {
            pos = next;
            return { begin, i, span(text, begin, trimSpaces(text, begin, i), m_font), false };
        }
        const float advance = m_metrics->advance(c, m_font);
        if (used + advance > width && i > begin) {
            size_t end = i;
            if (c == ' ') {
                pos = i;
            } else if (wordBreak > begin) {
                end = wordBreak;
                pos = resume;
            } else {
                pos = i;
            }
            while (pos < text.size() && text[pos] == ' ')
                ++pos;
            end = trimSpaces(text, begin, end);
            return { begin, end, span(text, begin, end, m_font), false };
        }
        if (c == ' ') {
            if (i == begin || text[i - 1] != ' ')
                wordBreak = i;
            resume = next;
        }
        used += advance;
        i = next;
    }
    pos = text.size();
    const size_t end = trimSpaces(text, begin, text.size());
    return { begin, end, span(text, begin, end, m_font), false };
}

// Text is left over: the last line takes what fits of the text from its
// start, then the ellipsis.
void TextLayout::cutLastLine(std::string_view text, float width)
{
    Line& line = m_lines.back();
    const float ellipsis = m_metrics->advance(ELLIPSIS, m_font);
    float used = 0.0f;
    size_t end = line.begin;
    while (end < text.size()) {
        size_t next = end;
        const char32_t c = nextCodePoint(text, next);
        const float advance = m_metrics->advance(c, m_font);
        if (c == '\n' || used + advance + ellipsis > width)
            break;
        used += advance;
        end = next;
    }
    line.end = trimSpaces(text, line.begin, end);
    line.width = span(text, line.begin, line.end, m_font) + ellipsis;
    line.ellipsis = true;
}

// The largest whole size from the style's (at least its minimum) at which
// the first line of the text fits the width.
Font TextLayout::fittedFont(std::string_view text, const TextStyle& style, float width) const
{
    const size_t end = std::min(text.find('\n'), text.size());
    Font font = style.font;
    const float natural = span(text, 0, end, font);
    if (natural <= width || natural <= 0.0f)
        return font;
    const float least = std::max(1.0f, style.minimumFontSize);
    font.size = std::max(least, std::floor(font.size * width / natural));
    while (font.size > least && span(text, 0, end, font) > width)
        font.size = std::max(least, font.size - 1.0f);
    return font;
}

float TextLayout::span(std::string_view text, size_t begin, size_t end, const Font& font) const
{
    float total = 0.0f;
    for (size_t i = begin; i < end;)
        total += m_metrics->advance(nextCodePoint(text, i), font);
    return total;
}

} // namespace platform
