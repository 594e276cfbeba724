#pragma once
// Writes the social overlay's save files in the Documents folder, for tests
// that start from a given file: "profile.sav" (the header text with its NUL,
// 30 bytes; the remember byte; user name and password in 16 zero-padded
// bytes each; the int32 login stamp when above 0) and "trophy.sav" (the
// header text without NUL, 15 bytes; the int32 account; 1005 flag bytes).
// Little-endian. Headers are given so that a test can write a foreign one.

#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class OverlaySaveWriter
{
public:
    static const char* const PROFILE_HEADER;
    static const char* const TROPHY_HEADER;
    static constexpr size_t TROPHY_FLAG_COUNT = 1005;

    // Texts longer than their fields are cut; the header is written as given
    // with one NUL after it.
    static std::vector<uint8_t> profile(bool remember, const std::string& user, const std::string& password,
                                        int32_t stamp, const std::string& header = PROFILE_HEADER);
    // Flags beyond the given ones are 0.
    static std::vector<uint8_t> trophy(int32_t account, const std::vector<uint8_t>& flags = {},
                                       const std::string& header = TROPHY_HEADER);
};

} // namespace packkit
