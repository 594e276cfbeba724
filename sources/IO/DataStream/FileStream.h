#pragma once
// A stream over a C library file.

#include "IO/DataStream/Stream.h"

#include <cstdint>
#include <cstdio>
#include <memory>

class FileStream : public Stream
{
public:
    FileStream() = default;
    FileStream(const char* path, int flags);
    ~FileStream() override;

    // Opens path, or "./" + path; a ".brtex" texture name and whatever
    // follows it opens the ".tga" file in its place. Only regular files open.
    bool Open(const char* path, int flags);
    void Close() override;
    int Read(void* dst, int n) override;
    int Write(const void* src, int n) override;
    void Seek(int offset, int origin) override;
    int Tell() override;
    bool Flush() override;
    // The length measured when the file was opened.
    int Size() const { return m_length; }

    // The whole file, or null when it cannot be opened; length receives the
    // byte count when given.
    static std::unique_ptr<uint8_t[]> Load(const char* path, int* length, bool unused = false);

private:
    std::FILE* m_file = nullptr;
    int m_length = 0;
};
