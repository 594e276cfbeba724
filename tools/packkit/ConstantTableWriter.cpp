/*
 * Collects classes and their members in the order added, then writes them as nested counted lists,
 * little-endian and without sorting.
 */
#include "packkit/ConstantTableWriter.h"

namespace packkit {

ConstantTableWriter& ConstantTableWriter::addClass(const std::string& name)
{
    m_classes.push_back({ name, {} });
    return *this;
}

ConstantTableWriter& ConstantTableWriter::addMember(const std::string& name, int32_t value)
{
    // Goes to the class added last, so addClass must have been called before.
    m_classes.back().members.emplace_back(name, value);
    return *this;
}

ByteWriter ConstantTableWriter::build() const
{
    ByteWriter w;
    w.int32(static_cast<int32_t>(m_classes.size()));
    for (const Class& c : m_classes) {
        w.string(c.name).int32(static_cast<int32_t>(c.members.size()));
        for (const auto& [name, value] : c.members)
            w.string(name).int32(value);
    }
    return w;
}

} // namespace packkit
