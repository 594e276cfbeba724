#pragma once
// Readers of the records of a catalogue pack (a game's own file, or a region
// of "textures"). An image record is a flag byte, then either (flag 0) a
// 32-bit length and the encoded image, or (any other flag) the 32-bit offset
// of an inline record elsewhere in the same file, which several records may
// share. A text record is a 32-bit byte length and UTF-16LE text.
// All numbers are little-endian. A record that is short, longer than the
// buffer, or refers outside the file or to another reference fails, with a
// level-1 trace; nothing is written outside the buffer.

#include "VUV/VUVImage.h"
#include "VUV/VUVScratchBuffer.h"

#include <cstdio>
#include <string>

namespace vuv {

bool readInt32(std::FILE* file, int32_t& value);
// Skips one image record.
bool skipTexture(std::FILE* file);
// A 32-bit length and that many bytes (no flag byte) into buffer, which holds
// capacity bytes.
bool bufferFromFile(std::FILE* file, uint8_t* buffer, int capacity, int* length);
// One image record's encoded bytes into buffer; after a reference the file
// stands just after its offset field.
bool readImageRecord(std::FILE* file, uint8_t* buffer, int capacity, int* length);
// One image record of the named file read through the scratch buffer and
// decoded (imageFromBuffer); null when the record fails, the buffer is lent
// elsewhere or the bytes are no image.
VUVImageRef loadImage(std::FILE* file, VUVScratchBuffer& scratch, const char* name = kUnnamedImage);
// One text record as UTF-8.
bool readTextRecord(std::FILE* file, std::string& text);

} // namespace vuv
