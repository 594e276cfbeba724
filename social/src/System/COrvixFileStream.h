#pragma once
// A stream over a file of the overlay's resource folder. Packs keep one
// open for their lifetime.

#include "System/COrvixRawFile.h"
#include "System/COrvixStream.h"

namespace orvix {

class COrvixFileStream : public COrvixStream
{
public:
    COrvixFileStream() = default;

    // Flags as COrvixRawFile's; true when the file opened.
    bool Open(const char* name, int flags);

    int GetLength() override { return m_file.GetLength(); }
    int GetPosition() override { return m_file.GetPosition(); }
    int SetPosition(int position) override { return m_file.Seek(position, 0); }
    int Skip(int count) override { return m_file.Seek(count, 1); }
    // Opened for reading alone (flags exactly 1).
    bool IsReadOnly() override { return m_flags == COrvixRawFile::OPEN_READ; }
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    void Close() override { m_file.Close(); }

private:
    COrvixRawFile m_file;
    int m_flags = 0;
};

} // namespace orvix
