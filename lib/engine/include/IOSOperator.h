#pragma once
// What the device tells of the operating system.

#include "IReferenceCounted.h"

namespace engine {

class IOSOperator : public virtual IReferenceCounted
{
public:
    virtual const c8* getOperationSystemVersion() const = 0;
};

} // namespace engine
