#pragma once
// The engine material of a scene-file material record, shared by id among
// the mesh nodes of one scene root.

#include "IReferenceCounted.h"
#include "collada/IObject.h"
#include "video/SMaterial.h"

namespace engine {
namespace collada {

class CImage;

class CMaterial : public IReferenceCounted, public IObject {
public:
    CMaterial(const CColladaDatabase& database, SMaterial& record) : IObject(database), Record(&record)
    {
        setId(record.id.c_str());
    }

    video::SMaterial Material;
    SMaterial* Record;
};

} // namespace collada
} // namespace engine
