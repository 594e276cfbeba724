#pragma once
// The Selection singleton of a player's _global object. Until the class is built it is
// an empty object.

namespace swfplayer {

class as_object;
class player;

as_object* selection_init(player* owner);

} // namespace swfplayer
