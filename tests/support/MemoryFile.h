#pragma once
// A tu_file over bytes in memory that counts the calls made to it. Header
// only, so that fuzz targets built without the test support library use it too.

#include "base/tu_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testsupport {

class MemoryFile
{
public:
    explicit MemoryFile(std::vector<uint8_t> bytes)
        : m_bytes(std::move(bytes)), m_file(this, read, write, seek, seek_to_end, tell, get_eof, close)
    {
    }
    MemoryFile(const uint8_t* data, size_t size) : MemoryFile(std::vector<uint8_t>(data, data + size)) { }

    swfplayer::tu_file* file() { return &m_file; }
    // Another file over the same bytes and position, for readers that take
    // ownership of their file and delete it. The memory file outlives it.
    swfplayer::tu_file* new_file()
    {
        return new swfplayer::tu_file(this, read, write, seek, seek_to_end, tell, get_eof, close);
    }
    int position() const { return m_pos; }
    int reads() const { return m_reads; }
    int seeks() const { return m_seeks; }
    int closes() const { return m_closes; }

private:
    static MemoryFile* self(void* appdata) { return static_cast<MemoryFile*>(appdata); }

    static int read(void* dst, int bytes, void* appdata)
    {
        MemoryFile* f = self(appdata);
        f->m_reads++;
        const int n = std::max(0, std::min(bytes, int(f->m_bytes.size()) - f->m_pos));
        if (n > 0)
            std::memcpy(dst, f->m_bytes.data() + f->m_pos, n);
        f->m_pos += n;
        return n;
    }
    static int write(const void*, int, void*) { return 0; }
    static int seek(int pos, void* appdata)
    {
        MemoryFile* f = self(appdata);
        f->m_seeks++;
        if (pos < 0)
            return swfplayer::tu_file::TU_FILE_SEEK_ERROR;
        f->m_pos = std::min(pos, int(f->m_bytes.size()));
        return 0;
    }
    static int seek_to_end(void* appdata)
    {
        self(appdata)->m_pos = int(self(appdata)->m_bytes.size());
        return 0;
    }
    static int tell(const void* appdata) { return static_cast<const MemoryFile*>(appdata)->m_pos; }
    static bool get_eof(void* appdata) { return self(appdata)->m_pos >= int(self(appdata)->m_bytes.size()); }
    static int close(void* appdata)
    {
        self(appdata)->m_closes++;
        return 0;
    }

    std::vector<uint8_t> m_bytes;
    int m_pos = 0;
    int m_reads = 0;
    int m_seeks = 0;
    int m_closes = 0;
    swfplayer::tu_file m_file;
};

} // namespace testsupport
