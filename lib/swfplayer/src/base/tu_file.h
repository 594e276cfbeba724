#pragma once
// A file made of a handle and a table of callbacks: a stdio file supplied by
// the host, a buffered view of another file, or an inflating view (see
// zlib_adapter.h).

#include "base/hook_allocated.h"

namespace swfplayer {

class membuf;

class tu_file : public hook_allocated
{
public:
    typedef void* (*open_func)(const char* name, const char* mode);
    typedef int (*read_func)(void* dst, int bytes, void* appdata);
    typedef int (*write_func)(const void* src, int bytes, void* appdata);
    typedef int (*seek_func)(int position, void* appdata);
    typedef int (*seek_to_end_func)(void* appdata);
    typedef int (*tell_func)(const void* appdata);
    typedef bool (*get_eof_func)(void* appdata);
    typedef int (*close_func)(void* appdata);

    enum error_code
    {
        TU_FILE_NO_ERROR = 0,
        TU_FILE_OPEN_ERROR = 1,
        TU_FILE_SEEK_ERROR = 4,
        TU_FILE_CLOSE_ERROR = 5
    };

    tu_file(void* appdata, read_func rf, write_func wf, seek_func sf, seek_to_end_func ef, tell_func tf,
            get_eof_func gef, close_func cf);
    // Opens a file through the host's file callbacks; get_error() answers
    // TU_FILE_OPEN_ERROR when that failed, and every operation then does nothing.
    tu_file(const char* name, const char* mode);
    ~tu_file();

    tu_file(const tu_file&) = delete;
    tu_file& operator=(const tu_file&) = delete;

    int read_bytes(void* dst, int bytes);
    int write_bytes(const void* src, int bytes);
    int set_position(int position);
    int go_to_end();
    int get_position() const;
    bool get_eof();
    int get_error() const { return m_error; }

    // Fills buf (already sized) with up to n bytes, or its whole size for -1.
    int read_fully(membuf* buf, int n = -1);

private:
    void* m_data;
    open_func m_open;
    read_func m_read;
    write_func m_write;
    seek_func m_seek;
    seek_to_end_func m_seek_to_end;
    tell_func m_tell;
    get_eof_func m_get_eof;
    close_func m_close;
    int m_error;
};

// A new file that reads in from its source in 4096-byte blocks. The caller
// deletes it before the source, which it never closes.
tu_file* get_buffered_file(tu_file* in);

} // namespace swfplayer

// File callbacks that the host supplies (over stdio in this system).
void* fs_open_func(const char* filename, const char* mode);
int fs_read_func(void* dst, int bytes, void* appdata);
int fs_write_func(const void* src, int bytes, void* appdata);
int fs_seek_func(int pos, void* appdata);
int fs_seek_to_end_func(void* appdata);
int fs_tell_func(const void* appdata);
bool fs_get_eof_func(void* appdata);
int fs_close_func(void* appdata);
