#pragma once
// Entry i of a list a component holds, or null for an index outside it, and
// one field of that entry, or the field's empty value outside the list.

#include "Online/TavrixText.h"

#include <vector>

namespace orvix {

template <class Entry>
const Entry* TavrixEntryAt(const std::vector<Entry>& list, int i)
{
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

template <class Entry>
Entry* TavrixEntryAt(std::vector<Entry>& list, int i)
{
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

template <class Entry, class Value>
Value TavrixValueAt(const std::vector<Entry>& list, int i, Value Entry::*field, Value empty)
{
    const Entry* entry = TavrixEntryAt(list, i);
    return entry ? entry->*field : empty;
}

// Null outside the list.
template <class Entry>
const char* TavrixTextAt(const std::vector<Entry>& list, int i, TavrixText Entry::*field)
{
    const Entry* entry = TavrixEntryAt(list, i);
    return entry ? (entry->*field).Get() : nullptr;
}

} // namespace orvix
