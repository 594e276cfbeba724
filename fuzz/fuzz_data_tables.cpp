// Feeds the readers of the resource registry, the text tables and the
// constant tables with arbitrary bytes. The first byte picks the reader; the
// rest is the file.
#include "Data/PyData/PyDataConstants.h"
#include "Game/ResManager/FileManager.h"
#include "IO/FileSystem/MemoryFileStream.h"
#include "Text/StringMgr.h"

#include "FuzzQuiet.h"

#include <cstdint>

namespace {

void readRegistry(const uint8_t* data, int size)
{
    FileManager::InitFromMemory(data, size);
    const int count = FileManager::_GetCount();
    for (int id = -1; id <= count; ++id) {
        FileManager::_GetId(FileManager::_GetName(id));
        FileManager::_GetId(FileManager::_GetCstName(id));
        FileManager::_GetDvdName(id);
    }
    int ids[4];
    FileManager::_GetResIdsFromDvdFolder("a", ids, 4);
    FileManager::_GetResIdsFromDvdFolder("", nullptr, 0);
    FileManager::Destroy();
}

void readTextTables(const uint8_t* data, int size)
{
    StringMgr strings;
    strings.SetLoadAllTable(size % 2 == 0);
    strings.LoadTables(data, size);
    for (int table = 0; table <= strings.GetTableCount(); ++table) {
        for (int text = 0; text < 4; ++text)
            strings.GetString(table << 16 | text);
    }
    strings.GetString("a", "b");
}

void readConstants(const uint8_t* data, int size)
{
    PyDataConstants constants;
    MemoryFileStream stream(data, size);
    constants.reloadData(&stream, "fuzz_pycst.bin");
    constants.getConstant("a", "b");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SilenceGameLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;
    const int fileSize = static_cast<int>(size - 1);
    switch (data[0] % 3) {
    case 0:
        readRegistry(data + 1, fileSize);
        break;
    case 1:
        readTextTables(data + 1, fileSize);
        break;
    default:
        readConstants(data + 1, fileSize);
        break;
    }
    return 0;
}
