#pragma once
// The animator of one scene file: a bound track per animation of the file
// (and per flip-book image), played on its own timeline controller over
// the file's clips, or over the key range of its tracks when the file has
// no clips, with the file's timed events. The database builds it
// (CColladaDatabase::constructAnimator); attaching it to the file's scene
// binds it.
//
// Apply writes each track's value into its target; with a Weight other than
// exactly 1 the tracks' weighted apply forms write nothing, so mixing goes
// through a blender, never through Weight.

#include "collada/IObject.h"
#include "collada/ISceneNodeAnimator.h"
#include "core/array.h"

namespace engine {
namespace collada {

class CAnimationTrack;

class CSceneNodeAnimator : public ISceneNodeAnimator, public IObject
{
public:
    struct STarget
    {
        // Held by one reference.
        CAnimationTrack* Track;
        // Where the values go; null until bound.
        void* Target;
        // The key the track found last.
        s32 Hint;
        // What binding resolves the target by: the channel's target and
        // type, or a flip-book's image id and type 15.
        const c8* Uri;
        s32 Type;
    };

    // The timeline plays clip 0 of clips, or the key range when the table
    // is empty.
    CSceneNodeAnimator(const CColladaDatabase& database, SLibraryAnimationClips& clips);
    ~CSceneNodeAnimator() override;

    void animateNode(scene::ISceneNode* node, u32 timeMs) override;
    // Nothing for an animator without targets and events.
    void updateTime(u32 timeMs) override;
    void computeAnimationValues(u32 timeMs) override;
    void applyAnimationValues(u32 timeMs) override;

    // The animation's first channel; null for a flip-book without one.
    const SChannel* getAnimationTrack(s32 i) override;
    IAnimationTrackEx* getAnimationTrackEx(s32 i) override;
    using ISceneNodeAnimator::setTarget;
    void setTarget(s32 i, void* target) override;
    const c8* getBindURI(s32 i) override;
    s32 getBindType(s32 i) override;
    s32 getTargetCount() override { return s32(Targets.size()); }
    s32 getTargetSize(s32 i) override;
    s32 getTargetsSize() override;

    // Adds the track (taking a reference) for its animation's first
    // channel, and widens the key range by the track's keys.
    void addAnimationTrack(CAnimationTrack* track);
    // Adds the flip-book track of the image of that id.
    void addImageFileListTrack(CAnimationTrack* track, const c8* imageId);
    // Widens StartTime and EndTime to [first, last], Length to the longest
    // single span, and plays the range when the file has no clips.
    void widenKeyRange(s32 first, s32 last);

    f32 Weight = 1.0f;
    // All animations of the file share their key times: every track
    // writes the first target's hint.
    bool SharedHint;
    s32 StartTime = 0;
    s32 EndTime = 0;
    // The file's clip table.
    SLibraryAnimationClips* Clips;
    core::array<STarget> Targets;

private:
    void addTarget(CAnimationTrack* track, const c8* uri, s32 type);
    void evaluate(u32 timeMs, bool apply);
};

} // namespace collada
} // namespace engine
