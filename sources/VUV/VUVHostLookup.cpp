/*
 * Resolves a host name on a detached thread while the caller waits with a timeout. Both sides hold
 * the same Answer: the thread fills it under its mutex and signals, and the waiter wakes on the
 * signal or at the end of a slice to look at the abort flag.
 */
#include "VUV/VUVHostLookup.h"

#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace vuv {

namespace {

constexpr int kTries = 3;

// What the look-up thread hands to the waiter, if it still waits.
struct Answer
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool found = false;
    in_addr address{};
};

bool systemResolver(const std::string& host, in_addr& address)
{
    // Asking for one socket type keeps getaddrinfo from listing the same address once per type;
    // only the first entry is used.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

std::atomic<VUVHostLookup::Resolver> s_resolver{ &systemResolver };

void lookUp(const std::shared_ptr<Answer>& answer, const std::string& host, VUVHostLookup::Resolver resolver)
{
    in_addr address{};
    bool found = false;
    // The resolver runs before the lock is taken, so the waiter can keep waking and checking abort
    // while it blocks.
    for (int attempt = 0; attempt < kTries && !found; ++attempt)
        found = resolver(host, address);
    std::lock_guard<std::mutex> lock(answer->mutex);
    answer->finished = true;
    answer->found = found;
    answer->address = address;
    answer->done.notify_all();
}

} // namespace

VUVHostLookup::Outcome VUVHostLookup::find(const std::string& host, const std::atomic<bool>* abort, double slice,
                                           in_addr& address)
{
    // The thread gets its own reference and its own copy of the host, so both outlive a caller
    // that returns early.
    auto answer = std::make_shared<Answer>();
    std::thread(lookUp, answer, host, s_resolver.load()).detach();
    std::unique_lock<std::mutex> lock(answer->mutex);
    while (!answer->finished) {
        if (abort && abort->load())
            return ABORTED;
        // Setting abort signals nothing, so the slice bounds the delay: with 0.1 the flag is read
        // about every 0.1 seconds.
        answer->done.wait_for(lock, std::chrono::duration<double>(slice));
    }
    if (!answer->found)
        return NOT_FOUND;
    address = answer->address;
    return FOUND;
}

void VUVHostLookup::setResolver(Resolver resolver)
{
    s_resolver = resolver ? resolver : &systemResolver;
}

} // namespace vuv
