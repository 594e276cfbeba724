// Reads the input as a bitmap font (".fnt") file through an in-memory file,
// once read glyph by glyph from the file and once preloaded, and decodes
// every glyph the header names (at most 65536), touching every pixel, with
// its metrics at two sizes.

#include "../tests/support/MemoryFile.h"

#include "swfplayer/bitmap_glyph_provider.h"
#include "swfplayer/default_bitmap_font_entity.h"
#include "swfplayer/smart_ptr.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace swfplayer;

namespace {

// Keeps the results read.
volatile uint32_t s_sink;

void decode_all(default_bitmap_font_entity* font)
{
    const int count = std::min(font->get_glyph_count(), 65536);
    for (int i = 0; i < count; ++i) {
        const int64_t code = int64_t(font->get_first_code()) + i;
        bitmap_glyph_data data;
        bitmap_glyph_metrics metrics;
        if (!font->get_char_image(&data, uint16_t(code), 0, &metrics) ||
            !font->get_char_image(nullptr, uint16_t(code), 16, &metrics))
            continue;
        uint32_t sum = uint32_t(metrics.advance);
        for (int p = 0; p < data.width * data.height; ++p)
            sum += data.pixels[p];
        s_sink = sum;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (bool preload : { false, true }) {
        default_bitmap_glyph_provider provider(0, 0, preload);
        testsupport::MemoryFile file(data, size);
        smart_ptr<default_bitmap_font_entity> font =
            new default_bitmap_font_entity(&provider, "fuzz.fnt", file.new_file());
        decode_all(font.get_ptr());
    }
    return 0;
}
