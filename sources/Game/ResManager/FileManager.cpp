/*
 * Keeps a registry of resource files and hands out their contents by id, loading a file on first
 * use and sharing its bytes by reference count. Init or InitFromMemory replaces the single
 * manager, parses the entries and fills two static name indexes. An id is the entry's place in the
 * registry; it selects both the table entry and its load record. The static calls look ids up
 * through s_mgr and answer with an empty result when there is no manager or the id is out of
 * range.
 */
#include "Game/ResManager/FileManager.h"

#include "Core/Logs.h"
#include "IO/DataStream/BufferStream.h"
#include "IO/DataStream/DataStream.h"
#include "IO/DataStream/FileStream.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

FileManager* FileManager::s_mgr = nullptr;
FileManager::NameIndex FileManager::s_str2id;
FileManager::NameIndex FileManager::s_cstr2id;

namespace {

// Smallest entry: two empty names, reserved, size and an empty extra list.
constexpr int MIN_ENTRY_BYTES = 5 * 4;
// No resource of the game comes near this; a registry size above it is
// corruption, and loading it would only zero-fill a huge block.
constexpr int MAX_RESOURCE_BYTES = 32 << 20;

// Reads one entry; false when the bytes run out or a count is impossible.
bool readEntry(DataStream& in, FileManager::ResEntry& e)
{
    e.m_cstName = in.ReadAndAllocateString().get();
    // Constant names are stored with underscores, so a lookup by such a name has to use them as
    // well.
    std::replace(e.m_cstName.begin(), e.m_cstName.end(), '-', '_');
    e.m_path = in.ReadAndAllocateString().get();
    e.m_reserved = in.ReadInt();
    e.m_size = in.ReadInt();
    e.m_numExtra = in.ReadInt();
    // The extra count is checked against the bytes left before the list is sized from it, and
    // multiplied in 64 bits so that a huge count cannot overflow.
    if (in.IsTruncated() || e.m_size < 0 || !in.HasBytes(4 * static_cast<int64_t>(e.m_numExtra)))
        return false;
    e.m_extra.resize(e.m_numExtra);
    for (int32_t& value : e.m_extra)
        value = in.ReadInt();
    return true;
}

} // namespace

// Orders names without regard to case, so "Map.PNG" and "map.png" are the same key; when one name
// is the start of another, the shorter comes first. The casts matter because tolower must not be
// given a negative char.
bool FileManager::NameLess::operator()(std::string_view a, std::string_view b) const
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

bool FileManager::Init(const char* registryFile)
{
    int size = 0;
    const std::unique_ptr<uint8_t[]> bytes = FileStream::Load(registryFile, &size);
    if (!bytes) {
        Logs::errorf("Can't load the resource registry \"%s\"", registryFile);
        // A failed load still leaves an empty manager, and the entries of the former registry are
        // gone.
        reset();
        return false;
    }
    return InitFromMemory(bytes.get(), size, registryFile);
}

bool FileManager::InitFromMemory(const void* bytes, int size, const char* fileName)
{
    return reset().parse(bytes, size, fileName);
}

FileManager& FileManager::reset()
{
    Destroy();
    s_mgr = new FileManager;
    return *s_mgr;
}

// Entries read before the damage stay usable even when this returns false, so a caller may go on
// with a partial registry.
bool FileManager::parse(const void* bytes, int size, const char* fileName)
{
    BufferStream buffer(Stream::MODE_READ, size, const_cast<void*>(bytes));
    DataStream in(buffer, DataStream::LITTLE);
    const int32_t count = in.ReadInt();
    bool complete = !in.IsTruncated() && count >= 0;
    if (complete) {
        // The claimed count is capped by what the bytes could hold. A registry of 1000 bytes
        // claiming a million entries gets room for 996 / 20 = 49, and the comparison with the
        // count below then reports it as incomplete.
        m_table.m_entries.resize(std::min<int64_t>(count, in.Remaining() / MIN_ENTRY_BYTES));
        for (ResEntry& e : m_table.m_entries) {
            if (!readEntry(in, e)) {
                complete = false;
                break;
            }
            ++m_table.m_count;
        }
        complete = complete && m_table.m_count == count;
    }
    if (!complete)
        Logs::errorf("Resource registry \"%s\" truncated or corrupt: %d entries read", fileName, m_table.m_count);
    // The table gets its final size before the indexes are built, because addToIndexes keeps
    // pointers into the entries' path strings. Resizing it later could leave those pointers
    // dangling.
    m_table.m_entries.resize(m_table.m_count);
    m_loaded.resize(m_table.m_count);
    for (int id = 0; id < m_table.m_count; ++id)
        addToIndexes(id);
    return complete;
}

void FileManager::addToIndexes(int id)
{
    ResEntry& e = m_table.m_entries[id];
    const size_t slash = e.m_path.rfind('/');
    // The file name is the tail of m_path itself, not a copy: "gfx/a.png" gives "a.png", and a
    // path without a slash is used whole.
    e.m_fileName = e.m_path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
    // A later entry of the same name (ignoring case) takes the name over.
    s_str2id.insert_or_assign(e.m_fileName, id);
    s_cstr2id.insert_or_assign(e.m_cstName, id);
}

