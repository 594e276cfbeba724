/*
 * Collects numbered texts and integers and writes them in one fixed order. Values never set go out
 * as zero or empty text, and build() changes no state.
 */
#include "packkit/AreaDescriptorWriter.h"

#include <cassert>

namespace packkit {

namespace {

// How many texts follow each integer.
constexpr int kTextsAfterInteger[3] = { 4, 8, 6 };

} // namespace

AreaDescriptorWriter& AreaDescriptorWriter::text(int n, const std::string& value)
{
    assert(n >= 1 && n <= 18);
    m_texts[n - 1] = value;
    return *this;
}

AreaDescriptorWriter& AreaDescriptorWriter::integer(int n, int32_t value)
{
    assert(n >= 1 && n <= 3);
    m_integers[n - 1] = value;
    return *this;
}

ByteWriter AreaDescriptorWriter::build() const
{
    ByteWriter w(ByteWriter::BIG);
    // Runs on across the three groups, which start at texts 0, 4 and 12.
    int text = 0;
    for (int i = 0; i < 3; ++i) {
        w.int32(m_integers[i]);
        for (int n = 0; n < kTextsAfterInteger[i]; ++n)
            w.string(m_texts[text++]);
    }
    return w;
}

} // namespace packkit
