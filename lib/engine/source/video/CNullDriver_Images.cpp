// CNullDriver: the image decoders and writers, and images made from files,
// memory or other images.

#include "video/CNullDriver.h"

#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "os/Printer.h"
#include "video/CImage.h"
#include "video/IImageLoader.h"
#include "video/IImageWriter.h"

namespace engine {
namespace video {

// Turns files into images and images into files by asking the registered decoders and writers in
// turn. Registration takes a reference and appends, so earlier entries are asked first. The name
// variant of createImageFromFile opens the file, passes it to the stream variant and releases it
// again. Reading and writing both treat one candidate's failure as a reason to try the next.
void CNullDriver::addExternalImageLoader(IImageLoader* loader)
{
    if (!loader)
        return;
    loader->grab();
    SurfaceLoaders.push_back(loader);
}

void CNullDriver::addExternalImageWriter(IImageWriter* writer)
{
    if (!writer)
        return;
    writer->grab();
    SurfaceWriters.push_back(writer);
}

IImage* CNullDriver::createImageFromFile(const c8* fileName)
{
    // A null name or a missing file system ends in the same warning as a file that does not open.
    io::IReadFile* file = FileSystem && fileName ? FileSystem->createAndOpenFile(fileName) : nullptr;
    if (!file) {
        os::Printer::log("Could not open file of image", fileName ? fileName : "", ELL_WARNING);
        return nullptr;
    }
    IImage* image = createImageFromFile(file);
    file->drop();
    return image;
}

IImage* CNullDriver::createImageFromFile(io::IReadFile* file)
{
    if (!file)
        return nullptr;
    // First the decoders that claim the name's extension, then every decoder
    // that recognises the contents.
    for (u32 i = 0; i < SurfaceLoaders.size(); ++i) {
        if (!SurfaceLoaders[i]->isALoadableFileExtension(file->getFileName()))
            continue;
        // An earlier decoder may have moved the read position, so each attempt starts from the
        // beginning.
        file->seek(0);
        if (IImage* image = SurfaceLoaders[i]->loadImage(file))
            return image;
    }
    // A file with a misleading extension can still load here. A decoder that failed in the first
    // pass is tried again if it recognises the contents.
    for (u32 i = 0; i < SurfaceLoaders.size(); ++i) {
        file->seek(0);
        if (!SurfaceLoaders[i]->isALoadableFileFormat(file))
            continue;
        file->seek(0);
        if (IImage* image = SurfaceLoaders[i]->loadImage(file))
            return image;
    }
    return nullptr;
}

bool CNullDriver::writeImageToFile(IImage* image, const c8* fileName, u32 param)
{
    if (!image || !fileName || !FileSystem)
        return false;
    for (u32 i = 0; i < SurfaceWriters.size(); ++i) {
        if (!SurfaceWriters[i]->isAWriteableFileExtension(fileName))
            continue;
        io::IWriteFile* file = FileSystem->createAndWriteFile(fileName, false);
        if (!file)
            continue;
        const bool written = SurfaceWriters[i]->writeImage(file, image, param);
        file->drop();
        // After a failed write the next writer that claims the extension opens the same name
        // again.
        if (written)
            return true;
    }
    return false;
}

IImage* CNullDriver::createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                         bool ownForeignMemory, bool deleteMemory)
{
    // No pointer to the new image is kept here, so releasing it falls to the caller.
    return new CImage(format, size, data, ownForeignMemory, deleteMemory);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
    return new CImage(format, size);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, IImage* imageToCopy)
{
    return new CImage(format, imageToCopy);
}

IImage* CNullDriver::createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                                 const core::dimension2d<s32>& size)
{
    return new CImage(imageToCopy, pos, size);
}

} // namespace video
} // namespace engine
