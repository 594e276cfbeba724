#pragma once
// The numbers the overlay's chat callbacks carry, which the overlay's screens
// were written against: presences and connection errors as the chat protocol
// library numbered them when the overlay was made. The library in use numbers
// them otherwise, so every value reaches the observer through these maps.

#include <gloox/gloox.h>
#include <gloox/presence.h>

namespace orvix {

// 0 undetermined, 1 available, 2 free for chat, 3 away, 4 do not disturb,
// 5 extended away, 6 unavailable; probes, errors and invalid stanzas are 0.
int ChatPresenceNumber(gloox::Presence::PresenceType presence);

// A room occupant's presence as the room callbacks carry it: 1 available, 2
// free for chat, 3 away or extended away, 4 do not disturb, 5 gone; 0 for a
// presence that is reported to nobody.
int ChatRoomPresenceKind(gloox::Presence::PresenceType presence);

// 0 no error, 1 stream error, 2 stream version, 3 stream closed, 4 to 6 proxy
// authentication required, failed and unsupported, 7 input or output, 8
// parse, 9 refused, 10 name look-up, 11 out of memory, 12 no supported
// authentication, 13 TLS failed, 14 TLS not available, 15 compression
// failed, 16 authentication failed, 17 user disconnected, 18 not connected.
int ChatConnectionErrorNumber(gloox::ConnectionError error);

} // namespace orvix
