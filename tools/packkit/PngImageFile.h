#pragma once
// Writes and reads 8-bit RGBA PNG files: test artefacts, fixtures and the
// sample data's pictures.

#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class PngImageFile
{
public:
    // Rows are top to bottom, 4 bytes a pixel.
    static bool write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    // The PNG bytes of the picture; empty when it cannot be encoded.
    static std::vector<uint8_t> encode(int width, int height, const std::vector<uint8_t>& rgba);
    static bool read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
};

} // namespace packkit
