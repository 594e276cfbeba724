#pragma once
// The byte stream every reader of the overlay parses from: a file in the
// resource folder or a whole resource in memory. The typed readers and
// writers work over Read and Write in either byte order; a typed read that
// finds fewer bytes than it needs gives 0.

namespace orvix {

class COrvixStream
{
public:
    virtual ~COrvixStream() = default;

    virtual int GetLength() = 0;
    virtual int GetPosition() = 0;
    // 1 when the position moved.
    virtual int SetPosition(int position) = 0;
    virtual int Skip(int count) = 0;
    virtual bool IsReadOnly() = 0;
    // The bytes copied, fewer than count at the end.
    virtual int Read(void* buffer, int count) = 0;
    // The bytes written.
    virtual int Write(const void* buffer, int count) = 0;
    virtual void Close() = 0;

    // Signed readers sign-extend, unsigned ones zero-extend; the 32-bit
    // readers give the same bit pattern.
    int ReadByte();
    int ReadUByte();
    int ReadShortLE();
    int ReadUShortLE();
    int ReadIntLE();
    int ReadUIntLE();
    int ReadShortBE();
    int ReadUShortBE();
    int ReadIntBE();
    int ReadUIntBE();

    // Each writes the low 8, 16 or 32 bits and returns the bytes written
    // (fewer at the end of a memory stream).
    int WriteByte(int value);
    int WriteShortLE(int value);
    int WriteIntLE(int value);
    int WriteShortBE(int value);
    int WriteIntBE(int value);

private:
    // The unsigned value of size bytes, least significant first or last; 0
    // when fewer bytes remain.
    unsigned ReadUnsigned(int size, bool bigEndian);
    int WriteUnsigned(unsigned value, int size, bool bigEndian);
};

} // namespace orvix
