#pragma once
// A hashed record pack of the overlay's resource folder ("ovq_res.pak" and
// the others). Little-endian: the record count N, the mode (0 stored, 1 zlib,
// 2 reserved: its data is never handed out), N + 1 table entries {hash, offset} sorted by hash with
// an end marker whose offset ends the last body, then the bodies: a 32-bit
// stored (unpacked) size and the data up to the next entry's offset. Only
// the table stays in memory; records are read on demand by name.
//
// A table that does not fit the file, or whose offsets do not ascend within
// the file, is refused at Open with a logged line, so every record read
// stays inside the file.

#include <cstdint>
#include <memory>
#include <string>

namespace orvix {

class COrvixFileStream;

// One table entry; records are handed out as pointers into the table.
struct SResRecord
{
    uint32_t hash;
    uint32_t offset;
};

// Lower-cases the text in place (A to Z only).
char* strlwr(char* text);

class COrvixResFile
{
public:
    enum
    {
        MODE_STORED = 0,
        MODE_ZLIB = 1,
        MODE_DROPPED = 2,
    };
    // Longer names are refused by FindRecord.
    static constexpr int MAX_NAME_LENGTH = 127;

    COrvixResFile();
    virtual ~COrvixResFile();
    COrvixResFile(const COrvixResFile&) = delete;
    COrvixResFile& operator=(const COrvixResFile&) = delete;

    // Opens the pack by name in the resource folder and reads its table;
    // false, with the pack closed, when it does not open or is refused.
    bool Open(const char* name);
    void Close();
    bool IsOpen() const { return m_table != nullptr; }
    // Why the last Open failed; empty after one that succeeded.
    const std::string& GetRefusal() const { return m_refusal; }
    int GetRecordCount() const { return m_count; }

    // The key of a name: lower-cased, '/' counted as '\\', each byte taken
    // signed, h = h * 31 + c over at most MAX_NAME_LENGTH bytes.
    static uint32_t ComputeHash(const char* name);
    const SResRecord* FindRecord(const char* name) const;
    // The record's stored size (its unpacked length), or 0, with a logged
    // line, when it cannot be the size of its data: in a stored pack it must
    // equal the data length, in a zlib pack lie within deflate's reach.
    uint32_t GetRecordSize(const SResRecord* record);
    // Fills the destination with the record: stored data when it fits the
    // capacity, unpacked data up to min(stored size, capacity). The bytes
    // written; 0 for a dropped record; -1, with a logged line, when nothing
    // usable was written (too small, damaged, unknown mode).
    int ReadRecord(const SResRecord* record, void* destination, unsigned capacity);

private:
    bool Refuse(const char* reason);
    bool TableFitsFile(int length) const;
    uint32_t DataLength(const SResRecord* record) const;
    uint32_t ReadStoredSize(const SResRecord* record);
    int ReadStored(const SResRecord* record, void* destination, unsigned capacity);
    int ReadZlib(const SResRecord* record, void* destination, unsigned capacity);
    int Fail(const SResRecord* record, const char* reason);

    std::string m_name;
    std::string m_refusal;
    int m_count = 0;
    std::unique_ptr<SResRecord[]> m_table; // m_count + 1 entries
    std::unique_ptr<COrvixFileStream> m_stream;
    int m_mode = MODE_STORED;
};

} // namespace orvix
