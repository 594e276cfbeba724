/*
 * Turns the image tags of a movie into bitmap characters. Each loader reads its header fields and
 * registers a character under the tag's id even when no pixels could be had, with the empty bitmap
 * in their place. Lossless data is checked for size before its image is allocated, then inflated
 * and converted to RGB or RGBA pixels, while native data is handed on as raw bytes. A loader may
 * return with its tag only partly read.
 */
#include "swfplayer/bitmap_tag_loaders.h"

#include "base/image_rgb.h"
#include "base/image_rgba.h"
#include "base/membuf.h"
#include "base/tu_file.h"
#include "base/tu_string.h"
#include "swfplayer/bitmap_character.h"
#include "swfplayer/bitmap_info.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/player.h"
#include "swfplayer/render.h"
#include "swfplayer/swfplayer_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace swfplayer {

namespace {

const int TAG_LOSSLESS_2 = 36;

const int FORMAT_COLOR_MAPPED = 3;
const int FORMAT_15_BIT = 4;
const int FORMAT_32_BIT = 5;

// deflate's best ratio: a 258-byte match costs at least two bits.
const int64_t MAX_INFLATE_RATIO = 1032;

// Compressed bytes taken per read when the input length is known. The block lives on
// inflate_wrapper's stack.
const int INFLATE_INPUT_BLOCK = 16384;
const int PLAIN_READ_BLOCK = 64 << 10;

void add_bitmap(movie_definition_sub* m, int id, bitmap_info* bitmap)
{
    m->add_bitmap_character(id, new bitmap_character(m->get_player(), bitmap));
}

void add_jpeg_bitmap(movie_definition_sub* m, int id, const char* message)
{
    // Zero is also the setting under which the lossless loader decodes pixels. With another value
    // the empty character is added without a message.
    if (m->get_create_bitmaps() == 0)
        log_error("%s", message);
    add_bitmap(m, id, render::create_bitmap_info_empty());
}

// What the zlib data of a lossless bitmap inflates to.
struct lossless_layout
{
    int format;
    bool alpha;
    int width;
    int height;
    int table_size; // colour-table entries of the colour-mapped format

