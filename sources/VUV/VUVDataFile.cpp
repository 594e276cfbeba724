/*
 * Loads a small fixed-layout file into one string and serves its fields straight from those bytes.
 * read() takes in at most 267 bytes, and damage() tests them in an order where later tests rely on
 * earlier ones. Bytes that fail are dropped, so after read() a filled m_bytes has passed every
 * test and the accessors only need to ask whether it is empty.
 */
#include "VUV/VUVDataFile.h"

#include "Core/Logs.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVTrace.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace vuv {

namespace {

const char kName[] = "vuvdata";
constexpr size_t kGame = 0;
constexpr size_t kVersion = 5;
constexpr size_t kVersionSize = 6;
constexpr size_t kCount = 11;
constexpr size_t kCodes = 12;
// 127 languages at most: one byte more tells a longer file.
constexpr size_t kMaxSize = kCodes + 2 * 127 + 1;

bool isCapitals(const std::string& bytes, size_t at, size_t count)
{
    for (size_t i = at; i < at + count; ++i) {
        if (bytes[i] < 'A' || bytes[i] > 'Z')
            return false;
    }
    return true;
}

} // namespace

bool VUVDataFile::read()
{
    m_bytes.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openFile(kName), std::fclose);
    if (!file) {
        trace(1, "vuvdata: missing\n");
        return false;
    }
    char buffer[kMaxSize];
    m_bytes.assign(buffer, std::fread(buffer, 1, sizeof buffer, file.get()));
    const std::string reason = damage();
    if (reason.empty())
        return true;
    Logs::errorf("\"%s\" is damaged: %s; the catalogue's codes are not used", kName, reason.c_str());
    m_bytes.clear();
    return false;
}

std::string VUVDataFile::damage() const
{
    // The tests below index bytes 0 to 11 directly, so the length of the head must be settled
    // first.
    if (m_bytes.size() < kCodes)
        return "it holds " + std::to_string(m_bytes.size()) + " bytes, fewer than its " + std::to_string(kCodes) +
            "-byte head";
    if (!isCapitals(m_bytes, kGame, 4) || m_bytes[kGame + 4] != 0)
        return "its game code is not 4 capital letters and a zero byte";
    const size_t end = m_bytes.find('\0', kVersion);
    // Without any zero byte find gives npos, which is large enough to fail here too. A zero at
    // offset 5 passes and makes the version empty.
    if (end >= kVersion + kVersionSize)
        return "its data version has no zero byte within its 6 bytes";
    for (size_t i = kVersion; i < end; ++i) {
        if (m_bytes[i] <= ' ' || m_bytes[i] > '~')
            return "its data version is not printable text";
    }
    // Read as signed, bytes from 0x80 up come out negative and are refused, which caps the count
    // at 127.
    const int count = static_cast<signed char>(m_bytes[kCount]);
    if (count < 1)
        return "it lists " + std::to_string(count) + " languages";
    const size_t expected = kCodes + 2 * static_cast<size_t>(count);
    // The size must match exactly: 5 languages need 12 + 10 = 22 bytes. This also keeps the loop
    // below inside the string.
    if (m_bytes.size() != expected)
        return "it holds " + std::to_string(m_bytes.size()) + " bytes where its " + std::to_string(count) +
            " languages make " + std::to_string(expected);
    for (int i = 0; i < count; ++i) {
        if (!isCapitals(m_bytes, kCodes + 2 * size_t(i), 2))
            return "its language code " + std::to_string(i) + " is not 2 capital letters";
    }
    return std::string();
}

const char* VUVDataFile::game() const
{
    // The pointer leads into m_bytes and lasts only until the next read(); the zero byte checked
    // by damage() ends the text.
    return m_bytes.empty() ? "" : m_bytes.c_str() + kGame;
}

const char* VUVDataFile::version() const
{
    return m_bytes.empty() ? "" : m_bytes.c_str() + kVersion;
}

int VUVDataFile::languageCount() const
{
    return m_bytes.empty() ? 0 : static_cast<signed char>(m_bytes[kCount]);
}

std::string VUVDataFile::language(int index) const
{
    if (index < 0 || index >= languageCount())
        return std::string();
    return m_bytes.substr(kCodes + 2 * size_t(index), 2);
}

} // namespace vuv
