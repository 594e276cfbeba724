#pragma once
// An MD5 digest (RFC 1321) computed block by block, so a file of any size is
// checked without holding it whole.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vuv {

class VUVMD5
{
public:
    VUVMD5();

    void update(const void* bytes, size_t size);
    // The digest as 32 upper-case hexadecimal digits; ends the computation.
    std::string finishHex();

private:
    void transform(const uint8_t* block);

    uint32_t m_state[4];
    uint64_t m_length = 0;
    uint8_t m_block[64];
    size_t m_blockUsed = 0;
};

} // namespace vuv
