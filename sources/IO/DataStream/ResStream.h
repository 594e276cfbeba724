#pragma once
// A memory stream over a whole file, read when the stream is made; a file
// that cannot be read gives an empty stream.

#include "IO/DataStream/BufferStream.h"

#include <memory>

class ResStream : public BufferStream
{
public:
    ResStream(const char* path, int mode);
    ~ResStream() override;

private:
    std::unique_ptr<uint8_t[]> m_bytes;
};
