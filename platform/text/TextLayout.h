#pragma once
// A text set in a box: its lines, as byte ranges of the UTF-8 text, with
// their widths, and the font used (a one-line text may have shrunk it).
// Measuring and drawing lay texts out alike, so a text drawn takes the size
// it measured. The line list keeps its storage from one build to the next.

#include "platform/text/TextMetrics.h"
#include "platform/text/TextStyle.h"

#include <string_view>
#include <vector>

namespace platform {

class TextLayout
{
public:
    // The character that ends a cut line.
    static constexpr char32_t ELLIPSIS = 0x2026;

    struct Line
    {
        size_t begin = 0;
        size_t end = 0;
        // With the ellipsis when the line was cut; trailing spaces not counted.
        float width = 0.0f;
        bool ellipsis = false;
    };

    // Lays the text out within width x height: at most style.lines lines (0:
    // any), never more than the height holds, yet always one when there is text.
    void build(const TextMetrics& metrics, std::string_view text, const TextStyle& style, float width, float height);

    const std::vector<Line>& lines() const { return m_lines; }
    const Font& font() const { return m_font; }
    float ascent() const { return m_line.ascent; }
    float lineHeight() const { return m_line.lineHeight; }
    // The widest line and the height of all lines.
    float width() const;
    float height() const { return m_line.lineHeight * static_cast<float>(m_lines.size()); }

private:
    Line breakLine(std::string_view text, size_t& pos, float width) const;
    void cutLastLine(std::string_view text, float width);
    Font fittedFont(std::string_view text, const TextStyle& style, float width) const;
    float span(std::string_view text, size_t begin, size_t end, const Font& font) const;

    const TextMetrics* m_metrics = nullptr;
    Font m_font;
    TextMetrics::LineMetrics m_line;
    std::vector<Line> m_lines;
};

} // namespace platform
