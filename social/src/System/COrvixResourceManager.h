#pragma once
// Up to two open packs, asked in slot order for a record by name. The
// manager neither owns nor closes its packs.

#include <cstdint>

namespace orvix {

class COrvixResFile;
struct SResRecord;

class COrvixResourceManager
{
public:
    static constexpr int SLOTS = 2;

    COrvixResourceManager() = default;
    virtual ~COrvixResourceManager() = default;

    // Into the first empty slot; nothing when the pack is there already or
    // both slots hold other packs.
    void AddResFile(COrvixResFile* pack);
    void RemoveResFile(COrvixResFile* pack);
    // The first pack (slot 0, then 1) that has the name gives the record,
    // itself and the record's stored size; otherwise null, null and 0.
    bool FindRecord(const char* name, const SResRecord** record, COrvixResFile** pack, uint32_t* size) const;

private:
    COrvixResFile* m_packs[SLOTS] = {};
};

} // namespace orvix
