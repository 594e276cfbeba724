#include "collada/CAnimationSet.h"

#include "collada/IAnimationTrackEx.h"

#include <cstring>

namespace engine {
namespace collada {

namespace {

bool sameChannel(const SChannel& a, const SChannel& b)
{
    return a.type == b.type && a.subIndex == b.subIndex && std::strcmp(a.target.c_str(), b.target.c_str()) == 0;
}

// Rest values laid down as values: a light's stored colour is bytes (its
// value floats, scaled by the intensity when built) and a transparency an
// opacity (its value a whole material), so neither is one.
bool restIsValue(s32 type)
{
    return type != SChannel::LIGHT_COLOR && type != SChannel::MATERIAL_TRANSPARENCY;
}

} // namespace

s32 CAnimationSet::addAnimation(const SAnimation* animation)
{
    if (!animation || animation->channels.count < 1)
        return -1;
    const SChannel& channel = animation->channels[0];
    for (u32 i = 0; i < Channels.size(); ++i)
        if (sameChannel(*Channels[i], channel))
            return s32(i);
    IAnimationTrackEx* track = CColladaDatabase::getAnimationTrackEx(animation);
    if (!track)
        return -1;
    Channels.push_back(&channel);
    ChannelTracks.push_back(track);
    return s32(Channels.size() - 1);
}

const SChannel* CAnimationSet::getChannel(u32 i) const
{
    return i < Channels.size() ? Channels[i] : nullptr;
}

IAnimationTrackEx* CAnimationSet::getAnimationTrackEx(s32 i) const
{
    return i >= 0 && u32(i) < ChannelTracks.size() ? ChannelTracks[u32(i)] : nullptr;
}

s32 CAnimationSet::addAnimationLibrary(const CColladaDatabase& library)
{
    Libraries.push_back(library);
    return s32(Libraries.size() - 1);
}

const CAnimationSet::STableEntry* CAnimationSet::getEntry(s32 library, s32 channel) const
{
    if (library < 0 || channel < 0 || channel >= CompiledChannelCount)
        return nullptr;
    const s64 index = s64(library) * CompiledChannelCount + channel;
    return index < s64(Table.size()) ? &Table[u32(index)] : nullptr;
}

void CAnimationSet::compile()
{
    for (u32 l = 0; l < Libraries.size(); ++l)
        if (const SCollada* file = Libraries[l].getRoot())
            for (const SAnimation& animation : file->animations)
                addAnimation(&animation);
    if (MismatchBehavior == EMB_DROP_CHANNEL)
        dropUnmatchedChannels();
    CompiledChannelCount = s32(Channels.size());
    Table.set_used(Libraries.size() * Channels.size());
    for (u32 l = 0; l < Libraries.size(); ++l)
        for (u32 c = 0; c < Channels.size(); ++c)
            Table[l * Channels.size() + c] = entryOf(Libraries[l], c);
}

// A channel survives when every library animates it or has a rest value
// for it.
void CAnimationSet::dropUnmatchedChannels()
{
    for (u32 l = 0; l < Libraries.size(); ++l)
        for (u32 c = 0; c < Channels.size();) {
            const CColladaDatabase& library = Libraries[l];
            void* rest = nullptr;
            if (library.getBlendableAnimation(Channels[c]) || library.getDefaultValue(Channels[c], &rest)) {
                ++c;
                continue;
            }
            Channels.erase(c);
            ChannelTracks.erase(c);
        }
}

// An animation of the channel's family whose values are of another size
// (a hostile file) counts as none.
CAnimationSet::STableEntry CAnimationSet::entryOf(const CColladaDatabase& library, u32 c) const
{
    const SChannel* channel = Channels[c];
    const u32 bytes = u32(ChannelTracks[c]->getValueSize());
    STableEntry entry{ STableEntry::REST_VALUE, bytes, nullptr, nullptr, nullptr };
    SAnimation* animation = library.getBlendableAnimation(channel);
    IAnimationTrackEx* track = animation ? CColladaDatabase::getAnimationTrackEx(animation) : nullptr;
    if (track && u32(track->getValueSize()) == bytes)
        entry = STableEntry{ STableEntry::ANIMATION, bytes, nullptr, animation, track };
    void* rest = nullptr;
    if (restIsValue(channel->type) && library.getDefaultValue(channel, &rest))
        entry.RestValue = rest;
    return entry;
}

} // namespace collada
} // namespace engine
