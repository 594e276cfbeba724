// Feeds arbitrary bytes to the engine's XML readers, wide and UTF-8, walking
// every node with its name, text and attributes: whatever a scene file
// holds, reading and decoding it must stay in bounds.
#include "io/CFileSystem.h"
#include "io/IReadFile.h"
#include "io/IXMLReader.h"

#include <cstddef>
#include <cstdint>

namespace {

template <class Reader>
void walk(Reader* reader)
{
    if (!reader)
        return;
    for (int nodes = 0; nodes < 100000 && reader->read(); ++nodes) {
        reader->getNodeName();
        reader->getNodeData();
        for (engine::u32 i = 0; i < reader->getAttributeCount(); ++i) {
            reader->getAttributeName(i);
            reader->getAttributeValue(i);
            reader->getAttributeValueAsFloat(reader->getAttributeName(i));
        }
    }
    reader->drop();
}

engine::io::IReadFile* memoryFile(const uint8_t* data, size_t size)
{
    return engine::io::createMemoryReadFile(const_cast<uint8_t*>(data), engine::s32(size), "fuzz.xml", false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    static engine::io::CFileSystem* fileSystem = new engine::io::CFileSystem();
    if (engine::io::IReadFile* file = memoryFile(data, size)) {
        walk(fileSystem->createXMLReader(file));
        file->drop();
    }
    if (engine::io::IReadFile* file = memoryFile(data, size)) {
        walk(fileSystem->createXMLReaderUTF8(file));
        file->drop();
    }
    return 0;
}
