#pragma once
// The IPv4 address of a host name, for the catalogue's downloads. Nothing
// interrupts a look-up (getaddrinfo), so it runs on a detached thread of its
// own while the download waits for it in slices: an abort is seen within a
// slice even while the resolver hangs, and closing the catalogue never waits
// on the network. The thread and the waiter share a reference-counted record;
// a look-up given up on finishes alone and its answer is dropped.

#include <netinet/in.h>

#include <atomic>
#include <string>

namespace vuv {

class VUVHostLookup
{
public:
    enum Outcome
    {
        FOUND,
        NOT_FOUND,
        ABORTED
    };
    // Fills address with the host's; false when none is found. Runs on the
    // look-up thread.
    using Resolver = bool (*)(const std::string& host, in_addr& address);

    // Looks the host up (the resolver is tried three times), waiting in
    // slices of `slice` seconds; gives up as soon as abort (may be null)
    // reads true.
    static Outcome find(const std::string& host, const std::atomic<bool>* abort, double slice, in_addr& address);
    // Replaces the system's resolver (for tests); null restores it. A look-up
    // keeps the resolver it started with.
    static void setResolver(Resolver resolver);
};

} // namespace vuv
