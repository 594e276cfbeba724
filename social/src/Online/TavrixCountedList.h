#pragma once
// The friend and message lists travel as a counted list: an ignored token,
// the count, an ignored token, then one token of '^'-separated fields per
// entry. The count is the service's number and may promise more entries
// than the answer carries: the list holds only those it carries.

#include "online/TavrixFields.h"
#include "online/TavrixProtocol.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace orvix {

// Fills the entries, each from its fields by read(fields, entry), and
// answers the count (0 when negative).
template <class Entry, class Read>
int TavrixReadCountedList(std::string_view payload, std::vector<Entry>* entries, Read read)
{
    constexpr int kFirstEntryToken = 3;
    const TavrixFields tokens(payload, tavrix::kFieldSeparator);
    const int count = std::max(tokens.Int(1), 0);
    const int carried = std::max(tokens.Count() - kFirstEntryToken, 0);
    entries->resize(static_cast<size_t>(std::min(count, carried)));
    int token = kFirstEntryToken;
    for (Entry& entry : *entries)
        read(TavrixFields(tokens[token++], '^'), entry);
    return count;
}

} // namespace orvix
