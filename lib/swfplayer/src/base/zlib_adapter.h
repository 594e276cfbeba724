#pragma once
// An inflating view of a zlib stream read from another file.

namespace swfplayer {

class tu_file;

namespace zlib_adapter {

// A new read-only file that delivers the decompressed bytes of the zlib
// stream starting at in's current position. Seeking backwards restarts the
// decompression. When the view is deleted (before in), in is left right after
// the compressed data. A corrupt stream delivers what came before the fault and
// then nothing.
tu_file* make_inflater(tu_file* in);

} // namespace zlib_adapter
} // namespace swfplayer
