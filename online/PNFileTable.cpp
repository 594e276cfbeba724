/*
 * Keeps C streams in a fixed array and hands out slot numbers plus one as handles, so that 0 can
 * mean none. The other methods turn a handle back into its stream through FileOf and do nothing
 * when it is out of range or its slot is empty.
 */
#include "online/PNFileTable.h"

std::FILE* PNFileTable::FileOf(int handle) const
{
    if (handle < 1 || handle > kSlots)
        return nullptr;
    return m_files[handle - 1];
}

int PNFileTable::Open(const char* path, const char* mode)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        if (m_files[slot])
            continue;
        // A failed fopen stores null, which leaves the slot free.
        m_files[slot] = std::fopen(path, mode);
        return m_files[slot] ? slot + 1 : 0;
    }
    return 0;
}

int PNFileTable::Read(void* buffer, int size, int count, int handle)
{
    std::FILE* file = FileOf(handle);
    if (!file || size < 0 || count < 0)
        return 0;
    // Counts whole elements, not bytes: 10 bytes read with size 4 give 2.
    return static_cast<int>(std::fread(buffer, static_cast<size_t>(size), static_cast<size_t>(count), file));
}

int PNFileTable::Write(const void* buffer, int size, int count, int handle)
{
    std::FILE* file = FileOf(handle);
    if (!file || size < 0 || count < 0)
        return 0;
    return static_cast<int>(std::fwrite(buffer, static_cast<size_t>(size), static_cast<size_t>(count), file));
}

void PNFileTable::Close(int handle)
{
    std::FILE* file = FileOf(handle);
    if (!file)
        return;
    std::fclose(file);
    // Frees the slot and makes a second Close harmless until Open reuses the number; a handle must
    // not be kept after closing.
    m_files[handle - 1] = nullptr;
}

int PNFileTable::GetLength(int handle)
{
    std::FILE* file = FileOf(handle);
    if (!file || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // A length above the int range is reported as -1, like a failure.
    return length < 0 || length > 0x7fffffff ? -1 : static_cast<int>(length);
}
