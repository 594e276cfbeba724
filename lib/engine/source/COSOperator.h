#pragma once
// The operating system as uname describes it.

#include "IOSOperator.h"
#include "core/string.h"

namespace engine {

class COSOperator : public IOSOperator
{
public:
    explicit COSOperator(const c8* version) : m_version(version) { }
    const c8* getOperationSystemVersion() const override { return m_version.c_str(); }

private:
    core::stringc m_version;
};

} // namespace engine
