/*
 * Finds soundtrack entries by a linear scan in list order; a null name matches nothing.
 */
#include "IO/Audio/MusicArray.h"

#include <strings.h>

int MusicArray::Find(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < GetCount(); ++i) {
        if (strcasecmp(Get(i)->m_resourceName.get(), name) == 0)
            return i;
    }
    return -1;
}
