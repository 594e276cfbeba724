#pragma once
// The catalogue's abstract byte reader.

#include <cstdint>

namespace vuv {

class VUVIResourceReadI
{
public:
    virtual ~VUVIResourceReadI() = default;
    // Moves forward; the base does nothing. 0.
    virtual int Skip(int count);
    virtual int FetchData();
    // The bytes actually read, at most size.
    virtual int Read(void* buffer, unsigned size) = 0;
    virtual void Release();
    virtual void Close();
};

} // namespace vuv
