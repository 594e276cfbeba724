#pragma once
// A reader over a file opened for binary reading.

#include "VUV/VUVIResourceReadI.h"

#include <cstdio>

namespace vuv {

class VUVIFileReadI : public VUVIResourceReadI
{
public:
    // Null, after tracing "file open err", when the path does not open.
    static VUVIFileReadI* Open(const char* path);
    ~VUVIFileReadI() override;

    // Forward only; a count of 0 or less does nothing. 0, or -1 when the file
    // cannot move.
    int Skip(int count) override;
    int Read(void* buffer, unsigned size) override;
    void Close() override;

private:
    explicit VUVIFileReadI(std::FILE* file) : m_file(file) { }

    std::FILE* m_file;
};

} // namespace vuv
