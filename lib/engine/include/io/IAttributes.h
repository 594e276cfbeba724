#pragma once
// A set of named, typed values through which materials, nodes and the scene
// manager's parameters are read and written by name. Getters of a missing
// name give the type's zero value; numbers convert between int, float and bool.

#include "EngineTypes.h"
#include "IReferenceCounted.h"
#include "core/string.h"
#include "video/SColor.h"

namespace engine {
namespace video {
class ITexture;
}
namespace io {

enum E_ATTRIBUTE_TYPE : s32
{
    EAT_INT = 0,
    EAT_FLOAT,
    EAT_BOOL,
    EAT_STRING,
    EAT_ENUM,
    EAT_COLOR,
    EAT_TEXTURE,
    EAT_UNKNOWN
};

class IAttributes : public virtual IReferenceCounted
{
public:
    virtual u32 getAttributeCount() const = 0;
    // Null for an index out of range.
    virtual const c8* getAttributeName(u32 index) const = 0;
    virtual E_ATTRIBUTE_TYPE getAttributeType(const c8* name) const = 0;
    virtual bool existsAttribute(const c8* name) const = 0;
    virtual void clear() = 0;

    virtual void addInt(const c8* name, s32 value) = 0;
    virtual s32 getAttributeAsInt(const c8* name) const = 0;
    virtual void addFloat(const c8* name, f32 value) = 0;
    virtual f32 getAttributeAsFloat(const c8* name) const = 0;
    virtual void addBool(const c8* name, bool value) = 0;
    virtual bool getAttributeAsBool(const c8* name) const = 0;
    virtual void addString(const c8* name, const c8* value) = 0;
    // Strings and enumerations as text; "" otherwise.
    virtual core::stringc getAttributeAsString(const c8* name) const = 0;
    // literals: a null-terminated list, not copied; value indexes it.
    virtual void addEnum(const c8* name, s32 value, const c8* const* literals) = 0;
    // The current literal of an enumeration (or a string's text), "" otherwise.
    virtual const c8* getAttributeAsEnumeration(const c8* name) const = 0;
    virtual void addColor(const c8* name, video::SColor value) = 0;
    virtual video::SColor getAttributeAsColor(const c8* name) const = 0;
    // The texture is grabbed while the attribute holds it.
    virtual void addTexture(const c8* name, video::ITexture* texture) = 0;
    virtual video::ITexture* getAttributeAsTexture(const c8* name) const = 0;
};

} // namespace io
} // namespace engine
