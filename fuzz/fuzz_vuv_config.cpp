// Feeds arbitrary bytes to the catalogue's data readers: as "vuvdata", as the
// downloaded configuration and its previous copy, and as "demodata" unpacked
// into a scratch Documents; then the entries look for their packs and the
// page lists are built. Nothing may read or write out of bounds, nor write
// outside Documents.
#include "FuzzScratch.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "VUV/VUVData.h"
#include "VUV/VUVPackIndex.h"
#include "VUV/VUVTrace.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Packs the seeds' codes find in the pack index: AAAA to DDDD in English.
void writeTextures(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    const int32_t count = 4;
    std::fwrite(&count, 4, 1, file);
    for (int i = 0; i < count; ++i) {
        char name[15] = {};
        std::snprintf(name, sizeof name, "%c%c%c%c_EN.VUV", 'A' + i, 'A' + i, 'A' + i, 'A' + i);
        const int32_t offset = 4 + 19 * count;
        std::fwrite(name, 1, sizeof name, file);
        std::fwrite(&offset, 4, 1, file);
    }
    std::fputc(0, file);
    std::fclose(file);
}

// The bundle (with "textures") and Documents of this process, made once.
const std::string& bundleFolder()
{
    static const std::string folder = [] {
        const std::string made = FuzzScratchFolder() + "vuv_config/";
        std::filesystem::create_directories(made + "_packMac");
        FileSystemIPhone::setBundlePath(made.c_str());
        FileSystemIPhone::setDocumentsPath((made + "Documents/").c_str());
        writeTextures(made + "_packMac/textures");
        vuv::setTraceSink([](const std::string&) {});
        return made;
    }();
    return folder;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
}

// A fresh Documents holding the input as both configurations.
void prepareDocuments(const uint8_t* data, size_t size)
{
    const std::string documents = bundleFolder() + "Documents/";
    std::filesystem::remove_all(documents);
    std::filesystem::create_directories(documents);
    writeFile(documents + "VUVCFG_EN_US", data, size);
    writeFile(documents + "VUVCFG_EN_US_old", data, size);
}

void useCodes(const char* language, const char* country)
{
    std::strcpy(vuv::VUVData::s_vuvDataLang, language);
    std::strcpy(vuv::VUVData::s_vuvDataLocale, country);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bundle = bundleFolder() + "_packMac/";
    prepareDocuments(data, size);
    writeFile(bundle + "vuvdata", data, size);
    writeFile(bundle + "demodata", data, size);
    if (vuv::VUVPackIndex::s_packCount == 0 && !vuv::VUVPackIndex::ReadPackIndex())
        std::abort();

    // One for the process: its 512 KiB buffer, mapped afresh per input, costs
    // more than the reading. ReadConfig refills the entries it counts.
    static vuv::VUVHooks hooks;
    static vuv::VUVData catalogue(0, hooks);
    catalogue.InitVUVData();
    useCodes("EN", "US");
    catalogue.ReadConfig();
    catalogue.setPriceUpdatedValues();
    catalogue.savePricesStates();
    catalogue.UnpackDemoFiles();
    for (int i = 0; i < catalogue.m_gameCount; ++i)
        catalogue.m_games[size_t(i)]->CheckForStatus();
    catalogue.SortGamesByName();
    catalogue.MakeLists();
    return 0;
}
