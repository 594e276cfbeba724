/*
 * Passes a text to the shared encoder as its bytes without the terminator; null is turned away
 * first because strlen cannot take it.
 */
#include "Online/SSEncDec.h"

#include "online/SSEncDec.h"

#include <cstring>

namespace orvix {

char* SSEncDec_String2Blob(const char* text)
{
    if (!text)
        return nullptr;
    return SSEncDec_ByteArray2Blob(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
}

char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int n)
{
    return ::SSEncDec_Encode(bytes, n, false);
}

} // namespace orvix
