// CNullDriver: shader materials, which this driver refuses; the file
// variants read the programs and hand them to the text variants.

#include "video/CNullDriver.h"

#include "MemHint.h"
#include "io/IReadFile.h"
#include "os/Printer.h"

namespace engine {
namespace video {

// Funnels the ways of adding a shader material down to two text variants, which log a message and
// return -1. The file name variants open the files and call the stream variants; those load each
// stream into a temporary string and call the text variants. Each layer releases what it acquired
// once the layer below has returned, and passes the result up unchanged. A program may be left out
// at any layer, in which case a null pointer travels down in its place.
s32 CNullDriver::addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    os::Printer::log("Shader materials not implemented yet in this driver, sorry.", ELL_INFORMATION);
    return -1;
}

s32 CNullDriver::addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexEntryPoint, s32 vertexTarget,
                                            const c8* pixelShaderProgram, const c8* pixelEntryPoint, s32 pixelTarget,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    os::Printer::log("High level shader materials not available (yet) in this driver, sorry", ELL_INFORMATION);
    return -1;
}

namespace {

// The whole file as zero-terminated text in engine memory, or null when it
// is missing or empty.
c8* readProgram(io::IReadFile* file)
{
    if (!file || file->getSize() <= 0)
        return nullptr;
    const u32 size = u32(file->getSize());
    // The extra byte is for the terminator. The memory comes from the hinted operator new[], so it
    // has to go back through freeProgram, which uses the same hint.
    c8* text = static_cast<c8*>(operator new[](size + 1, EMH_DEFAULT));
    const s32 read = file->read(text, size);
    // Terminates at what really arrived: if only 60 of 100 bytes are read, the text ends at index
    // 60. A read that returns zero or less gives an empty string, not null.
    text[read > 0 ? read : 0] = 0;
    return text;
}

void freeProgram(c8* text)
{
    operator delete[](text, EMH_DEFAULT);
}

} // namespace

s32 CNullDriver::addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    // A null or empty file gives a null text here, and the call still goes ahead with the other
    // program.
    c8* vertexText = readProgram(vertexShaderProgram);
    c8* pixelText = readProgram(pixelShaderProgram);
    const s32 result = addShaderMaterial(vertexText, pixelText, callback, baseMaterial, userData);
    // The texts live only as long as the call, so addShaderMaterial must copy whatever it wants to
    // keep.
    freeProgram(vertexText);
    freeProgram(pixelText);
    return result;
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, const c8* vertexEntryPoint,
                                                     s32 vertexTarget, io::IReadFile* pixelShaderProgram,
                                                     const c8* pixelEntryPoint, s32 pixelTarget,
                                                     IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                                     s32 userData)
{
    c8* vertexText = readProgram(vertexShaderProgram);
    // One file may hold both programs. The first read leaves the position at the end, so without
    // the rewind the second read would find nothing.
    if (pixelShaderProgram && pixelShaderProgram == vertexShaderProgram)
        pixelShaderProgram->seek(0);
    c8* pixelText = readProgram(pixelShaderProgram);
    const s32 result = addHighLevelShaderMaterial(vertexText, vertexEntryPoint, vertexTarget, pixelText,
                                                  pixelEntryPoint, pixelTarget, callback, baseMaterial, userData);
    freeProgram(vertexText);
    freeProgram(pixelText);
    return result;
}

namespace {

// Opens the named programs; false (with the warning logged) when a given
// name does not open.
bool openPrograms(io::IFileSystem* fileSystem, const c8* vertexName, const c8* pixelName, io::IReadFile*& vertexFile,
                  io::IReadFile*& pixelFile)
{
    // Both outputs are set before anything can fail, so the caller never holds an uninitialised
    // pointer.
    vertexFile = pixelFile = nullptr;
    // A null name is not an error: its file stays null and the function can still succeed.
    if (vertexName) {
        vertexFile = fileSystem ? fileSystem->createAndOpenFile(vertexName) : nullptr;
        if (!vertexFile) {
            os::Printer::log("Could not open vertex shader program file", vertexName, ELL_WARNING);
            return false;
        }
    }
    if (pixelName) {
        pixelFile = fileSystem ? fileSystem->createAndOpenFile(pixelName) : nullptr;
        if (!pixelFile) {
            os::Printer::log("Could not open pixel shader program file", pixelName, ELL_WARNING);
            // Callers return at once on false without calling dropPrograms, so the vertex file
            // opened above has to be released here.
            if (vertexFile)
                vertexFile->drop();
            vertexFile = nullptr;
            return false;
        }
    }
    return true;
}

void dropPrograms(io::IReadFile* vertexFile, io::IReadFile* pixelFile)
{
    if (vertexFile)
        vertexFile->drop();
    if (pixelFile)
        pixelFile->drop();
}

} // namespace

s32 CNullDriver::addShaderMaterialFromFiles(const c8* vertexShaderFileName, const c8* pixelShaderFileName,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    io::IReadFile* vertexFile;
    io::IReadFile* pixelFile;
    // On failure no file is left open, so there is nothing to release before returning.
    if (!openPrograms(FileSystem, vertexShaderFileName, pixelShaderFileName, vertexFile, pixelFile))
        return -1;
    // The arguments are files rather than names, so this picks the stream overload and does not
    // recurse.
    const s32 result = addShaderMaterialFromFiles(vertexFile, pixelFile, callback, baseMaterial, userData);
    // The files must stay open until the stream variant has read them; only then are the
    // references from opening them given back.
    dropPrograms(vertexFile, pixelFile);
    return result;
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(const c8* vertexShaderFileName, const c8* vertexEntryPoint,
                                                     s32 vertexTarget, const c8* pixelShaderFileName,
                                                     const c8* pixelEntryPoint, s32 pixelTarget,
                                                     IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                                     s32 userData)
{
    io::IReadFile* vertexFile;
    io::IReadFile* pixelFile;
    if (!openPrograms(FileSystem, vertexShaderFileName, pixelShaderFileName, vertexFile, pixelFile))
        return -1;
    // Passing files selects the stream overload, which reads both programs before this method
    // drops them.
    const s32 result =
        addHighLevelShaderMaterialFromFiles(vertexFile, vertexEntryPoint, vertexTarget, pixelFile, pixelEntryPoint,
                                            pixelTarget, callback, baseMaterial, userData);
    dropPrograms(vertexFile, pixelFile);
    return result;
}

} // namespace video
} // namespace engine
