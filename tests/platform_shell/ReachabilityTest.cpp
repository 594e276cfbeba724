/*
 * Checks that loopback names read as reachable over WiFi while no status is forced, and that a
 * forced status wins over the host until it is cleared.
 */
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

namespace {

TEST(Reachability, ALoopbackHostIsReachableAndAForcedStatusHolds)
{
    using platform::Reachability;
    for (const char* host : { "127.0.0.1", "localhost", "::1" }) {
        Reachability::setHostName(host);
        EXPECT_EQ(Reachability::currentReachabilityStatus(), Reachability::ReachableViaWiFi) << host;
    }
    EXPECT_FALSE(Reachability::isLoopbackHost("catalogue.invalid"));
    // Starting with the digits 127 does not make a name a loopback address.
    EXPECT_FALSE(Reachability::isLoopbackHost("127example.com"));
    for (Reachability::NetworkStatus status :
         { Reachability::NotReachable, Reachability::ReachableViaCarrierDataNetwork }) {
        Reachability::forceStatus(status);
        EXPECT_EQ(Reachability::currentReachabilityStatus(), status);
    }
    // The host is still ::1 from the loop above, so WiFi comes back.
    Reachability::clearForcedStatus();
    EXPECT_EQ(Reachability::currentReachabilityStatus(), Reachability::ReachableViaWiFi);
}

} // namespace
