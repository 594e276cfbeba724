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
    E_ATTRIBUTE_TYPE getAttributeType(const c8* name) const override;
    bool existsAttribute(const c8* name) const override { return find(name) != nullptr; }
    void clear() override;

    void addInt(const c8* name, s32 value) override;
    s32 getAttributeAsInt(const c8* name) const override;
    void addFloat(const c8* name, f32 value) override;
    f32 getAttributeAsFloat(const c8* name) const override;
    void addBool(const c8* name, bool value) override;
    bool getAttributeAsBool(const c8* name) const override;
    void addString(const c8* name, const c8* value) override;
    core::stringc getAttributeAsString(const c8* name) const override;
    void addEnum(const c8* name, s32 value, const c8* const* literals) override;
    const c8* getAttributeAsEnumeration(const c8* name) const override;
    void addColor(const c8* name, video::SColor value) override;
    video::SColor getAttributeAsColor(const c8* name) const override;
    void addTexture(const c8* name, video::ITexture* texture) override;
    video::ITexture* getAttributeAsTexture(const c8* name) const override;

private:
    struct SAttribute
    {
        core::stringc Name;
        E_ATTRIBUTE_TYPE Type = EAT_UNKNOWN;
        f64 Number = 0.0; // ints, floats, bools and enumeration indices
        core::stringc Text;
        const c8* const* Literals = nullptr;
        video::SColor Color;
        video::ITexture* Texture = nullptr;
    };

    SAttribute& add(const c8* name, E_ATTRIBUTE_TYPE type);
    const SAttribute* find(const c8* name) const;
    static void release(SAttribute& attribute);

    core::array<SAttribute> Attributes;
};

} // namespace io
} // namespace engine
