// Feeds arbitrary bytes to the overlay's image readers, without GL: the
// input as a ".gtx" texture to the parser (rows as stored and flipped, with
// paletted data expanded as the upload would without the GL's help), as
// PNG bytes to the picture decoder, and as a picked photo (PNG or JPEG) to
// the photo library's decoder and box filter.

#include "NEW_STYLE_Game/OrvixUtil.h"
#include "System/OvqGtxParser.h"
#include "System/OvqPngDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int length = size > 1 << 24 ? 1 << 24 : int(size);
    unsigned sum = 0;
    for (bool flip : { false, true }) {
        orvix::OvqTexturePixels pixels;
        if (!orvix::OVQParseGtx(data, length, flip, 2048, "fuzz.gtx", pixels))
            continue;
        for (uint8_t byte : pixels.data)
            sum += byte;
        if (pixels.IsPaletted()) {
            for (uint16_t pixel : orvix::OVQExpandPalette(pixels))
                sum += pixel;
        }
    }
    orvix::OvqTexturePixels picture;
    if (orvix::OVQDecodePng(data, length, "\"fuzz.png\"", picture))
        sum += picture.data[picture.data.size() - 1];
    orvix::OvqTexturePixels photo;
    if (orvix::OrvixUtil::DecodePicture(data, length, photo))
        sum += orvix::OrvixUtil::ResizeImage(photo, 64, 64).data[0];
    volatile unsigned sink = sum;
    (void)sink;
    return 0;
}
