#pragma once
// One relocatable resource block: a 32-byte header, a table of the offsets of
// its pointer fields, and the records. Relocation turns every listed field
// from a block offset into a res::Ptr; flag bit 15 of the header marks a
// block as relocated, so relocating again changes nothing.
//
// Two forms: in place over memory that stays its owner's (the table is read
// where it lies), and streamed from a reader (header, table and remainder
// read in turn; the table is not kept in the block, so every offset past it
// moves down by its size). Both refuse a block whose header, table or fix-up
// entries lie outside it, checking everything before writing anything.

#include "EngineTypes.h"

namespace engine {
namespace res {

class FileReader;

struct SHeader
{
    c8 magic[4];
    u16 unused4;
    u16 flags;
    s32 streamedTable;
    s32 unused12;
    s32 entryCount;
    s32 inPlaceTable;
    s32 unused24;
    s32 root;
};
static_assert(sizeof(SHeader) == 32, "header layout");

class File
{
public:
    enum
    {
        RELOCATED = 0x8000,
        HEADER_SIZE = 32,
        ROOT_FIELD = 28
    };

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Relocates the block at data in place; the memory stays the caller's
    // and must be 4-byte aligned. -1 when refused, else 0 (also when the
    // block was relocated before).
    s32 Init(void* data, u32 size);
    // Reads the block from the reader's current position and relocates it;
    // the block then belongs to this File. True when refused.
    bool Init(FileReader* reader);

    bool isValid() const { return m_valid; }
    u8* getBlock() const { return m_block; }
    u32 getSize() const { return m_size; }
    // The root record: the target of the header's root field, or null.
    void* getRoot() const;

private:
    void release();
    bool readStreamed(FileReader* reader);

    u8* m_block = nullptr;
    u32 m_size = 0;
    bool m_owned = false;
    bool m_valid = false;
};

} // namespace res
} // namespace engine
