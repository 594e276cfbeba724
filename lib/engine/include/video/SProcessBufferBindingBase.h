#pragma once
// A binding that keeps a mesh buffer's process array between frames, with
// the vertex range and component mask it was laid out for.

#include "video/IBatchBinding.h"

namespace engine {
namespace video {

class SProcessBufferBindingBase : public IBatchBinding
{
public:
    ~SProcessBufferBindingBase() override { freeArray(); }

    void freeArray()
    {
        delete[] ProcessArray;
        ProcessArray = nullptr;
        Start = End = Mask = Stride = 0;
    }

    u8* ProcessArray = nullptr; // owned by the binding
    u32 Start = 0;
    u32 End = 0;
    u32 Mask = 0;
    u32 Stride = 0;
};

} // namespace video
} // namespace engine
