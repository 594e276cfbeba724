/*
 * Replaces two look-up hooks with functions that block the calling thread until the test releases
 * them or the time runs out. The flag and both counters are shared by the whole file under one
 * mutex, and one condition variable wakes held look-ups as well as tests waiting on a count.
 */
#include "support/HeldResolver.h"

#include "VUV/VUVHostLookup.h"
#include "online/CIPhoneSocket.h"

#include <arpa/inet.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace testsupport {

namespace {

std::mutex s_mutex;
std::condition_variable s_changed;
bool s_released = false;
int s_entered = 0;
int s_answered = 0;

bool resolve(const std::string&, in_addr& address)
{
    std::unique_lock<std::mutex> lock(s_mutex);
    ++s_entered;
    s_changed.notify_all();
    // Waiting gives up the mutex, so further look-ups can enter meanwhile. The predicate lets a
    // look-up that begins after the release pass at once, and a timeout answers just the same.
    s_changed.wait_for(lock, std::chrono::duration<double>(HeldResolver::kAnswerAfter), [] { return s_released; });
    address.s_addr = htonl(INADDR_LOOPBACK);
    ++s_answered;
    s_changed.notify_all();
    return true;
}

bool resolveForClient(const char* name, uint32_t* address)
{
    in_addr answer{};
    resolve(name, answer);
    *address = answer.s_addr;
    return true;
}

// The count comes by reference because the predicate must reread it under the lock after each
// wake-up.
bool waitFor(const int& count, int n, double limit)
{
    std::unique_lock<std::mutex> lock(s_mutex);
    return s_changed.wait_for(lock, std::chrono::duration<double>(limit), [&] { return count >= n; });
}

} // namespace

HeldResolver::HeldResolver()
{
    {
        // The state is reset before the hooks go in, so no look-up is counted and then wiped.
        std::lock_guard<std::mutex> lock(s_mutex);
        s_released = false;
        s_entered = s_answered = 0;
    }
    vuv::VUVHostLookup::setResolver(&resolve);
    CIPhoneSocket::SetResolver(&resolveForClient);
}

HeldResolver::~HeldResolver()
{
    release();
    waitAnswered(entered(), kAnswerAfter);
    vuv::VUVHostLookup::setResolver(nullptr);
    CIPhoneSocket::SetResolver(nullptr);
}

void HeldResolver::release()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_released = true;
    s_changed.notify_all();
}

int HeldResolver::entered() const
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_entered;
}

int HeldResolver::answered() const
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_answered;
}

bool HeldResolver::waitEntered(int n, double limit) const
{
    return waitFor(s_entered, n, limit);
}

bool HeldResolver::waitAnswered(int n, double limit) const
{
    return waitFor(s_answered, n, limit);
}

} // namespace testsupport
