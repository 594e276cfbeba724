#include "VUV/VUVPack.h"

#include "VUV/VUVRecords.h"

namespace vuv {

bool VUVPack::read(std::FILE* file, VUVScratchBuffer& scratch)
{
    return (cover = loadImage(file, scratch)) && (icon = loadImage(file, scratch)) &&
        readTextRecord(file, shortTitle) && readTextRecord(file, secondTitle) && readTextRecord(file, description) &&
        (screenshot = loadImage(file, scratch));
}

} // namespace vuv
