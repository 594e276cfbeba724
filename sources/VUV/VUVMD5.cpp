/*
 * Hashes a message fed in pieces of whatever size. update collects the bytes in a 64-byte block,
 * and transform folds each full block into the four state words. finishHex sends the padding and
 * the message length through update as well, then prints the state. Nothing resets that state, so
 * an object serves one message and finishHex must be the last call on it.
 */
#include "VUV/VUVMD5.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vuv {

namespace {

constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShifts[4][4] = { { 7, 12, 17, 22 }, { 5, 9, 14, 20 }, { 4, 11, 16, 23 }, { 6, 10, 15, 21 } };

uint32_t rotateLeft(uint32_t x, int n)
{
    // n must stay within 1 to 31, as a shift by 32 is undefined; kShifts runs from 4 to 23.
    return (x << n) | (x >> (32 - n));
}

uint32_t readWord(const uint8_t* p)
{
    // Built byte by byte, lowest first, so the result depends on neither the host's byte order nor
    // the block's alignment.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

VUVMD5::VUVMD5() : m_state{ 0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476 } { }

void VUVMD5::transform(const uint8_t* block)
{
    uint32_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = readWord(block + 4 * i);
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        uint32_t f;
        int g;
        if (round == 0) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (round == 1) {
            f = (d & b) | (~d & c);
            // Each round uses all 16 words once, in its own order: here steps 16, 17 and 18 take
            // words 1, 6 and 11.
            g = (5 * i + 1) % 16;
        } else if (round == 2) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t next = b + rotateLeft(a + f + kSines[i] + words[g], kShifts[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding to the old state, rather than replacing it, chains this block to the ones before.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void VUVMD5::update(const void* bytes, size_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    m_length += size;
    while (size > 0) {
        const size_t take = std::min(size, sizeof m_block - m_blockUsed);
        std::memcpy(m_block + m_blockUsed, in, take);
        m_blockUsed += take;
        in += take;
        size -= take;
        if (m_blockUsed == sizeof m_block) {
            transform(m_block);
            m_blockUsed = 0;
        }
    }
}

std::string VUVMD5::finishHex()
{
    // Taken before the padding, because update counts the padding bytes in m_length too.
    const uint64_t bits = m_length * 8;
    const uint8_t one = 0x80, zero = 0;
    update(&one, 1);
    // Stops at 56 to leave the block's last 8 bytes for the length. With 60 bytes pending, the
    // 0x80 makes 61, three zeros complete that block and 56 more start the next.
    while (m_blockUsed != 56)
        update(&zero, 1);
    uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i)
        lengthBytes[i] = uint8_t(bits >> (8 * i));
    update(lengthBytes, 8);
    char hex[33];
    // Each word prints lowest byte first, so 0x67452301 would give 01234567. Each call's
    // terminator is overwritten by the next pair, and the last one lands in hex[32].
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + 2 * i, 3, "%02X", unsigned(m_state[i / 4] >> (8 * (i % 4))) & 0xFF);
    return std::string(hex, 32);
}

} // namespace vuv
