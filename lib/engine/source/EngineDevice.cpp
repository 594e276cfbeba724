/*
 * Ties the process buffer heap to the lifetime of the devices: the first one sizes it and the last
 * one to go frees it.
 */
#include "EngineDevice.h"

#include "CProcessBufferHeap.h"
#include "os/Printer.h"

namespace engine {

namespace {

// Per-frame vertex scratch memory of the whole process.
constexpr size_t ProcessBufferHeapSize = 65536;

} // namespace

s32 EngineDevice::s_liveDevices = 0;

EngineDevice::EngineDevice()
{
    if (s_liveDevices++ == 0)
        setProcessBufferHeapSize(ProcessBufferHeapSize);
}

EngineDevice::~EngineDevice()
{
    if (--s_liveDevices > 0)
        return;
    // With blocks still taken nothing is freed, so their headers can still be walked for the list.
    if (setProcessBufferHeapSize(0) == CProcessBufferHeap::ERR_BLOCKS_ALLOCATED) {
        os::Printer::log("Failed to free process buffer heap due to the following allocated blocks:", ELL_ERROR);
        dumpProcessBufferAllocations(os::Printer::Logger, ELL_ERROR);
    }
}

} // namespace engine
