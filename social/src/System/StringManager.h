#pragma once
// The overlay's texts: strings 0 to 242 of six language slots, all loaded
// when the overlay opens and kept until it closes. A table is two resources:
// name + ".off" (an int16 count, then count uint16 offsets, offset i being
// where string i + 1 starts in the ".bin") and name + ".bin" (the strings,
// each ending with a zero byte; '|' stands for a line break). Any id, slot
// or offset without a whole string behind it reads "?".

#include <cstdint>
#include <memory>
#include <vector>

namespace orvix {

class StringManager
{
public:
    static constexpr int SLOT_COUNT = 6;
    static constexpr int STRING_COUNT = 243;
    // Table name per slot: slots 0 and 1 both read English.
    static const char* const kTableNames[SLOT_COUNT];

    StringManager() = default;

    // Loads every slot; returns 0.
    int load();
    // Loads one slot, replacing what it held; returns 0.
    int load(int slot);
    // slot -1 is the current slot.
    const char* getString(int id, int slot) const;

    // The language slot the overlay was opened with (0 until set).
    void setCurrentSlot(int slot) { m_currentSlot = slot; }
    int currentSlot() const { return m_currentSlot; }

private:
    struct Table
    {
        std::vector<uint16_t> offsets;
        std::unique_ptr<char[]> text;
        int length = 0;
    };

    Table m_tables[SLOT_COUNT];
    int m_currentSlot = 0;
};

// The strings GetString reads (the entry object sets them); null: none.
void SetStringManager(StringManager* manager);
// getString of that manager; "?" without one.
const char* GetString(int id, int slot);
// The current slot of that manager (the overlay's language); 0 without one.
int GetLanguageSlot();

} // namespace orvix
