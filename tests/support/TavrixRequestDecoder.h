#pragma once
// The service's side of the client's 6-bit request encoding, for tests: finds
// the "b=" field of a recorded request (in the request line's query or in a
// form body), decodes it and splits the request text into its fields.

#include <string>
#include <vector>

namespace testsupport {

// The bytes of an encoded text (characters outside the alphabet are skipped).
std::string decodeTavrixBlob(const std::string& encoded);
// The encoded "b=" value of a whole HTTP request, empty when none.
std::string tavrixBlobOf(const std::string& request);
// The '|'-separated fields of the request's decoded text (the empty field
// after the final '|' is not listed).
std::vector<std::string> tavrixRequestFields(const std::string& request);

} // namespace testsupport
