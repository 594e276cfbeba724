/*
 * Routes file operations through a table of callbacks and can put a read buffer on top of such a
 * file. A file opened by name gets the host's callbacks, while one built from a handle keeps those
 * it was given. The buffered view is itself a tu_file whose handle is a buffered_state: reads
 * refill its block from the source, and seeks either reuse the block or drop it. Refills read from
 * wherever the source stands, so nothing else may move the source while the view is in use.
 */
#include "base/tu_file.h"

#include "base/membuf.h"

#include <algorithm>
#include <cstring>

namespace swfplayer {

tu_file::tu_file(void* appdata, read_func rf, write_func wf, seek_func sf, seek_to_end_func ef, tell_func tf,
                 get_eof_func gef, close_func cf)
    : m_data(appdata), m_open(nullptr), m_read(rf), m_write(wf), m_seek(sf), m_seek_to_end(ef), m_tell(tf),
      m_get_eof(gef), m_close(cf), m_error(TU_FILE_NO_ERROR)
{
}

tu_file::tu_file(const char* name, const char* mode)
    : m_data(nullptr), m_open(fs_open_func), m_read(nullptr), m_write(nullptr), m_seek(nullptr), m_seek_to_end(nullptr),
      m_tell(nullptr), m_get_eof(nullptr), m_close(nullptr), m_error(TU_FILE_OPEN_ERROR)
{
    // Both early returns keep the open error set in the initializer list; it is cleared only once
    // a handle exists.
    if (!name || !mode)
        return;
    m_data = m_open(name, mode);
    if (!m_data)
        return;
    m_error = TU_FILE_NO_ERROR;
    m_read = fs_read_func;
    m_write = fs_write_func;
    m_seek = fs_seek_func;
    m_seek_to_end = fs_seek_to_end_func;
    m_tell = fs_tell_func;
    m_get_eof = fs_get_eof_func;
    m_close = fs_close_func;
}

tu_file::~tu_file()
{
    if (m_close && m_data)
        m_close(m_data);
    m_data = nullptr;
    m_read = nullptr;
    m_write = nullptr;
    m_seek = nullptr;
    m_seek_to_end = nullptr;
    m_tell = nullptr;
    m_get_eof = nullptr;
    m_close = nullptr;
}

// A file that failed to open has no callbacks: it reads, writes and seeks
// nothing and reports its end.

int tu_file::read_bytes(void* dst, int bytes)
{
    return m_read && bytes > 0 ? m_read(dst, bytes, m_data) : 0;
}

int tu_file::write_bytes(const void* src, int bytes)
{
    return m_write && bytes > 0 ? m_write(src, bytes, m_data) : 0;
}

int tu_file::set_position(int position)
{
    return m_seek ? m_seek(position, m_data) : TU_FILE_SEEK_ERROR;
}

int tu_file::go_to_end()
{
    return m_seek_to_end ? m_seek_to_end(m_data) : TU_FILE_SEEK_ERROR;
}

int tu_file::get_position() const
{
    return m_tell ? m_tell(m_data) : 0;
}

bool tu_file::get_eof()
{
    return m_get_eof ? m_get_eof(m_data) : true;
}

int tu_file::read_fully(membuf* buf, int n)
{
    // The request is cut to the buffer's size, since this method never grows buf.
    if (n == -1 || n > buf->size())
        n = buf->size();
    unsigned char* dst = static_cast<unsigned char*>(buf->data());
    int total = 0;
    int got = 0;
    do {
        if (n <= 0 || get_eof())
            break;
        // A read may deliver less than asked, so the loop goes on until n bytes have arrived, the
        // end is reached or a read gives nothing.
        got = read_bytes(dst + total, n);
        if (m_error != TU_FILE_NO_ERROR)
            break;
        n -= got;
        total += got;
    } while (got > 0);
    return total;
}

namespace {

enum
{
    BUFFER_SIZE = 4096
};

// m_file_pos is the source position of m_buffer[0], m_pos counts the bytes already consumed and
// m_avail those still unread. Their sum, m_file_pos + m_pos + m_avail, is where the source itself
// stands.
struct buffered_state : hook_allocated
{
    tu_file* m_file;
    unsigned char m_buffer[BUFFER_SIZE];
    int m_file_pos;
    int m_avail;
    int m_pos;
};

int buffered_read(void* dst, int bytes, void* appdata)
{
    buffered_state* s = static_cast<buffered_state*>(appdata);
    unsigned char* out = static_cast<unsigned char*>(dst);
    int delivered = 0;
    while (bytes > 0) {
        if (s->m_avail == 0) {
            // Taken before the read, which moves the source past the block.
            s->m_file_pos = s->m_file->get_position();
            s->m_avail = s->m_file->read_bytes(s->m_buffer, BUFFER_SIZE);
            s->m_pos = 0;
            // An end or a failed read leaves an empty block at the current position, so the caller
            // gets a short count and buffered_tell still holds.
            if (s->m_avail <= 0) {
                s->m_avail = 0;
                break;
            }
        }
        const int n = std::min(s->m_avail, bytes);
        std::memcpy(out, s->m_buffer + s->m_pos, n);
        s->m_avail -= n;
        s->m_pos += n;
        out += n;
        bytes -= n;
        delivered += n;
    }
    return delivered;
}

int buffered_write(const void*, int, void*)
{
    return 0;
}

// A seek that stays within the buffered bytes makes no call to the source,
// so closing a tag that ends in the current block is free.
int buffered_seek(int pos, void* appdata)
{
    buffered_state* s = static_cast<buffered_state*>(appdata);
    if (pos >= s->m_file_pos && pos <= s->m_file_pos + s->m_pos + s->m_avail) {
        // Moves bytes between consumed and unread while their sum stays the same: with the block
        // at 4096, m_pos 100 and m_avail 3996, a seek to 4106 gives m_avail 4086 and m_pos 10.
        s->m_avail += s->m_pos - (pos - s->m_file_pos);
        s->m_pos = pos - s->m_file_pos;
        return pos;
    }
    s->m_file->set_position(pos);
    // Asks the source where it landed instead of assuming pos, so the state and the returned
    // position match it.
    s->m_file_pos = s->m_file->get_position();
    s->m_avail = 0;
    s->m_pos = 0;
    return s->m_file_pos;
}

int buffered_seek_to_end(void* appdata)
{
    buffered_state* s = static_cast<buffered_state*>(appdata);
    s->m_file->go_to_end();
    s->m_file_pos = s->m_file->get_position();
    s->m_avail = 0;
    s->m_pos = 0;
    return 0;
}

int buffered_tell(const void* appdata)
{
    const buffered_state* s = static_cast<const buffered_state*>(appdata);
    return s->m_file_pos + s->m_pos;
}

bool buffered_get_eof(void* appdata)
{
    buffered_state* s = static_cast<buffered_state*>(appdata);
    // The source can be at its end while the block still holds unread bytes, so both must be
    // exhausted.
    return s->m_avail == 0 && s->m_file->get_eof();
}

int buffered_close(void* appdata)
{
    delete static_cast<buffered_state*>(appdata);
    return 0;
}

} // namespace

tu_file* get_buffered_file(tu_file* in)
{
    buffered_state* s = new buffered_state;
    s->m_file = in;
    s->m_file_pos = in->get_position();
    s->m_avail = 0;
    s->m_pos = 0;
    return new tu_file(s, buffered_read, buffered_write, buffered_seek, buffered_seek_to_end, buffered_tell,
                       buffered_get_eof, buffered_close);
}

} // namespace swfplayer
