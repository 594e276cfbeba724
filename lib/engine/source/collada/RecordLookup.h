#pragma once
// Look-up of a scene-file record by id: byte-wise, the first match in file
// order.

#include "collada/ColladaRecords.h"

#include <cstring>

namespace engine {
namespace collada {

template <class Record>
Record* findById(const res::vector<Record>& list, const c8* id)
{
    for (Record& record : list)
        if (std::strcmp(record.id.c_str(), id) == 0)
            return &record;
    return nullptr;
}

} // namespace collada
} // namespace engine
