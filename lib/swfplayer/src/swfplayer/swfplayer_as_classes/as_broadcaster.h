#pragma once
// The AsBroadcaster singleton of a player's _global object. initialize(o)
// gives o a _listeners list and the methods addListener, removeListener and
// broadcastMessage, stored as ordinary members that scripts may replace.
// broadcastMessage(name, ...) calls the method of that name on every live
// listener, in list order over a snapshot, with the remaining arguments.

namespace swfplayer {

class as_object;
class player;

as_object* broadcaster_init(player* owner);

} // namespace swfplayer
