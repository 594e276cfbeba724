#pragma once
// A list of named, typed values through which materials, nodes and the scene
// manager's parameters are read and written by name.
//
// Adders append, so a name may repeat (a particle system writes one
// "Affector" entry per affector, each followed by the affector's own keys);
// readers by name take the first attribute of that name, readers "At" take
// the attribute at a position in insertion order. Readers of a missing name
// or position give the type's zero value (the identity for quaternions);
// numbers convert between int, float, bool and an enumeration's value, and
// the two colour kinds into one another.

#include "EngineTypes.h"
#include "IReferenceCounted.h"
#include "core/quaternion.h"
#include "core/string.h"
#include "core/vector3d.h"
#include "video/SColor.h"
#include "video/SColorf.h"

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
    EAT_COLORF,
    EAT_VECTOR3D,
    EAT_QUATERNION,
    EAT_UNKNOWN
};

class IAttributes : public virtual IReferenceCounted
{
public:
    virtual u32 getAttributeCount() const = 0;
    // Null for an index out of range.
    virtual const c8* getAttributeName(u32 index) const = 0;
    // The position of the first attribute of that name, -1 when none.
    virtual s32 findAttribute(const c8* name) const = 0;
    // EAT_UNKNOWN when missing.
    virtual E_ATTRIBUTE_TYPE getAttributeType(const c8* name) const = 0;
    virtual E_ATTRIBUTE_TYPE getAttributeTypeAt(u32 index) const = 0;
    virtual bool existsAttribute(const c8* name) const = 0;
    virtual void clear() = 0;

    virtual void addInt(const c8* name, s32 value) = 0;
    virtual s32 getAttributeAsInt(const c8* name) const = 0;
    virtual s32 getAttributeAsIntAt(u32 index) const = 0;
    virtual void addFloat(const c8* name, f32 value) = 0;
    virtual f32 getAttributeAsFloat(const c8* name) const = 0;
    virtual f32 getAttributeAsFloatAt(u32 index) const = 0;
    virtual void addBool(const c8* name, bool value) = 0;
    virtual bool getAttributeAsBool(const c8* name) const = 0;
    virtual void addString(const c8* name, const c8* value) = 0;
    // Strings and enumerations as text; "" otherwise.
    virtual core::stringc getAttributeAsString(const c8* name) const = 0;
    // literals: a null-terminated list, not copied; value indexes it. A value
    // outside the list is kept as a number with the literal "".
    virtual void addEnum(const c8* name, s32 value, const c8* const* literals) = 0;
    // The current literal of an enumeration (or a string's text), "" otherwise.
    virtual const c8* getAttributeAsEnumeration(const c8* name) const = 0;
    virtual const c8* getAttributeAsEnumerationAt(u32 index) const = 0;
    // The position of the stored literal in literals; for a literal the list
    // lacks, the stored value (a string without a match reads -1).
    s32 getAttributeAsEnumeration(const c8* name, const c8* const* literals) const;
    s32 getAttributeAsEnumerationAt(u32 index, const c8* const* literals) const;
    virtual void addColor(const c8* name, video::SColor value) = 0;
    virtual video::SColor getAttributeAsColor(const c8* name) const = 0;
    virtual video::SColor getAttributeAsColorAt(u32 index) const = 0;
    virtual void addColorf(const c8* name, const video::SColorf& value) = 0;
    virtual video::SColorf getAttributeAsColorf(const c8* name) const = 0;
    virtual void addVector3d(const c8* name, const core::vector3df& value) = 0;
    virtual core::vector3df getAttributeAsVector3d(const c8* name) const = 0;
    virtual core::vector3df getAttributeAsVector3dAt(u32 index) const = 0;
    virtual void addQuaternion(const c8* name, const core::quaternion& value) = 0;
    virtual core::quaternion getAttributeAsQuaternion(const c8* name) const = 0;
    // The texture is grabbed while the attribute holds it.
    virtual void addTexture(const c8* name, video::ITexture* texture) = 0;
    virtual video::ITexture* getAttributeAsTexture(const c8* name) const = 0;

    // Sets the first attribute of the name to an int or a bool, whatever
    // it held, and appends one when there is none: the way to keep a value
    // that changes often without growing the list.
    virtual void setAttribute(const c8* name, s32 value) = 0;
    virtual void setAttribute(const c8* name, bool value) = 0;

private:
    s32 literalIndex(const c8* literal, s32 storedValue, bool isString, const c8* const* literals) const;
};

} // namespace io
} // namespace engine
