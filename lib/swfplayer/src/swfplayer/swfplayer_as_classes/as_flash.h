#pragma once
// The flash package of a player's _global object: "geom" holds the
// constructors Point, Matrix, Transform and ColorTransform, "Events" the
// event names (ActionScript 3 methods run with flash.Events in scope).

namespace swfplayer {

class as_object;
class player;

as_object* flash_init(player* owner);
as_object* geom_init(player* owner);

} // namespace swfplayer
