#include "support/ProcessReset.h"

namespace testsupport {

namespace {

// Registration happens during static initialisation, in no fixed order across
// files, so the list is built from a pointer that needs no constructor.
const ProcessReset* s_first = nullptr;
const ProcessReset** s_last = &s_first;

class ResetAfterEachTest : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override { ProcessReset::runAll(); }
};

} // namespace

ProcessReset::ProcessReset(Reset reset) : m_reset(reset)
{
    *s_last = this;
    s_last = &m_next;
}

void ProcessReset::runAll()
{
    for (const ProcessReset* entry = s_first; entry; entry = entry->m_next)
        entry->m_reset();
}

::testing::TestEventListener* ProcessReset::newListener()
{
    return new ResetAfterEachTest();
}

} // namespace testsupport
