#pragma once
// What one tessellation of a shape may spend, across all its sub-shapes, so
// that a hostile shape cannot make it run or allocate without bound. Its
// receiver (a tessellator's accepter) carries it, so every tessellation
// starts with a full budget.

namespace swfplayer {

class tessellation_budget
{
public:
    // Straight segments made from curves and edges: beyond them curves are
    // drawn as their chords.
    static const int MAX_SEGMENTS = 1 << 16;
    // Segment pieces swept through horizontal bands: beyond them the fills
    // of the shape's remaining bands are dropped.
    static const int MAX_BAND_PIECES = 1 << 20;

    tessellation_budget() = default;
    tessellation_budget(int segments, int band_pieces) : m_segments_left(segments), m_band_pieces_left(band_pieces) { }

    bool may_split_curves() const { return m_segments_left > 0; }
    void take_segment()
    {
        if (m_segments_left > 0)
            --m_segments_left;
        else
            report("segments");
    }
    // False, and logged once, when fewer than n pieces are left.
    bool take_band_pieces(int n);

private:
    void report(const char* what);

    int m_segments_left = MAX_SEGMENTS;
    int m_band_pieces_left = MAX_BAND_PIECES;
    bool m_reported = false;
};

} // namespace swfplayer
