/*
 * Builds a script TextFormat by pairing each argument with the member name at the same position in
 * one table.
 */
#include "swfplayer/swfplayer_as_classes/as_textformat.h"

#include "swfplayer/as_value.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/smart_ptr.h"

#include <algorithm>
#include <iterator>

namespace swfplayer {

// The order is the constructor's argument order, so moving a name changes which argument it
// receives.
const char* const as_global_textformat_ctor_paramnames[13] = { "font",        "size",   "color",  "bold",  "italic",
                                                               "underline",   "url",    "target", "align", "leftMargin",
                                                               "rightMargin", "indent", "leading" };

void as_global_textformat_ctor(const fn_call& fn)
{
    player* owner = fn.get_player();
    if (!owner)
        return;
    const smart_ptr<as_textformat> format = new as_textformat(owner);
    // The smaller of the two counts keeps the index inside both the arguments and the table;
    // members whose arguments are missing are not set.
    const int named = std::min(fn.arg_count, int(std::size(as_global_textformat_ctor_paramnames)));
    for (int i = 0; i < named; ++i)
        format->set_member(as_global_textformat_ctor_paramnames[i], fn.arg(i));
    if (fn.result)
        fn.result->set_as_object(format.get_ptr());
}

} // namespace swfplayer
