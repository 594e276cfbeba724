/*
 * Maps the library's presence and connection error values onto the fixed numbers the chat
 * callbacks carry. Presences are mapped in two stages: ChatPresenceNumber turns the library value
 * into 0 to 6, and ChatRoomPresenceKind uses that number as a table index. The switches name each
 * library value instead of casting it, so the numbers stay put if the library orders its enums
 * differently.
 */
#include "Online/TavrixChatCodes.h"

namespace orvix {

int ChatPresenceNumber(gloox::Presence::PresenceType presence)
{
    switch (presence) {
    case gloox::Presence::Available:
        return 1;
    case gloox::Presence::Chat:
        return 2;
    case gloox::Presence::Away:
        return 3;
    case gloox::Presence::DND:
        return 4;
    case gloox::Presence::XA:
        return 5;
    case gloox::Presence::Unavailable:
        return 6;
    case gloox::Presence::Probe:
    case gloox::Presence::Error:
    case gloox::Presence::Invalid:
        break;
    }
    return 0;
}

int ChatRoomPresenceKind(gloox::Presence::PresenceType presence)
{
    // Indexed by ChatPresenceNumber's result, so it needs one entry for each of 0 to 6. Extended
    // away has number 5 and gives 3, the same as away; unavailable has number 6 and gives 5.
    static const int kKinds[] = { 0, 1, 2, 3, 4, 3, 5 };
    return kKinds[ChatPresenceNumber(presence)];
}

int ChatConnectionErrorNumber(gloox::ConnectionError error)
{
    switch (error) {
    case gloox::ConnNoError:
        return 0;
    case gloox::ConnStreamError:
        return 1;
    case gloox::ConnStreamVersionError:
        return 2;
    case gloox::ConnStreamClosed:
        return 3;
    case gloox::ConnProxyAuthRequired:
        return 4;
    case gloox::ConnProxyAuthFailed:
        return 5;
    case gloox::ConnProxyNoSupportedAuth:
        return 6;
    case gloox::ConnIoError:
        return 7;
    case gloox::ConnParseError:
        return 8;
    case gloox::ConnConnectionRefused:
        return 9;
    case gloox::ConnDnsError:
        return 10;
    case gloox::ConnOutOfMemory:
        return 11;
    case gloox::ConnNoSupportedAuth:
        return 12;
    case gloox::ConnTlsFailed:
        return 13;
    case gloox::ConnTlsNotAvailable:
        return 14;
    case gloox::ConnCompressionFailed:
        return 15;
    case gloox::ConnAuthenticationFailed:
        return 16;
    case gloox::ConnUserDisconnected:
        return 17;
    case gloox::ConnNotConnected:
        return 18;
    }
    // Reached for a value outside the cases above; it then reads the same as no error.
    return 0;
}

} // namespace orvix
