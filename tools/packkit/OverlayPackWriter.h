#pragma once
// Writes the social overlay's record packs ("ovq_font.pak", "ovq_res.pak",
// "ovq_str.pak"). Little-endian: the record count N, the mode, N + 1 table
// entries {key, offset} sorted by key (unsigned) with an end marker (key 0,
// the offset of the file's end), then each record's body: a 32-bit stored
// size and the data (stored as given, or one zlib stream whose stored size
// is the unpacked length). The reserved mode 2 stores its data as mode 0.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace packkit {

class OverlayPackWriter
{
public:
    enum Mode
    {
        STORED = 0,
        ZLIB = 1,
        RESERVED = 2,
    };
    static constexpr size_t MAX_NAME_LENGTH = 127;

    explicit OverlayPackWriter(Mode mode = STORED) : m_mode(mode) { }

    // False, adding nothing, for a name longer than MAX_NAME_LENGTH or one
    // whose key another record has.
    bool add(const std::string& name, const std::vector<uint8_t>& data);
    bool add(const std::string& name, const std::string& data);
    std::vector<uint8_t> bytes() const;

    // A name's key: lower-cased A to Z, '/' counted as '\\', each byte taken
    // as a signed value, h = h * 31 + c in 32 bits.
    static uint32_t key(const std::string& name);

private:
    std::vector<uint8_t> body(const std::vector<uint8_t>& data) const;

    Mode m_mode;
    std::map<uint32_t, std::vector<uint8_t>> m_records; // by key
};

} // namespace packkit
