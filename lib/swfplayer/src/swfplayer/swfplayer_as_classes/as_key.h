#pragma once
// The Key singleton of a player's _global object. Until the class is built it is
// an empty object.

namespace swfplayer {

class as_object;
class player;

as_object* key_init(player* owner);

} // namespace swfplayer
