#pragma once
// Both forms of a track over one animation written by BdaeWriter, and
// helpers that describe animations in a line.

#include "collada/AnimationTrackSelection.h"
#include "collada/CAnimationTrack.h"
#include "collada/IAnimationTrackEx.h"
#include "core/quaternion.h"
#include "core/vector3d.h"
#include "support/AnimationFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace animtest {

using namespace engine;
using namespace engine::collada;
using packkit::bdae::Animation;

inline Animation floatKeys(int32_t type, std::vector<int32_t> times, std::vector<float> values,
                           int32_t interpolation = 1)
{
    Animation animation;
    animation.target = "target";
    animation.channelType = type;
    animation.interpolation = interpolation;
    animation.times = std::move(times);
    animation.values = std::move(values);
    return animation;
}

inline Animation byteKeys(int32_t type, std::vector<int32_t> times, std::vector<uint8_t> bytes,
                          std::vector<uint8_t> rest = {})
{
    Animation animation = floatKeys(type, std::move(times), {});
    animation.valueBytes = std::move(bytes);
    animation.rest = std::move(rest);
    return animation;
}

// The bound track (null when refused) and the stateless kind of the first
// animation of a file.
struct TrackPair
{
    explicit TrackPair(Animation description) : TrackPair(std::vector<Animation>{ std::move(description) }) { }
    explicit TrackPair(std::vector<Animation> descriptions)
        : file(std::move(descriptions)), animation(file.loaded() ? file.animation(0) : refused()),
          bound(animation_track::createAnimationTrack(animation)),
          stateless(animation_track::getAnimationTrackEx(animation))
    {
    }
    ~TrackPair()
    {
        if (bound)
            bound->drop();
    }
    TrackPair(const TrackPair&) = delete;
    TrackPair& operator=(const TrackPair&) = delete;

    // A record without channels, for which no track is built.
    static SAnimation& refused()
    {
        ADD_FAILURE() << "the scene file was refused";
        alignas(4) static u8 empty[sizeof(SAnimation)] = {};
        return *reinterpret_cast<SAnimation*>(empty);
    }

    testsupport::AnimationFile file;
    SAnimation& animation;
    CAnimationTrack* bound;
    IAnimationTrackEx* stateless;
};

} // namespace animtest
