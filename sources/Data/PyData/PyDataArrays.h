#pragma once
// The companion of the constant tables for array tables: readers registered
// by file name, called when that file is read.

#include "DataReloader/IDataReloader.h"

#include <map>
#include <string>
#include <vector>

class PyDataArrays : public IDataReloader
{
public:
    using Reader = void (*)(IStreamBase*);

    void registerReader(const char* name, Reader reader);
    // Calls every reader registered under name, in order, with the stream.
    void reloadData(IStreamBase* stream, const char* name) override;

private:
    std::map<std::string, std::vector<Reader>, std::less<>> m_readers;
};
