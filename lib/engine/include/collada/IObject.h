#pragma once
// The part of every runtime object built from a scene file: the id of its
// record and a copy of the database it was built from, which keeps the file
// loaded while the object lives.

#include "collada/CColladaDatabase.h"

namespace engine {
namespace collada {

class IObject
{
public:
    explicit IObject(const CColladaDatabase& database);

    // The record's id, or "" before the object knows its record.
    const c8* getId() const { return m_id; }
    const CColladaDatabase& getDatabase() const { return m_database; }

protected:
    void setId(const c8* id) { m_id = id ? id : ""; }

    const c8* m_id;
    CColladaDatabase m_database;
};

} // namespace collada
} // namespace engine
