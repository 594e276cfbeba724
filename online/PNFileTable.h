#pragma once
// The open files of one client copy's portability layer: 8 slots of C
// streams, handles 1 to 8 (0 means none). Each copy keeps its own table.
// Handles are checked: a handle the table did not give out is ignored.

#include <cstdio>

class PNFileTable
{
public:
    static constexpr int kSlots = 8;

    // The first empty slot in slot order receives the file; 0 when all are
    // taken or the file cannot be opened.
    int Open(const char* path, const char* mode);
    int Read(void* buffer, int size, int count, int handle);
    int Write(const void* buffer, int size, int count, int handle);
    void Close(int handle);
    // The file's byte count; the position is left at the start. -1 for a bad handle.
    int GetLength(int handle);

private:
    std::FILE* FileOf(int handle) const;

    std::FILE* m_files[kSlots] = {};
};
