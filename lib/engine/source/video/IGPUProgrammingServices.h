/*
 * Declares the interface through which callers hand vertex and pixel shader programs to a driver
 * and get a number back. The forms differ in where the programs come from, which may be text, open
 * files or file names, and in whether each stage also names an entry point and a target. All of
 * them take a constants callback, a base material and a user value.
 */
#pragma once
// Shader materials. No driver of this system compiles shaders: every form
// logs that and answers -1.

#include "EngineTypes.h"
#include "video/EMaterialTypes.h"

namespace engine {
namespace io {
class IReadFile;
}
namespace video {

class IShaderConstantSetCallBack;

class IGPUProgrammingServices
{
public:
    // Virtual, so that deleting an implementation through this interface runs its own destructor.
    virtual ~IGPUProgrammingServices() = default;

    virtual s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexEntryPoint, s32 vertexTarget,
                                           const c8* pixelShaderProgram, const c8* pixelEntryPoint, s32 pixelTarget,
                                           IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                           s32 userData) = 0;
    virtual s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderFileName, const c8* vertexEntryPoint,
                                                    s32 vertexTarget, const c8* pixelShaderFileName,
                                                    const c8* pixelEntryPoint, s32 pixelTarget,
                                                    IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                                    s32 userData) = 0;
    // Shares its name with the form above and is told apart by the program arguments alone; a
    // literal nullptr for both programs would make the call ambiguous, so at least one needs a
    // typed pointer.
    virtual s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, const c8* vertexEntryPoint,
                                                    s32 vertexTarget, io::IReadFile* pixelShaderProgram,
                                                    const c8* pixelEntryPoint, s32 pixelTarget,
                                                    IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                                    s32 userData) = 0;
    // Takes no entry points or targets, unlike the high-level forms.
    virtual s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                                  IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;
    virtual s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                           IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                           s32 userData) = 0;
    virtual s32 addShaderMaterialFromFiles(const c8* vertexShaderFileName, const c8* pixelShaderFileName,
                                           IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                           s32 userData) = 0;
};

} // namespace video
} // namespace engine
