/*
 * Keeps a material's fields together with a 32-bit key that is brought up to date only when asked
 * for. Setters skip values that change nothing and otherwise mark a group in ChangedFlags;
 * getHashValue then rebuilds the marked groups of the key. Lighting, the ambient and diffuse
 * colours and the colour-material setting jointly decide the EMF_COLOR_MATERIAL flag, so a change
 * to one of them ends in updateColorMaterialFlag. Equality compares the fields themselves.
 */
#include "video/SMaterial.h"

#include "video/ITexture.h"

#include <cstring>

namespace engine {
namespace video {

namespace {

constexpr u32 HashSeed = 1973;

// Each step wraps modulo 2^32 and depends on the order of the bytes: from the seed 1973, a byte of
// 1 gives 25650.
u32 hashBytes(u32 hash, const void* data, size_t size)
{
    const u8* bytes = static_cast<const u8*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = hash * 13 + bytes[i];
    return hash;
}

// Every hashed field goes in as its bytes from the least significant up.
template <typename T>
u32 hashValue(u32 hash, T value)
{
    static_assert(sizeof(T) == 4, "hashed fields are 32-bit");
    u32 word;
    std::memcpy(&word, &value, sizeof word);
    const u8 bytes[4] = { u8(word), u8(word >> 8), u8(word >> 16), u8(word >> 24) };
    return hashBytes(hash, bytes, sizeof bytes);
}

constexpr u32 KeyFlagsMask = EMF_LIGHTING | EMF_COLOR_MATERIAL | EMF_NORMALIZE_NORMALS | EMF_FOG_ENABLE;
// EMF_GOURAUD_SHADING is in neither the key's flag bits nor the parameter hash, so materials that
// differ only in it can share a key.
constexpr u32 LowFlagsMask = KeyFlagsMask | EMF_GOURAUD_SHADING;

} // namespace

u32 SMaterial::getHashValue() const
{
    updateHashValue();
    return HashValue;
}

void SMaterial::updateHashValue() const
{
    if (!(ChangedFlags & ED_KEY))
        return;
    if (ChangedFlags & ED_TYPE_AND_FLAGS) {
        // The top byte takes the type and the key flags. The type's four bits run downwards: type
        // 1 gives 14, type 2 gives 12, type 7 gives 2, and type 8 wraps to 0.
        HashValue =
            (HashValue & 0x00FFFFFFu) | ((Flags & KeyFlagsMask) << 23) | (((14u * u32(MaterialType)) & 0xF) << 28);
    }
    // Bits 12 to 23 take bits 8 to 19 of the hash: 0x12345678 becomes 0x456000.
    if (ChangedFlags & ED_TEXTURES)
        HashValue = (HashValue & ~0x00FFF000u) | (((computeTextureHash() >> 8) & 0xFFF) << 12);
    // Bits 1 to 11 hold the parameters. Bit 0 is left out of the mask because it stores the
    // colour-material setting, not a hash.
    if (ChangedFlags & ED_PARAMETERS)
        HashValue = (HashValue & ~0xFFEu) | ((computeParameterHash() >> 8) & 0xFFE);
    // Marks outside ED_KEY stay set.
    ChangedFlags &= ~u32(ED_KEY);
}

// Covers the textures of the layers but not their matrices, so a changed matrix leaves the key as
// it is.
u32 SMaterial::computeTextureHash() const
{
    u32 hash = HashSeed;
    for (const SMaterialLayer& layer : TextureLayer)
        hash = hashValue(hash, ITexture::serialOf(layer.getTexture()));
    return hash;
}

u32 SMaterial::computeParameterHash() const
{
    // The low flags are masked out here, so changing one need not rebuild this hash. The diffuse
    // colour is not hashed at all.
    u32 hash = hashValue(HashSeed, Flags & ~LowFlagsMask);
    hash = hashValue(hash, ZBufferFuncWord);
    hash = hashValue(hash, AmbientColor);
    hash = hashValue(hash, EmissiveColor);
    hash = hashValue(hash, SpecularColor);
    hash = hashValue(hash, Shininess);
    hash = hashValue(hash, Thickness);
    hash = hashValue(hash, MaterialTypeParam);
    hash = hashValue(hash, MaterialTypeParam2);
    hash = hashValue(hash, Reserved[0]);
    return hashValue(hash, Reserved[1]);
}

void SMaterial::setMaterialType(E_MATERIAL_TYPE type)
{
    if (type == MaterialType)
        return;
    MaterialType = type;
    ChangedFlags |= ED_TYPE_AND_FLAGS;
}

// The layer is not checked and must be below MaxTextureLayers.
void SMaterial::setTexture(u32 layer, ITexture* texture)
{
    if (TextureLayer[layer].getTexture() == texture)
        return;
    TextureLayer[layer].setTexture(texture);
    ChangedFlags |= ED_TEXTURES;
}

void SMaterial::setTextureMatrix(u32 layer, const core::matrix4& matrix)
{
    // No comparison is made, so setting an equal matrix still marks a change.
    TextureLayer[layer].setTextureMatrix(matrix);
    ChangedFlags |= ED_TEXTURE_MATRIX;
}

void SMaterial::setFlag(E_MATERIAL_FLAG flag, bool value)
{
    if (flag == EMF_COLOR_MATERIAL) {
        if (getColorMaterialSetting() == value)
            return;
        // Bit 0 of HashValue is the only home of this setting, so every update of the key must
        // preserve it. The flag of the same name in Flags holds the derived result instead.
        HashValue = value ? (HashValue | 1) : (HashValue & ~1u);
    } else {
        if (getFlag(flag) == value)
            return;
        ChangedFlags |= (flag & LowFlagsMask) ? ED_TYPE_AND_FLAGS : ED_PARAMETERS;
        Flags = value ? (Flags | flag) : (Flags & ~u32(flag));
        // Lighting is the only flag in this branch that feeds the derived colour-material flag.
        if (flag != EMF_LIGHTING)
            return;
    }
    updateColorMaterialFlag();
}

void SMaterial::updateColorMaterialFlag()
{
    // With lighting on and the setting off, the flag follows the colours: it goes on when the
    // diffuse colour is set equal to the ambient one, and off when they part again.
    const bool derived = !(Flags & EMF_LIGHTING) || getColorMaterialSetting() || AmbientColor == DiffuseColor;
    if (derived == getFlag(EMF_COLOR_MATERIAL))
        return;
    Flags = derived ? (Flags | EMF_COLOR_MATERIAL) : (Flags & ~u32(EMF_COLOR_MATERIAL));
    ChangedFlags |= ED_TYPE_AND_FLAGS;
}

bool SMaterial::setField(f32& field, f32 value)
{
    // Bit patterns, so that -0 and NaN payloads count as changes too.
    if (std::memcmp(&field, &value, sizeof value) == 0)
        return false;
    field = value;
    ChangedFlags |= ED_PARAMETERS;
    return true;
}

// Unlike the f32 form, this leaves the marking to the caller, because the diffuse colour belongs
// to another group than the other colours.
bool SMaterial::setField(SColor& field, SColor value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

void SMaterial::setZBufferFunc(u32 function)
{
    // Only the low three bits are replaced, so 9 is stored as 1 and the upper bits of the word
    // survive.
    const u32 word = (ZBufferFuncWord & ~7u) | (function & 7);
    if (word == ZBufferFuncWord)
        return;
    ZBufferFuncWord = word;
    ChangedFlags |= ED_PARAMETERS;
}

void SMaterial::setAmbientColor(SColor color)
{
    if (!setField(AmbientColor, color))
        return;
    ChangedFlags |= ED_PARAMETERS;
    updateColorMaterialFlag();
}

void SMaterial::setDiffuseColor(SColor color)
{
    if (!setField(DiffuseColor, color))
        return;
    ChangedFlags |= ED_DIFFUSE;
    updateColorMaterialFlag();
}

void SMaterial::setEmissiveColor(SColor color)
{
    if (setField(EmissiveColor, color))
        ChangedFlags |= ED_PARAMETERS;
}

void SMaterial::setSpecularColor(SColor color)
{
    if (setField(SpecularColor, color))
        ChangedFlags |= ED_PARAMETERS;
}

void SMaterial::setShininess(f32 value)
{
    setField(Shininess, value);
}

void SMaterial::setThickness(f32 value)
{
    setField(Thickness, value);
}

void SMaterial::setMaterialTypeParam(f32 value)
{
    setField(MaterialTypeParam, value);
}

void SMaterial::setMaterialTypeParam2(f32 value)
{
    setField(MaterialTypeParam2, value);
}

bool SMaterial::operator==(const SMaterial& other) const
{
    // Fields, not keys: a new material's key keeps stale zero groups until
    // they change, so equal materials may carry different keys.
    if ((HashValue & 1) != (other.HashValue & 1))
        return false;
    for (u32 i = 0; i < MaxTextureLayers; ++i) {
        if (TextureLayer[i] != other.TextureLayer[i])
            return false;
    }
    // The f32 parameters compare by value here, unlike in setField: 0 equals -0, and a NaN makes a
    // material unequal even to itself.
    return MaterialType == other.MaterialType && Flags == other.Flags && ZBufferFuncWord == other.ZBufferFuncWord &&
        AmbientColor == other.AmbientColor && EmissiveColor == other.EmissiveColor &&
        SpecularColor == other.SpecularColor && DiffuseColor == other.DiffuseColor && Shininess == other.Shininess &&
        Thickness == other.Thickness && MaterialTypeParam == other.MaterialTypeParam &&
        MaterialTypeParam2 == other.MaterialTypeParam2 && Reserved[0] == other.Reserved[0] &&
        Reserved[1] == other.Reserved[1];
}

} // namespace video
} // namespace engine
