#pragma once
// The geometry built from a scene file, whatever its kind, with one
// material binding per mesh buffer: the material record that an instance
// names for that buffer. Before a node registers or draws a buffer it lets
// the mesh prepare it, which is where the derived kinds make their
// per-frame vertices; static meshes draw what the file holds.

#include "collada/IObject.h"
#include "core/array.h"
#include "scene/IMesh.h"

namespace engine {
namespace video {
class IVideoDriver;
}
namespace scene {

class IColladaMesh : public IMesh, public collada::IObject
{
public:
    enum E_TYPE
    {
        STATIC = 0,
        MORPHING = 1,
        SKINNED = 2,
        MODULAR_SKINNED = 3
    };
    // Registration (from OnRegisterSceneNode) or drawing (from render).
    enum E_PREPARE_BUFFER_STEP
    {
        EPBS_REGISTER = 0,
        EPBS_DRAW = 1
    };
    // Results of onPrepareBufferForRendering: draw the present data;
    // positions now in run-time memory the mesh filled (a bit); that case in
    // a driver hardware buffer.
    enum : u32
    {
        EPBR_PRESENT = 16,
        EPBR_PROCESSED = 4,
        EPBR_HARDWARE = 5
    };

    explicit IColladaMesh(const collada::CColladaDatabase& database) : IObject(database) { }

    virtual E_TYPE getType() const = 0;
    // Once per animation step of the node.
    virtual void onAnimate(u32 timeMs) { (void)timeMs; }
    virtual u32 onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver, u32 buffer)
    {
        (void)step, (void)driver, (void)buffer;
        return EPBR_PRESENT;
    }
    // Gives back the run-time vertex memory of a drawn buffer.
    virtual void releaseProcessBuffer(video::IVideoDriver* driver, u32 buffer) { (void)driver, (void)buffer; }
    // The blend weight of a morphing mesh's entry (0 the base, t target
    // t - 1), which animations write in place; null for other kinds and
    // outside the entries.
    virtual f32* getWeight(u32 entry)
    {
        (void)entry;
        return nullptr;
    }

    // Binding index: bindings beyond the buffer count have no slot and are
    // ignored.
    void setMaterialBinding(u32 index, collada::SMaterial* material)
    {
        if (index < MaterialBindings.size())
            MaterialBindings[index] = material;
    }

    // Keeps another file loaded while a binding points into it.
    void keepResource(const collada::CColladaDatabase& external) { m_externalFiles.push_back(external); }

    core::array<collada::SMaterial*> MaterialBindings;
    // True while a buffer holds run-time vertex memory not yet released.
    bool ProcessBufferInUse = false;

private:
    core::array<collada::CColladaDatabase> m_externalFiles;
};

} // namespace scene
} // namespace engine
