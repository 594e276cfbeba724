#pragma once
// Avatar ids as the user and friend components keep and send them. An id
// that begins with 's' names one of the service's stock avatars, which
// answers give in two parts, the id and an extra: such an id is kept as the
// id, '-' and the extra joined, with every ':' made '@', and is sent back as
// its part before the first '-'. Any other id travels as it is.

#include <string>
#include <string_view>

namespace orvix {

// Whether the id names one of the service's stock avatars.
bool IsStockAvatar(std::string_view id);
std::string JoinAvatarId(std::string_view id, std::string_view extra);
std::string_view SentAvatarId(std::string_view id);

} // namespace orvix
