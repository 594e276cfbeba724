/*
 * Loads a named resource whole into a heap buffer at construction, then serves reads and writes as
 * copies from and to that buffer. The pack lookup goes through one manager shared by all streams,
 * so it has to be set before a stream that needs it is made. Buffer, length and position change
 * together: a failed load ends with length 0, and later reads return 0 bytes.
 */
#include "System/COrvixMemoryStream.h"

#include "Core/Logs.h"
#include "System/COrvixFileStream.h"
#include "System/COrvixResFile.h"
#include "System/COrvixResourceManager.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace orvix {

namespace {

COrvixResourceManager* s_resourceManager = nullptr;

} // namespace

void COrvixMemoryStream::SetResourceManager(COrvixResourceManager* manager)
{
    s_resourceManager = manager;
}

COrvixMemoryStream::COrvixMemoryStream(const char* name)
{
    if (!name)
        return;
    // A pack that holds the name settles the matter even when its record fails, so a loose file
    // never stands in for a damaged record.
    if (!LoadFromPack(name))
        LoadFromFile(name);
}

// True when a pack holds the name, whether or not its record could be read.
bool COrvixMemoryStream::LoadFromPack(const char* name)
{
    const SResRecord* record = nullptr;
    COrvixResFile* pack = nullptr;
    uint32_t size = 0;
    if (!s_resourceManager || !s_resourceManager->FindRecord(name, &record, &pack, &size))
        return false;
    // Lengths and positions are int; a larger record leaves the stream empty before anything is
    // allocated.
    if (size > INT_MAX)
        return true;
    m_buffer.reset(new uint8_t[size]);
    m_length = static_cast<int>(size);
    if (pack->ReadRecord(record, m_buffer.get(), size) != m_length) {
        Logs::errorf("overlay: %.200s: its record cannot be read whole; no data", name);
        Close();
    }
    return true;
}

void COrvixMemoryStream::LoadFromFile(const char* name)
{
    COrvixFileStream file;
    if (!file.Open(name, COrvixRawFile::OPEN_READ))
        return;
    m_length = file.GetLength();
    m_buffer.reset(new uint8_t[m_length]);
    if (file.Read(m_buffer.get(), m_length) != m_length) {
        Logs::errorf("overlay: %.200s: cannot be read whole; no data", name);
        Close();
    }
}

void COrvixMemoryStream::Close()
{
    m_buffer.reset();
    m_length = 0;
    m_position = 0;
}

int COrvixMemoryStream::SetPosition(int position)
{
    m_position = std::clamp(position, 0, m_length);
    return 1;
}

int COrvixMemoryStream::Skip(int count)
{
    // The sum is taken in 64 bits: position 10 plus a count of INT_MAX would overflow an int, but
    // here lands on the end.
    return SetPosition(static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(m_position) + count, 0, m_length)));
}

int COrvixMemoryStream::Available(int count) const
{
    // A negative count gives 0. With length 100 and position 90, a count of 20 gives 10.
    return std::clamp(count, 0, m_length - m_position);
}

int COrvixMemoryStream::Read(void* buffer, int count)
{
    const int n = Available(count);
    if (n > 0)
        std::memcpy(buffer, m_buffer.get() + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

// Overwrites bytes in memory only; the buffer never grows and the source is not changed.
int COrvixMemoryStream::Write(const void* buffer, int count)
{
    const int n = Available(count);
    if (n > 0)
        std::memcpy(m_buffer.get() + m_position, buffer, static_cast<size_t>(n));
    m_position += n;
    return n;
}

} // namespace orvix
