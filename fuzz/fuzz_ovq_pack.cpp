// Feeds arbitrary bytes to the overlay's record-pack reader: the input is a
// pack in a memory-backed folder; every record the overlay names is read
// into a memory stream through the resource manager, and the packed string
// tables are loaded and every string of every slot read.

#include "NEW_STYLE_Game/OVQPlatform.h"
#include "System/COrvixMemoryStream.h"
#include "System/COrvixResFile.h"
#include "System/COrvixResourceManager.h"
#include "System/StringManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Shared memory when the machine has it, so no input reaches the disk.
const std::string& PackFolder()
{
    static const std::string folder = [] {
        char shm[] = "/dev/shm/skate-ovq-XXXXXX";
        char tmp[] = "/tmp/skate-ovq-XXXXXX";
        const char* made = mkdtemp(shm);
        if (!made)
            made = mkdtemp(tmp);
        return std::string(made ? made : "/tmp") + "/";
    }();
    return folder;
}

// The names the overlay looks up in its packs.
std::vector<std::string> RecordNames()
{
    std::vector<std::string> names;
    for (const char* table : orvix::StringManager::kTableNames) {
        names.push_back(std::string(table) + ".off");
        names.push_back(std::string(table) + ".bin");
    }
    for (int font = 1; font <= 14; ++font)
        names.push_back("font" + std::to_string(font) + ".bsprite");
    for (const char* name : { "font.gtx", "menu.bsprite", "menu.gtx", "flag.bsprite", "flag.gtx" })
        names.push_back(name);
    return names;
}

void RemovePackFolder()
{
    std::remove((PackFolder() + "fuzz.pak").c_str());
    std::remove(PackFolder().c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The folder is made before the clean-up is registered, so that it
    // outlives the clean-up at exit.
    orvix::OVQSetResourcePath(PackFolder().c_str());
    std::atexit(RemovePackFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (FILE* file = std::fopen((PackFolder() + "fuzz.pak").c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    orvix::COrvixResFile pack;
    if (!pack.Open("fuzz.pak"))
        return 0;
    orvix::COrvixResourceManager manager;
    manager.AddResFile(&pack);
    orvix::COrvixMemoryStream::SetResourceManager(&manager);

    static const std::vector<std::string> names = RecordNames();
    unsigned sum = 0;
    for (const std::string& name : names) {
        orvix::COrvixMemoryStream stream(name.c_str());
        while (stream.GetPosition() < stream.GetLength())
            sum += static_cast<unsigned>(stream.ReadIntLE());
    }
    orvix::StringManager strings;
    strings.load();
    for (int slot = 0; slot < orvix::StringManager::SLOT_COUNT; ++slot) {
        for (int id = 0; id < orvix::StringManager::STRING_COUNT; ++id)
            sum += static_cast<unsigned>(std::strlen(strings.getString(id, slot)));
    }
    orvix::COrvixMemoryStream::SetResourceManager(nullptr);
    volatile unsigned sink = sum;
    (void)sink;
    return 0;
}
