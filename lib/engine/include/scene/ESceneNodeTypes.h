#pragma once
// Type codes of scene nodes: four ASCII characters packed low byte first,
// so a code reads as its text in a memory dump.

#include "EngineTypes.h"

namespace engine {
namespace scene {

constexpr u32 makeNodeTypeCode(c8 c0, c8 c1, c8 c2, c8 c3)
{
    return u32(u8(c0)) | u32(u8(c1)) << 8 | u32(u8(c2)) << 16 | u32(u8(c3)) << 24;
}

enum ESCENE_NODE_TYPE : u32
{
    ESNT_SCENE_MANAGER = makeNodeTypeCode('s', 'm', 'g', 'r'),
    ESNT_CAMERA = makeNodeTypeCode('c', 'a', 'm', '_'),
    ESNT_CAMERA_TRACKER = makeNodeTypeCode('c', 'a', 'm', 'T'),
    ESNT_LIGHT = makeNodeTypeCode('l', 'g', 'h', 't'),
    ESNT_EMPTY = makeNodeTypeCode('e', 'm', 't', 'y'),
    ESNT_BILLBOARD = makeNodeTypeCode('b', 'i', 'l', 'l'),
    ESNT_PARTICLE_SYSTEM = makeNodeTypeCode('p', 't', 'c', 'l'),
    // Matches every node in searches by type.
    ESNT_ANY = makeNodeTypeCode('a', 'n', 'y', '_'),
    ESNT_UNKNOWN = makeNodeTypeCode('u', 'n', 'k', 'n')
};

} // namespace scene
} // namespace engine
