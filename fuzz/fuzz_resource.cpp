// Feeds arbitrary bytes as a resource registry and the one resource file it
// may name ("r"): the first two bytes give the registry's length, then come
// the registry and the resource's bytes. Every entry is loaded and
// unloaded; sizes, names and short files must all be refused cleanly.
#include "FuzzScratch.h"

#include "Game/ResManager/FileManager.h"
#include "os/DiskEntry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void loadEveryEntry(const uint8_t* registry, size_t size)
{
    if (FileManager::InitFromMemory(registry, static_cast<int>(size))) {
        for (int id = -1; id <= FileManager::_GetCount(); ++id) {
            int loaded = 0;
            if (FileManager::_Load(id, &loaded))
                FileManager::_Unload(id);
        }
    }
    FileManager::Destroy();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 1 << 16)
        return 0;
    const size_t registrySize = std::min<size_t>(size - 2, size_t(data[0]) << 8 | data[1]);
    const uint8_t* registry = data + 2;
    WriteFuzzFile("r", registry + registrySize, size - 2 - registrySize);
    // Registry paths are read relative to the working folder; the fuzzer's
    // own folders are relative to the starting one.
    char start[engine::os::MAX_DISK_PATH];
    if (!engine::os::getWorkingDirectory(start, sizeof start) ||
        !engine::os::changeWorkingDirectory(FuzzScratchFolder().c_str()))
        std::abort();
    loadEveryEntry(registry, registrySize);
    if (!engine::os::changeWorkingDirectory(start))
        std::abort();
    return 0;
}
