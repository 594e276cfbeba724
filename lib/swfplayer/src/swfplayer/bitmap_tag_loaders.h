#pragma once
// The image tags of a movie, each of which records one bitmap character under
// its id: the JPEG tags (the player has no JPEG decoder, so they give empty
// bitmaps), the lossless tags in their colour-mapped, 15-bit and 32-bit
// formats, and the engine's own tag 200 of pre-encoded texture data.
//
// A hostile tag gets a logged error and an empty bitmap: no bitmap is made
// larger than MAX_BITMAP_BYTES, nor larger than the zlib data left in the
// tag could inflate to, and compressed data that does not fill its bitmap
// gives none.

namespace swfplayer {

class bitmap_character_def;
class movie_definition_sub;
class stream;
class tu_file;
class tu_string;

enum
{
    // Bytes of pixels or of native data one bitmap may hold: a 2048 x 2048
    // RGBA texture with its mip levels.
    MAX_BITMAP_BYTES = 32 << 20
};

// DefineBits (6), DefineBitsJPEG2 (21) and DefineBitsJPEG3 (35).
void define_bits_jpeg_loader(stream* in, int tag_code, movie_definition_sub* m);
void define_bits_jpeg2_loader(stream* in, int tag_code, movie_definition_sub* m);
void define_bits_jpeg3_loader(stream* in, int tag_code, movie_definition_sub* m);
// DefineBitsLossless (20) and DefineBitsLossless2 (36).
void define_bits_lossless_2_loader(stream* in, int tag_code, movie_definition_sub* m);
// The native image (200).
void define_native_image_loader(stream* in, int tag_code, movie_definition_sub* m);

// Inflates the zlib stream at in's position into buffer, stopping at the
// stream's end, at the end of the input, when the buffer is full, or at a
// zlib error (logged). With input_bytes < 0 it feeds zlib one byte at a time,
// which leaves in right after the stream; otherwise it reads at most
// input_bytes in blocks and leaves in anywhere within them. Answers the bytes
// written to buffer.
int inflate_wrapper(tu_file* in, void* buffer, int buffer_bytes, int input_bytes = -1);

// Offers an exported bitmap to the host's texture loader; a texture it
// answers replaces the bitmap's own wherever the movie uses it.
void substitute_bitmap_character(const tu_string& name, bitmap_character_def* def, movie_definition_sub* m);

} // namespace swfplayer
