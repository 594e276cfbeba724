#pragma once
// The base of every stateless track kind: the time-based forms (key search,
// then the kind's key-based forms) and the default retrieveValue, a copy of
// getValueSize() bytes.

#include "collada/IAnimationTrackEx.h"

namespace engine {
namespace collada {

class CAnimationTrackEx : public IAnimationTrackEx
{
public:
    void getValue(const SAnimation& animation, s32 time, void* out, bool interpolate) const override;
    void applyValue(const SAnimation& animation, s32 time, void* target, bool interpolate) const override;
    void getValue(const SAnimation& animation, s32 time, void* out, s32& hint, bool interpolate) const override;
    void applyValue(const SAnimation& animation, s32 time, void* target, s32& hint, bool interpolate) const override;
    void getValue(const SAnimation& animation, s32 time, void* out, f32 weight, bool interpolate) const override;
    void getValue(const SAnimation& animation, s32 time, void* out, s32& hint, f32 weight,
                  bool interpolate) const override;
    void applyValue(const SAnimation& animation, s32 time, void* target, f32 weight, bool interpolate) const override;
    void applyValue(const SAnimation& animation, s32 time, void* target, s32& hint, f32 weight,
                    bool interpolate) const override;
    void retrieveValue(void* target, void* out) const override;
    using IAnimationTrackEx::applyValue;

protected:
    ~CAnimationTrackEx() = default;

private:
    s32 evaluate(const SAnimation& animation, s32 time, void* io, bool apply, const f32* weight,
                 bool interpolate) const;
};

} // namespace collada
} // namespace engine
