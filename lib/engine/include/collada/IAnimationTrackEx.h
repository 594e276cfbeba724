#pragma once
// A stateless animation track kind: one process-wide instance per kind that
// receives the animation record with every call, so one instance serves any
// number of animations (the animation sets and the blender use them). The
// operations and their arguments are those of CAnimationTrack; this
// interface keeps its own order.

#include "collada/ColladaRecords.h"

namespace engine {
namespace collada {

class IAnimationTrackEx
{
public:
    virtual s32 getValueSize() const = 0;
    virtual void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const = 0;
    // Default: the blend computed into target.
    virtual void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const;
    virtual void getKeyBasedValue(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, void* out) const = 0;
    virtual void getKeyBasedValue(const SAnimation& animation, s32 key, void* out) const = 0;
    // The weighted forms do nothing by default.
    virtual void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 weight) const;
    virtual void getKeyBasedValue(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, void* out,
                                  f32 weight) const;
    virtual void getKeyBasedValue(const SAnimation& animation, s32 key, void* out, f32 weight) const;
    // Default: the value computed into target.
    virtual void applyKeyBasedValue(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, void* target) const;
    virtual void applyKeyBasedValue(const SAnimation& animation, s32 key, void* target) const;
    virtual void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target, f32 weight) const;
    virtual void applyKeyBasedValue(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, void* target,
                                    f32 weight) const;
    virtual void applyKeyBasedValue(const SAnimation& animation, s32 key, void* target, f32 weight) const;
    virtual void getValue(const SAnimation& animation, s32 time, void* out, bool interpolate) const = 0;
    virtual void applyValue(const SAnimation& animation, s32 time, void* target, bool interpolate) const = 0;
    virtual void getValue(const SAnimation& animation, s32 time, void* out, s32& hint, bool interpolate) const = 0;
    virtual void applyValue(const SAnimation& animation, s32 time, void* target, s32& hint, bool interpolate) const = 0;
    // Writes a finished value into a target.
    virtual void applyValue(const void* value, void* target) const = 0;
    virtual void getValue(const SAnimation& animation, s32 time, void* out, f32 weight, bool interpolate) const = 0;
    virtual void getValue(const SAnimation& animation, s32 time, void* out, s32& hint, f32 weight,
                          bool interpolate) const = 0;
    virtual void applyValue(const SAnimation& animation, s32 time, void* target, f32 weight,
                            bool interpolate) const = 0;
    virtual void applyValue(const SAnimation& animation, s32 time, void* target, s32& hint, f32 weight,
                            bool interpolate) const = 0;
    // Reads the target's current value into a value buffer.
    virtual void retrieveValue(void* target, void* out) const = 0;

protected:
    // Instances live for the whole process and are never deleted through
    // this interface.
    ~IAnimationTrackEx() = default;
};

} // namespace collada
} // namespace engine
