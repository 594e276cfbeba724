/*
 * Keeps reader functions by file name and runs them on a reload; a name without readers is
 * ignored.
 */
#include "Data/PyData/PyDataArrays.h"

void PyDataArrays::registerReader(const char* name, Reader reader)
{
    m_readers[name].push_back(reader);
}

void PyDataArrays::reloadData(IStreamBase* stream, const char* name)
{
    const auto found = m_readers.find(name);
    if (found == m_readers.end())
        return;
    // The readers share one stream and nothing rewinds it between them, so each starts where the
    // one before stopped.
    for (Reader reader : found->second)
        reader(stream);
}
