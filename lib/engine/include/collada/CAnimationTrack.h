#pragma once
// A bound animation track: one animation record of a loaded scene file, of
// one track kind, turned into values at a time, blended, and written into
// its target (a node's position, rotation or scale, a morph weight, a
// material, a light colour, a node's visibility, a texture slot). The kinds
// live beside their sources (collada/animation_track/); the animators hold
// them by reference. The record belongs to the loaded file, which outlives
// the track; a track holds nothing else.
//
// Values live in caller buffers of getValueSize() bytes; blending takes
// count values laid end to end with count weights that sum to 1. A time is
// in milliseconds on the animation's own time line; hint receives the index
// of the key found (it is never read); interpolate false takes the value of
// the key at or before the time. The weighted forms mix their value into
// what out holds by weight; no kind writes through a weighted apply form.

#include "IReferenceCounted.h"
#include "collada/ColladaRecords.h"

namespace engine {
namespace collada {

class IAnimationTrackEx;

class CAnimationTrack : public virtual IReferenceCounted
{
public:
    explicit CAnimationTrack(SAnimation& animation) : Animation(&animation) { }

    virtual s32 getValueSize() const = 0;
    virtual void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const = 0;
    // Default: the blend computed into target.
    virtual void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target);
    virtual void getKeyBasedValue(s32 keyA, s32 keyB, f32 ratio, void* out) const = 0;
    // Default: the value computed into target.
    virtual void applyKeyBasedValue(s32 keyA, s32 keyB, f32 ratio, void* target) const;
    virtual void getKeyBasedValue(s32 key, void* out) const = 0;
    virtual void applyKeyBasedValue(s32 key, void* target) const;
    // The weighted forms do nothing by default; the apply forms with a
    // weight write nothing in any kind.
    virtual void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 weight) const;
    // Default: the weighted blend computed into target.
    virtual void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target, f32 weight);
    virtual void getKeyBasedValue(s32 keyA, s32 keyB, f32 ratio, void* out, f32 weight) const;
    virtual void applyKeyBasedValue(s32 keyA, s32 keyB, f32 ratio, void* target, f32 weight) const;
    virtual void getKeyBasedValue(s32 key, void* out, f32 weight) const;
    virtual void applyKeyBasedValue(s32 key, void* target, f32 weight) const;
    // The stateless kind of this track, or null.
    virtual IAnimationTrackEx* getAnimationTrackEx() const = 0;

    // At a time: the key's value, or the value between it and the next.
    virtual void getValue(s32 time, void* out, bool interpolate) const;
    virtual void applyValue(s32 time, void* target, bool interpolate) const;
    virtual void getValue(s32 time, void* out, s32& hint, bool interpolate) const;
    virtual void applyValue(s32 time, void* target, s32& hint, bool interpolate) const;
    virtual void getValue(s32 time, void* out, f32 weight, bool interpolate) const;
    virtual void applyValue(s32 time, void* target, f32 weight, bool interpolate) const;
    virtual void getValue(s32 time, void* out, s32& hint, f32 weight, bool interpolate) const;
    virtual void applyValue(s32 time, void* target, s32& hint, f32 weight, bool interpolate) const;

    ~CAnimationTrack() override = default;

    SAnimation* getAnimation() const { return Animation; }

protected:
    SAnimation* Animation;

private:
    // Evaluates the key-based form of the request at time; the key found.
    s32 evaluate(s32 time, void* io, bool apply, const f32* weight, bool interpolate) const;
};

} // namespace collada
} // namespace engine
