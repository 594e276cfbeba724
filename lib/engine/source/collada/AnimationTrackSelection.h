#pragma once
// The track kind of each channel type, in its bound and its stateless form,
// and the check that an animation holds what its kind reads. A track is
// built only over an animation that passes: at least one key in every
// sampler the kind reads, at least as many key values as its keys need, a
// sampler for each channel that needs one. The record's data must lie in
// the loaded block, which the file's loading checks, along with the count
// of key values (so a stateless kind taken by channel type alone reads no
// further than the keys of a loaded record).
//
// Bound and stateless kinds differ for a few types: scale (10) is bound as
// a position but stateless as a vector; scale components (11 to 13) and
// image-file lists (15) have no stateless kind.

#include "AnimationKeys.h"

namespace engine {
namespace collada {

class CAnimationTrack;
class IAnimationTrackEx;

namespace animation_track {

// What the kind of a channel type reads, or null for a type without one.
const STrackLayout* getTrackLayout(s32 channelType);
// The same for the animation's first channel; null without channels.
const STrackLayout* getTrackLayout(const SAnimation& animation);
// True when a track of the animation's first channel type can be built;
// otherwise logs the reason as an error.
bool isReadable(const SAnimation& animation);
// A new bound track of the animation's first channel type, with one
// reference for the caller; null for a type without a kind or an animation
// that is not readable.
CAnimationTrack* createAnimationTrack(SAnimation& animation);
// The flip-book track of an image-file list's animation, whatever its
// channel says (the loading checks only its first sampler); null, logged
// with the image's id, when its keys cannot be read.
CAnimationTrack* createImageFileListTrack(SAnimation& animation, const c8* imageId);
// The stateless kind of a channel type, or null.
IAnimationTrackEx* getAnimationTrackEx(s32 channelType);
// The stateless kind of the animation's first channel type when the
// animation is readable, else null.
IAnimationTrackEx* getAnimationTrackEx(const SAnimation& animation);

} // namespace animation_track
} // namespace collada
} // namespace engine
