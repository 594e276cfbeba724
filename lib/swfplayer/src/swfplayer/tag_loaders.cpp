#include "swfplayer/tag_loaders.h"

#include "base/tu_string.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/swfplayer_stream.h"

#include <bitset>

namespace swfplayer {

void end_loader(stream*, int, movie_definition_sub*) { }

void null_loader(stream*, int, movie_definition_sub*) { }

void frame_label_loader(stream* in, int, movie_definition_sub* m)
{
    tu_string label;
    in->read_string(&label);
    m->add_frame_name(label.c_str());
}

void not_built_yet_loader(stream*, int tag_code, movie_definition_sub*)
{
    static std::bitset<256> s_logged;
    const unsigned code = unsigned(tag_code) & 0xFF;
    if (s_logged[code])
        return;
    s_logged[code] = true;
    log_msg("tag %d: loader not built yet; skipped\n", tag_code);
}

} // namespace swfplayer
