// Feeds arbitrary bytes to the engine's zip and pak readers and opens every
// entry they index: corrupt archives must be refused, never read outside
// their bytes or ask for huge blocks.
#include "io/CArchiveReader.h"
#include "io/CPakReader.h"
#include "io/CZipReader.h"

#include <cstdint>
#include <cstring>

namespace {

template <class Reader>
void openEveryEntry(engine::io::IReadFile* archive)
{
    engine::io::IFileArchive* reader = engine::io::CArchiveReader::open<Reader>(archive, true, true);
    if (!reader)
        return;
    const auto* index = static_cast<engine::io::CArchiveReader*>(reader);
    for (engine::u32 i = 0; i < index->getFileCount(); ++i) {
        if (engine::io::IReadFile* file = reader->openFile(index->getFileName(i))) {
            long position;
            const engine::u8* bytes = static_cast<const engine::u8*>(file->getBuffer(&position));
            volatile engine::u8 sink = 0;
            for (engine::s32 at = 0; at < file->getSize(); at += 97)
                sink = sink + bytes[at];
            file->drop();
        }
    }
    reader->drop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::u8* copy = new (engine::EMH_DEFAULT) engine::u8[size ? size : 1];
    if (size)
        std::memcpy(copy, data, size);
    engine::io::IReadFile* archive = engine::io::createMemoryReadFile(copy, engine::s32(size), "fuzz", true);
    openEveryEntry<engine::io::CZipReader>(archive);
    openEveryEntry<engine::io::CPakReader>(archive);
    archive->drop();
    return 0;
}
