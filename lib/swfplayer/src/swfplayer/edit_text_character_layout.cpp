// Text-field layout: runs of text become glyph records, line by line, with
// kerning, hard breaks, wrapping at the field's width, baselines that drop
// to the largest size on a line, and per-line alignment.

#include "swfplayer/edit_text_character.h"

#include "base/utf8.h"
#include "swfplayer/bitmap_character_def.h"
#include "swfplayer/bitmap_info.h"
#include "swfplayer/font.h"
#include "swfplayer/html_reader.h"
#include "swfplayer/log.h"
#include "swfplayer/player.h"
#include "swfplayer/render.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace swfplayer {

namespace {

// What every line keeps free at its right end.
const float LINE_END_GUTTER = 80.0f;
const unsigned int INVISIBLE_BREAK = 0x11;
const unsigned int NO_BREAK_SPACE = 160;

// The style of a run that starts at the pen.
void start_run_style(text_glyph_record* style, font* f, const rgba& color, bool underline, float x, float y, float size)
{
    style->font = f;
    style->color = color;
    style->underline = underline;
    style->x_offset = x;
    style->y_offset = y;
    style->text_height = size;
    style->has_x_offset = true;
    style->has_y_offset = true;
    style->has_font = true;
}

int pixel_size(int size)
{
    return int(size / 20.0);
}

} // namespace

// One run's working state.
struct edit_text_character::line_state
{
    const text_attributes& attrs;
    font* f;
    // Glyph units to twips.
    float scale;
    float line_height;
    float line_gap;
    text_glyph_record style;
    array<glyph> pending;
    float pen_x = 0;
    float pen_y = 0;
};

void edit_text_character::reset_layout()
{
    for (text_glyph_record& record : m_text_glyph_records)
        keep_glyph_storage(&record.glyphs);
    m_text_glyph_records.resize(0);
    m_x_continue = 0;
    m_y_line_top = 0;
    m_line_first_record = 0;
    m_break_record = 0;
    m_break_glyph = -1;
    m_text_bounding_box = rect();
}

void edit_text_character::format_text(bool html)
{
    ++m_layout_count;
    reset_layout();
    if (!m_font)
        return;
    if (html) {
        html_reader reader;
        reader.parse(this);
    } else {
        text_attributes attrs;
        attrs.font = m_font;
        attrs.size = int(m_text_height);
        attrs.color = m_color;
        append_text(m_text, attrs, false);
    }
    align_line(m_x_continue);

    // A single-line field centres its lines on the first baseline.
    if (m_def->multiline || m_text_glyph_records.size() < 2)
        return;
    float lowest = 0;
    for (const text_glyph_record& r : m_text_glyph_records) {
        if (r.has_y_offset)
            lowest = std::max(lowest, r.y_offset);
    }
    const text_glyph_record& first = m_text_glyph_records[0];
    const float shift = first.y_offset - 0.5f * first.text_height - 0.5f * lowest;
    for (text_glyph_record& r : m_text_glyph_records) {
        if (r.has_y_offset)
            r.y_offset += shift;
    }
}

void edit_text_character::keep_glyph_storage(array<glyph>* glyphs)
{
    if (glyphs->capacity() == 0)
        return;
    glyphs->resize(0);
    m_spare_glyphs.resize(m_spare_glyphs.size() + 1);
    m_spare_glyphs.back().swap(*glyphs);
}

void edit_text_character::take_glyph_storage(array<glyph>* glyphs)
{
    if (m_spare_glyphs.size() == 0)
        return;
    glyphs->swap(m_spare_glyphs.back());
    m_spare_glyphs.pop_back();
}

// A record of the line's style takes the pending glyphs; the next run
// gathers its glyphs in a kept list.
void edit_text_character::close_record(line_state& line)
{
    m_text_glyph_records.push_back(line.style);
    m_text_glyph_records.back().glyphs.swap(line.pending);
    line.pending.resize(0);
    take_glyph_storage(&line.pending);
}

float edit_text_character::line_start_x() const
{
    return std::max(0.0f, m_left_margin + m_indent);
}

void edit_text_character::align_line(float width)
{
    const float room = m_def->get_width() - m_right_margin - width - LINE_END_GUTTER;
    float shift = 0;
    if (m_alignment == edit_text_character_def::ALIGN_RIGHT)
        shift = room;
    else if (m_alignment == edit_text_character_def::ALIGN_CENTER)
        shift = 0.5f * room;
    if (shift == 0)
        return;
    for (int i = m_line_first_record; i < m_text_glyph_records.size(); ++i) {
        if (m_text_glyph_records[i].has_x_offset)
            m_text_glyph_records[i].x_offset += shift;
    }
    m_x_cursor += shift;
}

