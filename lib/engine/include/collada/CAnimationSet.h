#pragma once
// Several animation libraries (scene files) that animate the same nodes and
// materials, united into one list of channels. compile records, for every
// library and channel, where the channel's value comes from in that
// library: its own animation of the channel, or only the channel's rest
// value in the library's scene (so switching to a library that does not
// animate a property puts it back in that scene's pose). Animator sets over
// the compiled set play one library at a time without binding again.
//
// Libraries are added, then the set is compiled once and shared by
// reference; animator sets are sized at their construction, so nothing is
// added afterwards.

#include "IReferenceCounted.h"
#include "collada/CColladaDatabase.h"
#include "core/array.h"

namespace engine {
namespace collada {

class IAnimationTrackEx;

class CAnimationSet : public virtual IReferenceCounted
{
public:
    enum E_MISMATCH_BEHAVIOR : s32
    {
        // A channel that some library neither animates nor has a rest value
        // for is dropped.
        EMB_DROP_CHANNEL = 0,
        // Kept: that library leaves the target as it is.
        EMB_KEEP_CHANNEL = 1
    };

    struct STableEntry
    {
        enum E_KIND : s32
        {
            REST_VALUE = 1,
            ANIMATION = 2
        };
        s32 Kind;
        // The channel's value size: a rest value's copy takes it without a
        // call to the channel's track on every frame.
        u32 ValueBytes;
        // The rest value in the library's scene, stored as the channel's
        // value, or null.
        const void* RestValue;
        // The library's animation of the channel (kind 2), and its stateless
        // track, whose values are the channel's.
        SAnimation* Animation;
        IAnimationTrackEx* Track;
    };

    // The index of the channel that the animation's first channel joins (the
    // same type, sub-index and target), added when new; -1 for an
    // animation without a stateless track.
    virtual s32 addAnimation(const SAnimation* animation);
    // Null outside the channels.
    virtual const SChannel* getChannel(u32 i) const;
    virtual void setMismatchBehavior(E_MISMATCH_BEHAVIOR behavior) { MismatchBehavior = behavior; }
    virtual const SChannel* getAnimationTrack(s32 i) const { return getChannel(u32(i)); }
    // The stateless track of channel i's value kind; null outside.
    virtual IAnimationTrackEx* getAnimationTrackEx(s32 i) const;
    // Appends a copy of the database (which keeps its file loaded); its
    // index.
    virtual s32 addAnimationLibrary(const CColladaDatabase& library);
    // Unites the libraries' channels and fills the table.
    virtual void compile();

    // The entry of library and channel, or null outside the table.
    const STableEntry* getEntry(s32 library, s32 channel) const;

    E_MISMATCH_BEHAVIOR MismatchBehavior = EMB_DROP_CHANNEL;
    // In first-seen order; each lies in the file of the library that
    // showed it first.
    core::array<const SChannel*> Channels;
    core::array<IAnimationTrackEx*> ChannelTracks;
    core::array<CColladaDatabase> Libraries;
    // Row by row: entry L x CompiledChannelCount + c is channel c in library L.
    core::array<STableEntry> Table;
    s32 CompiledChannelCount = 0;

private:
    void dropUnmatchedChannels();
    STableEntry entryOf(const CColladaDatabase& library, u32 channel) const;
};

} // namespace collada
} // namespace engine
