#pragma once
// The byte stream interface every data file of the game is read through.
// Lengths and positions are 32-bit signed byte counts.

class Stream
{
public:
    // Open flags, shared by memory and file streams.
    enum OpenFlag
    {
        MODE_READ = 1,
        MODE_WRITE = 2, // also lets an owned memory stream grow by seeking
        MODE_APPEND = 8,
        MODE_CREATE = 0x20,
    };
    // Seek origins.
    enum Origin
    {
        SEEK_FROM_START = 0,
        SEEK_FROM_CURRENT = 1,
        SEEK_FROM_END = 2
    };

    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream() = default;

    virtual void Close() { m_isOpen = false; }
    // Returns the bytes really transferred.
    virtual int Read(void* dst, int n) = 0;
    virtual int Write(const void* src, int n) = 0;
    virtual void Seek(int offset, int origin) = 0;
    virtual int Tell() = 0;
    // Copies n bytes from src; bytes that src fails to deliver are written as zeros.
    virtual int Write(Stream& src, int n);
    // Reads without moving the position.
    virtual int Peek(void* dst, int n);
    // Hands buffered writes to the system, so other readers of the file see
    // them; false when the system refused them (a full disk), errno saying why.
    virtual bool Flush() { return true; }

    bool IsOpen() const { return m_isOpen; }
    // Bytes between the position and the end.
    int Remaining();

protected:
    bool m_isOpen = false;
};
