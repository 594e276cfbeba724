/*
 * Turns a recorded HTTP request back into its fields in three stages: locate the encoded value,
 * decode it, split the text at the bars.
 */
#include "support/TavrixRequestDecoder.h"

#include "online/TavrixProtocol.h"

#include <cstring>

namespace testsupport {

std::string decodeTavrixBlob(const std::string& encoded)
{
    std::string bytes;
    unsigned int pending = 0;
    int pendingBits = 0;
    // Each character adds six bits above those already waiting, and bytes leave from the low end.
    // Alphabet positions 1 then 2 make 1 + 2 * 64 = 129, giving byte 0x81 with four zero bits
    // left. Bits short of a byte at the end are dropped.
    for (char c : encoded) {
        const char* at = std::strchr(tavrix::kEncodingAlphabet, c);
        // strchr also matches the terminator, so a null character needs its own test.
        if (!at || c == '\0')
            continue;
        pending |= static_cast<unsigned int>(at - tavrix::kEncodingAlphabet) << pendingBits;
        pendingBits += 6;
        if (pendingBits >= 8) {
            bytes.push_back(static_cast<char>(pending & 0xff));
            pending >>= 8;
            pendingBits -= 8;
        }
    }
    return bytes;
}

std::string tavrixBlobOf(const std::string& request)
{
    const size_t lineEnd = request.find("\r\n");
    const size_t query = request.find("?b=");
    size_t start = std::string::npos;
    // A match beyond the request line is not the query, so the form body is tried instead.
    if (query != std::string::npos && query < lineEnd) {
        start = query + 3;
    } else {
        const size_t headEnd = request.find("\r\n\r\n");
        if (headEnd != std::string::npos && request.compare(headEnd + 4, 2, "b=") == 0)
            start = headEnd + 6;
    }
    if (start == std::string::npos)
        return "";
    // The value ends at the next parameter, space or line end: "?b=AB HTTP/1.1" yields "AB".
    const size_t end = request.find_first_of("& \r", start);
    return request.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string> tavrixRequestFields(const std::string& request)
{
    const std::string text = decodeTavrixBlob(tavrixBlobOf(request));
    std::vector<std::string> fields;
    size_t start = 0;
    // Empty fields between bars are kept: "a||b|" gives "a", "" and "b".
    for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        fields.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    if (start < text.size())
        fields.push_back(text.substr(start));
    return fields;
}

} // namespace testsupport
