#pragma once
// How geometry is drawn: material type, four texture layers, a flag word,
// colours and parameters, and a 32-bit sort key that is brought up to date
// lazily from the groups of fields marked stale by every change.
//
// Sort key (getHashValue):
//   bit 0      the caller's colour-material setting (setFlag(EMF_COLOR_MATERIAL))
//   bits 1-11  parameter hash: flags 32 and up, depth function, colours but
//              diffuse, shininess, thickness, the parameters and two words
//   bits 12-23 texture hash over the four layers' texture pointers
//   bits 24-27 flags lighting, colour material (derived), normalize, fog
//   bits 28-31 the low four bits of 14 x material type
// Diffuse colour and Gouraud shading take no part in the key.

#include "EngineTypes.h"
#include "video/EMaterialFlags.h"
#include "video/EMaterialTypes.h"
#include "video/SColor.h"
#include "video/SMaterialLayer.h"

namespace engine {
namespace video {

class SMaterial
{
public:
    static constexpr u32 MaxTextureLayers = 4;

    // Dirty bits of getChangedFlags().
    enum E_DIRTY : u32
    {
        ED_TYPE_AND_FLAGS = 1, // key bits 24-31
        ED_TEXTURES = 2, // key bits 12-23
        ED_PARAMETERS = 4, // key bits 1-11
        ED_DIFFUSE = 8, // set on every diffuse change, never read
        ED_TEXTURE_MATRIX = 16, // set on every texture matrix write, never read
        ED_KEY = 7
    };

    // The sort key, brought up to date first.
    u32 getHashValue() const;
    // Brings the stale parts of the key up to date.
    void updateHashValue() const;
    u32 getChangedFlags() const { return ChangedFlags; }

    E_MATERIAL_TYPE getMaterialType() const { return MaterialType; }
    void setMaterialType(E_MATERIAL_TYPE type);

    const SMaterialLayer& getLayer(u32 layer) const { return TextureLayer[layer]; }
    ITexture* getTexture(u32 layer) const { return TextureLayer[layer].getTexture(); }
    void setTexture(u32 layer, ITexture* texture);
    // The layer's texture matrix, made on first use.
    core::matrix4& getTextureMatrix(u32 layer) { return TextureLayer[layer].getTextureMatrix(); }
    const core::matrix4& getTextureMatrix(u32 layer) const { return TextureLayer[layer].getTextureMatrix(); }
    void setTextureMatrix(u32 layer, const core::matrix4& matrix);

    u32 getFlags() const { return Flags; }
    // EMF_COLOR_MATERIAL reads the derived state: on when lighting is off,
    // the caller's setting is on, or ambient equals diffuse.
    bool getFlag(E_MATERIAL_FLAG flag) const { return (Flags & flag) != 0; }
    // EMF_COLOR_MATERIAL sets the caller's setting, kept in bit 0 of the key.
    void setFlag(E_MATERIAL_FLAG flag, bool value);
    bool getColorMaterialSetting() const { return (HashValue & 1) != 0; }

    // Depth function 0 never .. 7 always (GL_NEVER to GL_ALWAYS in order).
    u32 getZBufferFunc() const { return ZBufferFuncWord & 7; }
    void setZBufferFunc(u32 function);
    u32 getZBufferFuncWord() const { return ZBufferFuncWord; }

    SColor getAmbientColor() const { return AmbientColor; }
    void setAmbientColor(SColor color);
    SColor getDiffuseColor() const { return DiffuseColor; }
    void setDiffuseColor(SColor color);
    SColor getEmissiveColor() const { return EmissiveColor; }
    void setEmissiveColor(SColor color);
    SColor getSpecularColor() const { return SpecularColor; }
    void setSpecularColor(SColor color);

    f32 getShininess() const { return Shininess; }
    void setShininess(f32 value);
    // Point size and line width.
    f32 getThickness() const { return Thickness; }
    void setThickness(f32 value);
    f32 getMaterialTypeParam() const { return MaterialTypeParam; }
    void setMaterialTypeParam(f32 value);
    f32 getMaterialTypeParam2() const { return MaterialTypeParam2; }
    void setMaterialTypeParam2(f32 value);

    // Every field compared, the colour-material setting included.
    bool operator==(const SMaterial& other) const;
    bool operator!=(const SMaterial& other) const { return !(*this == other); }

private:
    bool setField(f32& field, f32 value);
    bool setField(SColor& field, SColor value);
    void updateColorMaterialFlag();
    u32 computeTextureHash() const;
    u32 computeParameterHash() const;

    mutable u32 HashValue = 1;
    E_MATERIAL_TYPE MaterialType = EMT_SOLID;
    SMaterialLayer TextureLayer[MaxTextureLayers];
    u32 Flags = 903;
    u32 ZBufferFuncWord = 3;
    SColor AmbientColor = SColor(255, 255, 255, 255);
    SColor EmissiveColor = SColor(0, 0, 0, 0);
    SColor SpecularColor = SColor(255, 255, 255, 255);
    f32 Shininess = 0.0f;
    f32 Thickness = 1.0f;
    f32 MaterialTypeParam = 0.0f;
    f32 MaterialTypeParam2 = 0.0f;
    u32 Reserved[2] = { 0, 0 }; // hashed and compared, otherwise unused
    SColor DiffuseColor = SColor(255, 255, 255, 255);
    mutable u32 ChangedFlags = 252;
};

} // namespace video
} // namespace engine