// The indexes are static and outlive the manager, so they are cleared with it. Names and loaded
// bytes handed out earlier are no longer valid after this.
void FileManager::Destroy()
{
    delete s_mgr;
    s_mgr = nullptr;
    s_str2id.clear();
    s_cstr2id.clear();
}

const FileManager::ResEntry* FileManager::entry(int id) const
{
    return id >= 0 && id < m_table.m_count ? &m_table.m_entries[id] : nullptr;
}

int FileManager::_GetCount()
{
    return s_mgr ? s_mgr->m_table.m_count : 0;
}

// File names win over constant names when both match. Unlike the calls that take an id, an unknown
// name is not logged, only answered with -1.
int FileManager::_GetId(const char* name)
{
    if (!name)
        return -1;
    const std::string_view key(name);
    auto found = s_str2id.find(key);
    if (found != s_str2id.end())
        return found->second;
    found = s_cstr2id.find(key);
    return found != s_cstr2id.end() ? found->second : -1;
}

const FileManager::ResEntry* FileManager::validEntry(int id)
{
    const ResEntry* e = s_mgr ? s_mgr->entry(id) : nullptr;
    if (!e)
        Logs::errorf("Invalid resource id %d", id);
    return e;
}

const char* FileManager::_GetName(int id)
{
    const ResEntry* e = validEntry(id);
    return e ? e->m_fileName : "";
}

const char* FileManager::_GetCstName(int id)
{
    const ResEntry* e = validEntry(id);
    return e ? e->m_cstName.c_str() : "";
}

const char* FileManager::_GetDvdName(int id)
{
    const ResEntry* e = validEntry(id);
    return e ? e->m_path.c_str() : "";
}

// Each successful call adds a reference that _Unload has to give back. Later calls return the same
// buffer without opening the file, so callers share any change made to it.
uint8_t* FileManager::_Load(int id, int* size, bool)
{
    const ResEntry* e = validEntry(id);
    if (!e)
        return nullptr;
    LoadRecord& record = s_mgr->m_loaded[id];
    if (record.m_refCount == 0) {
        FileStream file;
        if (!file.Open(e->m_path.c_str(), Stream::MODE_READ)) {
            Logs::errorf("Can't open the resource \"%s\"", e->m_path.c_str());
            return nullptr;
        }
        if (e->m_size > MAX_RESOURCE_BYTES) {
            Logs::errorf("Resource \"%s\" claims %d bytes, more than a resource may hold", e->m_path.c_str(),
                         e->m_size);
            return nullptr;
        }
        // At least one byte is allocated, so an empty resource still gives a pointer that is not
        // null. The zero fill gives the tail a known content when the file is shorter than its
        // registry size, which is logged but still counts as loaded.
        record.m_bytes.reset(new (std::nothrow) uint8_t[std::max(e->m_size, 1)]());
        if (!record.m_bytes) {
            Logs::errorf("No memory for the resource \"%s\" (%d bytes)", e->m_path.c_str(), e->m_size);
            return nullptr;
        }
        if (file.Read(record.m_bytes.get(), e->m_size) < e->m_size)
            Logs::errorf("Resource \"%s\" is shorter than its registry size of %d bytes", e->m_path.c_str(), e->m_size);
    }
    // Counted only after the failure exits, so a failed load leaves the count at 0 and the next
    // call tries the file again.
    ++record.m_refCount;
    if (size)
        *size = e->m_size;
    return record.m_bytes.get();
}

void FileManager::_Unload(int id)
{
    if (!validEntry(id))
        return;
    LoadRecord& record = s_mgr->m_loaded[id];
    // Testing the count first makes a surplus unload harmless instead of driving the count below
    // zero.
    if (record.m_refCount > 0 && --record.m_refCount == 0)
        record.m_bytes.reset();
}

// Finds files directly in the folder, ignoring case, whether or not the name ends in a slash:
// "gfx" takes "gfx/a.png" but not "gfx/hud/b.png". The result counts all matches, even those
// beyond max, so a call with null ids tells how large the array must be.
int FileManager::_GetResIdsFromDvdFolder(const char* folder, int* ids, int max)
{
    if (!s_mgr || !folder)
        return 0;
    const size_t prefix = std::strlen(folder);
    int count = 0;
    for (int id = 0; id < s_mgr->m_table.m_count; ++id) {
        const char* path = s_mgr->m_table.m_entries[id].m_path.c_str();
        if (strncasecmp(path, folder, prefix) != 0)
            continue;
        const char* rest = path + prefix;
        if (*rest == '/')
            ++rest;
        if (std::strchr(rest, '/'))
            continue;
        if (ids && count < max)
            ids[count] = id;
        ++count;
    }
    return count;
}
