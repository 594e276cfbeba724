/*
 * Looks up a flip-book's image slot with the time wrapped by the last key's time.
 */
#include "CImageFileList.h"

namespace engine {
namespace collada {
namespace animation_track {

CImageFileList::CImageFileList(SAnimation& animation) : TAnimationTrack(animation)
{
    const SSource& times = *animation.samplers[0].input;
    LoopLength = reinterpret_cast<const s32*>(times.values.get())[times.count - 1];
}

void CImageFileList::getValue(s32 time, void* out) const
{
    // With a loop length of 100, time 250 looks up 50; the length test also avoids a modulo by
    // zero.
    const s32 key = LoopLength > 0 ? locateKey(Animation->samplers[0], time % LoopLength, false).key : 0;
    getKeyBasedValue(key, out);
}

void CImageFileList::getValue(s32 time, void* out, s32&) const
{
    getValue(time, out);
}

} // namespace animation_track
} // namespace collada
} // namespace engine
