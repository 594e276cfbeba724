#pragma once
// An entry of an object library: a board part's texture or an animated menu
// object's scene files, under the name inventory items refer to it by.

#include <cstdint>
#include <memory>

class DataStream;

struct SimpleAnimatedObjectDescriptor
{
    std::unique_ptr<char[]> m_primary; // the animation scene
    std::unique_ptr<char[]> m_secondary; // board parts: the texture
    std::unique_ptr<char[]> m_sceneFile;
    std::unique_ptr<char[]> m_name;
    int32_t m_value = 0;

    void Read(DataStream& in);
};