    int table_entry_bytes() const { return alpha ? 4 : 3; }
    // Index rows and 15-bit rows are padded to 4 bytes.
    int row_bytes() const
    {
        // A row 5 pixels wide takes (5 + 3) & ~3 = 8 bytes colour-mapped, 10 rounded up to 12 in
        // 15-bit, and 20 in 32-bit.
        return format == FORMAT_COLOR_MAPPED ? (width + 3) & ~3
            : format == FORMAT_15_BIT        ? (width * 2 + 3) & ~3
                                             : width * 4;
    }
    int64_t table_bytes() const
    {
        return format == FORMAT_COLOR_MAPPED ? int64_t(table_size) * table_entry_bytes() : 0;
    }
    // The sum is 64-bit because a tag can declare 65535 x 65535 pixels, which at 4 bytes each is
    // about 17 billion bytes and would overflow an int before the size check could refuse it.
    int64_t data_bytes() const { return table_bytes() + int64_t(row_bytes()) * height; }
    bool is_known_format() const
    {
        return format == FORMAT_COLOR_MAPPED || format == FORMAT_15_BIT || format == FORMAT_32_BIT;
    }
};

// An RGB image takes just the first three bytes of rgba. decode_32_bit_rgb depends on that: the
// fourth byte after its pointer belongs to the next pixel or, for the last pixel, lies past the
// buffer.
void put_pixel(image_base* image, int x, int y, const uint8_t* rgba)
{
    const bool alpha = image->type() == image_base::RGBA;
    uint8_t* p = scanline(image, y) + x * (alpha ? 4 : 3);
    std::memcpy(p, rgba, alpha ? 4 : 3);
}

// An index past the table is transparent black.
void decode_color_mapped(const lossless_layout& l, const uint8_t* data, image_base* image)
{
    const uint8_t* indices = data + l.table_bytes();
    for (int y = 0; y < l.height; ++y) {
        const uint8_t* row = indices + int64_t(y) * l.row_bytes();
        for (int x = 0; x < l.width; ++x) {
            uint8_t pixel[4] = { 0, 0, 0, 0 };
            // With 16 entries the valid indices are 0 to 15. Index 16 would read from the pixel
            // rows that follow the table, so the pixel stays zero.
            if (row[x] < l.table_size) {
                std::memcpy(pixel, data + row[x] * l.table_entry_bytes(), l.table_entry_bytes());
                if (!l.alpha)
                    pixel[3] = 255;
            }
            put_pixel(image, x, y, pixel);
        }
    }
}

// Big-endian: a reserved bit, then five bits each of red, green and blue.
void decode_15_bit(const lossless_layout& l, const uint8_t* data, image_base* image)
{
    for (int y = 0; y < l.height; ++y) {
        const uint8_t* row = data + int64_t(y) * l.row_bytes();
        for (int x = 0; x < l.width; ++x) {
            const int v = row[x * 2] << 8 | row[x * 2 + 1];
            // The bytes 7C 1F give v = 0x7C1F: red 31, green 0 and blue 31. Times 8 that is 248,
            // 0, 248, and 248 is the highest value a channel reaches.
            const uint8_t pixel[4] = { uint8_t(((v >> 10) & 31) * 8), uint8_t(((v >> 5) & 31) * 8),
                                       uint8_t((v & 31) * 8), 255 };
            put_pixel(image, x, y, pixel);
        }
    }
}

// A reserved byte, then red, green and blue.
void decode_32_bit_rgb(const lossless_layout& l, const uint8_t* data, image_base* image)
{
    for (int y = 0; y < l.height; ++y) {
        const uint8_t* row = data + int64_t(y) * l.row_bytes();
        for (int x = 0; x < l.width; ++x)
            put_pixel(image, x, y, row + x * 4 + 1);
    }
}

// Alpha, red, green, blue premultiplied by alpha, in place to plain r, g, b, a.
void unpremultiply_argb(image_base* image)
{
    // The image is walked as one run of pixels, which is right only while RGBA rows follow each
    // other without padding.
    uint8_t* p = image->data();
    const int64_t pixels = int64_t(image->width()) * image->height();
    for (int64_t i = 0; i < pixels; ++i, p += 4) {
        // Alpha is saved first because red is about to overwrite its byte. Each later write lands
        // on a byte that has already been read, so no second buffer is needed.
        const int a = p[0];
        if (a == 255) {
            // Opaque, as most pixels are: the colour stands.
            p[0] = p[1];
            p[1] = p[2];
            p[2] = p[3];
        } else if (a == 0) {
            p[0] = p[1] = p[2] = 0;
        } else {
            // Dividing by alpha undoes the premultiplication: a stored red of 64 with alpha 128
            // becomes 64 * 255 / 128 = 127, rounded down.
            p[0] = uint8_t(p[1] * 255 / a);
            p[1] = uint8_t(p[2] * 255 / a);
            p[2] = uint8_t(p[3] * 255 / a);
        }
        p[3] = uint8_t(a);
    }
}

// False when the data inflates to less than the bitmap needs.
bool fill_lossless(const lossless_layout& l, tu_file* file, int input_bytes, image_base* image)
{
    // The cast stays in range because read_lossless capped the image at MAX_BITMAP_BYTES, and the
    // inflated rows exceed that only by padding or by a fourth byte per pixel.
    const int data_bytes = int(l.data_bytes());
    // A bitmap of zero width or height without a colour table has nothing to inflate and counts as
    // filled.
    if (data_bytes == 0)
        return true;
    // The inflated data has four bytes a pixel and no row padding, like the RGBA image, so it goes
    // straight into the image and is converted there. The other formats need a separate buffer
    // because their layout differs from the image's.
    if (l.alpha && l.format == FORMAT_32_BIT) {
        if (inflate_wrapper(file, image->data(), data_bytes, input_bytes) < data_bytes)
            return false;
        unpremultiply_argb(image);
        return true;
    }
    membuf data;
    data.resize(data_bytes);
    if (inflate_wrapper(file, data.data(), data_bytes, input_bytes) < data_bytes)
        return false;
    if (l.format == FORMAT_COLOR_MAPPED)
        decode_color_mapped(l, data.data(), image);
    else if (l.format == FORMAT_15_BIT)
        decode_15_bit(l, data.data(), image);
    else
        decode_32_bit_rgb(l, data.data(), image);
    return true;
}

// Null, logged, for an unknown format, or when the bitmap is larger than the
// cap or than the data left in the tag can inflate to.
bitmap_info* read_lossless(stream* in, int id, lossless_layout l)
{
    if (!l.is_known_format()) {
        log_error("define_bits_lossless: bitmap %d has the unknown format %d\n", id, l.format);
        return nullptr;
    }
    // The file stores the table size less one, so a byte of 255 means 256 entries. It is read
    // before the bytes left are counted, as it is not part of the zlib data. The layout was passed
    // by value, so the caller's copy keeps its 0.
    if (l.format == FORMAT_COLOR_MAPPED)
        l.table_size = in->read_u8() + 1;
    const int bytes_left = in->get_bytes_left();
    const int64_t image_bytes = int64_t(l.width) * l.height * (l.alpha ? 4 : 3);
    image_base* image = nullptr;
    // Both limits are tested before anything is allocated. With 100 bytes left the data can
    // inflate to at most 103200 bytes, so a 1000 x 1000 bitmap in 32-bit format, which needs
    // 4000000, is refused.
    if (image_bytes <= MAX_BITMAP_BYTES && l.data_bytes() <= bytes_left * MAX_INFLATE_RATIO)
        image = l.alpha ? static_cast<image_base*>(create_rgba(l.width, l.height))
                        : static_cast<image_base*>(create_rgb(l.width, l.height));
    if (!image) {
        log_error("define_bits_lossless: bitmap %d of %d x %d pixels is larger than its data can fill\n", id, l.width,
                  l.height);
        return nullptr;
    }
    bitmap_info* bitmap = nullptr;
    if (fill_lossless(l, in->get_underlying_stream(), bytes_left, image))
        bitmap = l.alpha ? render::create_bitmap_info_rgba(static_cast<image_rgba*>(image))
                         : render::create_bitmap_info_rgb(static_cast<image_rgb*>(image));
    else
        log_error("define_bits_lossless: the data of bitmap %d ends before its last pixel\n", id);
    // The image is deleted whether or not a bitmap was made from it, so a bitmap_info must not
    // keep a pointer to it after its creation.
    delete image;
    return bitmap;
}

// Up to length bytes, grown as they arrive, so a tag that claims more than
// its file holds costs only what is there.
void read_plain(tu_file* in, membuf* data, int length)
{
    while (data->size() < length) {
        const int start = data->size();
        // A length of 150000 arrives in blocks of 65536, 65536 and 18928 bytes.
        const int block = std::min(length - start, PLAIN_READ_BLOCK);
        data->resize(start + block);
        // A negative answer from the read counts as no bytes. The buffer is then cut back to what
        // arrived, and a short block ends the loop.
        const int got = std::max(in->read_bytes(data->data() + start, block), 0);
        data->resize(start + got);
        if (got < block)
            return;
    }
}

// The native data of tag 200, or null (logged) when it cannot be had.
membuf* read_native_data(stream* in, int id, bool zipped, uint32_t length)
{
    const int bytes_left = in->get_bytes_left();
    tu_file* file = in->get_underlying_stream();
    if (zipped) {
        // The first test also keeps length within the range of int, which the casts below rely on.
        if (length > uint32_t(MAX_BITMAP_BYTES) || length > bytes_left * MAX_INFLATE_RATIO) {
            log_error("native image %d: %u bytes are more than its data can hold\n", id, length);
            return nullptr;
        }
        membuf* data = new membuf;
        data->resize(int(length));
        if (inflate_wrapper(file, data->data(), int(length), bytes_left) < int(length)) {
            log_error("native image %d: its data ends before its %u bytes\n", id, length);
            delete data;
            return nullptr;
        }
        return data;
    }
    if (length > uint32_t(bytes_left))
        log_error("native image %d: %u bytes declared, %d in the tag\n", id, length, bytes_left);
    // If 500 bytes are declared and 300 remain in the tag, 300 are read.
    const int plain = int(std::min(length, uint32_t(bytes_left)));
    if (plain > MAX_BITMAP_BYTES) {
        log_error("native image %d: %d bytes are more than a bitmap may hold\n", id, plain);
        return nullptr;
    }
    membuf* data = new membuf;
    read_plain(file, data, plain);
    return data;
}

} // namespace

