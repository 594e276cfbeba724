#pragma once

#include "video/CImage.h"
#include "video/ITexture.h"

namespace testsupport {

// A texture over an engine image, as a driver without a GPU makes them: lock
// hands out the image's pixels. Counts locks, unlocks and mip rebuilds.
class ImageTexture : public engine::video::ITexture
{
public:
    // Keeps a copy of the image in its own format.
    ImageTexture(const char* name, engine::video::IImage* image);
    ~ImageTexture() override;

    void* lock(bool readOnly = false) override;
    void unlock() override { ++unlocks; }
    const engine::core::dimension2d<engine::s32>& getOriginalSize() const override;
    const engine::core::dimension2d<engine::s32>& getSize() const override;
    engine::video::E_DRIVER_TYPE getDriverType() const override { return engine::video::EDT_NULL; }
    engine::video::ECOLOR_FORMAT getColorFormat() const override;
    engine::u32 getPitch() const override;
    void regenerateMipMapLevels() override { ++mipRebuilds; }

    engine::video::IImage* image() const { return m_image; }

    // A texture whose lock fails, for the error paths of texture editing.
    bool failLock = false;
    int locks = 0;
    int unlocks = 0;
    int mipRebuilds = 0;

private:
    engine::video::IImage* m_image;
};

} // namespace testsupport
