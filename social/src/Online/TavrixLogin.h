#pragma once
// The overlay's login: logs a user in (15), keeps the login alive while the
// overlay runs (16, every 50000 ms while logged in, the first at the first
// poll after the login answer) and logs out (17). After a successful login
// the component holds the user id every other overlay component sends.

#include "Online/TavrixWebComponent.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvix {

class TavrixLogin : public TavrixWebComponent
{
public:
    static constexpr int64_t kKeepAliveIntervalMs = 50000;

    // Requests a login: user and password, then the pairs o (only when
    // o > 0), d (only when given), un 1, n, l and t. A null user or password
    // (or a text holding '|') is refused with (15, -100); 0 then.
    int SendLogin(const char* user, const char* password, int t, int o, bool n, const char* d, const char* l);
    // Requests the logout; the keep-alives stop at once, whatever the answer.
    int SendLogout();

    // Logged in, and more than 50000 ms since the last keep-alive went out
    // (on the overlay's 64-bit millisecond count, so the clock's 65536 s
    // wrap does not pause the keep-alives).
    bool ShouldSendKeepAlive() const;
    void KeepAlive();
    int SendKeepAlive();

    // The stamp of the last login or keep-alive answer, sent back in every
    // keep-alive and in the logout.
    int GetTimeStamp() const { return m_timeStamp; }
    // The name given to the last login request, or null before any.
    const char* GetUserName() const { return m_hasUserName ? m_userName.c_str() : nullptr; }

    // The keep-alive when due, then the poll of the request in progress.
    void Update() override;
    int OnUpdateSuccess(int functionId) override;

    // Set by a successful login answer, cleared by SendLogout and its answer.
    // The overlay may clear it to stop the keep-alives without a logout.
    bool m_loggedIn = false;

private:
    int OnLoginAnswer();

    int m_timeStamp = 0;
    // None until the first keep-alive after a login, so that one is due.
    std::optional<int64_t> m_lastKeepAliveMs;
    std::string m_userName;
    bool m_hasUserName = false;
};

} // namespace orvix
