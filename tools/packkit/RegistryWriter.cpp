/*
 * Collects entries and serialises them anew on each build(). The id is not written: it is the
 * entry's place in the list, counted from 0, so the order of add() calls decides it.
 */
#include "packkit/RegistryWriter.h"

namespace packkit {

int RegistryWriter::add(const std::string& cstName, const std::string& path, int32_t size,
                        const std::vector<int32_t>& extra, int32_t reserved)
{
    m_entries.push_back({ cstName, path, size, extra, reserved });
    return static_cast<int>(m_entries.size()) - 1;
}

ByteWriter RegistryWriter::build() const
{
    ByteWriter w;
    w.int32(static_cast<int32_t>(m_entries.size()));
    for (const Entry& e : m_entries) {
        w.string(e.cstName).string(e.path).int32(e.reserved).int32(e.size);
        // The count goes ahead of the values because its length differs between entries.
        w.int32(static_cast<int32_t>(e.extra.size()));
        for (int32_t value : e.extra)
            w.int32(value);
    }
    return w;
}

} // namespace packkit
