#include "base/zlib_adapter.h"

#include "base/tu_file.h"
#include "base/hook_allocated.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace swfplayer {
namespace zlib_adapter {

namespace {

enum
{
    BLOCK_SIZE = 4096
};

struct inflater_state : hook_allocated
{
    tu_file* m_in;
    z_stream m_zstream;
    int m_initial_stream_pos;
    int m_logical_stream_pos;
    bool m_at_eof;
    unsigned char m_rawdata[BLOCK_SIZE];
    int m_error;
};

// Decompresses up to bytes into dst, feeding zlib from the source block by
// block. Stops at the end of the stream, at the end of the source, when zlib
// can make no progress, or on a fault (which poisons the state).
int inflate_some(inflater_state* s, void* dst, int bytes)
{
    if (s->m_error || s->m_at_eof || bytes <= 0)
        return 0;
    // The logical position is an int: stop short of wrapping it.
    bytes = std::min(bytes, INT_MAX - s->m_logical_stream_pos);
    z_stream& z = s->m_zstream;
    z.next_out = static_cast<Bytef*>(dst);
    z.avail_out = static_cast<uInt>(bytes);
    while (z.avail_out > 0) {
        if (z.avail_in == 0) {
            const int got = s->m_in->read_bytes(s->m_rawdata, BLOCK_SIZE);
            if (got <= 0)
                break;
            z.next_in = s->m_rawdata;
            z.avail_in = static_cast<uInt>(got);
        }
        const int result = inflate(&z, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END) {
            s->m_at_eof = true;
            break;
        }
        if (result == Z_BUF_ERROR)
            break;
        if (result != Z_OK) {
            s->m_error = result;
            break;
        }
    }
    const int produced = bytes - static_cast<int>(z.avail_out);
    s->m_logical_stream_pos += produced;
    return produced;
}

// Decompresses and discards until the logical position reaches pos (or the
// data ends).
void skip_to(inflater_state* s, int pos)
{
    unsigned char scratch[BLOCK_SIZE];
    while (s->m_logical_stream_pos < pos) {
        const int want = std::min(pos - s->m_logical_stream_pos, int(BLOCK_SIZE));
        if (inflate_some(s, scratch, want) == 0)
            break;
    }
}

bool rewind(inflater_state* s)
{
    s->m_at_eof = false;
    if (inflateReset(&s->m_zstream) != Z_OK) {
        s->m_error = Z_STREAM_ERROR;
        return false;
    }
    s->m_zstream.next_in = nullptr;
    s->m_zstream.avail_in = 0;
    s->m_zstream.next_out = nullptr;
    s->m_zstream.avail_out = 0;
    s->m_in->set_position(s->m_initial_stream_pos);
    s->m_logical_stream_pos = 0;
    return true;
}

int inflate_read(void* dst, int bytes, void* appdata)
{
    return inflate_some(static_cast<inflater_state*>(appdata), dst, bytes);
}

int inflate_write(const void*, int, void*)
{
    return 0;
}

int inflate_seek(int pos, void* appdata)
{
    inflater_state* s = static_cast<inflater_state*>(appdata);
    if (s->m_error)
        return s->m_logical_stream_pos;
    if (pos < s->m_logical_stream_pos && !rewind(s))
        return s->m_logical_stream_pos;
    skip_to(s, pos);
    return s->m_logical_stream_pos;
}

int inflate_seek_to_end(void* appdata)
{
    inflater_state* s = static_cast<inflater_state*>(appdata);
    unsigned char scratch[BLOCK_SIZE];
    while (inflate_some(s, scratch, BLOCK_SIZE) > 0) {
    }
    return s->m_logical_stream_pos;
}

int inflate_tell(const void* appdata)
{
    return static_cast<const inflater_state*>(appdata)->m_logical_stream_pos;
}

bool inflate_get_eof(void* appdata)
{
    return static_cast<inflater_state*>(appdata)->m_at_eof;
}

// Gives back the compressed bytes read ahead, so the source stands right
// after the compressed data.
int inflate_close(void* appdata)
{
    inflater_state* s = static_cast<inflater_state*>(appdata);
    if (s->m_zstream.avail_in != 0)
        s->m_in->set_position(s->m_in->get_position() - static_cast<int>(s->m_zstream.avail_in));
    const int result = inflateEnd(&s->m_zstream);
    delete s;
    return result != Z_OK ? tu_file::TU_FILE_CLOSE_ERROR : tu_file::TU_FILE_NO_ERROR;
}

} // namespace

tu_file* make_inflater(tu_file* in)
{
    inflater_state* s = new inflater_state;
    s->m_in = in;
    s->m_zstream = z_stream();
    s->m_initial_stream_pos = in->get_position();
    s->m_logical_stream_pos = 0;
    s->m_at_eof = false;
    s->m_error = inflateInit(&s->m_zstream);
    return new tu_file(s, inflate_read, inflate_write, inflate_seek, inflate_seek_to_end, inflate_tell, inflate_get_eof,
                       inflate_close);
}

} // namespace zlib_adapter
} // namespace swfplayer
