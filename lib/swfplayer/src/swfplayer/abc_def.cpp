#include "swfplayer/abc_def.h"

namespace swfplayer {

namespace {

template <class T>
bool in_pool(const array<T>& pool, int index)
{
    return index >= 0 && index < pool.size();
}

} // namespace

const tu_string* abc_def::get_string(int index) const
{
    return in_pool(m_string, index) ? &m_string[index] : nullptr;
}

bool abc_def::get_integer(int index, int* value) const
{
    if (!in_pool(m_integer, index))
        return false;
    *value = m_integer[index];
    return true;
}

bool abc_def::get_double(int index, double* value) const
{
    if (!in_pool(m_double, index))
        return false;
    *value = m_double[index];
    return true;
}

const tu_string* abc_def::get_multiname_name(int index) const
{
    return in_pool(m_multiname, index) ? get_string(m_multiname[index].m_name) : nullptr;
}

} // namespace swfplayer
