// Feeds arbitrary bytes as a PNG or a JPEG file (the first byte picks) to the
// texture manager of a device without a screen, which must refuse them or
// make a texture of them without reading or writing out of bounds.

#include "CreateDevice.h"
#include "EngineDevice.h"
#include "io/IReadFile.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 18)
        return 0;
    static engine::EngineDevice* device = engine::createDevice(engine::video::EDT_NULL);
    engine::video::IVideoDriver* driver = device->getVideoDriver();
    const char* name = data[0] % 2 ? "fuzz.jpg" : "fuzz.png";
    engine::io::IReadFile* file =
        engine::io::createMemoryReadFile(const_cast<uint8_t*>(data + 1), engine::s32(size - 1), name, false);
    if (!file)
        return 0;
    if (engine::video::ITexture* texture = driver->getTexture(file))
        driver->removeTexture(texture);
    file->drop();
    return 0;
}
