/*
 * Builds the kept form of an avatar id from its two parts and cuts it back to the sent form.
 */
#include "Online/TavrixAvatarId.h"

#include <algorithm>

namespace orvix {

bool IsStockAvatar(std::string_view id)
{
    return !id.empty() && id.front() == 's';
}

std::string JoinAvatarId(std::string_view id, std::string_view extra)
{
    std::string joined(id);
    if (!IsStockAvatar(id))
        return joined;
    // "s12" and "a:b" become "s12-a@b", sent back as "s12".
    joined.append("-").append(extra);
    std::replace(joined.begin(), joined.end(), ':', '@');
    return joined;
}

std::string_view SentAvatarId(std::string_view id)
{
    // Without a '-', find gives npos and the whole id is kept.
    return IsStockAvatar(id) ? id.substr(0, id.find('-')) : id;
}

} // namespace orvix
