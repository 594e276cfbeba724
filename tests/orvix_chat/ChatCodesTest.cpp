// The numbers the overlay's chat callbacks carry for the library's values.
#include "Online/TavrixChatCodes.h"

#include <gtest/gtest.h>

#include <utility>

namespace chattest {
namespace {

// The number of a contact's presence, and the kind of a room occupant's.
TEST(ChatCodesTest, EveryPresenceHasItsNumberAndRoomKind)
{
    // The two mappings differ after DND: XA has a number of its own, 5, but shares room kind 3
    // with Away, so Unavailable is number 6 and kind 5. Probe, Error and Invalid give 0 in both, a
    // value no other row has.
    const struct
    {
        gloox::Presence::PresenceType presence;
        int number;
        int kind;
    } cases[] = {
        { gloox::Presence::Available, 1, 1 }, { gloox::Presence::Chat, 2, 2 },  { gloox::Presence::Away, 3, 3 },
        { gloox::Presence::DND, 4, 4 },       { gloox::Presence::XA, 5, 3 },    { gloox::Presence::Unavailable, 6, 5 },
        { gloox::Presence::Probe, 0, 0 },     { gloox::Presence::Error, 0, 0 }, { gloox::Presence::Invalid, 0, 0 },
    };
    // A failed row does not end the loop, and the presence value printed with it tells which row
    // it was.
    for (const auto& c : cases) {
        EXPECT_EQ(orvix::ChatPresenceNumber(c.presence), c.number) << c.presence;
        EXPECT_EQ(orvix::ChatRoomPresenceKind(c.presence), c.kind) << c.presence;
    }
}

TEST(ChatCodesTest, EveryConnectionErrorHasItsNumber)
{
    // The numbers are written out so that a shift in either side's order shows up. The chat's
    // other tests meet them in "OnChatDisconnect" events: 1 for a stream error, 9 for a refused
    // connection, 16 for a failed authentication.
    const std::pair<gloox::ConnectionError, int> cases[] = {
        { gloox::ConnNoError, 0 },
        { gloox::ConnStreamError, 1 },
        { gloox::ConnStreamVersionError, 2 },
        { gloox::ConnStreamClosed, 3 },
        { gloox::ConnProxyAuthRequired, 4 },
        { gloox::ConnProxyAuthFailed, 5 },
        { gloox::ConnProxyNoSupportedAuth, 6 },
        { gloox::ConnIoError, 7 },
        { gloox::ConnParseError, 8 },
        { gloox::ConnConnectionRefused, 9 },
        { gloox::ConnDnsError, 10 },
        { gloox::ConnOutOfMemory, 11 },
        { gloox::ConnNoSupportedAuth, 12 },
        { gloox::ConnTlsFailed, 13 },
        { gloox::ConnTlsNotAvailable, 14 },
        { gloox::ConnCompressionFailed, 15 },
        { gloox::ConnAuthenticationFailed, 16 },
        { gloox::ConnUserDisconnected, 17 },
        { gloox::ConnNotConnected, 18 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(orvix::ChatConnectionErrorNumber(c.first), c.second) << c.first;
}

} // namespace
} // namespace chattest