// Moves the current line down to a larger baseline, or takes the line's
// baseline; style starts as the last record's.
void edit_text_character::raise_line_to(float baseline, text_glyph_record* style)
{
    style->y_offset = baseline;
    if (m_text_glyph_records.size() == 0)
        return;
    text_glyph_record& last = m_text_glyph_records.back();
    // The style only: the last record's glyphs step aside, so none are copied.
    array<glyph> glyphs;
    glyphs.swap(last.glyphs);
    *style = last;
    last.glyphs.swap(glyphs);
    const float old_baseline = last.y_offset;
    if (baseline <= old_baseline) {
        style->y_offset = old_baseline;
        return;
    }
    for (int i = m_text_glyph_records.size() - 1; i >= 0 && m_text_glyph_records[i].y_offset == old_baseline; --i)
        m_text_glyph_records[i].y_offset = baseline;
    style->y_offset = baseline;
}

// Ends the current line at the pen; the next one starts at (x, y).
void edit_text_character::end_line(line_state& line, float x, float y)
{
    line.pen_x = x;
    line.pen_y = y;
    start_run_style(&line.style, line.f, line.attrs.color, line.attrs.underline, x, y, float(line.attrs.size));
    m_break_glyph = -1;
    m_break_record = m_text_glyph_records.size();
    m_line_first_record = m_text_glyph_records.size();
}

// The pen passed the line's end with the glyph just placed: the line ends at
// its last break opportunity (the space dropped), else before that glyph,
// and what follows moves to the next line.
void edit_text_character::wrap(line_state& line)
{
    const int r_index = m_text_glyph_records.size();
    close_record(line);
    const float old_pen_x = line.pen_x;
    const float next_y = line.pen_y + line.line_height + line.line_gap;
    float next_x = m_left_margin;
    float width = old_pen_x;
    array<glyph>& ended = m_text_glyph_records[r_index].glyphs;
    if (m_break_glyph < 0) {
        if (ended.size() > 0) {
            line.pending.push_back(ended.back());
            ended.pop_back();
            next_x += line.pending.back().advance;
            width -= line.pending.back().advance;
        }
    } else {
        const bool in_this_run = m_break_record == r_index;
        assert(m_break_record <= r_index);
        const array<glyph>& holder = m_text_glyph_records[m_break_record].glyphs;
        if (m_break_glyph < holder.size())
            width -= holder[m_break_glyph].advance;
        const int first = in_this_run ? m_break_glyph + 1 : 0;
        for (int i = first; i < ended.size(); ++i) {
            line.pending.push_back(ended[i]);
            next_x += ended[i].advance;
            width -= ended[i].advance;
        }
        ended.resize(in_this_run ? std::min(m_break_glyph, ended.size()) : 0);
    }
    align_line(width);
    end_line(line, m_left_margin, next_y);
    line.pen_x = next_x;
}

// A styled copy of an embedded font (b, i, a face, a TextFormat) has no
// shapes of its own: the definition's font lends its glyphs, so bold text
// still shows where no device font answers.
bool edit_text_character::find_glyph(const font* f, glyph& g, uint16_t code, int size) const
{
    if (f->get_glyph(g, code, size))
        return true;
    const font* lender = m_def->font.get_ptr();
    return lender && lender != f && lender->get_glyph(g, code, size);
}

void edit_text_character::grow_text_box(float x, float y)
{
    rect& box = m_text_bounding_box;
    box.m_x_min = std::min(box.m_x_min, x);
    box.m_x_max = std::max(box.m_x_max, x);
    box.m_y_min = std::min(box.m_y_min, y);
    box.m_y_max = std::max(box.m_y_max, y);
}

