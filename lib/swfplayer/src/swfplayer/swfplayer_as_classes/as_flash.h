#pragma once
// The flash package of a player's _global object, with its geom and Events
// members (ActionScript 3 methods run with flash.Events in scope). Until the
// package is built both members are empty objects.

namespace swfplayer {

class as_object;
class player;

as_object* flash_init(player* owner);

} // namespace swfplayer
