#pragma once
// Writes and reads 8-bit RGBA PNG files for test artefacts and fixtures.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class PngImageFile
{
public:
    // Rows are top to bottom, 4 bytes a pixel.
    static bool write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    static bool read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
};

} // namespace testsupport
