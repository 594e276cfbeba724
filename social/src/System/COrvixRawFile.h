#pragma once
// A stdio file in the overlay's resource folder, closed by its destructor.

#include <cstdio>

namespace orvix {

class COrvixRawFile
{
public:
    // Open flags: 1 read; 2 or 4 write (create or truncate); 8 append.
    enum
    {
        OPEN_READ = 1,
        OPEN_WRITE = 2,
        OPEN_CREATE = 4,
        OPEN_APPEND = 8,
    };
    // The path buffer: resource folder and name with the terminator.
    static constexpr int PATH_SIZE = 256;

    COrvixRawFile() = default;
    virtual ~COrvixRawFile();
    COrvixRawFile(const COrvixRawFile&) = delete;
    COrvixRawFile& operator=(const COrvixRawFile&) = delete;

    // Opens the name in the resource folder ("rb", else "wb" or "ab" by the
    // flags), closing a file already open. False when it does not open, or,
    // with a logged line, when the path does not fit PATH_SIZE.
    bool Open(const char* name, int flags);
    unsigned Read(void* buffer, unsigned count);
    unsigned Write(const void* buffer, unsigned count);
    // 0 while closed; the position is kept.
    int GetLength();
    int GetPosition();
    // whence 0 from the start, 1 from the position, 2 from the end; 1 when
    // the seek succeeded, 0 otherwise (and for any other whence).
    int Seek(int offset, int whence);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }

private:
    std::FILE* m_file = nullptr;
};

} // namespace orvix
