#include "base/membuf.h"

#include <cassert>

namespace swfplayer {

namespace {

int rounded_capacity(int n)
{
    return n == 0 ? 256 : (n + 255) & ~255;
}

} // namespace

membuf::~membuf()
{
    SwfFree(m_data);
    m_data = nullptr;
}

void membuf::resize(int n)
{
    assert(n >= 0);
    if (n < 0 || n == m_size)
        return;
    set_capacity(rounded_capacity(n));
    m_size = n;
}

void membuf::append(unsigned char byte)
{
    set_capacity(rounded_capacity(m_size + 1));
    m_data[m_size++] = byte;
}

void membuf::shrink()
{
    if (m_data && m_capacity != m_size)
        set_capacity(m_size);
}

void membuf::set_capacity(int capacity)
{
    if (capacity == m_capacity && m_data)
        return;
    if (capacity == 0) {
        SwfFree(m_data);
        m_data = nullptr;
    } else {
        m_data = static_cast<unsigned char*>(SwfRealloc(m_data, capacity, m_capacity, swf::MEMHINT_NONE));
    }
    m_capacity = capacity;
}

} // namespace swfplayer
