#pragma once
// A positioned platform file, as the file system hands it out and closes it.

#include "IO/FileSystem/IStreamBase.h"

class IFileStream : public IStreamBase
{
public:
    virtual void seek(uint64_t pos) = 0;
    virtual uint64_t tell() const = 0;
};
