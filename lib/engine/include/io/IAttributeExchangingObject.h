#pragma once
// An object whose state can be written to and read from an attribute store
// by name.

#include "IReferenceCounted.h"
#include "io/SAttributeReadWriteOptions.h"

namespace engine {
namespace io {

class IAttributes;

class IAttributeExchangingObject : public virtual IReferenceCounted
{
public:
    // Both ignore a null store.
    virtual void serializeAttributes(IAttributes* out, SAttributeReadWriteOptions* options = nullptr) const
    {
        (void)out;
        (void)options;
    }
    virtual void deserializeAttributes(IAttributes* in, SAttributeReadWriteOptions* options = nullptr)
    {
        (void)in;
        (void)options;
    }
};

} // namespace io
} // namespace engine
