/*
 * Reads a configuration from disk one record at a time and picks single values out of its
 * per-country texts. open() must succeed first: it checks the version and takes the record count,
 * then next() is called until it returns false. The open file and the count of records left are
 * shared state, and damage drops both, so later next() calls return false at once. The two static
 * helpers need no open file and work on texts already read.
 */
#include "VUV/VUVConfigFile.h"

#include "VUV/VUVFiles.h"
#include "VUV/VUVRecords.h"
#include "VUV/VUVTrace.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace vuv {

namespace {

const char kConfigVersion[] = "v1.4.0";
constexpr size_t kConfigVersionSize = 6;

} // namespace

// Everything left from an earlier file is cleared first, so one object can open a second file
// after the first fails. A count of 0 is valid: open() succeeds and the first next() returns false
// without damage.
bool VUVConfigFile::open(const char* name)
{
    m_name = name;
    m_damage.clear();
    m_records = 0;
    m_read = 0;
    m_file.reset(openFile(name));
    if (!m_file) {
        trace(1, "config %s: missing\n", name);
        return false;
    }
    if (!readVersion())
        return false;
    int32_t count;
    if (!readInt(count))
        return damaged("it ends before its record count");
    if (count < 0)
        return damaged("its record count is " + std::to_string(count));
    if (count > kMaxRecords)
        trace(1, "config %s: %d records, reading the first %d\n", name, count, kMaxRecords);
    m_records = count < kMaxRecords ? count : kMaxRecords;
    return true;
}

// The record is filled in place, so after a false return it may hold a mix of new and older fields
// and must not be used.
bool VUVConfigFile::next(Record& record)
{
    if (!m_file || m_records == 0)
        return false;
    // All six lengths are stored before the first text, so they are kept here until the texts are
    // read.
    int32_t lengths[kTextCount];
    bool ok = readBytes(record.code, 4) && readBytes(record.demoCode, 4);
    for (int32_t& priority : record.priority)
        ok = ok && readInt(priority);
    for (int32_t& length : lengths)
        ok = ok && readInt(length);
    if (!ok)
        return damagedRecord("is cut short");
    for (int k = 0; k < kTextCount; ++k) {
        // Checked before the string is sized: 1022 bytes pass, 1023 or -1 end the reading.
        if (lengths[k] < 0 || lengths[k] > kMaxTextBytes)
            return damagedRecord("gives text " + std::to_string(k + 1) + " " + std::to_string(lengths[k]) + " bytes");
        record.text[k].assign(size_t(lengths[k]), '\0');
        if (!readBytes(record.text[k].data(), record.text[k].size()))
            return damagedRecord("is cut short");
    }
    if (!readBytes(record.md5, 32))
        return damagedRecord("is cut short");
    if (!readShortText(record.url, sizeof record.url, "URL") ||
        !readShortText(record.fileName, sizeof record.fileName, "file name"))
        return false;
    --m_records;
    ++m_read;
    return true;
}

bool VUVConfigFile::readVersion()
{
    // The extra zero byte ends the string for strcmp, since the file stores six bytes without a
    // terminator.
    char version[kConfigVersionSize + 1] = {};
    const bool whole = readBytes(version, kConfigVersionSize);
    if (whole && std::strcmp(version, kConfigVersion) == 0)
        return true;
    trace(32, "Old or invalid config file, version:\n");
    m_file.reset();
    // An earlier version ("v1.3.9") is outdated, not damaged.
    const auto digit = [&version](int i) { return std::isdigit(static_cast<unsigned char>(version[i])) != 0; };
    if (whole && version[0] == 'v' && digit(1) && version[2] == '.' && digit(3) && version[4] == '.' && digit(5))
        return false;
    m_damage = whole ? std::string("its version is not \"") + kConfigVersion + "\"" : "it ends within its version";
    return false;
}

bool VUVConfigFile::readBytes(void* out, size_t size)
{
    return std::fread(out, 1, size, m_file.get()) == size;
}

bool VUVConfigFile::readInt(int32_t& value)
{
    return readInt32(m_file.get(), value);
}

bool VUVConfigFile::readShortText(char* out, size_t capacity, const char* what)
{
    const int length = std::fgetc(m_file.get());
    if (length == EOF)
        return damagedRecord("is cut short");
    // The length is a signed byte: 200 in the file becomes -56 and is refused. For the 16-byte
    // file name 15 passes and 16 does not, which leaves room for the final zero.
    const int8_t signedLength = int8_t(uint8_t(length));
    if (signedLength < 0 || size_t(signedLength) >= capacity)
        return damagedRecord(std::string("gives its ") + what + " " + std::to_string(signedLength) + " bytes");
    // Zeroing the whole buffer terminates the text and removes the rest of a longer one from the
    // previous record.
    std::memset(out, 0, capacity);
    return readBytes(out, size_t(signedLength)) || damagedRecord("is cut short");
}

bool VUVConfigFile::damagedRecord(const std::string& what)
{
    // m_read counts complete records, so the one in progress is m_read + 1, counted from 1.
    return damaged("record " + std::to_string(m_read + 1) + " " + what);
}

bool VUVConfigFile::damaged(const std::string& reason)
{
    trace(1, "config %s: %s, reading stops\n", m_name.c_str(), reason.c_str());
    m_damage = reason;
    m_file.reset();
    m_records = 0;
    return false;
}

// The scan goes on after a match, so the last one wins: "US:4;FR:5;US:6;" gives "6" for US.
// Without a match value keeps what it held, so callers must test the result.
bool VUVConfigFile::lookUp(const std::string& list, const char* country, std::string& value)
{
    bool found = false;
    size_t position = 0;
    for (int pairs = 0; pairs < kMaxPairs; ++pairs) {
        const size_t colon = list.find(':', position);
        if (colon == std::string::npos)
            break;
        const size_t semicolon = list.find(';', colon + 1);
        if (semicolon == std::string::npos)
            break;
        if (list.compare(position, colon - position, country) == 0) {
            value = list.substr(colon + 1, semicolon - colon - 1);
            found = true;
        }
        position = semicolon + 1;
    }
    return found;
}

int32_t VUVConfigFile::intValue(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    int64_t value = 0;
    // Capping at 2147483648 on each digit keeps the 64-bit product from overflowing. That cap
    // negated is exactly the lowest int32_t; a positive number is cut once more, to 2147483647.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t(INT32_MAX) + 1);
    if (negative)
        return int32_t(-value);
    return int32_t(std::min<int64_t>(value, INT32_MAX));
}

} // namespace vuv
