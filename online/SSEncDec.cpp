/*
 * Turns bytes into a newly allocated string of 6-bit characters. The two Blob functions check or
 * measure their input and pass it to SSEncDec_Encode, which takes its buffer size from
 * SSEncDec_EncodedLength before writing. Both must therefore count characters by the same rule, or
 * the buffer would not match the output.
 */
#include "online/SSEncDec.h"

#include "online/TavrixProtocol.h"

#include <cassert>
#include <cstring>

char SSEncDec_GetCharFromKeyByIndex(int index)
{
    assert(index >= 0 && index < 64);
    return tavrix::kEncodingAlphabet[index & 63];
}

int SSEncDec_EncodedLength(int n, bool trailingZeroGroup)
{
    // The product is taken in 64 bits, since 8 * n can exceed an int.
    const long long bits = 8LL * n;
    const int groups = static_cast<int>((bits + 5) / 6);
    // Three bytes are 24 bits, so 4 groups, and 5 characters with the extra one; 4 bytes are 32
    // bits and give 6 either way.
    return groups + (trailingZeroGroup && n > 0 && n % 3 == 0 ? 1 : 0);
}

char* SSEncDec_Encode(const unsigned char* bytes, int n, bool trailingZeroGroup)
{
    // The upper limit on n keeps length + 1 within an int.
    if (n < 0 || (n > 0 && !bytes) || n > (0x7fffffff / 8) - 8)
        return nullptr;
    const int length = SSEncDec_EncodedLength(n, trailingZeroGroup);
    char* out = new char[length + 1];
    unsigned int pending = 0; // bits not yet written, lowest first
    int pendingBits = 0;
    int written = 0;
    for (int i = 0; i < n; ++i) {
        // At most 4 bits are left over from earlier bytes, so pending never holds more than 12.
        // The single byte 0x61 gives group 33, 'h', and leaves the bit 1, written below as 'B'.
        pending |= static_cast<unsigned int>(bytes[i]) << pendingBits;
        pendingBits += 8;
        while (pendingBits >= 6) {
            out[written++] = SSEncDec_GetCharFromKeyByIndex(static_cast<int>(pending & 63));
            pending >>= 6;
            pendingBits -= 6;
        }
    }
    if (pendingBits > 0)
        out[written++] = SSEncDec_GetCharFromKeyByIndex(static_cast<int>(pending & 63));
    if (written < length)
        out[written++] = SSEncDec_GetCharFromKeyByIndex(0);
    assert(written == length);
    out[length] = '\0';
    return out;
}

char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int n)
{
    return SSEncDec_Encode(bytes, n, true);
}

char* SSEncDec_String2Blob(const char* text)
{
    if (!text)
        return nullptr;
    return SSEncDec_Encode(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)), true);
}
