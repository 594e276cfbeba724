#include "swfplayer/swfplayer_as_classes/as_textfield.h"

#include "swfplayer/not_built_yet.h"

namespace swfplayer {

void set_textformat(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "TextField.setTextFormat");
}

void get_textformat(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "TextField.getTextFormat");
}

void as_global_textfield_ctor(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "TextField");
}

} // namespace swfplayer