void edit_text_character::append_text(const tu_string& text, const text_attributes& attrs, bool html)
{
    static int s_log_count = 0;
    font* f = attrs.font.get_ptr();
    if (!f)
        return;
    line_state line{ attrs, f, attrs.size / 1024.0f, 0, 0, text_glyph_record(), array<glyph>() };
    take_glyph_storage(&line.pending);
    if (f->has_fine_units())
        line.scale /= 20.0f;
    line.line_height = attrs.size * f->get_height() / f->get_units_per_em();
    if (line.line_height == 0)
        line.line_height = float(attrs.size);
    line.line_gap = m_leading + line.scale * f->get_leading();

    // Baseline: the line drops to the largest size on it.
    float baseline = attrs.size + m_y_line_top + (f->get_leading() - f->get_descent()) * line.scale;
    raise_line_to(baseline, &line.style);
    baseline = line.style.y_offset;
    start_run_style(&line.style, f, attrs.color, attrs.underline, line_start_x() + m_x_continue, baseline,
                    float(attrs.size));
    m_x_cursor = line.style.x_offset;
    m_y_cursor = baseline;
    line.pen_x = line.style.x_offset;
    line.pen_y = baseline;
    const float x_start = line.pen_x;
    const float y_start = line.pen_y;
    const float line_end = m_def->get_width() - m_right_margin - LINE_END_GUTTER;

    int characters = 0;
    int previous = -1;
    const char* cursor = text.c_str();
    for (unsigned int c = decode_next_unicode_character(&cursor); c != 0;
         c = decode_next_unicode_character(&cursor), ++characters) {
        line.pen_x += f->get_kerning_adjustment(previous, int(c)) * line.scale;
        previous = int(c);
        if (c == '\n' || c == '\r') {
            close_record(line);
            align_line(line.pen_x);
            end_line(line, line_start_x(), line.pen_y + line.line_height + line.line_gap);
        } else if (c == '\b') {
            if (line.pending.size() > 0) {
                line.pen_x -= line.pending.back().advance;
                line.pending.back().advance = 0;
            }
        } else {
            uint16_t code = uint16_t(c);
            float width_factor = 1.0f;
            bool breaks = false;
            if (c == ' ') {
                breaks = true;
            } else if (c == INVISIBLE_BREAK) {
                code = ' ';
                width_factor = 0;
                breaks = true;
            } else if (c == NO_BREAK_SPACE) {
                code = ' ';
            } else if (c == '&' && html && strncmp(cursor, "nbsp;", 5) == 0) {
                cursor += 5;
                code = ' ';
            }
            if (breaks) {
                m_break_glyph = line.pending.size();
                m_break_record = m_text_glyph_records.size();
            }
            line.pending.resize(line.pending.size() + 1);
            glyph& g = line.pending.back();
            if (!find_glyph(f, g, code, pixel_size(attrs.size)) && s_log_count <= 9) {
                ++s_log_count;
                log_error("edit_text_character::display() -- missing glyph for char %d -- make sure character "
                          "shapes for font %s are being exported into your SWF file!\n",
                          code, f->get_name().c_str());
            }
            g.advance = g.advance * width_factor * line.scale;
            g.size = pixel_size(attrs.size);
            g.code = code;
            line.pen_x += g.advance;
            if (line.pen_x >= line_end)
                wrap(line);
            grow_text_box(line.pen_x, line.pen_y + line.scale * f->get_descent());
        }
        // The caret stands after the characters before the edit position.
        if (characters < m_cursor) {
            m_x_cursor = line.pen_x;
            m_y_cursor = line.pen_y;
        }
    }

    // The caret goes from the baseline up to the line's top.
    m_x_cursor += line.scale * f->get_leading();
    m_y_cursor -= attrs.size + (f->get_leading() - f->get_descent()) * line.scale;
    close_record(line);
    keep_glyph_storage(&line.pending);
    m_x_continue += line.pen_x - x_start;
    m_y_line_top += line.pen_y - y_start;
}

void edit_text_character::append_image(const tu_string& src, int width, int height)
{
    smart_ptr<bitmap_info> picture;
    character_def* exported = find_exported_resource(src);
    if (exported && exported->is(BITMAP_CHARACTER)) {
        picture = static_cast<bitmap_character_def*>(exported)->get_bitmap_info();
    } else if (texture_loader_callback loader = get_texture_loader_callback()) {
        if (engine::video::ITexture* texture = loader(src.c_str(), width, height))
            picture = render::create_bitmap_info_texture(texture);
    }
    if (!picture) {
        log_error("edit_text_character: no picture '%s' for an inline image\n", src.c_str());
        return;
    }
    if (width < 1)
        width = picture->get_width();
    if (height < 1)
        height = picture->get_height();

    glyph g;
    g.kind = glyph::INLINE_IMAGE;
    g.image = picture;
    g.glyph_index = -1;
    g.advance = width * 20.0f;
    g.size = 1024;
    g.bounds.m_x_max = width * 20.0f;
    g.bounds.m_y_max = height * 20.0f;
    g.code = 0xFFFF;

    text_glyph_record style;
    raise_line_to(height * 20.0f + m_y_line_top, &style);
    style.font = nullptr;
    style.has_font = false;
    style.color = rgba(255, 255, 255, 255);
    style.underline = false;
    style.text_height = 1024;
    style.x_offset = line_start_x() + m_x_continue;
    style.has_x_offset = true;
    style.has_y_offset = true;
    m_text_glyph_records.push_back(style);
    m_text_glyph_records.back().glyphs.push_back(g);
    m_x_continue += width * 20.0f;
}

} // namespace swfplayer
