// The game's file and font hooks for the Flash player: stdio files, and the
// font files that ship in the data folder.

#include "swfplayer/swfplayer_files.h"

#include "base/tu_file.h"
#include "swfplayer/swfplayer_host.h"

#include <cstdio>
#include <strings.h>

namespace {

enum
{
    LANGUAGE_JAPANESE = 5
};

int s_language = 0;

FILE* as_file(void* appdata)
{
    return static_cast<FILE*>(appdata);
}

bool named(const char* name, const char* wanted)
{
    return strcasecmp(name, wanted) == 0;
}

// The face that stands in for a font name: Arial keeps its own face in every
// language, Japanese text needs the face with kana and kanji, and the rest
// come from the data folder by name.
const char* fontfile_for(const char* font_name)
{
    if (named(font_name, "Arial"))
        return "./Capture it.ttf";
    if (s_language == LANGUAGE_JAPANESE || named(font_name, "Kozuka Gothic Pro M") || named(font_name, "M+ 1c"))
        return "./mplus-1c-regular.ttf";
    if (named(font_name, "Impact") || named(font_name, "Dream Orphans"))
        return "./francisc.ttf";
    return nullptr;
}

} // namespace

void set_flash_font_language(int language_index)
{
    s_language = language_index;
}

bool get_fontfile(const char* font_name, bool, bool, char* out, int out_size)
{
    if (!font_name || !out || out_size <= 0)
        return false;
    const char* fixed = fontfile_for(font_name);
    const int length =
        fixed ? std::snprintf(out, out_size, "%s", fixed) : std::snprintf(out, out_size, "./%s.ttf", font_name);
    if (length < 0 || length >= out_size) {
        // A path cut short would name some other file.
        out[0] = 0;
        return false;
    }
    return true;
}

void* fs_open_func(const char* filename, const char* mode)
{
    if (!filename || !mode)
        return nullptr;
    return std::fopen(filename, mode);
}

int fs_read_func(void* dst, int bytes, void* appdata)
{
    return bytes > 0 ? int(std::fread(dst, 1, bytes, as_file(appdata))) : 0;
}

int fs_write_func(const void* src, int bytes, void* appdata)
{
    return bytes > 0 ? int(std::fwrite(src, 1, bytes, as_file(appdata))) : 0;
}

int fs_seek_func(int pos, void* appdata)
{
    std::clearerr(as_file(appdata));
    return std::fseek(as_file(appdata), pos, SEEK_SET) == 0 ? 0 : swfplayer::tu_file::TU_FILE_SEEK_ERROR;
}

int fs_seek_to_end_func(void* appdata)
{
    return std::fseek(as_file(appdata), 0, SEEK_END) == 0 ? 0 : swfplayer::tu_file::TU_FILE_SEEK_ERROR;
}

int fs_tell_func(const void* appdata)
{
    return int(std::ftell(static_cast<FILE*>(const_cast<void*>(appdata))));
}

bool fs_get_eof_func(void* appdata)
{
    return std::feof(as_file(appdata)) != 0;
}

int fs_close_func(void* appdata)
{
    return std::fclose(as_file(appdata)) == 0 ? 0 : swfplayer::tu_file::TU_FILE_CLOSE_ERROR;
}
