/*
 * Loads the text tables of the language slots from pairs of resources and hands out pointers into
 * them. Loading only logs data that is absent or short; the lookup does the checking and falls
 * back to "?". The free functions pass on to one manager set from outside and not owned here. A
 * returned text stays valid until its slot is loaded again or the manager is destroyed.
 */
#include "System/StringManager.h"

#include "Core/Logs.h"
#include "System/COrvixMemoryStream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace orvix {

const char* const StringManager::kTableNames[SLOT_COUNT] = { "EN", "EN", "DE", "FR", "IT", "SP" };

namespace {

const char* const kNoString = "?";
StringManager* s_strings = nullptr;

// The offsets of name.off, as many as the file holds of those it counts.
std::vector<uint16_t> ReadOffsets(const std::string& name)
{
    COrvixMemoryStream stream(name.c_str());
    if (stream.GetLength() == 0) {
        Logs::errorf("overlay: the string table %.64s is missing", name.c_str());
        return {};
    }
    // A negative count reads as none. A file of 12 bytes has room for 5 offsets after its count,
    // so a count of 8 is cut to 5.
    const int count = std::max(stream.ReadShortLE(), 0);
    const int present = std::max((stream.GetLength() - 2) / 2, 0);
    if (present < count)
        Logs::errorf("overlay: %.64s holds %d of its %d offsets", name.c_str(), present, count);
    std::vector<uint16_t> offsets(static_cast<size_t>(std::min(count, present)));
    for (uint16_t& offset : offsets)
        offset = static_cast<uint16_t>(stream.ReadUShortLE());
    return offsets;
}

} // namespace

int StringManager::load()
{
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        load(slot);
    return 0;
}

int StringManager::load(int slot)
{
    if (slot < 0 || slot >= SLOT_COUNT)
        return 0;
    Table& table = m_tables[slot];
    const std::string name = kTableNames[slot];
    table.offsets = ReadOffsets(name + ".off");

    COrvixMemoryStream stream((name + ".bin").c_str());
    table.length = stream.GetLength();
    if (table.length == 0)
        Logs::errorf("overlay: the string table %.64s.bin is missing", name.c_str());
    table.text.reset(new char[table.length]);
    stream.Read(table.text.get(), table.length);
    std::replace(table.text.get(), table.text.get() + table.length, '|', '\n');
    return 0;
}

const char* StringManager::getString(int id, int slot) const
{
    if (slot == -1)
        slot = m_currentSlot;
    // As unsigned, a negative id becomes a huge one, so a single comparison refuses both ends.
    if (static_cast<unsigned>(id) >= static_cast<unsigned>(STRING_COUNT) || slot < 0 || slot >= SLOT_COUNT)
        return kNoString;
    const Table& table = m_tables[slot];
    // String id starts at offset id - 1 (string 0 at 0): that offset must be
    // there, and a table without offsets holds nothing.
    if (table.offsets.empty() || static_cast<size_t>(id) > table.offsets.size())
        return kNoString;
    const int start = id == 0 ? 0 : table.offsets[id - 1];
    // The start must lie inside the text and a zero byte must follow it, or a reader would run
    // past the buffer. A slot never loaded has length 0 and stops at the first test, before its
    // null text is used.
    if (start >= table.length || !std::memchr(table.text.get() + start, '\0', table.length - start))
        return kNoString;
    return table.text.get() + start;
}

void SetStringManager(StringManager* manager)
{
    s_strings = manager;
}

const char* GetString(int id, int slot)
{
    return s_strings ? s_strings->getString(id, slot) : kNoString;
}

int GetLanguageSlot()
{
    return s_strings ? s_strings->currentSlot() : 0;
}

} // namespace orvix
