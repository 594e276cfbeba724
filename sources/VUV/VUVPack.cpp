/*
 * Reads the six items in file order; the && chain stops at the first failure and leaves the
 * earlier items filled.
 */
#include "VUV/VUVPack.h"

#include "VUV/VUVRecords.h"

namespace vuv {

bool VUVPack::read(std::FILE* file, VUVScratchBuffer& scratch, const char* name)
{
    return (cover = loadImage(file, scratch, name)) && (icon = loadImage(file, scratch, name)) &&
        readTextRecord(file, shortTitle) && readTextRecord(file, secondTitle) && readTextRecord(file, description) &&
        (screenshot = loadImage(file, scratch, name));
}

} // namespace vuv
