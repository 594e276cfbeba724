/*
 * Keeps named values of several types in one array of tagged records, whose order gives each
 * attribute its position. Lookups by name or position yield a pointer to a record, and the static
 * helpers take such a pointer, so both kinds of reader can share one conversion. Duplicate names
 * are legal, which makes the position the only way to reach a later entry of the same name.
 */
#pragma once
// The engine's attribute set: a list in insertion order, searched by name.

#include "core/array.h"
#include "io/IAttributes.h"

namespace engine {
namespace io {

class CAttributes : public IAttributes
{
public:
    CAttributes() = default;
    ~CAttributes() override;

    u32 getAttributeCount() const override { return Attributes.size(); }
    const c8* getAttributeName(u32 index) const override;
    s32 findAttribute(const c8* name) const override;
    E_ATTRIBUTE_TYPE getAttributeType(const c8* name) const override;
    E_ATTRIBUTE_TYPE getAttributeTypeAt(u32 index) const override;
    // Position 0 is a valid hit and -1 means none, hence the comparison with >= 0.
    bool existsAttribute(const c8* name) const override { return findAttribute(name) >= 0; }
    void clear() override;

    void addInt(const c8* name, s32 value) override;
    s32 getAttributeAsInt(const c8* name) const override;
    s32 getAttributeAsIntAt(u32 index) const override;
    void addFloat(const c8* name, f32 value) override;
    f32 getAttributeAsFloat(const c8* name) const override;
    f32 getAttributeAsFloatAt(u32 index) const override;
    void addBool(const c8* name, bool value) override;
    bool getAttributeAsBool(const c8* name) const override;
    void addString(const c8* name, const c8* value) override;
    core::stringc getAttributeAsString(const c8* name) const override;
    void addEnum(const c8* name, s32 value, const c8* const* literals) override;
    // Declaring this name here hides the base overloads that take a literal list; the using
    // declarations below make them callable on a CAttributes again.
    const c8* getAttributeAsEnumeration(const c8* name) const override;
    const c8* getAttributeAsEnumerationAt(u32 index) const override;
    using IAttributes::getAttributeAsEnumeration;
    using IAttributes::getAttributeAsEnumerationAt;
    void addColor(const c8* name, video::SColor value) override;
    video::SColor getAttributeAsColor(const c8* name) const override;
    video::SColor getAttributeAsColorAt(u32 index) const override;
    void addColorf(const c8* name, const video::SColorf& value) override;
    video::SColorf getAttributeAsColorf(const c8* name) const override;
    void addVector3d(const c8* name, const core::vector3df& value) override;
    core::vector3df getAttributeAsVector3d(const c8* name) const override;
    core::vector3df getAttributeAsVector3dAt(u32 index) const override;
    void addQuaternion(const c8* name, const core::quaternion& value) override;
    core::quaternion getAttributeAsQuaternion(const c8* name) const override;
    void addTexture(const c8* name, video::ITexture* texture) override;
    video::ITexture* getAttributeAsTexture(const c8* name) const override;
    // An f32 or u32 argument converts equally well to s32 and bool, so such a call is ambiguous
    // and needs a cast.
    void setAttribute(const c8* name, s32 value) override;
    void setAttribute(const c8* name, bool value) override;

private:
    // One record has room for every kind of value, and Type tells which field counts.
    struct SAttribute
    {
        core::stringc Name;
        E_ATTRIBUTE_TYPE Type = EAT_UNKNOWN;
        // An f64 holds every s32 exactly: 2147483647 stays intact, where an f32 would round it to
        // 2147483648.
        f64 Number = 0.0; // ints, floats, bools and enumeration values
        f32 Floats[4] = { 0.0f, 0.0f, 0.0f, 0.0f }; // float colours, vectors, quaternions
        core::stringc Text;
        video::SColor Color;
        // A plain pointer, so copying or destroying a record leaves the texture's reference count
        // unchanged; grabbing and dropping must be done explicitly.
        video::ITexture* Texture = nullptr;
    };

    SAttribute& add(const c8* name, E_ATTRIBUTE_TYPE type);
    void setNumber(const c8* name, E_ATTRIBUTE_TYPE type, f64 value);
    void addFloats(const c8* name, E_ATTRIBUTE_TYPE type, f32 a, f32 b, f32 c, f32 d);
    // With three attributes, index 2 gives the last and index 3 gives null. The pointer refers
    // into the array, so don't keep it across changes to the list.
    const SAttribute* at(u32 index) const { return index < Attributes.size() ? &Attributes[index] : nullptr; }
    const SAttribute* find(const c8* name) const;
    static bool isNumber(const SAttribute* attribute);
    static f64 numberOf(const SAttribute* attribute);
    static video::SColorf colorfOf(const SAttribute* attribute);
    static const c8* literalOf(const SAttribute* attribute);
    static core::vector3df vectorOf(const SAttribute* attribute);
    static void release(SAttribute& attribute);

    core::array<SAttribute> Attributes;
};

} // namespace io
} // namespace engine
