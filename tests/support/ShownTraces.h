#pragma once
// The game log's developer traces shown while the object lives, then as
// they were.

#include "Core/Logs.h"

namespace testsupport {

class ShownTraces
{
public:
    ShownTraces() : m_before(Logs::Shows(Logs::Level::Trace)) { Logs::ShowTraces(true); }
    ~ShownTraces() { Logs::ShowTraces(m_before); }
    ShownTraces(const ShownTraces&) = delete;
    ShownTraces& operator=(const ShownTraces&) = delete;

private:
    bool m_before;
};

} // namespace testsupport
