/*
 * Reads clip times and names straight off an engine timeline, looks clips up by name and hooks up
 * the end callback. Nothing is kept here between calls: the last missing name lives in the
 * caller's string, which has to be the same one each time for repeats to be recognised.
 */
#include "Game/World/AnimationClipQueries.h"

#include "Core/Logs.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ITimelineController.h"

#include <cstdint>

namespace AnimationClipQueries {

float TotalMs(const engine::scene::ITimelineController* timeline)
{
    return timeline ? static_cast<float>(timeline->getCurrentClipLength()) : 0.0f;
}

// With Time at 1500 and a clip starting at 1200, the position is 300.
float CurrentMs(const engine::scene::ITimelineController* timeline)
{
    // 64 bits: a file's clip may start anywhere.
    return timeline ? static_cast<float>(int64_t{ timeline->Time } - timeline->getCurrentClipStart()) : 0.0f;
}

const char* Name(const engine::scene::ITimelineController* timeline, int index)
{
    return timeline && index >= 0 ? timeline->getClipName(index) : "";
}

int Find(engine::scene::ISceneNodeAnimator* animator, const char* name, std::string& lastMissing)
{
    const int index = animator->getAnimationClipIndex(name);
    // An empty name asks for no clip.
    if (index >= 0 || !name || !*name || lastMissing == name)
        return index;
    Logs::warningf("no clip \"%s\" in the animation file; the request is ignored", name);
    // Only one name is remembered, so two missing names asked for in turn are both logged every
    // time.
    lastMissing = name;
    return index;
}

void InstallEndCallback(engine::scene::ITimelineController* timeline, bool loop,
                        void (*callback)(engine::scene::ITimelineController*, void*), void* object)
{
    if (!timeline)
        return;
    timeline->setLoop(loop);
    timeline->EndCallback = callback;
    timeline->UserData = object;
}

} // namespace AnimationClipQueries
