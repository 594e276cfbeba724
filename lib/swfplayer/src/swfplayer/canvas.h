#pragma once
// The shape a movie clip's drawing interface edits at run time (lineStyle,
// beginFill, moveTo, lineTo, curveTo, endFill). Its styles and paths only
// grow; every edit that changes the outline drops the cached meshes, so a
// drawing sequence is tessellated once, at the next display. Each filled
// path begins a sub-shape of its own. Coordinates and widths in twips.

#include "swfplayer/shape_character_def.h"

#include <cstdint>

namespace swfplayer {

class canvas : public shape_character_def
{
public:
    explicit canvas(player* owner);

    bool is(int class_code) const override { return class_code == CANVAS || shape_character_def::is(class_code); }

    // A solid fill for the paths that follow, starting one.
    void begin_fill(const rgba& color);
    // Closes the current path when it has edges, and ends the fill.
    void end_fill();
    // A line style for the paths that follow, starting one.
    void set_line_style(uint16_t width, const rgba& color);
    // Starts a path at (x, y) unless the pen is there already.
    void move_to(float x, float y);
    // Extends the current path (starting one at the pen when none is).
    void line_to(float x, float y);
    void curve_to(float cx, float cy, float ax, float ay);
    // Closes the current path when a fill is current, then starts a path at
    // the pen with the current styles.
    void add_path(bool new_shape);
    // Takes over the other canvas's drawing, bounds and pen.
    void copy_drawing(const canvas& other);

    float m_pen_x = 0;
    float m_pen_y = 0;
    // 1-based style indices for new paths; 0 for none.
    int m_current_fill = 0;
    int m_current_line = 0;
    // Into the paths; -1 for none.
    int m_current_path = -1;

private:
    // Appends a straight edge back to the start when the path ends elsewhere;
    // true when it did.
    bool close_path(path* p);
    void add_edge(const edge& e);
    void include_in_bound(float x, float y);

    bool m_has_bound = false;
};

} // namespace swfplayer
