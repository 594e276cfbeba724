// Feeds the readers of the resource registry, the text tables, the
// constant tables and the carousel descriptors with arbitrary bytes. The
// first byte picks the reader ('C' the carousel descriptor, else its value
// modulo 3); the rest is the file.
#include "Data/PyData/PyDataConstants.h"
#include "Game/Menus/SpinMenuDescriptor.h"
#include "Game/ResManager/FileManager.h"
#include "IO/DataStream/BufferStream.h"
#include "IO/FileSystem/MemoryFileStream.h"
#include "Text/StringMgr.h"

#include <cstdint>

namespace {

void readRegistry(const uint8_t* data, int size)
{
    FileManager::InitFromMemory(data, size);
    const int count = FileManager::_GetCount();
    // Runs from -1 to count inclusive, so one id on either side of the range is asked for too: a
    // count of 3 gives -1, 0, 1, 2, 3.
    for (int id = -1; id <= count; ++id) {
        FileManager::_GetId(FileManager::_GetName(id));
        FileManager::_GetId(FileManager::_GetCstName(id));
        FileManager::_GetDvdName(id);
    }
    int ids[4];
    FileManager::_GetResIdsFromDvdFolder("a", ids, 4);
    // With a capacity of 0 there is no room for a result, hence the null array.
    FileManager::_GetResIdsFromDvdFolder("", nullptr, 0);
    // The registry is reached through static calls, so it must be torn down here before the next
    // input loads its own.
    FileManager::Destroy();
}

void readTextTables(const uint8_t* data, int size)
{
    StringMgr strings;
    // The parity of the size picks the loading mode, which costs no input byte: 6 bytes load all
    // tables, 7 do not.
    strings.SetLoadAllTable(size % 2 == 0);
    strings.LoadTables(data, size, "text.EN.bin");
    for (int table = 0; table <= strings.GetTableCount(); ++table) {
        // An id holds the table in its high 16 bits and the text in the low ones: table 2, text 3
        // is 0x20003. The outer loop also asks for the table just past the last.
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

void readCarouselDescriptor(const uint8_t* data, int size)
{
    BufferStream stream(Stream::MODE_READ, size, const_cast<uint8_t*>(data));
    SpinMenuDescriptor descriptor;
    if (!descriptor.Read(stream, "fuzz.array"))
        return;
    char name[SpinMenuDescriptor::SLOT_NAME_CAPACITY];
    // Slots count from 1; the cap of 8 bounds the work whatever count the descriptor holds.
    for (int k = 1; k <= descriptor.m_slotCount && k <= 8; ++k)
        descriptor.SlotName(static_cast<unsigned>(k), name, sizeof name);
    // The largest slot number, with a stated capacity of 4 that is below the buffer's real size.
    descriptor.SlotName(0xFFFFFFFFu, name, 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no selector byte, and the 1 MiB limit keeps the size within an int.
    if (size == 0 || size > 1 << 20)
        return 0;
    const int fileSize = static_cast<int>(size - 1);
    // Must come before the modulo: 'C' is 67, which would otherwise leave 1 and pick the text
    // tables.
    if (data[0] == 'C') {
        readCarouselDescriptor(data + 1, fileSize);
        return 0;
    }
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
