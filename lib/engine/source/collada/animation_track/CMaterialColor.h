#pragma once
// Material colour kinds: the diffuse, ambient, specular or emissive colour
// of a material, whole (four-byte keys) or one byte of it (one-byte keys:
// red, green, blue or alpha). Twenty kinds from one template over a material
// writer and a component. Every key-based value starts from the record's
// rest colour when it has one; otherwise a component value keeps the other
// bytes of what it is written over (the buffer, or the material's colour).
// Colours mix per byte in float, clamped to [0, 255] and truncated; a
// material is marked only when its colour really changes (its setters).

#include "../TAnimationTrack.h"
#include "video/SMaterial.h"

#include <cstring>

namespace engine {
namespace collada {
namespace animation_track {

// Byte index of a component kind; whole-colour kinds use CColorSetComponent.
constexpr s32 CColorSetComponent = -1;
constexpr s32 CColorRedSetComponent = 0;
constexpr s32 CColorGreenSetComponent = 1;
constexpr s32 CColorBlueSetComponent = 2;
constexpr s32 CColorAlphaSetComponent = 3;

// The material colour a kind reads and writes; setting it raises the
// material's dirty bits (and re-derives its colour flag for diffuse and
// ambient).
struct CColorMaterialDiffuseApplyValueEx
{
    static video::SColor get(const video::SMaterial& m) { return m.getDiffuseColor(); }
    static void set(video::SMaterial& m, video::SColor c) { m.setDiffuseColor(c); }
};
struct CColorMaterialAmbientApplyValueEx
{
    static video::SColor get(const video::SMaterial& m) { return m.getAmbientColor(); }
    static void set(video::SMaterial& m, video::SColor c) { m.setAmbientColor(c); }
};
struct CColorMaterialSpecularApplyValueEx
{
    static video::SColor get(const video::SMaterial& m) { return m.getSpecularColor(); }
    static void set(video::SMaterial& m, video::SColor c) { m.setSpecularColor(c); }
};
struct CColorMaterialEmissiveApplyValueEx
{
    static video::SColor get(const video::SMaterial& m) { return m.getEmissiveColor(); }
    static void set(video::SMaterial& m, video::SColor c) { m.setEmissiveColor(c); }
};

// Byte of a colour word (0 red .. 3 alpha, as the colour lies in memory).
inline u32 colorByte(video::SColor c, u32 byte)
{
    return (c.color >> (8 * byte)) & 0xFF;
}
inline void setColorByte(video::SColor& c, u32 byte, u32 value)
{
    c.color = (c.color & ~(0xFFu << (8 * byte))) | ((value & 0xFF) << (8 * byte));
}
// from + t * (to - from) per byte, clamped and truncated.
video::SColor mixColors(video::SColor from, video::SColor to, f32 t);
// The running blend of the colours with a weight other than 0.
void blendColors(const video::SColor* values, const f32* weights, s32 count, video::SColor& out);

template <class Writer, s32 Component>
struct TColorKind : KindDefaults<video::SColor, video::SMaterial>
{
    static constexpr bool Whole = Component == CColorSetComponent;
    static constexpr STrackLayout Layout{ 1, Whole ? 4u : 1u, false, 4 };

    static void startFromRest(const SAnimation& animation, Value& out)
    {
        if (animation.restValue)
            std::memcpy(&out.color, animation.restValue.get(), sizeof out.color);
    }
    static video::SColor color(const SAnimation& animation, s32 k)
    {
        video::SColor c;
        std::memcpy(&c.color, keyData<u8>(animation, k, 4), sizeof c.color);
        return c;
    }
    static u8 byte(const SAnimation& animation, s32 k) { return *keyData<u8>(animation, k, 1); }

    static void key(const SAnimation& animation, s32 k, Value& out)
    {
        startFromRest(animation, out);
        if constexpr (Whole)
            out = color(animation, k);
        else
            setColorByte(out, Component, byte(animation, k));
    }
    // The whole colour clamps the ratio; a component does not.
    static void keys(const SAnimation& animation, s32 keyA, s32 keyB, f32 ratio, Value& out)
    {
        startFromRest(animation, out);
        if constexpr (Whole) {
            out = mixColors(color(animation, keyA), color(animation, keyB), ratio);
        } else {
            const f32 a = byte(animation, keyA);
            setColorByte(out, Component, lowByteOfTruncated(a + ratio * (f32(byte(animation, keyB)) - a)));
        }
    }
    static void blend(const Value* values, const f32* weights, s32 count, Value& out)
    {
        blendColors(values, weights, count, out);
    }
    static void apply(const Value& value, Target& material) { Writer::set(material, value); }
    static void retrieve(Target& material, Value& out) { out = Writer::get(material); }
};

// The twenty kinds: a writer and a component each.
template <class Writer, s32 Component>
using CColorCommonVirtualEx = TAnimationTrackEx<TColorKind<Writer, Component>>;
template <class Writer, s32 Component>
using CColorCommonVirtual = TAnimationTrack<TColorKind<Writer, Component>>;

} // namespace animation_track
} // namespace collada
} // namespace engine
