#pragma once
// A null driver that counts draws and makes lockable image textures, so that
// glyph atlases and bitmaps work without a GPU and a frame's own cost (and
// its allocations) can be measured without a recorder's; it keeps the
// orientation it is given.

#include "support/ImageTexture.h"
#include "support/ProcessMemoryDriver.h"

namespace benchsupport {

class CountingDriver : public testsupport::ProcessMemoryDriver
{
public:
    using ProcessMemoryDriver::ProcessMemoryDriver;

    engine::video::ITexture* createDeviceDependentTexture(engine::video::IImage* image, const char* name) override
    {
        return image ? new testsupport::ImageTexture(name, image) : nullptr;
    }
    void drawVertexPrimitiveList(const void*, const void*, engine::u32, engine::u32, engine::u32,
                                 engine::video::E_VERTEX_TYPE, engine::scene::E_PRIMITIVE_TYPE,
                                 engine::video::E_INDEX_TYPE, engine::video::IDriverBinding**) override
    {
        ++draws;
    }
    // Kept, so that menus lay out and take touches in the orientation set.
    void setOrthoOrientation(engine::video::E_ORTHO_ORIENTATION orientation) override { m_orientation = orientation; }
    engine::video::E_ORTHO_ORIENTATION getOrthoOrientation() const override { return m_orientation; }

    long draws = 0;

private:
    engine::video::E_ORTHO_ORIENTATION m_orientation = engine::video::EOO_0;
};

} // namespace benchsupport
