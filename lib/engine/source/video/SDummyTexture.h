#pragma once
// A texture that is only a name: the key of a texture-list search.

#include "video/ITexture.h"

namespace engine {
namespace video {

class SDummyTexture : public ITexture
{
public:
    explicit SDummyTexture(const c8* name) : ITexture(name) { }

    void* lock(bool) override { return nullptr; }
    void unlock() override { }
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
    ECOLOR_FORMAT getColorFormat() const override { return ECF_A1R5G5B5; }
    u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels() override { }

private:
    core::dimension2d<s32> Size = core::dimension2d<s32>(0, 0);
};

} // namespace video
} // namespace engine
