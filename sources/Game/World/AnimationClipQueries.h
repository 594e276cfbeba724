#pragma once
// What the animated objects answer about the clip a timeline plays, how
// they look a clip up by name and how they hear of its end. Without a
// timeline the times are 0, the name is empty and nothing is installed.

#include <string>

namespace engine {
namespace scene {
class ISceneNodeAnimator;
class ITimelineController;
} // namespace scene
} // namespace engine

namespace AnimationClipQueries {

// The clip's length in milliseconds.
float TotalMs(const engine::scene::ITimelineController* timeline);
// The position in the clip in milliseconds.
float CurrentMs(const engine::scene::ITimelineController* timeline);
// The name of clip `index`; "" for a negative index.
const char* Name(const engine::scene::ITimelineController* timeline, int index);
// The index of the clip of that name (letter case ignored); -1 when the
// file has none, with a logged warning that the request is ignored unless
// the name is empty or is `lastMissing`, the caller's last missing name
// (so that a request repeated every frame is reported once).
int Find(engine::scene::ISceneNodeAnimator* animator, const char* name, std::string& lastMissing);
// The timeline loops as asked and calls `callback` with `object` at its end.
void InstallEndCallback(engine::scene::ITimelineController* timeline, bool loop,
                        void (*callback)(engine::scene::ITimelineController*, void*), void* object);

} // namespace AnimationClipQueries
