#pragma once
// The timeline of the scene-file animators: advances by the elapsed absolute
// time times Scale, wraps (Loop) or stops at the end of the range, and calls
// EndCallback when the end is passed (once per range when not looping).
// The range is a clip of the file's clip table (Clips, not owned: it lives
// in the loaded file) or an explicit start and end.
//
// The position is kept in milliseconds, stepped by whole elapsed
// milliseconds, so it stays exact however long the engine runs; the float
// members in seconds mirror the range and the position. A CurrentSeconds
// written from outside becomes the position at the next update.

#include "collada/ColladaRecords.h"
#include "scene/ITimelineController.h"

namespace engine {
namespace collada {

class CTimelineController : public scene::ITimelineController
{
public:
    CTimelineController() = default;

    // The first update after construction, jumpTo or setRange only records
    // the absolute time.
    void update(s32 absoluteMs) override;
    void jumpTo(s32 ms) override;
    // An index outside a present clip table is refused with a warning.
    void setClip(s32 index) override;
    s32 setClip(const c8* name) override;
    s32 getClipIndex(const c8* name) const override;
    s32 getClipCount() const override;
    // Outside the clip table: 0, and "" for the name.
    s32 getClipStart(s32 index) const override;
    s32 getClipEnd(s32 index) const override;
    s32 getClipLength(s32 index) const override;
    const c8* getClipName(s32 index) const override;
    // Without a clip table: the range.
    s32 getCurrentClipStart() const override;
    s32 getCurrentClipEnd() const override;
    s32 getCurrentClipLength() const override;
    s32 getCurrentClipIndex() const override { return ClipIndex; }
    void setLoop(bool loop) override { Loop = loop; }
    bool getLoop() const override { return Loop; }
    void setScale(f32 scale) override { Scale = scale; }
    f32 getScale() const override { return Scale; }
    // With a clip table the range stays the clip's; both forms jump to the
    // range start.
    void setRange(s32 startMs, s32 endMs) override;

    bool Loop = false;
    // RangeStart / 1000 and (RangeEnd - RangeStart) / 1000.
    f32 StartSeconds = 0.0f;
    f32 LengthSeconds = 0.0f;
    f32 LastAbsoluteSeconds = 0.0f;
    f32 CurrentSeconds = 0.0f;
    f32 Scale = 1.0f;
    SLibraryAnimationClips* Clips = nullptr;
    s32 ClipIndex = 0;
    u8 EndReached = 0;
    u8 Started = 0;

private:
    const SAnimationClip* clip(s32 index) const;
    void setPosition(f64 ms);
    // Takes over a CurrentSeconds written since the position was set.
    void adoptWrittenPosition();
    void setRangeFields(s32 startMs, s32 endMs);
    void reachEnd();

    f64 m_positionMs = 0.0;
    s32 m_lastAbsoluteMs = 0;
};

} // namespace collada
} // namespace engine
