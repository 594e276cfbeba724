/*
 * Looks a record name up in a short list of borrowed packs, slot by slot, the first pack with the
 * name winning. The slots hold bare pointers, so a pack must be removed before it is destroyed, or
 * the next lookup would call into freed memory.
 */
#include "System/COrvixResourceManager.h"

#include "System/COrvixResFile.h"

namespace orvix {

void COrvixResourceManager::AddResFile(COrvixResFile* pack)
{
    if (!pack)
        return;
    for (COrvixResFile* held : m_packs) {
        if (held == pack)
            return;
    }
    for (COrvixResFile*& slot : m_packs) {
        if (!slot) {
            slot = pack;
            return;
        }
    }
}

void COrvixResourceManager::RemoveResFile(COrvixResFile* pack)
{
    for (COrvixResFile*& slot : m_packs) {
        if (slot == pack)
            slot = nullptr;
    }
}

bool COrvixResourceManager::FindRecord(const char* name, const SResRecord** record, COrvixResFile** pack,
                                       uint32_t* size) const
{
    *record = nullptr;
    *pack = nullptr;
    *size = 0;
    for (COrvixResFile* held : m_packs) {
        // An empty slot is passed over, not taken as the end: removing the pack in slot 0 leaves
        // slot 1 in use.
        const SResRecord* found = held ? held->FindRecord(name) : nullptr;
        if (found) {
            *record = found;
            *pack = held;
            *size = held->GetRecordSize(found);
            return true;
        }
    }
    return false;
}

} // namespace orvix
