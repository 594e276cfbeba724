/*
 * Turns bytes into Base64 text and back, in groups of three bytes and four characters packed into
 * 24 bits. Both directions go through Start, which frees the caller's old array and settles null
 * and empty input itself; only when it returns true does the conversion run and allocate its own
 * array.
 */
#include "NEW_STYLE_Game/OrvixBase64.h"

#include "Core/Logs.h"

#include <cstddef>
#include <cstdint>

namespace orvix {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

uint32_t Sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return uint32_t(c - 'A');
    if (c >= 'a' && c <= 'z')
        return uint32_t(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return uint32_t(c - '0' + 52);
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // Padding '=' lands here as well, adding zero bits to the last group.
    return 0;
}

// Null input: no array; else the caller's old array freed.
bool Start(const char* data, int length, char*& out, int& outLength)
{
    // Freed before data is read, so data must not point into the old out.
    delete[] out;
    out = nullptr;
    outLength = -1;
    if (!data)
        return false;
    if (length <= 0) {
        out = new char[1]{};
        outLength = 0;
        return false;
    }
    return true;
}

} // namespace

void base64_encode(const char* data, int length, char*& out, int& outLength)
{
    if (!Start(data, length, out, outLength))
        return;
    // Unsigned, as a negative char would spread its sign over the neighbouring bits.
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    const int groups = (length + 2) / 3;
    outLength = groups * 4;
    out = new char[size_t(outLength) + 1];
    for (int g = 0; g < groups; ++g) {
        const int i = g * 3;
        const int left = length - i;
        // Bytes past the end count as 0: "Ma" gives 0x4D6100, hence "TWE=".
        const uint32_t bits =
            uint32_t(in[i]) << 16 | (left > 1 ? uint32_t(in[i + 1]) << 8 : 0) | (left > 2 ? uint32_t(in[i + 2]) : 0);
        char* quad = out + g * 4;
        quad[0] = kAlphabet[bits >> 18 & 63];
        quad[1] = kAlphabet[bits >> 12 & 63];
        quad[2] = left > 1 ? kAlphabet[bits >> 6 & 63] : '=';
        quad[3] = left > 2 ? kAlphabet[bits & 63] : '=';
    }
    out[outLength] = '\0';
}

void base64_decode(const char* data, int length, char*& out, int& outLength)
{
    if (!Start(data, length, out, outLength))
        return;
    const int groups = length / 4;
    if (groups * 4 != length)
        Logs::errorf("overlay: a Base64 text of %d characters, its last %d dropped", length, length % 4);
    const int used = groups * 4;
    int padding = 0;
    // With no whole group, used is 0 and nothing before data is read.
    while (padding < 2 && padding < used && data[used - 1 - padding] == '=')
        ++padding;
    outLength = groups * 3 - padding;
    // Room for whole groups, since the loop also writes the padded bytes that outLength leaves
    // out: "TWE=" writes 3 and counts 2.
    out = new char[size_t(groups) * 3 + 1];
    for (int g = 0; g < groups; ++g) {
        const char* quad = data + g * 4;
        const uint32_t bits = Sextet(quad[0]) << 18 | Sextet(quad[1]) << 12 | Sextet(quad[2]) << 6 | Sextet(quad[3]);
        out[g * 3] = char(bits >> 16);
        out[g * 3 + 1] = char(bits >> 8 & 0xFF);
        out[g * 3 + 2] = char(bits & 0xFF);
    }
}

} // namespace orvix
