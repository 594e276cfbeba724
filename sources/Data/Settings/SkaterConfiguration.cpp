/*
 * Converts a character's record to and from its fixed byte image and fills in the start-up
 * equipment. Save reaches ToImage through WriteClassToFile, and Load reaches ToImage and then
 * FromImage through ReadClassFromFile, so the two conversions must agree on the offset of each
 * field. UnlockDefaultEquipment changes only the object in memory; a Save must follow for its
 * result to reach the file.
 */
#include "Data/Settings/SkaterConfiguration.h"

#include "Core/Logs.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"

#include <algorithm>
#include <cstring>
#include <string>

SkaterConfiguration::SkaterConfiguration()
{
    m_header.SetHeader(SKATER_CONFIGURATION_VERSION, IMAGE_SIZE);
}

void SkaterConfiguration::ToImage(uint8_t* image) const
{
    // Some bytes belong to no field, such as the three after each slot's tag and bytes 481 to 483;
    // clearing first makes them zero rather than leftovers from the caller's buffer.
    std::memset(image, 0, IMAGE_SIZE);
    m_header.WriteHeader(image);
    StorageData::PutInt32(image + OFFSET_CHARACTER, m_characterIndex);
    for (int kind = 0; kind < PART_KINDS; ++kind) {
        for (int i = 0; i < SLOTS_PER_KIND; ++i) {
            // Kind 1, slot 2 is entry 1 * 16 + 2 = 18, at byte 24 + 18 * 8 = 168.
            uint8_t* slot = image + OFFSET_SLOTS + (kind * SLOTS_PER_KIND + i) * SLOT_SIZE;
            StorageData::PutInt32(slot, static_cast<int32_t>(m_slots[kind][i].m_state));
            slot[4] = m_slots[kind][i].m_itemId;
        }
        StorageData::PutInt32(image + OFFSET_ITEM_COUNTS + 4 * kind, m_itemCounts[kind]);
        StorageData::PutInt32(image + OFFSET_SELECTED + 4 * kind, m_selected[kind]);
    }
    image[OFFSET_GOOFY] = m_goofy;
    std::memcpy(image + OFFSET_UNLOCK_FLAGS, m_unlockFlags, UNLOCK_FLAG_COUNT);
    image[OFFSET_INTRO_PLAYED] = m_introPlayed;
    image[OFFSET_OUTRO_PLAYED] = m_outroPlayed;
    StorageData::PutInt32(image + OFFSET_BEST_SCORE, m_bestScore);
    StorageData::PutInt32(image + OFFSET_TUTORIAL_DONE, m_tutorialDone);
}

void SkaterConfiguration::FromImage(const uint8_t* image)
{
    m_header.ReadHeader(image);
    m_characterIndex = StorageData::GetInt32(image + OFFSET_CHARACTER);
    for (int kind = 0; kind < PART_KINDS; ++kind) {
        for (int i = 0; i < SLOTS_PER_KIND; ++i) {
            const uint8_t* slot = image + OFFSET_SLOTS + (kind * SLOTS_PER_KIND + i) * SLOT_SIZE;
            m_slots[kind][i].m_state = static_cast<uint32_t>(StorageData::GetInt32(slot));
            m_slots[kind][i].m_itemId = slot[4];
        }
        m_itemCounts[kind] = StorageData::GetInt32(image + OFFSET_ITEM_COUNTS + 4 * kind);
        m_selected[kind] = StorageData::GetInt32(image + OFFSET_SELECTED + 4 * kind);
    }
    m_goofy = image[OFFSET_GOOFY];
    std::memcpy(m_unlockFlags, image + OFFSET_UNLOCK_FLAGS, UNLOCK_FLAG_COUNT);
    m_introPlayed = image[OFFSET_INTRO_PLAYED];
    m_outroPlayed = image[OFFSET_OUTRO_PLAYED];
    m_bestScore = StorageData::GetInt32(image + OFFSET_BEST_SCORE);
    m_tutorialDone = StorageData::GetInt32(image + OFFSET_TUTORIAL_DONE);
}

bool SkaterConfiguration::Save(const char* name) const
{
    return WriteClassToFile(this, name);
}

bool SkaterConfiguration::Load(const char* name)
{
    // The file is read into a temporary, so a short or mismatched one leaves this record
    // untouched. Bytes a short file lacks keep the temporary's defaults.
    SkaterConfiguration stored;
    const long read = ReadClassFromFile(&stored, name);
    // A file that cannot be opened, as before the first Save, fails here without a message about
    // damage.
    if (read < 0)
        return false;
    const std::string refusal = StorageData::Refusal(stored.m_header, read, VERSION, IMAGE_SIZE);
    if (!refusal.empty()) {
        Logs::errorf("\"%s\" is damaged: %s; it is not used", name, refusal.c_str());
        return false;
    }
    *this = stored;
    return true;
}

void SkaterConfiguration::UnlockDefaultEquipment(int character, const SkateInventoryConfiguration& inventory)
{
    std::fill(std::begin(m_selected), std::end(m_selected), 2);
    for (int kind = 0; kind < PART_KINDS; ++kind) {
        const InventoryItemDescriptorArray* items = inventory.GetItems(character, kind);
        // Kinds handled before a missing list keep their changes; the return does not undo them.
        if (!items) {
            Logs::errorf("No inventory for character %d", character);
            return;
        }
        // A list of 20 parts is cut to 16, the length of a row of m_slots. Slots beyond a shorter
        // list keep what they held.
        const int count = std::min<int>(items->GetCount(), SLOTS_PER_KIND);
        if (static_cast<int>(items->GetCount()) > count)
            Logs::errorf("Character %d lists %u parts of kind %d; the record keeps %d", character, items->GetCount(),
                         kind, count);
        for (int j = 0; j < count; ++j) {
            const InventoryItemDescriptor& item = *items->Get(j);
            ItemSlot& slot = m_slots[kind][j];
            slot.m_state = item.m_unlocked ? SLOT_OWNED : SLOT_LOCKED;
            // If several parts are marked default, the last one within the kept range wins.
            if (item.m_default)
                m_selected[kind] = j;
            // A negative tag leaves the slot's present id in place.
            if (item.m_tag >= 0)
                slot.m_itemId = static_cast<uint8_t>(item.m_tag);
        }
    }
}
