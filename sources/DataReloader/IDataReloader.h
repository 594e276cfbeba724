#pragma once
// An object that can (re)read a named data file from a stream.

class IStreamBase;

class IDataReloader
{
public:
    virtual ~IDataReloader() = default;
    virtual void reloadData(IStreamBase* stream, const char* name) = 0;
};
