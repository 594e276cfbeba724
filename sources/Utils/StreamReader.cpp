/*
 * Puts numbers together from single bytes, so results do not depend on the machine's byte order,
 * and reads length-prefixed texts on top of that.
 */
#include "Utils/StreamReader.h"

#include "IO/FileSystem/IStreamBase.h"

#include <algorithm>

bool StreamReader::readInt32(IStreamBase* s, int32_t* value)
{
    // Zeroed so that bytes a short read did not deliver count as 0.
    unsigned char bytes[4] = {};
    const bool complete = s->read(bytes, 4) == 4;
    *value = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    return complete;
}

bool StreamReader::readString(IStreamBase* s, char* buf, unsigned long long capacity)
{
    // Without room for a terminator nothing is read or written.
    if (capacity == 0)
        return false;
    int32_t length = 0;
    if (!readInt32(s, &length) || length < 0) {
        buf[0] = '\0';
        return false;
    }
    // With capacity 8 and length 10, 7 bytes are read and the answer is false.
    const uint64_t wanted = std::min<uint64_t>(length, capacity - 1);
    const uint64_t got = s->read(reinterpret_cast<unsigned char*>(buf), wanted);
    buf[got] = '\0';
    return got == wanted && static_cast<uint64_t>(length) < capacity;
}
