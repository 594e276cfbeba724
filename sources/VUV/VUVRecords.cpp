/*
 * Reads pack records from the file's current position. On success a reader leaves the file just
 * after its record, so consecutive calls walk through a pack in order; after a failure the
 * position is not restored. loadImage joins the steps for a picture: it leases the scratch buffer,
 * has the encoded bytes read into it and decodes them.
 */
#include "VUV/VUVRecords.h"

#include "VUV/VUVText.h"
#include "VUV/VUVTrace.h"

#include <vector>

namespace vuv {

namespace {

// Text records hold short titles and descriptions; a larger length is corrupt.
constexpr int32_t kMaxTextBytes = VUVScratchBuffer::kSize;

// Returns false so that a reader can trace and give up in one statement.
bool fail(std::FILE* file, const char* what)
{
    trace(1, "bad pack record at %ld: %s\n", std::ftell(file), what);
    return false;
}

bool readFlag(std::FILE* file, int& flag)
{
    flag = std::fgetc(file);
    return flag != EOF;
}

bool skipForward(std::FILE* file, long count)
{
    // The end is measured first because fseek may accept a target past it, which would make a
    // truncated record look skipped.
    const long target = std::ftell(file) + count;
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long end = std::ftell(file);
    return target <= end && std::fseek(file, target, SEEK_SET) == 0;
}

bool readReferenced(std::FILE* file, int32_t offset, uint8_t* buffer, int capacity, int* length)
{
    // This is the place just after the offset field; going back there lets the next record be read
    // after the jump.
    const long back = std::ftell(file);
    int flag = -1;
    if (offset < 0 || std::fseek(file, offset, SEEK_SET) != 0 || !readFlag(file, flag))
        return fail(file, "reference outside the file");
    // Accepting just an inline record as the target rules out chains and loops of references.
    if (flag != 0)
        return fail(file, "reference to a reference");
    return bufferFromFile(file, buffer, capacity, length) && std::fseek(file, back, SEEK_SET) == 0;
}

} // namespace

bool readInt32(std::FILE* file, int32_t& value)
{
    uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4)
        return false;
    // Widened to unsigned before shifting, so a top byte of 0x80 or more is not shifted into the
    // sign bit of an int.
    value = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
    return true;
}

bool skipTexture(std::FILE* file)
{
    int flag;
    int32_t value;
    if (!readFlag(file, flag) || !readInt32(file, value))
        return fail(file, "short image record");
    // For a reference, value was the offset and the record ends here; for an inline image it is
    // the length still to be skipped.
    if (flag != 0)
        return true;
    if (value < 0 || !skipForward(file, value))
        return fail(file, "image length past the file");
    return true;
}

bool bufferFromFile(std::FILE* file, uint8_t* buffer, int capacity, int* length)
{
    int32_t size;
    if (!readInt32(file, size))
        return fail(file, "short length");
    // Checked before the read, since the length comes from the file and decides how much is
    // written to buffer.
    if (size < 0 || size > capacity)
        return fail(file, "length beyond the buffer");
    if (std::fread(buffer, 1, size_t(size), file) != size_t(size))
        return fail(file, "short data");
    *length = size;
    return true;
}

bool readImageRecord(std::FILE* file, uint8_t* buffer, int capacity, int* length)
{
    int flag;
    if (!readFlag(file, flag))
        return fail(file, "short image record");
    if (flag == 0)
        return bufferFromFile(file, buffer, capacity, length);
    int32_t offset;
    if (!readInt32(file, offset))
        return fail(file, "short reference");
    return readReferenced(file, offset, buffer, capacity, length);
}

VUVImageRef loadImage(std::FILE* file, VUVScratchBuffer& scratch, const char* name)
{
    // Held until the function returns, so the bytes cannot be overwritten by another borrower
    // while they are decoded.
    const VUVScratchBuffer::Lease lease = scratch.lease();
    int length = 0;
    if (!lease.data()) {
        fail(file, "scratch buffer in use");
        // Steps over the record, so a caller that carries on after the null stands at the next
        // one.
        skipTexture(file);
        return nullptr;
    }
    if (!readImageRecord(file, lease.data(), lease.size(), &length))
        return nullptr;
    return imageFromBuffer(lease.data(), length, name);
}

bool readTextRecord(std::FILE* file, std::string& text)
{
    int32_t size;
    if (!readInt32(file, size))
        return fail(file, "short text length");
    if (size < 0 || size > kMaxTextBytes)
        return fail(file, "text length out of range");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return fail(file, "short text");
    text = utf8FromUtf16Bytes(bytes.data(), bytes.size());
    return true;
}

} // namespace vuv
