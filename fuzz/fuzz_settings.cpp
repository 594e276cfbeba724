// Feeds arbitrary bytes to the descriptor readers (".gmap" arrays) and to
// the save records read at every start ("gameprofile.sav", a character's
// progress). The first byte picks the reader; the rest is the file.
#include "FuzzScratch.h"

#include "Data/Descriptors/InventoryItemDescriptorArray.h"
#include "Data/Descriptors/SimpleAnimatedObjectDescriptorArray.h"
#include "Data/Descriptors/SkatePerformanceProfileDescriptorArray.h"
#include "Data/Descriptors/SkaterInventoryDescriptorArray.h"
#include "Data/Settings/GameProfile.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "IO/FileSystem/FileSystemIPhone.h"

#include <cstdint>

namespace {

template <class Array>
void readDescriptors(const std::string& path)
{
    Array records(path.c_str());
    for (uint32_t i = 0; i <= records.GetCount(); ++i)
        records.Get(static_cast<int>(i));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FileSystemIPhone::setDocumentsPath(FuzzScratchFolder().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 16)
        return 0;
    const std::string path = WriteFuzzFile("fuzz.gmap", data + 1, size - 1);
    switch (data[0] % 6) {
    case 0:
        readDescriptors<InventoryItemDescriptorArray>(path);
        break;
    case 1:
        readDescriptors<SimpleAnimatedObjectDescriptorArray>(path);
        break;
    case 2:
        readDescriptors<SkatePerformanceProfileDescriptorArray>(path);
        break;
    case 3:
        readDescriptors<SkaterInventoryDescriptorArray>(path);
        break;
    case 4:
        GameProfile().Load("fuzz.gmap");
        break;
    default:
        SkaterConfiguration().Load("fuzz.gmap");
        break;
    }
    return 0;
}
