#pragma once
// The catalogue's resource library and its "strings.bar". A library is a
// 16-bit count N, N 32-bit offsets counted from the end of that table (entry
// i spans offsets i to i + 1), then the entries. "strings.bar" holds per
// language a text entry (UTF-16LE, each text ended by a 0 unit) and an
// offsets entry (a 16-bit count K, then K 16-bit byte offsets, offset k where
// text k + 1 starts, the last one the end of the texts).

#include "packkit/ByteWriter.h"

#include <string>
#include <vector>

namespace packkit {

class VuvResLibWriter
{
public:
    static ByteWriter library(const std::vector<std::vector<uint8_t>>& entries);
    // The two entries of one language.
    static std::vector<uint8_t> textEntry(const std::vector<std::string>& texts);
    static std::vector<uint8_t> offsetsEntry(const std::vector<std::string>& texts);
    // One language's texts after another, in the library's language order.
    static ByteWriter strings(const std::vector<std::vector<std::string>>& languages);
};

} // namespace packkit
