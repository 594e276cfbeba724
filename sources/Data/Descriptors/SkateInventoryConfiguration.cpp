/*
 * Loads the part libraries, the profiles and the characters' inventories, then links the inventory
 * items to library entries by name. The links are kept as indices in the items, so a later lookup
 * compares no names. The getters pass their kind through listKind, which keeps it a valid list
 * index whatever the caller gives.
 */
#include "Data/Descriptors/SkateInventoryConfiguration.h"

#include <strings.h>

SkateInventoryConfiguration::SkateInventoryConfiguration()
    : m_deckLibrary("./SkateboardDeckLibrary.gmap"), m_truckLibrary("./SkateboardTruckLibrary.gmap"),
      m_wheelLibrary("./SkateboardWheelLibrary.gmap"), m_deckProfiles("./SkateboardDeckPerformanceProfile.gmap"),
      m_wheelProfiles("./SkateboardWheelPerformanceProfile.gmap"),
      m_truckProfiles("./SkateboardTruckPerformanceProfile.gmap"), m_skaterInventory("./SkaterInventory.gmap")
{
    // Needs the libraries and the inventory already loaded, which the member initializers above
    // have done.
    resolveMapIds();
}

// Folds any kind but deck and truck into wheels: 2, 7 and -1 all give list 2.
int SkateInventoryConfiguration::listKind(int kind)
{
    return kind == PART_DECK || kind == PART_TRUCK ? kind : PART_WHEEL;
}

const SimpleAnimatedObjectDescriptorArray& SkateInventoryConfiguration::GetLibrary(int kind) const
{
    switch (listKind(kind)) {
    case PART_DECK:
        return m_deckLibrary;
    case PART_TRUCK:
        return m_truckLibrary;
    default:
        return m_wheelLibrary;
    }
}

const SkatePerformanceProfileDescriptorArray& SkateInventoryConfiguration::GetProfiles(int kind) const
{
    switch (listKind(kind)) {
    case PART_DECK:
        return m_deckProfiles;
    case PART_TRUCK:
        return m_truckProfiles;
    default:
        return m_wheelProfiles;
    }
}

const InventoryItemDescriptorArray* SkateInventoryConfiguration::GetItems(int character, int kind) const
{
    const SkaterInventoryDescriptor* skater = m_skaterInventory.Get(character);
    // Init has made a list of each kind for every loaded record, so null here means that the
    // character index is out of range.
    return skater ? skater->m_lists[listKind(kind)].get() : nullptr;
}

int SkateInventoryConfiguration::GetMapId(int character, int kind, int item) const
{
    const InventoryItemDescriptorArray* items = GetItems(character, kind);
    const InventoryItemDescriptor* descriptor = items ? items->Get(item) : nullptr;
    if (!descriptor) {
        Logs::errorf("No inventory item %d of kind %d for character %d", item, kind, character);
        // 0 is also the index of a library's first entry, so only the log tells a failed lookup
        // apart.
        return 0;
    }
    return descriptor->m_mapId;
}

// Items name their library entry; the last entry of that name (ignoring
// case) wins, and an item no entry names keeps index 0.
void SkateInventoryConfiguration::resolveMapIds()
{
    for (uint32_t character = 0; character < m_skaterInventory.GetCount(); ++character) {
        SkaterInventoryDescriptor* skater = m_skaterInventory.Get(character);
        for (int kind = 0; kind < PART_KIND_COUNT; ++kind) {
            const SimpleAnimatedObjectDescriptorArray& library = GetLibrary(kind);
            // The list exists even when its file could not be read; it is then empty and the loop
            // below does nothing.
            InventoryItemDescriptorArray& items = *skater->m_lists[kind];
            for (uint32_t i = 0; i < items.GetCount(); ++i) {
                InventoryItemDescriptor& item = *items.Get(i);
                item.m_mapId = 0;
                // There is no break on a match, so that a later entry replaces an earlier one:
                // with matches at 2 and 5 the item gets 5.
                for (uint32_t k = 0; k < library.GetCount(); ++k) {
                    if (strcasecmp(library.Get(k)->m_name.get(), item.m_name.get()) == 0)
                        item.m_mapId = static_cast<int>(k);
                }
            }
        }
    }
}
