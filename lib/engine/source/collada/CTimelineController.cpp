#include "collada/CTimelineController.h"

#include "os/Printer.h"

#include <cmath>
#include <strings.h>

namespace engine {
namespace collada {

namespace {

// Toward zero, within the range of s32; a position that is not a number
// (a speed that is not one) reads as 0.
s32 truncateMs(f64 ms)
{
    if (!(ms == ms))
        return 0;
    if (ms >= 2147483647.0)
        return 2147483647;
    if (ms <= -2147483648.0)
        return -2147483647 - 1;
    return s32(ms);
}

} // namespace

void CTimelineController::update(s32 absoluteMs)
{
    adoptWrittenPosition();
    // The difference of two u32 clock readings stays right across the
    // clock's wrap.
    const s32 elapsedMs = Started ? s32(u32(absoluteMs) - u32(m_lastAbsoluteMs)) : 0;
    Started = 1;
    m_lastAbsoluteMs = absoluteMs;
    LastAbsoluteSeconds = f32(absoluteMs) / 1000.0f;
    setPosition(m_positionMs + f64(elapsedMs) * Scale);
    if (m_positionMs > f64(RangeEnd))
        reachEnd();
    // The callback may have moved the position (another clip, a jump).
    adoptWrittenPosition();
    Time = truncateMs(m_positionMs);
}

// Looping lands as far past the start as the position went past the end
// (modulo the length) and calls back on every wrap; otherwise the position
// stays at the end and the callback runs once per range.
void CTimelineController::reachEnd()
{
    const f64 end = f64(RangeEnd);
    if (Loop) {
        const f64 length = end - f64(RangeStart);
        setPosition(f64(RangeStart) + (length == 0.0 ? 0.0 : std::fmod(m_positionMs - end, length)));
    } else {
        setPosition(end);
        if (EndReached)
            return;
        EndReached = 1;
    }
    if (EndCallback)
        EndCallback(this, UserData);
}

void CTimelineController::jumpTo(s32 ms)
{
    Time = ms;
    EndReached = 0;
    Started = 0;
    setPosition(f64(ms));
}

void CTimelineController::setClip(s32 index)
{
    if (Clips && !clip(index)) {
        os::Printer::log("Timeline: no clip at that index; the clip is kept", ELL_WARNING);
        return;
    }
    ClipIndex = index;
    EndReached = 0;
    setRangeFields(getCurrentClipStart(), getCurrentClipEnd());
    Time = RangeStart;
    setPosition(f64(RangeStart));
}

s32 CTimelineController::setClip(const c8* name)
{
    const s32 index = getClipIndex(name);
    if (index >= 0)
        setClip(index);
    return index;
}

s32 CTimelineController::getClipIndex(const c8* name) const
{
    for (s32 i = 0; name && i < getClipCount(); ++i)
        if (strcasecmp(Clips->clips[i].name.c_str(), name) == 0)
            return i;
    return -1;
}

s32 CTimelineController::getClipCount() const
{
    return Clips ? Clips->clips.count : 0;
}

const SAnimationClip* CTimelineController::clip(s32 index) const
{
    return Clips ? Clips->clips.at(index) : nullptr;
}

s32 CTimelineController::getClipStart(s32 index) const
{
    const SAnimationClip* entry = clip(index);
    return entry ? entry->start : 0;
}

s32 CTimelineController::getClipEnd(s32 index) const
{
    const SAnimationClip* entry = clip(index);
    return entry ? entry->end : 0;
}

// Wraps rather than overflows on a file's nonsense range.
s32 CTimelineController::getClipLength(s32 index) const
{
    return s32(u32(getClipEnd(index)) - u32(getClipStart(index)));
}

const c8* CTimelineController::getClipName(s32 index) const
{
    const SAnimationClip* entry = clip(index);
    return entry ? entry->name.c_str() : "";
}

s32 CTimelineController::getCurrentClipStart() const
{
    return Clips ? getClipStart(ClipIndex) : RangeStart;
}

s32 CTimelineController::getCurrentClipEnd() const
{
    return Clips ? getClipEnd(ClipIndex) : RangeEnd;
}

s32 CTimelineController::getCurrentClipLength() const
{
    return Clips ? getClipLength(ClipIndex) : s32(u32(RangeEnd) - u32(RangeStart));
}

void CTimelineController::setRange(s32 startMs, s32 endMs)
{
    if (!Clips)
        setRangeFields(startMs, endMs);
    jumpTo(RangeStart);
}

void CTimelineController::setRangeFields(s32 startMs, s32 endMs)
{
    RangeStart = startMs;
    RangeEnd = endMs;
    StartSeconds = f32(startMs) / 1000.0f;
    LengthSeconds = f32(s64(endMs) - startMs) / 1000.0f;
}

void CTimelineController::setPosition(f64 ms)
{
    m_positionMs = ms;
    CurrentSeconds = f32(ms / 1000.0);
}

void CTimelineController::adoptWrittenPosition()
{
    if (CurrentSeconds != f32(m_positionMs / 1000.0))
        m_positionMs = f64(CurrentSeconds) * 1000.0;
}

} // namespace collada
} // namespace engine
