#pragma once
// Small enumerations of the video driver interface.

#include "EngineTypes.h"

namespace engine {
namespace video {

enum E_DRIVER_TYPE : s32
{
    EDT_NULL = 0,
    EDT_OGLES1 = 9
};

enum E_TRANSFORMATION_STATE : s32
{
    ETS_VIEW = 0,
    ETS_WORLD,
    ETS_PROJECTION,
    ETS_TEXTURE_0,
    ETS_TEXTURE_1,
    ETS_TEXTURE_2,
    ETS_TEXTURE_3,
    ETS_COUNT
};

enum E_VIDEO_DRIVER_FEATURE : s32
{
    EVDF_RENDER_TO_TARGET = 0,
    EVDF_HARDWARE_TL,
    EVDF_MULTITEXTURE,
    EVDF_BILINEAR_FILTER,
    EVDF_MIP_MAP,
    EVDF_MIP_MAP_AUTO_UPDATE,
    EVDF_STENCIL_BUFFER,
    EVDF_VERTEX_SHADER_1_1,
    EVDF_VERTEX_SHADER_2_0,
    EVDF_VERTEX_SHADER_3_0,
    EVDF_PIXEL_SHADER_1_1,
    EVDF_PIXEL_SHADER_1_2,
    EVDF_PIXEL_SHADER_1_3,
    EVDF_PIXEL_SHADER_1_4,
    EVDF_PIXEL_SHADER_2_0,
    EVDF_PIXEL_SHADER_3_0,
    EVDF_ARB_VERTEX_PROGRAM_1,
    EVDF_ARB_FRAGMENT_PROGRAM_1,
    EVDF_ARB_GLSL,
    EVDF_HLSL,
    EVDF_TEXTURE_NSQUARE,
    EVDF_TEXTURE_NPOT,
    EVDF_FRAMEBUFFER_OBJECT,
    EVDF_VERTEX_BUFFER_OBJECT,
    EVDF_COUNT
};

// How the framebuffer is turned against the player's screen: 1 a quarter
// turn by -90 degrees, 2 a half turn, 3 a quarter turn by +90 degrees.
enum E_ORTHO_ORIENTATION : s32
{
    EOO_0 = 0,
    EOO_90,
    EOO_180,
    EOO_270
};

// Where a process buffer lives: per-frame scratch memory of the
// process-buffer heap, or memory kept with the mesh buffer's binding.
enum E_PROCESS_BUFFER_TYPE : s32
{
    EPBT_SCRATCH = 0,
    EPBT_PERSISTENT = 1
};

// Results of getProcessBuffer.
enum E_PROCESS_BUFFER_RESULT : u32
{
    EPBR_FILL = 4, // the arrays point at a buffer to fill
    EPBR_FILL_IN_BATCH = 5, // the arrays point into the compiled batch
    EPBR_NOTHING = 8, // empty range or mask
    EPBR_MISMATCH = 9, // the binding holds another layout, no allocation allowed
    EPBR_NONE = 16 // nothing was given
};

enum E_INDEX_TYPE : s32
{
    EIT_16BIT = 0,
    EIT_32BIT = 1
};

// The driver options word (getOption/setOption). Values 1, 2, 4 and 8 form
// one group of which at most one is on.
enum E_DRIVER_OPTION : u32
{
    EDO_TEXTURE_ALWAYS_16_BIT = 1,
    EDO_TEXTURE_ALWAYS_32_BIT = 2,
    EDO_TEXTURE_OPTIMIZED_FOR_QUALITY = 4,
    EDO_TEXTURE_OPTIMIZED_FOR_SPEED = 8,
    EDO_TEXTURE_CREATE_MIP_MAPS = 16,
    EDO_TEXTURE_NO_ALPHA_CHANNEL = 32,
    EDO_TRANSPARENT_KEEPS_DEPTH_WRITE = 64,
    EDO_BATCHING = 128,
    EDO_NO_FLUSH_BEFORE_UNBATCHED_DRAW = 256,
    EDO_TEXTURE_FORMAT_GROUP = 15
};

} // namespace video
} // namespace engine
