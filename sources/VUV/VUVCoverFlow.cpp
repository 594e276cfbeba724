/*
 * Computes where each cover of a list stands and how it moves toward its place around the selected
 * one. layOut() puts the covers at rest at once, while step() eases them there frame by frame,
 * adding the shift of the drag. drag() turns finger movement into an offset and the offset into
 * selection changes; the caller keeps the selection and passes it back in.
 */
#include "VUV/VUVCoverFlow.h"

#include "VUV/VUVMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vuv {

namespace {

constexpr float kNearStep = 120.0f;
constexpr float kFarStep = 50.0f;
constexpr float kSideAngle = 55.0f;
constexpr float kSelectedScale = 1.3f;
// Alpha fades out over this many points from the middle.
constexpr float kFadeRange = 480.0f;
// The animation keeps covers within this many points fully bright.
constexpr int kFullBright = 60;
constexpr int kStepDistance = 25;
constexpr float kMaxDragDelta = 50.0f;
constexpr int kCentred = 9;

} // namespace

VUVCoverFlow::Rest VUVCoverFlow::rest(int index, int selection)
{
    const int d = index - selection;
    if (d == 0)
        return { 0.0f, 0.0f, kSelectedScale };
    // Three places from the selection gives 120 + 50 * 2 = 220 points.
    const float distance = kNearStep + kFarStep * float(std::abs(d) - 1);
    return { d < 0 ? -distance : distance, d < 0 ? kSideAngle : -kSideAngle, 1.0f };
}

int VUVCoverFlow::clampCount(int count)
{
    return std::clamp(count, 0, kMaxCovers);
}

void VUVCoverFlow::layOut(int count, int selection)
{
    for (int i = 0; i < clampCount(count); ++i) {
        const Rest r = rest(i, selection);
        m_pos[size_t(i)] = { r.x, 0.0f };
        m_angle[size_t(i)] = r.angle;
        m_scale[size_t(i)] = r.scale;
        m_alpha[size_t(i)] = parabolic(std::trunc(std::fabs(r.x)), kFadeRange, 1.0f, 0.0f);
    }
}

void VUVCoverFlow::step(int count, int selection)
{
    // The blended value replaces the offset here, while for the covers below it is subtracted.
    if (!m_dragging)
        m_dragOffset = int(blendDif(float(m_dragOffset), 0.0f));
    const float drag = float(m_dragOffset) / 50.0f;
    for (int i = 0; i < clampCount(count); ++i) {
        const Rest r = rest(i, selection);
        const float k = i == selection ? kNearStep : kFarStep;
        float& x = m_pos[size_t(i)][0];
        // With an offset of 25, drag is 0.5: the selected cover's target moves 12 points left, the
        // others' 5.
        x -= blendDif(x, r.x - k * drag / 5.0f);
        m_pos[size_t(i)][1] = 0.0f;
        m_alpha[size_t(i)] = parabolic(std::trunc(std::fabs(x)) - float(kFullBright), kFadeRange, 1.0f, 0.0f);
        m_angle[size_t(i)] -= blendDif(m_angle[size_t(i)], r.angle);
        m_scale[size_t(i)] -= blendDif(m_scale[size_t(i)], r.scale);
    }
}

bool VUVCoverFlow::settled(int count, int selection) const
{
    if (m_dragging)
        return false;
    // With no valid selection, as in an empty list, nothing is left to wait for; the test also
    // guards the array access below.
    if (selection < 0 || selection >= clampCount(count))
        return true;
    // The cast drops the fraction, so 9.9 points still counts as settled.
    return std::abs(int(x(selection))) <= kCentred;
}

int VUVCoverFlow::drag(float delta, int count, int selection)
{
    // A move of -30 from rest makes the offset 30, which selects the next cover and leaves 5.
    if (m_dragging)
        m_dragOffset = int(float(m_dragOffset) - std::clamp(delta, -kMaxDragDelta, kMaxDragDelta));
    if (std::abs(m_dragOffset) < kStepDistance)
        return selection;
    if (m_dragOffset > 0 && selection < count - 1) {
        m_dragOffset -= kStepDistance;
        return selection + 1;
    }
    // From -30 the offset becomes 20, below the step distance.
    if (m_dragOffset < 0 && selection > 0) {
        // The way back takes a double step off the offset.
        m_dragOffset += 2 * kStepDistance;
        return selection - 1;
    }
    // At either end of the list the offset is dropped, so pulling further does not build up.
    m_dragOffset = 0;
    return selection;
}

} // namespace vuv
