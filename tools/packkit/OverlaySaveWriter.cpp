/*
 * Builds both save files in memory from parts of fixed width, so that each field's place depends
 * only on the header's length; only the login stamp at the profile's end may be missing.
 */
#include "packkit/OverlaySaveWriter.h"

#include "packkit/ByteWriter.h"

#include <algorithm>

namespace packkit {

const char* const OverlaySaveWriter::PROFILE_HEADER = "_Orvix_Profile_Head_V_0.0.0.1";
const char* const OverlaySaveWriter::TROPHY_HEADER = "_Trophy_Header_";

namespace {

constexpr size_t kFieldSize = 16;

// A text of 16 or more bytes fills the field and leaves no closing NUL.
std::string Field(const std::string& text)
{
    std::string field = text.substr(0, kFieldSize);
    field.resize(kFieldSize, '\0');
    return field;
}

} // namespace

std::vector<uint8_t> OverlaySaveWriter::profile(bool remember, const std::string& user, const std::string& password,
                                                int32_t stamp, const std::string& header)
{
    ByteWriter out;
    // Without remember the password field is all zeros, but the user name is still written.
    out.raw(header).int8(0).int8(remember ? 1 : 0).raw(Field(user)).raw(Field(remember ? password : ""));
    // With the default header the file has 63 bytes without a stamp and 67 with one.
    if (stamp > 0)
        out.int32(stamp);
    return out.bytes();
}

std::vector<uint8_t> OverlaySaveWriter::trophy(int32_t account, const std::vector<uint8_t>& flags,
                                               const std::string& header)
{
    std::vector<uint8_t> allFlags(flags.begin(), flags.begin() + std::min(flags.size(), TROPHY_FLAG_COUNT));
    allFlags.resize(TROPHY_FLAG_COUNT, 0);
    ByteWriter out;
    return out.raw(header).int32(account).raw(allFlags).bytes();
}

} // namespace packkit
