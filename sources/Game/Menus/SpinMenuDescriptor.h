#pragma once
// A carousel's data file (an ".array"): big-endian, in file order the camera
// file, the wheel's animation file and model file, the printf format that
// names slot k (1-based), the slot count and the touch rectangle's left,
// right, top and bottom edges in touch-screen coordinates. Texts are a
// 32-bit length and that many bytes.
//
// The slot format is printed by the game, so it is accepted only with
// exactly one integer conversion (flags, width and precision allowed, no
// length modifier, "*" or "%n"; "%%" is free). A file that cannot be read
// whole, or whose format, slot count or rectangle is unusable, is refused
// with one logged error naming the file: IsValid() is then false and the
// fields keep their empty defaults.

#include <cstddef>
#include <cstdint>
#include <memory>

class Stream;

class SpinMenuDescriptor
{
public:
    // Slot names are printed into buffers of this size.
    static constexpr size_t SLOT_NAME_CAPACITY = 64;
    // More slots than a wheel could carry are refused, so that a hostile
    // count allocates nothing large.
    static constexpr int32_t MAX_SLOTS = 256;

    explicit SpinMenuDescriptor(const char* path);
    SpinMenuDescriptor() = default;
    // Reads the descriptor from a stream holding the whole file; fileName
    // names it in errors. False, with the descriptor left as it was, on a
    // refused file.
    bool Read(Stream& file, const char* fileName);

    bool IsValid() const { return m_valid; }
    // The name of slot k (1-based) into out; false when it does not fit.
    bool SlotName(unsigned k, char* out, size_t capacity) const;
    // True when format holds exactly one integer conversion and nothing else
    // printf would read.
    static bool IsSlotFormat(const char* format);

    std::unique_ptr<char[]> m_cameraFile;
    std::unique_ptr<char[]> m_animationFile;
    std::unique_ptr<char[]> m_modelFile;
    std::unique_ptr<char[]> m_slotNameFormat;
    int32_t m_slotCount = 0;
    int32_t m_touchLeft = 0;
    int32_t m_touchRight = 0;
    int32_t m_touchTop = 0;
    int32_t m_touchBottom = 0;

private:
    bool m_valid = false;
};
