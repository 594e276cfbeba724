#pragma once
// A read-only platform stream over bytes already in memory, so a table
// reader can take a loaded resource or a buffer as well as a file.

#include "IO/FileSystem/IFileStream.h"

#include <cstddef>

class MemoryFileStream : public IFileStream
{
public:
    // The bytes stay the caller's and must outlive the stream.
    MemoryFileStream(const void* bytes, size_t size);

    uint64_t size() const override { return m_size; }
    bool canRead() const override { return true; }
    bool canWrite() const override { return false; }
    uint64_t read(unsigned char* dst, uint64_t n) override;
    uint64_t write(const unsigned char*, uint64_t) override { return 0; }
    void seek(uint64_t pos) override;
    uint64_t tell() const override { return m_pos; }

private:
    const unsigned char* m_bytes;
    uint64_t m_size;
    uint64_t m_pos = 0;
};
