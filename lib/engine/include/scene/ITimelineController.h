#pragma once
// A time controller that plays a range of an animation: one clip of a
// scene file's clip table or an explicit start and end, looping or not, at
// a speed factor, with a callback at the end. The game writes the public
// members directly (the end callback and its user data above all), so they
// keep this order.

#include "scene/ITimeController.h"

namespace engine {
namespace scene {

class ITimelineController : public ITimeController
{
public:
    // Called when the position passes the end of the range.
    using EndCallbackFunction = void (*)(ITimelineController* controller, void* userData);

    ~ITimelineController() override = default;

    // Moves the position to ms; this default stores it in Time only.
    virtual void jumpTo(s32 ms) { Time = ms; }
    // Plays clip index of the clip table.
    virtual void setClip(s32 index) = 0;
    // Plays the clip of that name (letter case ignored); its index, or -1
    // (nothing changed) when no clip has the name.
    virtual s32 setClip(const c8* name) = 0;
    virtual s32 getClipIndex(const c8* name) const = 0;
    virtual s32 getClipCount() const = 0;
    virtual s32 getClipStart(s32 index) const = 0;
    virtual s32 getClipEnd(s32 index) const = 0;
    virtual s32 getClipLength(s32 index) const = 0;
    virtual s32 getCurrentClipStart() const = 0;
    virtual s32 getCurrentClipEnd() const = 0;
    virtual s32 getCurrentClipLength() const = 0;
    virtual s32 getCurrentClipIndex() const = 0;
    virtual const c8* getClipName(s32 index) const = 0;
    virtual void setLoop(bool loop) = 0;
    virtual bool getLoop() const { return false; }
    virtual void setScale(f32 scale) { (void)scale; }
    virtual f32 getScale() const { return 1.0f; }
    // Plays the range from startMs to endMs.
    virtual void setRange(s32 startMs, s32 endMs) = 0;

    EndCallbackFunction EndCallback = nullptr;
    // Handed to EndCallback; whoever sets the callback sets it.
    void* UserData = nullptr;
    // The playing range in milliseconds.
    s32 RangeStart = 0;
    s32 RangeEnd = 0;
};

} // namespace scene
} // namespace engine
