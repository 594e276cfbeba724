#pragma once
// A character's equipment and progress, stored as a 492-byte record named
// after the character ("punk.sav").
//
// Load reads a valid stored record back, so a start never overwrites the
// player's progress: callers Load first and make a fresh record (defaults,
// then Save) only when Load fails.

#include "Data/Settings/StorageData.h"

#include <cstdint>

class SkateInventoryConfiguration;

class SkaterConfiguration
{
public:
    static constexpr int IMAGE_SIZE = 492;
    static constexpr char SKATER_CONFIGURATION_VERSION[] = "0.0.1";
    static constexpr const char* VERSION = SKATER_CONFIGURATION_VERSION;

    static constexpr int PART_KINDS = 3; // decks, trucks, wheels
    static constexpr int SLOTS_PER_KIND = 16;
    static constexpr int UNLOCK_FLAG_COUNT = 46;
    static constexpr uint32_t SLOT_OWNED = 2;
    static constexpr uint32_t SLOT_LOCKED = 0;

    // A part slot: its state (2 owned, 0 locked) and the part's tag byte.
    struct ItemSlot
    {
        uint32_t m_state = SLOT_LOCKED;
        uint8_t m_itemId = 0;
    };

    // Byte offsets of the fields in the record.
    enum Offset
    {
        OFFSET_CHARACTER = 20,
        OFFSET_SLOTS = 24,
        SLOT_SIZE = 8,
        OFFSET_ITEM_COUNTS = OFFSET_SLOTS + PART_KINDS * SLOTS_PER_KIND * SLOT_SIZE, // 408
        OFFSET_SELECTED = OFFSET_ITEM_COUNTS + 4 * PART_KINDS, // 420
        OFFSET_GOOFY = OFFSET_SELECTED + 4 * PART_KINDS, // 432
        OFFSET_UNLOCK_FLAGS = OFFSET_GOOFY + 1,
        OFFSET_INTRO_PLAYED = OFFSET_UNLOCK_FLAGS + UNLOCK_FLAG_COUNT, // 479
        OFFSET_OUTRO_PLAYED = OFFSET_INTRO_PLAYED + 1,
        OFFSET_BEST_SCORE = 484,
        OFFSET_TUTORIAL_DONE = 488,
    };
    static_assert(OFFSET_SELECTED == 420 && OFFSET_INTRO_PLAYED == 479);
    static_assert(OFFSET_TUTORIAL_DONE + 4 == IMAGE_SIZE);

    // Version "0.0.1", size 492, everything else zero.
    SkaterConfiguration();

    // Writes the record to the Documents file atomically; a failure is
    // logged with its reason, the file left as it was.
    bool Save(const char* name) const;
    // Takes over a stored record whose version is "0.0.1" and whose size,
    // stated and real, is 492 bytes; false, with this record unchanged, when
    // there is no such record (a file that holds another is logged as
    // damaged, with the reason).
    bool Load(const char* name);

    // Owns the character's start-up parts and selects its default ones (the
    // selection stays 2 for a kind without a default part).
    void UnlockDefaultEquipment(int character, const SkateInventoryConfiguration& inventory);

    void ToImage(uint8_t* image) const;
    void FromImage(const uint8_t* image);

    StorageData m_header;
    int32_t m_characterIndex = 0;
    ItemSlot m_slots[PART_KINDS][SLOTS_PER_KIND];
    int32_t m_itemCounts[PART_KINDS] = {};
    int32_t m_selected[PART_KINDS] = {};
    uint8_t m_goofy = 0; // 1 the character stands goofy
    uint8_t m_unlockFlags[UNLOCK_FLAG_COUNT] = {}; // challenge done flags by challenge id
    uint8_t m_introPlayed = 0;
    uint8_t m_outroPlayed = 0;
    int32_t m_bestScore = 0;
    int32_t m_tutorialDone = 0;
};
