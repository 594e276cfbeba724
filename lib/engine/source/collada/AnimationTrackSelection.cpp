/*
 * Turns a channel type into the classes that read its keys, and refuses animations whose data is
 * too short for them. kindOf looks up a record of three pointers: the layout of the data, a
 * function that builds the bound track and one that gives the stateless one. Functions that hand
 * out a track for an animation check its samplers against that layout first; the one given only a
 * type has no data to check.
 */
#include "AnimationTrackSelection.h"

#include "animation_track/CFloat.h"
#include "animation_track/CImageFileList.h"
#include "animation_track/CLightColor.h"
#include "animation_track/CMaterialColor.h"
#include "animation_track/CPosition.h"
#include "animation_track/CQuaternion.h"
#include "animation_track/CTextureTransform.h"
#include "animation_track/CTransparency.h"
#include "animation_track/CVisibility.h"
#include "os/Printer.h"

namespace engine {
namespace collada {
namespace animation_track {

namespace {

// The two forms of a channel type's kind.
struct SKind
{
    // Null means the type has no kind, and then the other two are null as well.
    const STrackLayout* layout;
    CAnimationTrack* (*create)(SAnimation&);
    // Null alone when the kind has only a bound form.
    IAnimationTrackEx* (*stateless)();
};

template <class Track>
CAnimationTrack* create(SAnimation& animation)
{
    // A constructor has no address, so this wrapper gives SKind a function to point to.
    return new Track(animation);
}

template <class Ex>
IAnimationTrackEx* instance()
{
    return &Ex::getInstance();
}

template <class Track, class Ex>
SKind kind()
{
    // The branch not chosen is discarded at compile time, so instance is not made for void, which
    // has no getInstance to call.
    if constexpr (std::is_void_v<Ex>)
        return { &Track::Layout, create<Track>, nullptr };
    else
        return { &Track::Layout, create<Track>, instance<Ex> };
}

template <class Writer, s32 Component>
SKind colorKind()
{
    return kind<CColorCommonVirtual<Writer, Component>, CColorCommonVirtualEx<Writer, Component>>();
}

// The five kinds of one material colour: whole, red, green, blue, alpha.
template <class Writer>
SKind colorKind(s32 part)
{
    // The component is a template argument, so the run-time offset is mapped case by case;
    // whatever is not 0 to 3 ends as alpha, so callers must keep the offset within the five parts.
    switch (part) {
    case 0:
        return colorKind<Writer, CColorSetComponent>();
    case 1:
        return colorKind<Writer, CColorRedSetComponent>();
    case 2:
        return colorKind<Writer, CColorGreenSetComponent>();
    case 3:
        return colorKind<Writer, CColorBlueSetComponent>();
    default:
        return colorKind<Writer, CColorAlphaSetComponent>();
    }
}

bool isFloatParameter(s32 type)
{
    // The gaps at 33 and 39 are vectors, which kindOf picks out in its switch.
    return (type >= 28 && type <= 32) || (type >= 34 && type <= 38) || (type >= 40 && type <= 46);
}

SKind kindOf(s32 type)
{
    switch (type) {
    case SChannel::NODE_POSITION:
        return kind<CPosition, CPositionEx>();
    case SChannel::NODE_POSITION_X:
        return kind<CPositionX, CPositionXEx>();
    case SChannel::NODE_POSITION_Y:
        return kind<CPositionY, CPositionYEx>();
    case SChannel::NODE_POSITION_Z:
        return kind<CPositionZ, CPositionZEx>();
    case SChannel::NODE_ROTATION:
        return kind<CQuaternion, CQuaternionEx>();
    case SChannel::NODE_ROTATION_FROM_ANGLE:
        return kind<CQuaternionAngle, CQuaternionAngleEx>();
    case SChannel::NODE_SCALE:
        // The stateless class differs from the bound one, yet the bound one's layout is checked
        // for both, so the two must need equally many values per key.
        return kind<CPosition, CVector3dEx>();
    case SChannel::NODE_SCALE_X:
        return kind<CPositionX, void>();
    case SChannel::NODE_SCALE_Y:
        return kind<CPositionY, void>();
    case SChannel::NODE_SCALE_Z:
        return kind<CPositionZ, void>();
    case SChannel::MORPH_WEIGHT:
        return kind<CWeight, CWeightEx>();
    case SChannel::IMAGE_FILE_LIST:
        return kind<CImageFileList, void>();
    case SChannel::LIGHT_COLOR:
        return kind<CLightColor, CLightColorEx>();
    case SChannel::NODE_VISIBILITY:
        return kind<CVisibility, CVisibilityEx>();
    case SChannel::MATERIAL_TRANSPARENCY:
        return kind<CTransparency, CTransparencyEx>();
    case 33:
    case 39:
        return kind<CVector3d, CVector3dEx>();
    }
    if (isFloatParameter(type))
        return kind<CFloat, CFloatEx>();
    if (type >= SChannel::MATERIAL_DIFFUSE && type < SChannel::MATERIAL_TRANSPARENCY)
        return colorKind<CColorMaterialDiffuseApplyValueEx>(type - SChannel::MATERIAL_DIFFUSE);
    if (type >= SChannel::MATERIAL_AMBIENT && type < SChannel::MATERIAL_SPECULAR)
        return colorKind<CColorMaterialAmbientApplyValueEx>(type - SChannel::MATERIAL_AMBIENT);
    if (type >= SChannel::MATERIAL_SPECULAR && type < SChannel::MATERIAL_EMISSIVE)
        return colorKind<CColorMaterialSpecularApplyValueEx>(type - SChannel::MATERIAL_SPECULAR);
    // The offset into the range is the part: MATERIAL_EMISSIVE + 2 gives 2, the green component.
    if (type >= SChannel::MATERIAL_EMISSIVE && type < SChannel::MATERIAL_EMISSIVE + 5)
        return colorKind<CColorMaterialEmissiveApplyValueEx>(type - SChannel::MATERIAL_EMISSIVE);
    if (type >= SChannel::TEXTURE_OFFSET_U && type <= SChannel::TEXTURE_SCALE_V)
        return kind<CTextureTransform, CTextureTransformEx>();
    return { nullptr, nullptr, nullptr };
}

// Null when the sampler holds keys and enough values for them, else why not.
const c8* samplerFault(const SAnimation& animation, s32 index, const STrackLayout& layout)
{
    // Matters when every channel is read: with 3 channels and 2 samplers, index 2 is refused here.
    if (index >= animation.samplers.count)
        return "Animation refused: a channel has no sampler";
    const SSampler& sampler = animation.samplers[index];
    if (!sampler.input || !sampler.input->values || sampler.input->count < 1)
        return "Animation refused: it has no keys";
    // Counted in 64 bits, as the key count times perKey may not fit in 32. Ten keys of 3 scalars
    // need 30 values, and a surplus is allowed; keyData rests on this bound.
    if (!sampler.output || !sampler.output->values ||
        s64(sampler.output->count) < s64(sampler.input->count) * layout.perKey)
        return "Animation refused: fewer key values than keys";
    return nullptr;
}

const c8* fault(const SAnimation& animation, const STrackLayout& layout)
{
    // Other kinds read only the first sampler, so a fault in a later one does not refuse the
    // animation.
    const s32 samplers = layout.everyChannel ? animation.channels.count : 1;
    for (s32 i = 0; i < samplers; ++i)
        if (const c8* why = samplerFault(animation, i, layout))
            return why;
    return nullptr;
}

SKind kindOf(const SAnimation& animation)
{
    // The first channel decides for the whole animation; without channels the result is the same
    // as for an unknown type.
    return animation.channels.count > 0 ? kindOf(animation.channels[0].type) : SKind{ nullptr, nullptr, nullptr };
}

const c8* targetOf(const SAnimation& animation)
{
    return animation.channels.count > 0 ? animation.channels[0].target.c_str() : "";
}

// Logs why the animation cannot be read, naming what it animates.
bool readable(const SAnimation& animation, const STrackLayout* layout, const c8* name)
{
    const c8* why = layout ? fault(animation, *layout) : "Animation refused: no track kind for its channel";
    if (why)
        os::Printer::log(why, name, ELL_ERROR);
    return !why;
}

} // namespace

const STrackLayout* getTrackLayout(s32 channelType)
{
    return kindOf(channelType).layout;
}

const STrackLayout* getTrackLayout(const SAnimation& animation)
{
    return kindOf(animation).layout;
}

bool isReadable(const SAnimation& animation)
{
    return readable(animation, kindOf(animation).layout, targetOf(animation));
}

CAnimationTrack* createAnimationTrack(SAnimation& animation)
{
    const SKind kind = kindOf(animation);
    // Testing create first makes a type without a kind give null silently, whereas isReadable logs
    // it.
    return kind.create && readable(animation, kind.layout, targetOf(animation)) ? kind.create(animation) : nullptr;
}

CAnimationTrack* createImageFileListTrack(SAnimation& animation, const c8* imageId)
{
    // The layout is named outright rather than looked up, so the channel type plays no part in the
    // choice.
    return readable(animation, &CImageFileList::Layout, imageId) ? new CImageFileList(animation) : nullptr;
}

IAnimationTrackEx* getAnimationTrackEx(s32 channelType)
{
    const SKind kind = kindOf(channelType);
    return kind.stateless ? kind.stateless() : nullptr;
}

IAnimationTrackEx* getAnimationTrackEx(const SAnimation& animation)
{
    const SKind kind = kindOf(animation);
    // A kind with only a bound form gives null here, unlogged, even when the animation is
    // readable.
    return kind.stateless && readable(animation, kind.layout, targetOf(animation)) ? kind.stateless() : nullptr;
}

} // namespace animation_track
} // namespace collada
} // namespace engine
