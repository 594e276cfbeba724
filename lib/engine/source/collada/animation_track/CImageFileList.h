#pragma once
// Flip-books: each key holds the 32-bit texture slot of one image of an
// image-file list; the value is the slot of the key at or before the time
// (never interpolated, no blending). Bound form only. The looping look-up
// plays the list over and over, its length the time of the last key.

#include "../TAnimationTrack.h"

namespace engine {
namespace collada {
namespace animation_track {

struct ImageFileListKind : KindDefaults<s32>
{
    static constexpr STrackLayout Layout{ 4, 1 };

    static void key(const SAnimation& animation, s32 k, Value& out) { out = *keyData<s32>(animation, k, 1); }
    static void keys(const SAnimation& animation, s32 keyA, s32, f32, Value& out) { key(animation, keyA, out); }
};

class CImageFileList : public TAnimationTrack<ImageFileListKind, void>
{
public:
    explicit CImageFileList(SAnimation& animation);

    // The slot at time modulo the loop length (the remainder takes the sign
    // of time); a list whose last key lies at 0 or before shows its first
    // image. hint is not written.
    void getValue(s32 time, void* out) const;
    void getValue(s32 time, void* out, s32& hint) const;
    using CAnimationTrack::getValue;

    s32 getLoopLength() const { return LoopLength; }

private:
    s32 LoopLength;
};

} // namespace animation_track
} // namespace collada
} // namespace engine
