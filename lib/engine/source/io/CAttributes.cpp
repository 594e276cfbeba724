/*
 * Stores typed values under names in one growing array and reads them back with conversion. Ints,
 * floats, bools and enums share the field Number, so they convert into each other; vectors,
 * quaternions and float colours share Floats, and there the type decides which getter may read
 * them. Getters by name and by position end in the same static helpers, which take a null
 * attribute and answer with a default. Adding appends even when the name exists, while lookup
 * returns the first match, so a later duplicate is reachable by position only. Textures are the
 * one reference counted value.
 */
#include "io/CAttributes.h"

#include "video/ITexture.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace engine {
namespace io {

namespace {

// Whole part of a stored number; a float from a file may lie outside s32
// or be NaN, where a plain conversion is undefined.
s32 saturatedInt(f64 value)
{
    // NaN fails both comparisons below and would come out as INT_MAX, so it is sorted out first.
    if (std::isnan(value))
        return 0;
    if (value <= f64(INT_MIN))
        return INT_MIN;
    // Both limits are exact in f64, so the cast only sees values in range and cuts towards zero:
    // 2.75 gives 2, -2.75 gives -2, and 3e9 gives 2147483647.
    return value < f64(INT_MAX) ? s32(value) : INT_MAX;
}

} // namespace

// Text is matched before the number is used. With literals "low", "high" and the text "high" the
// result is 1, whatever number is stored. Without a match a string has no number to fall back on
// and gives -1, while other types give their stored value. The list must end with a null pointer;
// a null list just skips the search.
s32 IAttributes::literalIndex(const c8* literal, s32 storedValue, bool isString, const c8* const* literals) const
{
    for (s32 i = 0; literals && literals[i]; ++i)
        if (*literal && std::strcmp(literals[i], literal) == 0)
            return i;
    return isString ? -1 : storedValue;
}

s32 IAttributes::getAttributeAsEnumeration(const c8* name, const c8* const* literals) const
{
    const s32 index = findAttribute(name);
    return index < 0 ? -1 : getAttributeAsEnumerationAt(u32(index), literals);
}

// Built on the virtual getters, so it serves any implementation of the interface. The bound is
// tested first because -1, not a converted 0, must report a position that does not exist.
s32 IAttributes::getAttributeAsEnumerationAt(u32 index, const c8* const* literals) const
{
    if (index >= getAttributeCount())
        return -1;
    return literalIndex(getAttributeAsEnumerationAt(index), getAttributeAsIntAt(index),
                        getAttributeTypeAt(index) == EAT_STRING, literals);
}

CAttributes::~CAttributes()
{
    clear();
}

// Gives back the reference taken by addTexture. The pointer is nulled afterwards so that a second
// release of the same attribute does not drop the texture twice.
void CAttributes::release(SAttribute& attribute)
{
    if (attribute.Texture)
        attribute.Texture->drop();
    attribute.Texture = nullptr;
}

void CAttributes::clear()
{
    // The textures must be released before the array is emptied, since the pointers to them are
    // lost with it.
    for (u32 i = 0; i < Attributes.size(); ++i)
        release(Attributes[i]);
    Attributes.clear();
}

const c8* CAttributes::getAttributeName(u32 index) const
{
    const SAttribute* attribute = at(index);
    return attribute ? attribute->Name.c_str() : nullptr;
}

// A linear search with exact case, so its cost grows with the number of attributes. The first of
// equal names is returned.
s32 CAttributes::findAttribute(const c8* name) const
{
    if (!name)
        return -1;
    for (u32 i = 0; i < Attributes.size(); ++i) {
        if (Attributes[i].Name == name)
            return s32(i);
    }
    return -1;
}

const CAttributes::SAttribute* CAttributes::find(const c8* name) const
{
    const s32 index = findAttribute(name);
    return index < 0 ? nullptr : &Attributes[u32(index)];
}

E_ATTRIBUTE_TYPE CAttributes::getAttributeType(const c8* name) const
{
    const SAttribute* attribute = find(name);
    return attribute ? attribute->Type : EAT_UNKNOWN;
}

E_ATTRIBUTE_TYPE CAttributes::getAttributeTypeAt(u32 index) const
{
    const SAttribute* attribute = at(index);
    return attribute ? attribute->Type : EAT_UNKNOWN;
}

// The reference points into the array, so callers fill it in at once and must not hold it across
// another add, which may move the elements. A null name is stored as "".
CAttributes::SAttribute& CAttributes::add(const c8* name, E_ATTRIBUTE_TYPE type)
{
    Attributes.push_back(SAttribute());
    SAttribute& attribute = Attributes.getLast();
    attribute.Name = name ? name : "";
    attribute.Type = type;
    return attribute;
}

void CAttributes::addFloats(const c8* name, E_ATTRIBUTE_TYPE type, f32 a, f32 b, f32 c, f32 d)
{
    f32* floats = add(name, type).Floats;
    floats[0] = a;
    floats[1] = b;
    floats[2] = c;
    floats[3] = d;
}

bool CAttributes::isNumber(const SAttribute* attribute)
{
    return attribute &&
        (attribute->Type == EAT_INT || attribute->Type == EAT_FLOAT || attribute->Type == EAT_BOOL ||
         attribute->Type == EAT_ENUM);
}

// Types that are not numeric read as 0, and text is not parsed: a string "5" read as an int gives
// 0.
f64 CAttributes::numberOf(const SAttribute* attribute)
{
    return isNumber(attribute) ? attribute->Number : 0.0;
}

// An f64 holds each s32 exactly, so the value comes back unchanged from getAttributeAsInt.
void CAttributes::addInt(const c8* name, s32 value)
{
    add(name, EAT_INT).Number = value;
}

s32 CAttributes::getAttributeAsInt(const c8* name) const
{
    return saturatedInt(numberOf(find(name)));
}

s32 CAttributes::getAttributeAsIntAt(u32 index) const
{
    return saturatedInt(numberOf(at(index)));
}

void CAttributes::addFloat(const c8* name, f32 value)
{
    add(name, EAT_FLOAT).Number = value;
}

f32 CAttributes::getAttributeAsFloat(const c8* name) const
{
    return f32(numberOf(find(name)));
}

f32 CAttributes::getAttributeAsFloatAt(u32 index) const
{
    return f32(numberOf(at(index)));
}

void CAttributes::addBool(const c8* name, bool value)
{
    add(name, EAT_BOOL).Number = value ? 1.0 : 0.0;
}

bool CAttributes::getAttributeAsBool(const c8* name) const
{
    return numberOf(find(name)) != 0.0;
}

void CAttributes::setAttribute(const c8* name, s32 value)
{
    setNumber(name, EAT_INT, value);
}

void CAttributes::setAttribute(const c8* name, bool value)
{
    setNumber(name, EAT_BOOL, value ? 1.0 : 0.0);
}

// Changes the first attribute of that name, or appends one. The type is replaced too: setting a
// bool over a texture turns it into a bool. Text, Color and Floats keep their old contents, which
// the getters ignore because they test the type first.
void CAttributes::setNumber(const c8* name, E_ATTRIBUTE_TYPE type, f64 value)
{
    const s32 index = findAttribute(name);
    SAttribute& attribute = index < 0 ? add(name, type) : Attributes[u32(index)];
    // A texture held under this name must be dropped before the type changes; the texture getter
    // tests no type and relies on the null left here.
    release(attribute);
    attribute.Type = type;
    attribute.Number = value;
}

void CAttributes::addString(const c8* name, const c8* value)
{
    add(name, EAT_STRING).Text = value ? value : "";
}

// Gives text for strings and enums only; an int or float attribute reads as "" and is not
// formatted.
core::stringc CAttributes::getAttributeAsString(const c8* name) const
{
    return core::stringc(getAttributeAsEnumeration(name));
}

void CAttributes::addEnum(const c8* name, s32 value, const c8* const* literals)
{
    SAttribute& attribute = add(name, EAT_ENUM);
    attribute.Number = value;
    // The current literal, found without reading past the list's end.
    for (s32 i = 0; literals && literals[i]; ++i) {
        // A negative value or one beyond the list matches no literal, so Text is not set and the
        // number alone is kept. With three literals, value 1 stores the second one and value 7
        // stores none.
        if (i == value) {
            attribute.Text = literals[i];
            break;
        }
    }
}

// The result is never null. For a stored text it points into the attribute, so it lasts only until
// that attribute is changed or removed.
const c8* CAttributes::literalOf(const SAttribute* attribute)
{
    if (!attribute || (attribute->Type != EAT_ENUM && attribute->Type != EAT_STRING))
        return "";
    return attribute->Text.c_str();
}

const c8* CAttributes::getAttributeAsEnumeration(const c8* name) const
{
    return literalOf(find(name));
}

const c8* CAttributes::getAttributeAsEnumerationAt(u32 index) const
{
    return literalOf(at(index));
}

void CAttributes::addColor(const c8* name, video::SColor value)
{
    add(name, EAT_COLOR).Color = value;
}

video::SColor CAttributes::getAttributeAsColor(const c8* name) const
{
    // Going through the position lets both colour getters share one conversion from float colours.
    const s32 index = findAttribute(name);
    return index < 0 ? video::SColor() : getAttributeAsColorAt(u32(index));
}

video::SColor CAttributes::getAttributeAsColorAt(u32 index) const
{
    const SAttribute* attribute = at(index);
    if (attribute && attribute->Type == EAT_COLORF)
        return colorfOf(attribute).toSColor();
    return attribute && attribute->Type == EAT_COLOR ? attribute->Color : video::SColor();
}

// Converts an integer colour, so either colour type can be read as the other. Anything else gives
// zero in all four channels, alpha included.
video::SColorf CAttributes::colorfOf(const SAttribute* attribute)
{
    if (attribute && attribute->Type == EAT_COLOR)
        return video::SColorf(attribute->Color);
    if (!attribute || attribute->Type != EAT_COLORF)
        return video::SColorf(0.0f, 0.0f, 0.0f, 0.0f);
    const f32* f = attribute->Floats;
    return video::SColorf(f[0], f[1], f[2], f[3]);
}

void CAttributes::addColorf(const c8* name, const video::SColorf& value)
{
    addFloats(name, EAT_COLORF, value.r, value.g, value.b, value.a);
}

video::SColorf CAttributes::getAttributeAsColorf(const c8* name) const
{
    return colorfOf(find(name));
}

core::vector3df CAttributes::vectorOf(const SAttribute* attribute)
{
    if (!attribute || attribute->Type != EAT_VECTOR3D)
        return core::vector3df();
    return core::vector3df(attribute->Floats[0], attribute->Floats[1], attribute->Floats[2]);
}

void CAttributes::addVector3d(const c8* name, const core::vector3df& value)
{
    // Only three of the four floats carry data; vectorOf does not read the fourth.
    addFloats(name, EAT_VECTOR3D, value.X, value.Y, value.Z, 0.0f);
}

core::vector3df CAttributes::getAttributeAsVector3d(const c8* name) const
{
    return vectorOf(find(name));
}

core::vector3df CAttributes::getAttributeAsVector3dAt(u32 index) const
{
    return vectorOf(at(index));
}

void CAttributes::addQuaternion(const c8* name, const core::quaternion& value)
{
    // The order X, Y, Z, W must stay the same as in getAttributeAsQuaternion, which passes the
    // floats on by position.
    addFloats(name, EAT_QUATERNION, value.X, value.Y, value.Z, value.W);
}

core::quaternion CAttributes::getAttributeAsQuaternion(const c8* name) const
{
    const SAttribute* attribute = find(name);
    if (!attribute || attribute->Type != EAT_QUATERNION)
        return core::quaternion();
    const f32* f = attribute->Floats;
    return core::quaternion(f[0], f[1], f[2], f[3]);
}

void CAttributes::addTexture(const c8* name, video::ITexture* texture)
{
    SAttribute& attribute = add(name, EAT_TEXTURE);
    // The attribute holds its own reference, so the caller may drop the texture afterwards. A null
    // texture still adds an attribute.
    if (texture)
        texture->grab();
    attribute.Texture = texture;
}

// No reference is added for the caller: one who keeps the texture longer than this attribute must
// grab it.
video::ITexture* CAttributes::getAttributeAsTexture(const c8* name) const
{
    const SAttribute* attribute = find(name);
    return attribute ? attribute->Texture : nullptr;
}

} // namespace io
} // namespace engine
