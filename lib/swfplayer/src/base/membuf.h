#pragma once

#include "base/hook_allocated.h"

namespace swfplayer {

// Growable byte buffer; its block grows in steps of 256 bytes, at least
// doubling each time, and shrinks only on request.
class membuf : public hook_allocated
{
public:
    membuf() = default;
    membuf(const membuf&) = delete;
    membuf& operator=(const membuf&) = delete;
    ~membuf();

    int size() const { return m_size; }
    int capacity() const { return m_capacity; }
    unsigned char* data() { return m_data; }
    const unsigned char* data() const { return m_data; }
    unsigned char& operator[](int index) { return m_data[index]; }
    unsigned char operator[](int index) const { return m_data[index]; }

    // Sets the size to n; a block too small grows to the larger of twice its
    // size and the smallest multiple of 256 bytes that holds n (256 for
    // n = 0). New bytes are not cleared.
    void resize(int n);
    void append(unsigned char byte);
    // Trims the block to exactly the size (frees it at size 0).
    void shrink();

private:
    void set_capacity(int capacity);

    int m_size = 0;
    int m_capacity = 0;
    unsigned char* m_data = nullptr;
};

} // namespace swfplayer
