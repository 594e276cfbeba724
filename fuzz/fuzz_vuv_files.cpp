// Feeds arbitrary bytes to the catalogue's readers as the bundle's "textures"
// (the pack index, then every pack's records), "window" and "strings.bar"
// (every language, every text): none may read or write out of bounds.
#include "FuzzScratch.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "VUV/VUVPack.h"
#include "VUV/VUVPackIndex.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVWindowFile.h"
#include "VUV/VUVcStr.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A bundle folder of this process, made once.
const std::string& bundleData()
{
    static const std::string folder = [] {
        // In the fuzz scratch folder, memory-backed where there is one: the
        // readers take files, and a disk folder rewritten per input is slower
        // than the reading.
        const std::string made = FuzzScratchFolder() + "vuv_files";
        FileSystemIPhone::setBundlePath(made.c_str());
        FileSystemIPhone::setDocumentsPath((made + "/Documents").c_str());
        std::system(("mkdir -p " + made + "/_packMac " + made + "/Documents").c_str());
        vuv::setTraceSink([](const std::string&) {});
        return made + "/_packMac/";
    }();
    return folder;
}

// One for the process: a fresh 512 KiB block per input costs the sanitizer
// more than the whole read.
vuv::VUVScratchBuffer& scratch()
{
    static vuv::VUVScratchBuffer buffer;
    return buffer;
}

void writeBundleFile(const char* name, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen((bundleData() + name).c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
}

void readPacks()
{
    if (!vuv::VUVPackIndex::ReadPackIndex())
        return;
    for (const vuv::VUVPackIndex::Entry& entry : vuv::VUVPackIndex::s_packs) {
        std::FILE* file = std::fopen((bundleData() + "textures").c_str(), "rb");
        if (!file)
            return;
        vuv::VUVPack pack;
        if (std::fseek(file, entry.offset, SEEK_SET) == 0)
            pack.read(file, scratch(), "textures");
        std::fclose(file);
    }
    vuv::VUVPackIndex::FreePackIndex();
}

void readWindow()
{
    vuv::VUVWindowFile window;
    if (window.open()) {
        for (int i = 0; i < 40; ++i)
            window.nextImage(scratch());
    }
}

void readStrings()
{
    vuv::VUVcStr::AllocStringBuffers();
    for (int language = 0; language < vuv::VUVcStr::kLanguageCount; ++language) {
        vuv::VUVcStr::LoadTexts(language);
        for (int id = 0; id <= vuv::VUVcStr::kTextCount; ++id)
            vuv::VUVcStr::GetNSString(id);
    }
    vuv::VUVcStr::Free();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* name : { "textures", "window", "strings.bar" })
        writeBundleFile(name, data, size);
    readPacks();
    readWindow();
    readStrings();
    return 0;
}
