#include "collada/IObject.h"

namespace engine {
namespace collada {

IObject::IObject(const CColladaDatabase& database) : m_id(""), m_database(database) { }

} // namespace collada
} // namespace engine
