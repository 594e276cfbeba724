#include "io/CAttributes.h"

#include "video/ITexture.h"

#include <cstring>

namespace engine {
namespace io {

CAttributes::~CAttributes()
{
    clear();
}

void CAttributes::release(SAttribute& attribute)
{
    if (attribute.Texture)
        attribute.Texture->drop();
    attribute.Texture = nullptr;
}

void CAttributes::clear()
{
    for (u32 i = 0; i < Attributes.size(); ++i)
        release(Attributes[i]);
    Attributes.clear();
}

const c8* CAttributes::getAttributeName(u32 index) const
{
    return index < Attributes.size() ? Attributes[index].Name.c_str() : nullptr;
}

E_ATTRIBUTE_TYPE CAttributes::getAttributeType(const c8* name) const
{
    const SAttribute* attribute = find(name);
    return attribute ? attribute->Type : EAT_UNKNOWN;
}

const CAttributes::SAttribute* CAttributes::find(const c8* name) const
{
    if (!name)
        return nullptr;
    for (u32 i = 0; i < Attributes.size(); ++i) {
        if (Attributes[i].Name == name)
            return &Attributes[i];
    }
    return nullptr;
}

// A name that exists is given the new type and value in place.
CAttributes::SAttribute& CAttributes::add(const c8* name, E_ATTRIBUTE_TYPE type)
{
    SAttribute* attribute = const_cast<SAttribute*>(find(name));
    if (!attribute) {
        Attributes.push_back(SAttribute());
        attribute = &Attributes.getLast();
        attribute->Name = name ? name : "";
    }
    release(*attribute);
    SAttribute fresh;
    fresh.Name = attribute->Name;
    fresh.Type = type;
    *attribute = fresh;
    return *attribute;
}

void CAttributes::addInt(const c8* name, s32 value)
{
    add(name, EAT_INT).Number = value;
}

s32 CAttributes::getAttributeAsInt(const c8* name) const
{
    const SAttribute* attribute = find(name);
    return attribute ? s32(attribute->Number) : 0;
}

void CAttributes::addFloat(const c8* name, f32 value)
{
    add(name, EAT_FLOAT).Number = value;
}

f32 CAttributes::getAttributeAsFloat(const c8* name) const
{
    const SAttribute* attribute = find(name);
    return attribute ? f32(attribute->Number) : 0.0f;
}

void CAttributes::addBool(const c8* name, bool value)
{
    add(name, EAT_BOOL).Number = value ? 1.0 : 0.0;
}

bool CAttributes::getAttributeAsBool(const c8* name) const
{
    const SAttribute* attribute = find(name);
    return attribute && attribute->Number != 0.0;
}

void CAttributes::addString(const c8* name, const c8* value)
{
    add(name, EAT_STRING).Text = value ? value : "";
}

core::stringc CAttributes::getAttributeAsString(const c8* name) const
{
    return core::stringc(getAttributeAsEnumeration(name));
}

void CAttributes::addEnum(const c8* name, s32 value, const c8* const* literals)
{
    SAttribute& attribute = add(name, EAT_ENUM);
    attribute.Number = value;
    attribute.Literals = literals;
    // The current literal, found without reading past the list's end.
    for (s32 i = 0; literals && literals[i]; ++i) {
        if (i == value) {
            attribute.Text = literals[i];
            break;
        }
    }
}

const c8* CAttributes::getAttributeAsEnumeration(const c8* name) const
{
    const SAttribute* attribute = find(name);
    if (!attribute || (attribute->Type != EAT_ENUM && attribute->Type != EAT_STRING))
        return "";
    return attribute->Text.c_str();
}

void CAttributes::addColor(const c8* name, video::SColor value)
{
    add(name, EAT_COLOR).Color = value;
}

video::SColor CAttributes::getAttributeAsColor(const c8* name) const
{
    const SAttribute* attribute = find(name);
    return attribute ? attribute->Color : video::SColor();
}

void CAttributes::addTexture(const c8* name, video::ITexture* texture)
{
    SAttribute& attribute = add(name, EAT_TEXTURE);
    if (texture)
        texture->grab();
    attribute.Texture = texture;
}

video::ITexture* CAttributes::getAttributeAsTexture(const c8* name) const
{
    const SAttribute* attribute = find(name);
    return attribute ? attribute->Texture : nullptr;
}

} // namespace io
} // namespace engine
