#pragma once
// The Math singleton of a player's _global object (bound as "math"; member
// names ignore case): eight constants and twenty functions, none enumerated.
// Kept as menus rely on them: round is floor(x + 0.5), max and min take only
// their first two arguments (a NaN on either side gives the second), and a
// missing argument reads as undefined (NaN). random draws from the player's
// one shared generator and lies in [0, 1).

namespace swfplayer {

class as_object;
class player;

as_object* math_init(player* owner);

} // namespace swfplayer
