#pragma once
// The cover flow's layout and motion, without GL: per cover of the current
// page's list its position (x, y), angle about the vertical axis (degrees),
// scale and alpha, and the drag in progress. The selected cover rests in the
// middle, larger and facing the player; the others step out 120, then 50
// points each side, turned away by 55 degrees. Each frame every value moves a
// third of the way to its target (at most 100 a frame), so the motion
// follows the frame rate with no time base. Fixed arrays of 100 covers:
// nothing is allocated per frame.

#include <algorithm>
#include <array>

namespace vuv {

class VUVCoverFlow
{
public:
    static constexpr int kMaxCovers = 100;

    struct Rest
    {
        float x;
        float angle;
        float scale;
    };
    // Where cover index rests while selection is selected.
    static Rest rest(int index, int selection);

    // Every cover of the list at rest at once (InitCoverStartPositions).
    void layOut(int count, int selection);
    // One frame of motion toward the rest of the selection, shifted by the drag.
    void step(int count, int selection);
    // The selected cover is within 9 points of the middle and no drag runs.
    bool settled(int count, int selection) const;
    // A finger moved by delta points while dragging: the offset grows against
    // it; past 25 points the selection steps once toward the drag. Returns
    // the new selection.
    int drag(float delta, int count, int selection);

    // Drawing order, farthest first: left covers outward in, right covers
    // outward in, the selected one last.
    template <class Draw>
    static void forEachInDrawOrder(int count, int selection, Draw draw)
    {
        for (int i = 0; i < selection && i < count; ++i)
            draw(i);
        for (int i = count - 1; i > selection; --i)
            draw(i);
        if (selection >= 0 && selection < count)
            draw(selection);
    }
    // Hit order, nearest first: right covers from the selection outward, the
    // selected one, left covers outward. The first index hit, or -1.
    template <class Hit>
    static int firstHit(int count, int selection, Hit hit)
    {
        for (int i = selection + 1; i < count; ++i)
            if (hit(i))
                return i;
        for (int i = std::min(selection, count - 1); i >= 0; --i)
            if (hit(i))
                return i;
        return -1;
    }

    float x(int i) const { return m_pos[size_t(i)][0]; }
    float y(int i) const { return m_pos[size_t(i)][1]; }
    float angle(int i) const { return m_angle[size_t(i)]; }
    float scale(int i) const { return m_scale[size_t(i)]; }
    float alpha(int i) const { return m_alpha[size_t(i)]; }

    int m_dragOffset = 0;
    bool m_dragging = false;

private:
    static int clampCount(int count);

    std::array<std::array<float, 2>, kMaxCovers> m_pos{};
    std::array<float, kMaxCovers> m_angle{};
    std::array<float, kMaxCovers> m_scale{};
    std::array<float, kMaxCovers> m_alpha{};
};

} // namespace vuv
