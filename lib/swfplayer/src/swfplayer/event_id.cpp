#include "swfplayer/event_id.h"

namespace swfplayer {

namespace {

// The button names are spelled with an underscore, as movies define them.
const char* const s_function_names[event_id::EVENT_COUNT] = {
    "INVALID",      "onPress",        "onRelease",   "onRelease_Outside", "onRoll_Over",    "onRoll_Out",
    "onDrag_Over",  "onDrag_Out",     "onKeyPress",  "onInitialize",      "onLoad",         "onUnload",
    "onEnterFrame", "onMouseDown",    "onMouseUp",   "onMouseMove",       "onKeyDown",      "onKeyUp",
    "onData",       "onConstruct",    "onSetFocus",  "onKillFocus",       "onLoadComplete", "onLoadError",
    "onLoadInit",   "onLoadProgress", "onLoadStart",
};

array<tu_stringi> s_fnames_string;

} // namespace

const tu_stringi& event_id::get_function_name() const
{
    static const tu_stringi s_no_name;
    // Code 0 names no handler, nor does a code past the table.
    if (m_id == INVALID || m_id >= EVENT_COUNT)
        return s_no_name;
    if (s_fnames_string.empty()) {
        s_fnames_string.reserve(EVENT_COUNT);
        for (const char* name : s_function_names)
            s_fnames_string.push_back(tu_stringi(name));
    }
    return s_fnames_string[m_id];
}

void clear_standard_fnames()
{
    s_fnames_string.clear();
}

} // namespace swfplayer
