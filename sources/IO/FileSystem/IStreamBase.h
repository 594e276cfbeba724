#pragma once
// The stream interface of the platform's files. Sizes and positions are
// 64-bit unsigned.

#include <cstdint>

class IStreamBase
{
public:
    virtual ~IStreamBase() = default;
    virtual uint64_t size() const = 0;
    virtual bool canRead() const = 0;
    virtual bool canWrite() const = 0;
    // Both return the bytes really transferred (0 without the permission).
    virtual uint64_t read(unsigned char* dst, uint64_t n) = 0;
    virtual uint64_t write(const unsigned char* src, uint64_t n) = 0;
};
