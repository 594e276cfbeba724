#pragma once
// The board-part libraries, their performance figures and every character's
// equipment lists, read once at start-up; items know their library index.

#include "Data/Descriptors/SimpleAnimatedObjectDescriptorArray.h"
#include "Data/Descriptors/SkatePerformanceProfileDescriptorArray.h"
#include "Data/Descriptors/SkaterInventoryDescriptorArray.h"

class SkateInventoryConfiguration
{
public:
    SkateInventoryConfiguration();

    // The library index of item `item` of the character's list of `kind`
    // (0 decks, 1 trucks, any other value wheels); 0, logged, for an item
    // that does not exist.
    int GetMapId(int character, int kind, int item) const;
    // The character's list of a kind (as GetMapId picks it), or null.
    const InventoryItemDescriptorArray* GetItems(int character, int kind) const;
    const SimpleAnimatedObjectDescriptorArray& GetLibrary(int kind) const;
    const SkatePerformanceProfileDescriptorArray& GetProfiles(int kind) const;

private:
    static int listKind(int kind);
    void resolveMapIds();

    SimpleAnimatedObjectDescriptorArray m_deckLibrary;
    SimpleAnimatedObjectDescriptorArray m_truckLibrary;
    SimpleAnimatedObjectDescriptorArray m_wheelLibrary;
    SkatePerformanceProfileDescriptorArray m_deckProfiles;
    SkatePerformanceProfileDescriptorArray m_wheelProfiles;
    SkatePerformanceProfileDescriptorArray m_truckProfiles;
    SkaterInventoryDescriptorArray m_skaterInventory;
};
