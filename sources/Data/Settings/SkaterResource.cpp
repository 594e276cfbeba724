/*
 * Holds the character table and hands out pointers into it, not copies, so a change made through
 * one is seen by later callers. Repeated entries are separate storage: renaming entry 0 leaves
 * entry 2 as it was.
 */
#include "Data/Settings/SkaterResource.h"

#include "Core/Logs.h"

// The entries alternate between the two characters.
SkaterResource s_skaterResource[SkaterResource::COUNT] = {
    { "tatooguy", "CHAR_TATOOGUY.bdae", "tatooguy.sav" }, { "punk", "CHAR_PUNK.bdae", "punk.sav" },
    { "tatooguy", "CHAR_TATOOGUY.bdae", "tatooguy.sav" }, { "punk", "CHAR_PUNK.bdae", "punk.sav" },
    { "tatooguy", "CHAR_TATOOGUY.bdae", "tatooguy.sav" }, { "punk", "CHAR_PUNK.bdae", "punk.sav" },
    { "tatooguy", "CHAR_TATOOGUY.bdae", "tatooguy.sav" }, { "punk", "CHAR_PUNK.bdae", "punk.sav" },
};

SkaterResource* GetSkaterResource(unsigned int i)
{
    // A negative index converted to unsigned becomes very large and is refused here too.
    if (i >= SkaterResource::COUNT) {
        Logs::errorf("No skater resource %u", i);
        return nullptr;
    }
    return &s_skaterResource[i];
}
