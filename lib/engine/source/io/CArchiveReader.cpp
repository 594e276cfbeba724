/*
 * Keeps a name index for an archive and answers lookups from it. A derived scan passes raw names
 * to addEntry, which normalises them; findFile puts the requested name through the same rules and
 * then searches by halving. That search relies on the sort that open does after scan. openFile
 * passes the matching record number back to the derived class, which alone knows what it stands
 * for.
 */
#include "io/CArchiveReader.h"

#include "os/Printer.h"

namespace engine {
namespace io {

CArchiveReader::CArchiveReader(IReadFile* archive, bool ignoreCase, bool ignorePaths)
    : m_archive(archive), m_ignoreCase(ignoreCase), m_ignorePaths(ignorePaths)
{
    m_archive->grab();
}

CArchiveReader::~CArchiveReader()
{
    m_archive->drop();
}

IReadFile* CArchiveReader::openFile(const c8* name)
{
    const s32 index = findFile(name);
    if (index < 0)
        return nullptr;
    const SEntry& entry = m_entries[u32(index)];
    return openEntry(entry.record, entry.name.c_str());
}

s32 CArchiveReader::findFile(const c8* name) const
{
    if (!name)
        return -1;
    const core::stringc key = normalise(name, u32(std::strlen(name)));
    // Lower bound by name alone: the first of equal names has the lowest record.
    u32 first = 0;
    u32 end = m_entries.size();
    while (first < end) {
        const u32 middle = first + (end - first) / 2;
        if (m_entries[middle].name < key)
            first = middle + 1;
        else
            end = middle;
    }
    // When the key is greater than all names, first ends at size(), so the bound must be tested
    // before the entry is read.
    return (first < m_entries.size() && m_entries[first].name == key) ? s32(first) : -1;
}

void CArchiveReader::addEntry(const c8* name, u32 length, u32 record)
{
    core::stringc normalised = normalise(name, length);
    if (!normalised.empty())
        m_entries.push_back(SEntry{ std::move(normalised), record });
}

core::stringc CArchiveReader::normalise(const c8* name, u32 length) const
{
    core::stringc result(name, length);
    for (u32 i = 0; i < result.size(); ++i)
        if (result[i] == '\\')
            result[i] = '/';
    // findLast gives -1 without a '/', so the start becomes 0 and the whole name stays;
    // "ui/menu.xml" becomes "menu.xml".
    if (m_ignorePaths)
        result = result.subString(result.findLast('/') + 1, s32(result.size()));
    else if (result.findLast('/') == s32(result.size()) - 1)
        result = ""; // a folder entry
    if (m_ignoreCase)
        result.make_lower();
    return result;
}

bool CArchiveReader::readAt(u32 offset, void* buffer, u32 count)
{
    // A short read counts as a failure, so a truncated archive is noticed here.
    return m_archive->seek(long(offset)) && m_archive->read(buffer, count) == s32(count);
}

u8* CArchiveReader::readBlock(u32 offset, u32 count)
{
    u8* block = newBlock(count);
    if (readAt(offset, block, count))
        return block;
    deleteBlock(block);
    refuse("Could not read archive entry");
    return nullptr;
}

bool CArchiveReader::refuse(const c8* problem) const
{
    os::Printer::log(problem, m_archive->getFileName(), ELL_ERROR);
    return false;
}

} // namespace io
} // namespace engine
