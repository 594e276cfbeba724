#pragma once
// A null driver (with null renderers for the built-in material types, as
// createNullDriver makes it) that grants process memory as the GL driver
// does: scratch blocks from the engine's process-buffer heap, persistent
// memory kept in a binding of its own. Meshes that compute their vertices
// (blends, skins) then compute them on it. Header only, so fuzz targets use
// it too.

#include "video/CNullDriver.h"
#include "video/CNullMaterialRenderer.h"
#include "video/ProcessBufferGrants.h"
#include "video/SProcessBufferBindingBase.h"

namespace testsupport {

class ProcessMemoryDriver : public engine::video::CNullDriver
{
public:
    explicit ProcessMemoryDriver(
        engine::io::IFileSystem* fileSystem = nullptr,
        const engine::core::dimension2d<engine::s32>& screenSize = engine::core::dimension2d<engine::s32>(480, 320))
        : CNullDriver(fileSystem, screenSize)
    {
        for (engine::u32 i = 0; i < engine::video::EMT_COUNT; ++i)
            addAndDropMaterialRenderer(new engine::video::CNullMaterialRenderer());
    }

    engine::u32 getProcessBuffer(engine::u32 start, engine::u32 end, engine::u32 mask,
                                 engine::video::E_PROCESS_BUFFER_TYPE type,
                                 engine::video::S3DVertexComponentArrays& arrays,
                                 engine::video::IDriverBinding** binding, bool keep) override
    {
        Binding* kept = binding ? bindingOf(*binding) : nullptr;
        if (type == engine::video::EPBT_SCRATCH)
            return engine::video::detail::grantScratch(kept, start, end, mask, arrays);
        if (!binding)
            return engine::video::EPBR_NONE;
        if (!*binding)
            kept = bindingOf(*binding = createBinding());
        return kept ? engine::video::detail::grantPersistent(*kept, start, end, mask, arrays, keep)
                    : engine::video::EPBR_NONE;
    }

    void releaseProcessBuffer(engine::video::E_PROCESS_BUFFER_TYPE type, void* data, engine::u32 start,
                              engine::u32 stride) override
    {
        if (type == engine::video::EPBT_SCRATCH)
            engine::video::detail::releaseScratch(data, start, stride);
        else if (Binding* kept = bindingOf(static_cast<engine::video::IDriverBinding*>(data)))
            kept->freeArray();
    }

    engine::video::IDriverBinding* createBinding() override { return new Binding; }

private:
    class Binding : public engine::video::SProcessBufferBindingBase
    {
    public:
        engine::u32 getDriverType() const override { return engine::video::EDT_NULL; }
    };

    static Binding* bindingOf(engine::video::IDriverBinding* binding)
    {
        return binding && binding->getDriverType() == engine::video::EDT_NULL ? static_cast<Binding*>(binding)
                                                                              : nullptr;
    }
};

} // namespace testsupport
