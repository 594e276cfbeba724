// The database's side of animation: the track kind of each channel, the
// animation that drives a target, the rest value of an animatable property,
// and the animator of a whole file.

#include "collada/CColladaDatabase.h"

#include "AnimationTrackSelection.h"
#include "RecordLookup.h"
#include "collada/CAnimationTrack.h"
#include "collada/CColladaFactory.h"
#include "collada/CSceneNodeAnimator.h"

#include <cstring>

namespace engine {
namespace collada {

namespace {

// The range test needs the position types to stay consecutive in SChannel, with NODE_POSITION
// first and NODE_POSITION_Z last.
bool isPosition(s32 type)
{
    return type >= SChannel::NODE_POSITION && type <= SChannel::NODE_POSITION_Z;
}

bool isRotation(s32 type)
{
    return type == SChannel::NODE_ROTATION || type == SChannel::NODE_ROTATION_FROM_ANGLE;
}

// Position and rotation requests take any member of their family; 256 any
// texture-transform component.
bool matches(s32 requested, u8 subIndex, const SChannel& channel)
{
    // The three family cases ignore subIndex, so the first animation of the family found for a
    // target answers for any of its members.
    if (isPosition(requested))
        return isPosition(channel.type);
    if (isRotation(requested))
        return isRotation(channel.type);
    // The type works as a bit mask here, so a channel matches as soon as it has that bit set,
    // whatever its other bits are.
    if (requested == SChannel::TEXTURE_TRANSFORM)
        return (channel.type & SChannel::TEXTURE_TRANSFORM) != 0;
    // Outside the families both numbers must agree: a request for morph weight 2 does not match a
    // channel for morph weight 3.
    return channel.type == requested && channel.subIndex == subIndex;
}

// Covers five consecutive type values, first to first + 4, so the members of a colour family must
// stay adjacent in SChannel.
bool inFamily(s32 type, s32 first)
{
    return type >= first && type < first + 5;
}

// The colour of a colour slot; null for a texture slot.
u8* slotColor(const SEffectSlot& slot)
{
    return slot.kind == SEffectSlot::COLOR ? slot.data.get() : nullptr;
}

// The five floats of the diffuse slot's first texture reference.
f32* firstTextureTransform(const SEffect& effect)
{
    const res::vector<STextureRef>* refs =
        effect.diffuse.kind == SEffectSlot::TEXTURE ? effect.diffuse.textures() : nullptr;
    // Callers read on from offsetU as an array, so the five floats must stay adjacent and in order
    // inside STextureRef.
    return refs && refs->count > 0 ? &(*refs)[0].offsetU : nullptr;
}

} // namespace

// Animations ------------------------------------------------------------------------

SAnimation* CColladaDatabase::getAnimation(const c8* target, SChannel::Type type, u8 subIndex) const
{
    if (!getRoot() || !target)
        return nullptr;
    for (SAnimation& animation : root().animations) {
        // An animation without channels has no target to compare, and reading channels[0] below
        // needs at least one.
        if (animation.channels.count < 1)
            continue;
        const SChannel& channel = animation.channels[0];
        // Only the first channel identifies an animation. When several animations fit, the one
        // stored first wins.
        if (matches(type, subIndex, channel) && std::strcmp(channel.target.c_str(), target) == 0)
            return &animation;
    }
    return nullptr;
}

// Uses the channel's own target, type and sub-index as the search key. The family rules of matches
// apply, so a NODE_POSITION_Z channel can find an animation of the whole position.
SAnimation* CColladaDatabase::getBlendableAnimation(const SChannel* channel) const
{
    return channel ? getAnimation(channel->target.c_str(), SChannel::Type(channel->type), channel->subIndex) : nullptr;
}

// The caller receives a reference to the new track and has to drop it, as constructAnimator does
// after handing the track over.
CAnimationTrack* CColladaDatabase::constructAnimation(SAnimation* animation) const
{
    return animation ? animation_track::createAnimationTrack(*animation) : nullptr;
}

// The type alone selects the track kind here; the target and sub-index play no part.
IAnimationTrackEx* CColladaDatabase::getAnimationTrackEx(const SChannel* channel)
{
    return channel ? animation_track::getAnimationTrackEx(channel->type) : nullptr;
}

IAnimationTrackEx* CColladaDatabase::getAnimationTrackEx(const SAnimation* animation)
{
    return animation ? animation_track::getAnimationTrackEx(*animation) : nullptr;
}

// Rest values -------------------------------------------------------------------------

s32 CColladaDatabase::getDefaultValue(const c8* target, SChannel::Type type, void** out, s32 subIndex) const
{
    // On this and every other failure the result is 0 and *out keeps its old value, so callers
    // must test the result before reading it.
    if (!getRoot() || !target || !out)
        return 0;
    void* rest = nullptr;
    // Visibility is tested on its own, beside the range from NODE_POSITION to NODE_SCALE_Z;
    // getNodeRestValue then tells the types apart.
    if ((type >= SChannel::NODE_POSITION && type <= SChannel::NODE_SCALE_Z) || type == SChannel::NODE_VISIBILITY)
        rest = getNodeRestValue(target, type);
    else if (type == SChannel::MORPH_WEIGHT)
        rest = getMorphWeight(target, subIndex);
    else if (type == SChannel::LIGHT_COLOR) {
        SLight* light = findById(root().lights, target);
        rest = light ? light->color : nullptr;
    } else
        rest = getEffectRestValue(target, type);
    if (!rest)
        return 0;
    *out = rest;
    // The caller now holds an address inside the loaded records, or that of the shared default
    // transform, not a copy. Writing through it changes what later callers read.
    return 1;
}

s32 CColladaDatabase::getDefaultValue(const SChannel* channel, void** out) const
{
    return channel ? getDefaultValue(channel->target.c_str(), SChannel::Type(channel->type), out, channel->subIndex)
                   : 0;
}

SNode* CColladaDatabase::getSceneNode(const c8* id) const
{
    // Only the first visual scene is searched. root() is used without a test, so a file must be
    // loaded; getDefaultValue checks that before it gets here.
    if (root().visualScenes.count < 1)
        return nullptr;
    for (SNode& node : root().visualScenes[0].nodes)
        if (SNode* found = getNode(id, node))
            return found;
    return nullptr;
}

// A request for one position axis still gets the start of the whole position, while the scale axes
// get the address of their own component.
void* CColladaDatabase::getNodeRestValue(const c8* target, s32 type) const
{
    SNode* node = getSceneNode(target);
    if (!node)
        return nullptr;
    if (isPosition(type))
        return node->position;
    if (isRotation(type))
        return node->rotation;
    // The whole scale and its X component begin at the same float, so both share one answer.
    if (type == SChannel::NODE_SCALE || type == SChannel::NODE_SCALE_X)
        return &node->scale[0];
    if (type == SChannel::NODE_SCALE_Y)
        return &node->scale[1];
    if (type == SChannel::NODE_SCALE_Z)
        return &node->scale[2];
    return type == SChannel::NODE_VISIBILITY ? &node->visible : nullptr;
}

f32* CColladaDatabase::getMorphWeight(const c8* target, s32 subIndex) const
{
    SController* controller = getController(target);
    SMorphData* morph = controller && controller->type == SController::MORPH ? controller->morph() : nullptr;
    // The number of targets bounds the index: with three targets, sub-indices 0 to 2 are accepted
    // and 3 gives null.
    if (!morph || !morph->weights || subIndex < 0 || subIndex >= morph->targets.count)
        return nullptr;
    return morph->weights.get() + subIndex;
}

// The texture transforms read five floats; an effect that is missing rests
// at the identity transform.
void* CColladaDatabase::getEffectRestValue(const c8* target, s32 type) const
{
    // Static, because its address is returned and must stay valid after the call. All callers
    // share this one array.
    static f32 defaultVOffset[5] = { 0.0f, 0.0f, 0.0f, 1.0f, 1.0f };
    SEffect* effect = findById(root().effects, target);
    // A missing effect gets the default transform, but an effect whose diffuse slot holds no
    // texture reference gives null, which getDefaultValue reports as 0.
    if (type >= SChannel::TEXTURE_OFFSET_U && type <= SChannel::TEXTURE_SCALE_V)
        return effect ? static_cast<void*>(firstTextureTransform(*effect)) : defaultVOffset;
    if (!effect)
        return nullptr;
    // All five types of a colour family get the start of the colour, so a request for one
    // component does not point at that component.
    if (inFamily(type, SChannel::MATERIAL_DIFFUSE))
        return slotColor(effect->diffuse);
    if (type == SChannel::MATERIAL_TRANSPARENCY)
        return &effect->transparency;
    if (inFamily(type, SChannel::MATERIAL_AMBIENT))
        return slotColor(effect->ambient);
    return inFamily(type, SChannel::MATERIAL_SPECULAR) ? slotColor(effect->specular) : nullptr;
}

// The animator ---------------------------------------------------------------------------

scene::ISceneNodeAnimator* CColladaDatabase::constructAnimator() const
{
    SCollada* file = getRoot();
    if (!file)
        return nullptr;
    s32 imageLists = 0;
    for (const SImage& image : file->images)
        imageLists += image.isFileList ? 1 : 0;
    // An animator is made only when there is something to play: an animation, an image that is a
    // file list, or an event table.
    if (file->animations.count == 0 && imageLists == 0 && !file->events)
        return nullptr;
    scene::ISceneNodeAnimator* made = m_factory->createAnimator(*this, getAnimationClipLibrary());
    // A factory may return another kind of animator, or null. Either goes back to the caller as it
    // is, since the steps below need CSceneNodeAnimator.
    CSceneNodeAnimator* animator = dynamic_cast<CSceneNodeAnimator*>(made);
    if (!animator)
        return made;
    for (SAnimation& animation : file->animations)
        if (CAnimationTrack* track = constructAnimation(&animation)) {
            animator->addAnimationTrack(track);
            // Gives up the reference from construction once the animator has been handed the
            // track. Animations for which no track could be made are skipped.
            track->drop();
        }
    // The pointer is null when the file has no events, and it is passed on all the same.
    animator->replaceEventsManager(file->events.get());
    // The image id serves twice: it names the track's target when the track is made and again when
    // it is added.
    for (SImage& image : file->images)
        if (image.isFileList)
            if (CAnimationTrack* track =
                    animation_track::createImageFileListTrack(image.fileList->animation, image.id.c_str())) {
                animator->addImageFileListTrack(track, image.id.c_str());
                track->drop();
            }
    // Events alone play over their own keys.
    const SEventTable* events = file->events.get();
    // Runs after both loops have handed over their tracks, because it depends on Targets. The
    // first and last entries are taken as the limits, so the key times must ascend: keys at 0, 500
    // and 1200 widen the range to 0 to 1200. At least one key is needed for either read.
    if (animator->Targets.empty() && file->clipLibrary.clips.count == 0 && events && events->keyCount > 0)
        animator->widenKeyRange(events->keyTimes.get()[0], events->keyTimes.get()[events->keyCount - 1]);
    return animator;
}

} // namespace collada
} // namespace engine
