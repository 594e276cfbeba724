#pragma once
// Reader of the catalogue's configuration ("VUVCFG_<lang>_<country>", its
// "_old" copy, the bundle's "VUVConfig"): the version "v1.4.0", a 32-bit
// record count, then per game its code and demo code (4 bytes each), four
// 32-bit priorities, six 32-bit text lengths, the six per-country texts
// (UTF-8), a 32-byte MD5, then a signed-byte length and the pack's URL, and a
// signed-byte length and its file name. Little-endian.
//
// The file comes from the network, so every length is bounded: a record that
// breaks a limit or ends early stops the reading, and the records before it
// stand. At most kMaxRecords records are read, whatever the count says.
// Damage (a file that is not one this format writes, as opposed to a missing
// one or one of an earlier version) is kept with its reason for the caller,
// who says what follows from it.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace vuv {

class VUVConfigFile
{
public:
    static constexpr int kMaxRecords = 100;
    static constexpr int kTextCount = 6;
    static constexpr int32_t kMaxTextBytes = 1022;
    static constexpr int kMaxPairs = 200;
    static constexpr int kMaxFileName = 15;

    struct Record
    {
        char code[5] = {};
        char demoCode[5] = {};
        int32_t priority[4] = {};
        // Ratings count, rating, demo ratings count, demo rating, demo price, price.
        std::string text[kTextCount];
        char md5[33] = {};
        char url[128] = {};
        char fileName[kMaxFileName + 1] = {};
    };

    // Opens the file (bundle, then Documents) and reads its version and
    // count; false, traced, when it does not open, its version is not
    // "v1.4.0" or its count is missing or below 0.
    bool open(const char* name);
    // Records left to read: the count, at most kMaxRecords.
    int32_t recordCount() const { return m_records; }
    // The next record; false at the end or at damage (traced).
    bool next(Record& record);
    // Why the file read is damaged ("record 2 is cut short"); empty when it
    // is not, or is missing or of an earlier version.
    const std::string& damage() const { return m_damage; }
    const std::string& name() const { return m_name; }

    // The value of the last pair "key:value;" of a per-country list whose key
    // is country; pairs without their ';' do not count.
    static bool lookUp(const std::string& list, const char* country, std::string& value);
    // A decimal number as the platform reads one: leading blanks, a sign,
    // digits up to the first other character; 0 without digits; saturated.
    static int32_t intValue(const std::string& text);

private:
    bool readBytes(void* out, size_t size);
    bool readInt(int32_t& value);
    bool readVersion();
    bool readShortText(char* out, size_t capacity, const char* what);
    // Damage in the record being read.
    bool damagedRecord(const std::string& what);
    bool damaged(const std::string& reason);

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_file{ nullptr, std::fclose };
    std::string m_name;
    std::string m_damage;
    int32_t m_records = 0;
    int32_t m_read = 0;
};

} // namespace vuv
