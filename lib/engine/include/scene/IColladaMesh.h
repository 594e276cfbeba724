#pragma once
// The geometry built from a scene file, whatever its kind, with one
// material binding per mesh buffer: the material record that an instance
// names for that buffer.

#include "collada/IObject.h"
#include "core/array.h"
#include "scene/IMesh.h"

namespace engine {
namespace scene {

class IColladaMesh : public IMesh, public collada::IObject {
public:
    enum E_TYPE { STATIC = 0, MORPHING = 1, SKINNED = 2, MODULAR_SKINNED = 3 };

    explicit IColladaMesh(const collada::CColladaDatabase& database) : IObject(database) {}

    virtual E_TYPE getType() const = 0;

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

private:
    core::array<collada::CColladaDatabase> m_externalFiles;
};

} // namespace scene
} // namespace engine
