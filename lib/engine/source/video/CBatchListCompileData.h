#pragma once
// The compile data of a batched node: the batch list the driver fills and
// the sizes of the dynamic batch's blocks for the length of the compile.

#include "video/IVideoDriver.h"

namespace engine {
namespace scene {
class IBatchList;
}
namespace video {

class CBatchListCompileData : public IVideoDriver::ICompileData
{
public:
    CBatchListCompileData(scene::IBatchList* list, u32 vertexBytes, u32 indexBytes)
        : List(list), VertexBytes(vertexBytes), IndexBytes(indexBytes)
    {
    }

    u32 getType() const override { return 0; }

    scene::IBatchList* List;
    u32 VertexBytes; // at most 65535 of the largest vertex, 2883540 bytes
    u32 IndexBytes;
};

} // namespace video
} // namespace engine
