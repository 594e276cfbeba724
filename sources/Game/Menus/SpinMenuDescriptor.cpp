/*
 * Turns a carousel's data file into checked fields and prints slot names from the format that file
 * supplies. The path constructor opens a resource stream and passes it to Read, which gathers the
 * values into locals, tests them and then commits them, setting m_valid at the end. SlotName
 * depends on that flag, since it hands the file's own text to snprintf as a format.
 */
#include "Game/Menus/SpinMenuDescriptor.h"

#include "Core/Logs.h"
#include "IO/DataStream/DataStream.h"
#include "IO/DataStream/ResStream.h"

#include <cstdio>
#include <cstring>

namespace {

// Skips printf flags, width and precision (digits only); returns the
// conversion character's position.
const char* skipSpec(const char* p)
{
    // Either span may be empty. For "%-03.2d" the steps pass "-0", "3" and ".2" and stop at "d"; a
    // "*" or "l" stops the scan early, and IsSlotFormat then refuses it.
    p += std::strspn(p, "-+ #0");
    p += std::strspn(p, "0123456789");
    if (*p == '.') {
        ++p;
        p += std::strspn(p, "0123456789");
    }
    return p;
}

} // namespace

SpinMenuDescriptor::SpinMenuDescriptor(const char* path)
{
    ResStream file(path, Stream::MODE_READ);
    Read(file, path ? path : "");
}

bool SpinMenuDescriptor::IsSlotFormat(const char* format)
{
    if (!format)
        return false;
    int conversions = 0;
    for (const char* p = std::strchr(format, '%'); p; p = std::strchr(p, '%')) {
        if (p[1] == '%') {
            p += 2;
            continue;
        }
        p = skipSpec(p + 1);
        // The end of the text is tested first because strchr also finds the terminating zero, so a
        // format ending in a bare "%" would otherwise count as a conversion.
        if (!*p || !std::strchr("diuxXo", *p))
            return false;
        ++conversions;
        ++p;
    }
    return conversions == 1;
}

bool SpinMenuDescriptor::Read(Stream& file, const char* fileName)
{
    DataStream in(file, DataStream::BIG);
    auto camera = in.ReadAndAllocateString();
    auto animation = in.ReadAndAllocateString();
    auto model = in.ReadAndAllocateString();
    auto format = in.ReadAndAllocateString();
    const int32_t slots = in.ReadInt();
    const int32_t left = in.ReadInt();
    const int32_t right = in.ReadInt();
    const int32_t top = in.ReadInt();
    const int32_t bottom = in.ReadInt();
    if (in.IsTruncated()) {
        Logs::errorf("carousel descriptor \"%s\" is truncated", fileName);
        return false;
    }
    if (!IsSlotFormat(format.get())) {
        Logs::errorf("carousel descriptor \"%s\": the slot name format \"%s\" needs exactly one integer conversion",
                     fileName, format.get());
        return false;
    }
    if (slots < 1 || slots > MAX_SLOTS) {
        Logs::errorf("carousel descriptor \"%s\": %d slots (1 to %d allowed)", fileName, slots, MAX_SLOTS);
        return false;
    }
    m_cameraFile = std::move(camera);
    m_animationFile = std::move(animation);
    m_modelFile = std::move(model);
    m_slotNameFormat = std::move(format);
    m_slotCount = slots;
    m_touchLeft = left;
    m_touchRight = right;
    m_touchTop = top;
    m_touchBottom = bottom;
    m_valid = true;
    return true;
}

bool SpinMenuDescriptor::SlotName(unsigned k, char* out, size_t capacity) const
{
    if (!m_valid || capacity == 0)
        return false;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format was checked to hold one integer conversion when read.
    const int length = std::snprintf(out, capacity, m_slotNameFormat.get(), static_cast<int>(k));
#pragma GCC diagnostic pop
    // snprintf returns the length the whole name needs without its terminator, so a 64-byte buffer
    // takes 63 characters and a result of 64 means the name was cut.
    return length >= 0 && static_cast<size_t>(length) < capacity;
}