void define_bits_jpeg_loader(stream* in, int, movie_definition_sub* m)
{
    const int id = in->read_u16();
    add_jpeg_bitmap(m, id, "swfplayer is not linked to jpeglib -- can't load jpeg image data!\n");
}

// The same as DefineBits: the JPEG data that would follow is not read.
void define_bits_jpeg2_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    define_bits_jpeg_loader(in, tag_code, m);
}

void define_bits_jpeg3_loader(stream* in, int, movie_definition_sub* m)
{
    const int id = in->read_u16();
    // This is the offset of the alpha data. It is read and dropped, since nothing after it is
    // decoded.
    in->read_u32();
    add_jpeg_bitmap(m, id, "swfplayer is not linked to jpeglib/zlib -- can't load jpeg/zipped image data!\n");
}

void define_bits_lossless_2_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    const int id = in->read_u16();
    lossless_layout l;
    l.format = in->read_u8();
    // The tag code alone decides on alpha, which gives four-byte table entries and an RGBA image.
    // Everything else is read alike for both lossless tags.
    l.alpha = tag_code == TAG_LOSSLESS_2;
    l.width = in->read_u16();
    l.height = in->read_u16();
    l.table_size = 0;
    bitmap_info* bitmap = nullptr;
    if (m->get_create_bitmaps() == 0 && in->get_bytes_left() > 0)
        bitmap = read_lossless(in, id, l);
    add_bitmap(m, id, bitmap ? bitmap : render::create_bitmap_info_empty());
}

