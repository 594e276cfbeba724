#pragma once
// The overlay's photo pick: the platform's photo library (PhotoPicker)
// shown for the profile's avatar, the picked picture (PNG or JPEG) scaled
// to 64 x 64 pixels by a box filter and handed over as PNG bytes.

#include "System/OvqTexturePixels.h"

#include <cstdint>
#include <vector>

namespace orvix {

using PhotoLibraryCallback = void (*)();

// Shows the photo library. A picked picture goes, as a 64 x 64 PNG file, into
// a new[] array at *pngBuffer (an array already there is freed first) with
// its length at *pngLength, and the callback runs. A cancelled or unreadable
// pick leaves both alone and calls nothing. False when there is no library.
bool ShowPhotoLibrary(unsigned char** pngBuffer, int* pngLength, PhotoLibraryCallback callback);

class OrvixUtil
{
public:
    static constexpr int kPhotoSide = 64;
    // Pictures above this many pixels a side are refused, as the engine's
    // decoders refuse them.
    static constexpr int kLargestPhoto = 4096;

    // Shows the library over the game's view; false when there is none.
    static bool startPhotoLibraryPicker();
    // PNG or JPEG bytes as RGBA bytes at the picture's size, top row first,
    // colours not premultiplied; false, logged, for anything else.
    static bool DecodePicture(const uint8_t* bytes, int length, OvqTexturePixels& out);
    // The RGBA picture scaled to width x height, each pixel the mean of the
    // source pixels it covers (at least one); transparent black when the
    // picture holds no pixels. Prints the new size on standard output.
    static OvqTexturePixels ResizeImage(const OvqTexturePixels& picture, int width, int height);
    // The RGBA picture as a PNG file in a new[] array at *buffer (an array
    // already there is freed first); false, both left alone, when it cannot
    // be encoded.
    static bool ImageToPNGBuffer(const OvqTexturePixels& picture, unsigned char** buffer, int* length);

private:
    // The pick's end: null for a cancel.
    static void EndPhotoLibrary(const std::vector<uint8_t>* picture);
};

} // namespace orvix
