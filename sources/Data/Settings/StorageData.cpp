/*
 * Encodes and checks record headers, and moves whole byte images to and from the Documents folder.
 * The integer helpers fix the byte order for headers and record fields alike. After a read,
 * Refusal tests the byte count first and then uses Check to compare version and size, giving its
 * caller a reason that can be logged.
 */
#include "Data/Settings/StorageData.h"

#include "Core/Logs.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IO/FileSystem/PlatformFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string documentsFile(const char* name)
{
    return FileSystemIPhone::getDocumentsPath() + name;
}

// The parts of a version text, split at ".", carriage return and line feed.
std::vector<std::string> versionParts(const char* version)
{
    const std::string text(version, strnlen(version, StorageData::VERSION_LENGTH));
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        // When no separator is left, find_first_of gives npos and min turns it into the text's
        // length; start then passes the end and the loop stops. Empty parts are dropped, so "0..1"
        // gives "0" and "1".
        const size_t end = std::min(text.find_first_of(".\r\n", start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

void StorageData::SetHeader(const char* version, int32_t size)
{
    std::memset(m_version, 0, sizeof m_version);
    // Copying at most 15 characters keeps the last byte zero, so the text stays terminated.
    std::strncpy(m_version, version, sizeof m_version - 1);
    m_size = size;
}

void StorageData::WriteHeader(uint8_t* image) const
{
    std::memcpy(image, m_version, VERSION_LENGTH);
    PutInt32(image + VERSION_LENGTH, m_size);
}

void StorageData::ReadHeader(const uint8_t* image)
{
    // The bytes are taken as they come and may lack a terminator, so later reads of m_version must
    // be bounded by VERSION_LENGTH.
    std::memcpy(m_version, image, VERSION_LENGTH);
    m_size = GetInt32(image + VERSION_LENGTH);
}

StorageDataCheckError StorageData::Check(const StorageData& stored, const char* version, int32_t size)
{
    if (strncmp(stored.m_version, version, VERSION_LENGTH) == 0)
        return stored.m_size == size ? STORAGE_DATA_OK : STORAGE_DATA_SIZE_DIFFERS;
    const std::vector<std::string> storedParts = versionParts(stored.m_version);
    const std::vector<std::string> currentParts = versionParts(version);
    for (size_t i = 0;; ++i) {
        const bool inStored = i < storedParts.size();
        const bool inCurrent = i < currentParts.size();
        if (inStored != inCurrent)
            return STORAGE_DATA_VERSION_DIFFERS;
        // The raw texts differ although their parts match, as when one has a trailing line feed.
        if (!inStored)
            return STORAGE_DATA_INCOMPATIBLE;
        // Against "0.0.1", a stored "0.0.2" first differs at part 2 and is incompatible, while
        // "0.1.1" differs at part 1 and gives STORAGE_DATA_VERSION_DIFFERS.
        if (storedParts[i] != currentParts[i])
            return i == 2 ? STORAGE_DATA_INCOMPATIBLE : STORAGE_DATA_VERSION_DIFFERS;
    }
}

std::string StorageData::Refusal(const StorageData& stored, long read, const char* version, int32_t size)
{
    // This comes before the header check because ReadClassFromFile prefills the image: a short
    // file can leave a matching header that was never read.
    if (read < size)
        return "it holds " + std::to_string(read) + " of its " + std::to_string(size) + " bytes";
    if (Check(stored, version, size) == STORAGE_DATA_OK)
        return std::string();
    std::string shown(stored.m_version, strnlen(stored.m_version, VERSION_LENGTH));
    for (char& c : shown)
        if (c < 0x20 || c > 0x7E)
            c = '?';
    return "its header gives version \"" + shown + "\" and " + std::to_string(stored.m_size) + " bytes";
}

bool StorageData::WriteFile(const char* name, const uint8_t* image, size_t size)
{
    FileSystemIPhone::makeDocumentsFolder();
    return PlatformFile::save(documentsFile(name).c_str(), name, image, size);
}

long StorageData::ReadFile(const char* name, uint8_t* image, size_t size)
{
    std::FILE* file = PlatformFile::openRegular(documentsFile(name).c_str(), "rb");
    if (!file)
        return -1;
    const long read = static_cast<long>(std::fread(image, 1, size, file));
    std::fclose(file);
    return read;
}

void StorageData::PutInt32(uint8_t* at, int32_t value)
{
    // 0x01020304 is stored as 04 03 02 01, whatever the processor's own order.
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t StorageData::GetInt32(const uint8_t* at)
{
    // The top byte is made unsigned before the shift, as 0x80 or more would not fit in a signed
    // int.
    return static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
}