void define_native_image_loader(stream* in, int, movie_definition_sub* m)
{
    const int id = in->read_u16();
    const int width = in->read_u16();
    const int height = in->read_u16();
    const bool zipped = in->read_u8() != 0;
    const uint32_t length = uint32_t(in->read_u32());
    // The header must be fully read by now, because read_native_data takes the bytes left in the
    // tag as the limit of its input.
    membuf* data = read_native_data(in, id, zipped, length);
    add_bitmap(m, id,
               data ? render::create_bitmap_info_native(width, height, data) : render::create_bitmap_info_empty());
}

int inflate_wrapper(tu_file* in, void* buffer, int buffer_bytes, int input_bytes)
{
    z_stream z = {};
    z.next_out = static_cast<Bytef*>(buffer);
    z.avail_out = uInt(std::max(buffer_bytes, 0));
    int err = inflateInit(&z);
    if (err != Z_OK) {
        log_error("error: inflate_wrapper() inflateInit() returned %d\n", err);
        return 0;
    }
    const bool bounded = input_bytes >= 0;
    Bytef block[INFLATE_INPUT_BLOCK];
    for (;;) {
        // With 20000 input bytes the reads ask for 16384 and then 3616. After that wanted is 0 and
        // the loop ends without touching the file.
        const int wanted = bounded ? std::min(input_bytes, INFLATE_INPUT_BLOCK) : 1;
        const int got = wanted > 0 ? in->read_bytes(block, wanted) : 0;
        if (got <= 0)
            break;
        if (bounded)
            input_bytes -= got;
        z.next_in = block;
        z.avail_in = uInt(got);
        // inflate can answer Z_OK with input left over. The rest of the block is offered again,
        // since the next read would overwrite it.
        do
            err = inflate(&z, Z_SYNC_FLUSH);
        while (err == Z_OK && z.avail_in > 0);
        if (err == Z_STREAM_END)
            break;
        // A full buffer or a corrupt stream: zlib can make no more progress.
        if (err != Z_OK) {
            // A buffer that fills before the stream's end can lead here too. The count returned
            // then still equals the buffer's size, so callers that compare the two accept the
            // data.
            log_error("error: inflate_wrapper() inflate() returned %d\n", err);
            break;
        }
    }
    const int written = int(z.total_out);
    err = inflateEnd(&z);
    if (err != Z_OK)
        log_error("error: inflate_wrapper() inflateEnd() return %d\n", err);
    return written;
}

void substitute_bitmap_character(const tu_string& name, bitmap_character_def* def, movie_definition_sub*)
{
    texture_loader_callback loader = get_texture_loader_callback();
    bitmap_info* bitmap = def->get_bitmap_info();
    if (!loader || !bitmap)
        return;
    // The loader is told the size of the movie's own bitmap. If it answers null, the bitmap keeps
    // the texture it has.
    if (engine::video::ITexture* texture = loader(name.c_str(), bitmap->get_width(), bitmap->get_height()))
        bitmap->set_texture(texture);
}

} // namespace swfplayer
